#include "sheets/sheet.h"

#include "data/conversions.h"
#include "sheets/drawingpixels.h"
#include "sheets/dropdownlist.h"
#include "sheets/fittinglabel.h"

#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QResource>
#include <QStyle>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

namespace suntab {

namespace {

QFont fontOf(const Look &look)
{
    return sheetFont(look.points, look.bold);
}

// A control takes its container's font and colours when they are the ones it
// needs; setting them anyway would send it change events for nothing.
void setFontOf(QWidget *widget, const Look &look)
{
    const QFont font = fontOf(look);
    if (widget->font() != font)
        widget->setFont(font);
}

void paintBackground(QWidget *widget, QRgb back)
{
    QPalette palette = widget->palette();
    if (palette.color(QPalette::Window) != QColor(back) || palette.color(QPalette::Base) != QColor(back)
        || palette.color(QPalette::WindowText) != QColor(Qt::black)) {
        palette.setColor(QPalette::Window, QColor(back));
        palette.setColor(QPalette::Base, QColor(back));
        palette.setColor(QPalette::WindowText, Qt::black);
        widget->setPalette(palette);
    }
    widget->setAutoFillBackground(true);
}

// A control table names a drawing by its source (":/drawings/b1301.svg");
// the build renders each source once to the pixels of the same name, which
// is what a sheet shows: they are painted as they stand in the program's
// resources, with nothing to decode or convert.
QPixmap loadDrawing(const QString &source)
{
    QString name = source;
    if (name.endsWith(QLatin1String(".svg")))
        name.replace(name.size() - 4, 4, QStringLiteral(".pixels"));
    // Stored uncompressed (the build's -no-compress), so the pixels are
    // painted where they stand.
    const QResource resource(name);
    return QPixmap::fromImage(drawingImage(resource.data(), resource.size()));
}

// Where the centre of device pixel `i` falls among `count` drawing pixels
// that are `ratio` device pixels wide and start `phase` device pixels into
// device pixel 0: the drawing pixel under the centre. A centre on the line
// between two drawing pixels takes the one before it (left or above), as Qt
// gives a device pixel on the line between two widgets to the one before
// it; a centre outside the drawing takes its nearest edge pixel.
int pixelUnder(int i, qreal phase, qreal ratio, int count)
{
    // The small allowance keeps a centre that lies on a line, but comes
    // out a hair past it in floating point, on the line.
    const int k = int(std::ceil((i + 0.5 - phase) / ratio - 1e-9)) - 1;
    return std::clamp(k, 0, count - 1);
}

// The drawing as device pixels: every device pixel that the drawing
// touches takes the colour of the drawing pixel under its centre, so the
// enlargement has the drawing's own colours and nothing between them (at 2
// each pixel becomes a 2x2 block). `phase` is where the drawing starts
// within its first device pixel, in device pixels from 0 up to 1.
QImage enlarged(const QImage &source, qreal ratio, QPointF phase)
{
    const auto reach = [&](qreal start, int count) {
        return int(std::ceil(start + count * ratio - 1e-9));
    };
    QImage image(reach(phase.x(), source.width()), reach(phase.y(), source.height()),
                 QImage::Format_RGB32);
    std::vector<int> columns(size_t(image.width()));
    for (int i = 0; i < image.width(); ++i)
        columns[size_t(i)] = pixelUnder(i, phase.x(), ratio, source.width());
    const QImage pixels = source.convertToFormat(QImage::Format_RGB32);
    for (int j = 0; j < image.height(); ++j) {
        const int row = pixelUnder(j, phase.y(), ratio, source.height());
        const auto *from = reinterpret_cast<const QRgb *>(pixels.constScanLine(row));
        auto *to = reinterpret_cast<QRgb *>(image.scanLine(j));
        for (int i = 0; i < image.width(); ++i)
            to[i] = from[columns[size_t(i)]];
    }
    return image;
}

// A line drawing at its own pixel size. It is read when it is first shown:
// the drawings of frames that a sheet keeps hidden cost nothing until the
// user chooses them.
//
// On a scaled screen the drawing is enlarged without smoothing: a smoothed
// one-pixel line turns into two pixels of grey. The enlargement is made
// once for the screen's ratio and the drawing's place within a device
// pixel (at 1.5 a drawing may start half-way into one), kept, and painted
// pixel for pixel; a new ratio, as on moving to another screen, makes a new
// one. At ratio 1 the label paints the drawing as it stands.
class Drawing : public QLabel
{
public:
    Drawing(const QString &source, QWidget *parent) : QLabel(parent), m_source(source) {}

protected:
    void showEvent(QShowEvent *event) override
    {
        if (pixmap().isNull())
            setPixmap(loadDrawing(m_source));
        QLabel::showEvent(event);
    }

    void paintEvent(QPaintEvent *event) override
    {
        if (pixmap().isNull()) {
            QLabel::paintEvent(event);
            return;
        }
        QPainter painter(this);
        const QTransform toDevice = painter.deviceTransform();
        const bool even = toDevice.type() <= QTransform::TxScale
            && toDevice.m11() == toDevice.m22() && toDevice.m11() > 0;
        // At ratio 1 the label paints the drawing as it always has; anything
        // but an even enlargement (a rotation, say) is left to it as well.
        if (!even || (toDevice.type() <= QTransform::TxTranslate && devicePixelRatio() == 1.0)) {
            painter.end();
            QLabel::paintEvent(event);
            return;
        }
        // Where the label would place it: the widget is the drawing's size.
        const QRect placed = QStyle::alignedRect(QGuiApplication::layoutDirection(), alignment(),
                                                 pixmap().size(), contentsRect());
        painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
        const qreal ratio = toDevice.m11();
        if (ratio == 1.0) {
            // A widget of a scaled screen painted into a device of ratio 1
            // (a picture of it, say): the drawing's own pixels.
            painter.drawPixmap(placed.topLeft(), pixmap());
            return;
        }
        const QPointF origin = toDevice.map(QPointF(placed.topLeft()));
        // How far into its device pixel the drawing starts; what is left
        // of the shift is whole device pixels.
        const auto into = [](qreal at) {
            return std::max<qreal>(0, at - std::floor(at + 1e-6));
        };
        const QPointF phase(into(origin.x()), into(origin.y()));
        if (m_enlarged.isNull() || m_ratio != ratio || m_phase != phase) {
            m_enlarged = QPixmap::fromImage(enlarged(pixmap().toImage(), ratio, phase));
            m_enlarged.setDevicePixelRatio(ratio);
            m_ratio = ratio;
            m_phase = phase;
        }
        // Drawn from the device pixel the drawing starts in, at one device
        // pixel for each of its own: nothing for the painter to scale.
        const QRectF target(QPointF(placed.topLeft()) - phase / ratio,
                            QSizeF(m_enlarged.size()) / ratio);
        painter.drawPixmap(target, m_enlarged, QRectF(m_enlarged.rect()));
    }

private:
    QString m_source;
    QPixmap m_enlarged; // the drawing at m_ratio, starting m_phase into a device pixel
    qreal m_ratio = 0;
    QPointF m_phase;
};

// A frame as the sheets draw it: white inside, an etched border, and the
// caption at the top left over the border line.
class FrameBox : public QGroupBox
{
public:
    using QGroupBox::QGroupBox;

private:
    // A one-pixel outline on the rectangle's edge pixels, as drawRect() with
    // a one-pixel pen draws it, in four fills (a pen goes through the
    // stroker).
    static void outline(QPainter &painter, const QRect &r, const QColor &colour)
    {
        painter.fillRect(QRect(r.left(), r.top(), r.width() + 1, 1), colour);
        painter.fillRect(QRect(r.left(), r.bottom() + 1, r.width() + 1, 1), colour);
        painter.fillRect(QRect(r.left(), r.top(), 1, r.height() + 1), colour);
        painter.fillRect(QRect(r.right() + 1, r.top(), 1, r.height() + 1), colour);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const QFontMetrics metrics(font());
        // The border runs through the middle of the caption line, with a
        // caption or without one, as a group box draws it.
        const int top = metrics.height() / 2;
        const QRect border = rect().adjusted(0, top, -1, -1);
        outline(painter, border, QColor(160, 160, 160));
        outline(painter, border.adjusted(1, 1, 1, 1), Qt::white);
        if (!title().isEmpty()) {
            const QRect caption(8, 0, metrics.horizontalAdvance(title()) + 4, metrics.height());
            painter.fillRect(caption, palette().color(QPalette::Window));
            painter.setPen(Qt::black);
            painter.drawText(QPoint(caption.left() + 2, metrics.ascent()), title());
        }
    }
};

QWidget *makeWidget(const Control &c, QWidget *parent)
{
    const QRect rect(px(c.left), px(c.top), px(c.width), px(c.height));
    const QString text = QString::fromUtf8(c.text ? c.text : "");
    QWidget *widget = nullptr;
    switch (c.kind) {
    case Kind::Label: {
        auto *label = new FittingLabel(text, parent);
        if (!c.look.transparent)
            paintBackground(label, c.look.back);
        if (c.look.border) {
            label->setFrameShape(QFrame::Box);
            label->setLineWidth(1);
        }
        label->setAlignment((c.look.alignRight ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop);
        label->setIndent(2);
        setFontOf(label, c.look);
        widget = label;
        break;
    }
    case Kind::Frame: {
        auto *frame = new FrameBox(text, parent);
        paintBackground(frame, c.look.back);
        setFontOf(frame, c.look);
        widget = frame;
        break;
    }
    case Kind::List: {
        auto *list = new DropDownList(parent);
        setFontOf(list, c.look);
        list->setText(text);
        widget = list;
        break;
    }
    case Kind::Image:
        widget = new Drawing(text, parent);
        break;
    case Kind::Button: {
        auto *button = new QPushButton(text, parent);
        setFontOf(button, c.look);
        widget = button;
        break;
    }
    case Kind::Data: {
        // Data1 stands for the sheet's link to the database; the user never
        // sees it, since every load hides it.
        auto *data = new QLabel(text, parent);
        data->setFrameShape(QFrame::Panel);
        data->setFrameShadow(QFrame::Raised);
        widget = data;
        break;
    }
    case Kind::Line: {
        // left, top to width, height: the two ends, in twips. Lines run
        // straight up or across and are one pixel wide; QRect's two-point
        // form already takes in both ends.
        auto *line = new QFrame(parent);
        paintBackground(line, qRgb(0, 0, 0));
        const QPoint a(px(c.left), px(c.top));
        const QPoint b(px(c.width), px(c.height));
        line->setGeometry(QRect(a, b).normalized());
        widget = line;
        break;
    }
    case Kind::Rectangle: {
        auto *shape = new QFrame(parent);
        shape->setFrameShape(QFrame::Box);
        widget = shape;
        break;
    }
    }
    widget->setObjectName(QString::fromLatin1(c.name));
    if (c.kind != Kind::Line)
        widget->setGeometry(rect);
    if (c.look.hidden)
        widget->hide();
    return widget;
}

} // namespace

Sheet::Sheet(const QString &databaseFolder, const Design &design, QWidget *parent)
    : QWidget(parent), m_databaseFolder(databaseFolder)
{
    setObjectName(QString::fromLatin1(design.formName));
    setWindowTitle(QString::fromUtf8(design.caption));
    m_normalGeometry = QRect(px(design.left), px(design.top), px(design.width), px(design.height));
    resize(m_normalGeometry.size());
    paintBackground(this, colour::White);
    build(design);
}

Sheet::~Sheet() = default;

void Sheet::build(const Design &design)
{
    for (const Control &c : design.controls) {
        QWidget *parent = c.container ? m_controls.value(QString::fromLatin1(c.container)) : this;
        Q_ASSERT_X(parent, c.name, "a container is listed before what it holds");
        QWidget *widget = makeWidget(c, parent);
        m_controls.insert(widget->objectName(), widget);
        if (auto *button = qobject_cast<QPushButton *>(widget);
            button && widget->objectName() == QLatin1String("Command1"))
            connect(button, &QPushButton::clicked, this,
                    [this] { reportFailures(this, [this] { showRow(); }); });
        if (auto *list = qobject_cast<DropDownList *>(widget))
            guardUserChoices(list);
    }
    // Drawings lie under the labels placed over them; a rectangle lies
    // under whatever covers it.
    for (const Control &c : design.controls) {
        if (c.kind == Kind::Image || c.kind == Kind::Rectangle)
            m_controls.value(QString::fromLatin1(c.name))->lower();
    }
}

QLabel *Sheet::label(const QString &name) const
{
    return qobject_cast<QLabel *>(control(name));
}

QLabel *Sheet::label(const char *array, int index) const
{
    return label(QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(index));
}

DropDownList *Sheet::list(const QString &name) const
{
    return qobject_cast<DropDownList *>(control(name));
}

QGroupBox *Sheet::frame(const QString &name) const
{
    return qobject_cast<QGroupBox *>(control(name));
}

void Sheet::commonLoadSteps(const char *array, int first, int last)
{
    control(QStringLiteral("Command1"))->hide();
    control(QStringLiteral("Data1"))->hide();
    for (int i = first; i <= last; ++i)
        label(array, i)->setText(QString());
    m_data1->setDatabaseName(m_databaseFolder + QStringLiteral("SUNTAB.mdb"));
}

void Sheet::bindTable(const QString &table)
{
    m_data1->setRecordSource(table);
    m_data1->refresh();
}

namespace {

DataError emptyTable(const DataControl &data)
{
    return tableEmptyError(data.databaseName(), data.recordSource());
}

} // namespace

std::vector<std::vector<QString>> Sheet::readRecords(int fields)
{
    std::vector<std::vector<QString>> records;
    while (!m_data1->eof()) {
        std::vector<QString> &record = records.emplace_back();
        for (int i = 0; i < fields; ++i)
            record.push_back(valueToText(m_data1->field(i)));
        m_data1->moveNext();
    }
    if (records.empty())
        throw emptyTable(*m_data1);
    return records;
}

void Sheet::storeRecords(RecordGrid &grid, const std::vector<std::vector<QString>> &records,
                         const std::function<void(int row)> &addEntries)
{
    int r = 0;
    for (const std::vector<QString> &record : records) {
        ++r;
        for (int i = 0; i < grid.fields(); ++i)
            grid.set(r, i, record[i]);
        addEntries(r);
    }
}

void Sheet::recordLoad(RecordGrid &grid, int designation, DropDownList *sizeList)
{
    storeRecords(grid, readRecords(grid.fields()),
                 [&](int r) { sizeList->addEntry(grid.at(r, designation)); });
}

void Sheet::recordLoad(RecordGrid &grid, DropDownList *first, DropDownList *second)
{
    storeRecords(grid, readRecords(grid.fields()), [&](int r) {
        first->addEntry(grid.at(r, 1));
        second->addEntry(grid.at(r, 2));
    });
}

void Sheet::loadKind(RecordGrid &grid, int designation, DropDownList *sizeList)
{
    m_data1->refresh();
    m_data1->moveFirst();
    // The table is read whole before the size list is emptied, so a table
    // that cannot be read leaves the sheet showing the kind it showed.
    const auto records = readRecords(grid.fields());
    sizeList->removeAll();
    storeRecords(grid, records, [&](int r) { sizeList->addEntry(grid.at(r, designation)); });
    selectFirstEntry(sizeList);
}

void Sheet::kindListOnClick(DropDownList *kinds, std::initializer_list<const char *> frames,
                            std::function<void()> handler)
{
    QList<QWidget *> framed;
    for (const char *name : frames)
        framed.append(control(QString::fromLatin1(name)));
    // The kind list itself goes back to what it showed when a user's choice
    // fails (DropDownList); the sheet puts back its table and frames.
    kinds->onClick([this, framed, handler = std::move(handler)] {
        // The choice binds and reads a Data1 of its own; the one that holds
        // the table shown is kept aside and put back if the choice fails, so
        // Data1 always holds what the sheet shows.
        auto shown = std::make_unique<DataControl>();
        shown->setDatabaseName(m_data1->databaseName());
        shown->setRecordSource(m_data1->recordSource());
        std::swap(m_data1, shown);
        QList<bool> hidden;
        for (const QWidget *f : std::as_const(framed))
            hidden.append(f->isHidden());
        try {
            handler();
        } catch (...) {
            m_data1 = std::move(shown);
            for (qsizetype i = 0; i < framed.size(); ++i)
                framed[i]->setHidden(hidden[i]);
            throw;
        }
    });
}

void Sheet::selectFirstEntry(DropDownList *list)
{
    list->setText(list->entry(0));
    list->setListIndex(0);
}

void Sheet::showRowOnClick(DropDownList *list)
{
    list->onClick([this] { showRow(); });
}

void Sheet::pairSizeLists(DropDownList *first, DropDownList *second, int &selectedRow)
{
    auto chose = [this, &selectedRow](DropDownList *chosen, DropDownList *partner) {
        const int k = chosen->listIndex();
        // Both lists show the size of selectedRow as their current entry.
        const int row = selectedRow;
        // The partner shows the same size as its own current entry, so its
        // arrow keys, wheel and drop-down go on from the size shown; its
        // click handler does not run.
        partner->showEntry(k);
        selectedRow = k;
        try {
            showRow();
        } catch (...) {
            // A size that cannot be shown changes nothing: the partner list
            // and the chosen row go back with the chosen list itself.
            partner->showEntry(row);
            selectedRow = row;
            throw;
        }
    };
    first->onClick([=] { chose(first, second); });
    second->onClick([=] { chose(second, first); });
}

void Sheet::stackFrames(const char *first, std::initializer_list<const char *> later)
{
    const QWidget *base = control(QString::fromLatin1(first));
    for (const char *name : later) {
        QWidget *f = control(QString::fromLatin1(name));
        f->move(f->x(), base->y());
        f->move(base->x(), f->y());
    }
}

void Sheet::fillLabels(const char *array, int first, int count, const RecordGrid &grid, int row,
                       int fieldOffset)
{
    for (int i = 0; i < count; ++i)
        label(array, first + i)->setText(grid.at(row, fieldOffset + i));
}

namespace {

// The one message box. It is given no parent: a parent would delete it with
// itself if it closed while the box is up. It is only placed over the
// window it concerns, whose window system handle it follows as long as that
// exists.
void showMessage(QWidget *where, const QString &text)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("SUNTAB"), text, QMessageBox::Ok);
    box.setObjectName(QStringLiteral("LoadError"));
    if (QWindow *over = where ? where->window()->windowHandle() : nullptr) {
        box.winId();
        box.windowHandle()->setTransientParent(over);
    }
    box.exec();
}

} // namespace

bool reportFailures(QWidget *where, const std::function<void()> &act)
{
    // The message is shown once the failed step has unwound, so the box's
    // event loop runs with nothing of it left half done.
    QString message;
    try {
        act();
        return true;
    } catch (const DataError &error) {
        message = error.message();
    } catch (const std::bad_alloc &) {
        message = QStringLiteral("メモリが足りないため、表示できませんでした。");
    } catch (...) {
        message = QStringLiteral("予期しないエラーが起きたため、表示できませんでした。");
    }
    showMessage(where, message);
    return false;
}

void Sheet::guardUserChoices(DropDownList *list)
{
    list->onUserChoiceGuard(
        [this](const std::function<void()> &handler) { return reportFailures(this, handler); });
}

} // namespace suntab

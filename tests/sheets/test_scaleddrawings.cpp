// The line drawings on a scaled screen: the program is run with Qt's scale
// factor (QT_SCALE_FACTOR, 2 or 1.5 as on a screen set to 200 % or 150 %),
// and every drawing, as the user sees it in its sheet, is enlarged without
// smoothing: each device pixel takes the colour of the drawing pixel under
// its centre, so nothing but the drawing's own colours appears, and at 2
// each drawing pixel is a 2x2 block. A centre on the line between two
// drawing pixels takes the one before it (left or above), the same rule by
// which Qt gives a device pixel on a widget's edge to a widget.
#include "sheets/drawingpixels.h"
#include "support/sheettest.h"

#include <QFile>
#include <QImage>
#include <QRegion>
#include <QResource>
#include <QSet>

#include <functional>

using namespace suntab;
using namespace testing_support;

namespace {

// A scale factor as a fraction, so that where a device pixel's centre falls
// is worked out exactly, with no rounding of its own.
struct Ratio
{
    qint64 num, den;
    qreal value() const { return qreal(num) / qreal(den); }
};

// The ratio the program was started with: QT_SCALE_FACTOR, in thousandths.
Ratio screenRatio()
{
    bool ok = false;
    const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? Ratio{qRound64(factor * 1000), 1000} : Ratio{1, 1};
}

qint64 ceilDiv(qint64 a, qint64 b) // b > 0
{
    return a >= 0 ? (a + b - 1) / b : -(-a / b);
}

// The drawing pixel whose span holds the centre of device pixel x, for a
// drawing that starts `start` pixels from the device's origin at ratio r:
// k with start*r + k*r < x + 1/2 <= start*r + (k+1)*r, -1 or beyond the
// last pixel when the centre is outside the drawing.
qint64 pixelUnder(qint64 x, qint64 start, Ratio r)
{
    // (x + 1/2 - start*r) / r, as one fraction.
    return ceilDiv(r.den * (2 * x + 1) - 2 * start * r.num, 2 * r.num) - 1;
}

// The logical pixel that holds device pixel x's centre.
int logicalUnder(qint64 x, Ratio r)
{
    return int((r.den * (2 * x + 1)) / (2 * r.num));
}

// The stored picture, as a sheet reads it.
QImage drawing(const QString &name)
{
    const QResource resource(QStringLiteral(":/drawings/%1.pixels").arg(name));
    return drawingImage(resource.data(), resource.size());
}

QString hex(QRgb colour)
{
    return QStringLiteral("#%1").arg(colour & 0xffffff, 6, 16, QLatin1Char('0'));
}

struct Comparison
{
    QStringList faults; // the first few
    qint64 wrong = 0;
    qint64 compared = 0;
    QSet<QRgb> colours; // in the compared pixels
};

// Compares every device pixel of `shot` whose centre lies on the drawing,
// placed at `start` (logical pixels in the shot), with the drawing pixel
// under that centre; pixels whose centre lies in `hidden` (logical) are
// left out.
Comparison compare(const QImage &shot, const QImage &source, QPoint start, Ratio r,
                   const QRegion &hidden = {})
{
    Comparison c;
    const QImage pixels = shot.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        const qint64 ky = pixelUnder(y, start.y(), r);
        if (ky < 0 || ky >= source.height())
            continue;
        for (int x = 0; x < pixels.width(); ++x) {
            const qint64 kx = pixelUnder(x, start.x(), r);
            if (kx < 0 || kx >= source.width())
                continue;
            if (!hidden.isEmpty()
                && hidden.contains(QPoint(logicalUnder(x, r), logicalUnder(y, r))))
                continue;
            const QRgb shown = pixels.pixel(x, y) & 0xffffff;
            const QRgb own = source.pixel(int(kx), int(ky)) & 0xffffff;
            ++c.compared;
            c.colours.insert(shown);
            if (shown != own && ++c.wrong <= 5)
                c.faults << QStringLiteral("device pixel (%1, %2) is %3, "
                                           "drawing pixel (%4, %5) is %6")
                                .arg(x).arg(y).arg(hex(shown))
                                .arg(kx).arg(ky).arg(hex(own));
        }
    }
    return c;
}

QSet<QRgb> coloursOf(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            colours.insert(image.pixel(x, y) & 0xffffff);
    return colours;
}

// What of the drawing is out of sight in `top`, in top's logical pixels:
// what every visible widget stacked above it or above one of its
// containers covers, and what lies outside a container. Widened by a pixel,
// so that a device pixel on such an edge, which may go either way, is not
// taken for the drawing's.
QRegion outOfSight(QWidget *image, QWidget *top)
{
    const QRect drawing(image->mapTo(top, QPoint()), image->size());
    QRegion hidden;
    for (QWidget *w = image; w != top; w = w->parentWidget()) {
        QWidget *container = w->parentWidget();
        const QRect inside(container->mapTo(top, QPoint()), container->size());
        hidden += QRegion(drawing) - inside.adjusted(1, 1, -1, -1);
        const QObjectList &siblings = container->children();
        for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i) {
            auto *above = qobject_cast<QWidget *>(siblings[i]);
            if (above && above->isVisible() && !above->isWindow())
                hidden += QRect(above->mapTo(top, QPoint()), above->size()).adjusted(-1, -1, 1, 1);
        }
    }
    return hidden;
}

// The drawing shown by `image` checked at the screen's ratio: the widget
// alone, whole, and the main window as the user sees it, where nothing
// covers the drawing.
QString checkShown(QWidget *image, const QString &name, QWidget *form, const QImage &window)
{
    const Ratio r = screenRatio();
    const QImage source = drawing(name);
    if (source.isNull())
        return QStringLiteral("no drawing %1").arg(name);
    // At its own logical size, the value labels placed against it as ever.
    if (image->size() != source.size())
        return QStringLiteral("%1 is %2x%3").arg(name).arg(image->width()).arg(image->height());

    const QPixmap grabbed = image->grab();
    if (grabbed.devicePixelRatio() != r.value())
        return QStringLiteral("%1 grabbed at %2").arg(name).arg(grabbed.devicePixelRatio());
    const QImage alone = grabbed.toImage();
    const Comparison whole = compare(alone, source, QPoint(), r);
    if (whole.wrong)
        return QStringLiteral("%1 alone: %2 pixels wrong\n%3")
            .arg(name).arg(whole.wrong).arg(whole.faults.join('\n'));
    // The drawing covers its device rectangle, every pixel of it.
    if (whole.compared != qint64(alone.width()) * alone.height())
        return QStringLiteral("%1 alone: %2 of %3 pixels on the drawing")
            .arg(name).arg(whole.compared).arg(qint64(alone.width()) * alone.height());
    if (whole.colours != coloursOf(source))
        return QStringLiteral("%1 alone: %2 colours of %3")
            .arg(name).arg(whole.colours.size()).arg(coloursOf(source).size());
    // At a whole ratio n, each drawing pixel is an n x n block: the
    // drawing scaled exactly.
    if (r.num % r.den == 0) {
        const int n = int(r.num / r.den);
        QImage blocks(source.size() * n, QImage::Format_RGB32);
        for (int y = 0; y < blocks.height(); ++y)
            for (int x = 0; x < blocks.width(); ++x)
                blocks.setPixel(x, y, source.pixel(x / n, y / n));
        QImage shown = alone.convertToFormat(QImage::Format_RGB32);
        shown.setDevicePixelRatio(1);
        if (shown != blocks)
            return QStringLiteral("%1 alone: not the drawing in %2x%2 blocks").arg(name).arg(n);
    }

    const QPoint start = image->mapTo(form, QPoint());
    const Comparison shown = compare(window, source, start, r, outOfSight(image, form));
    if (shown.wrong)
        return QStringLiteral("%1 at (%2, %3) in the window: %4 pixels wrong\n%5")
            .arg(name).arg(start.x()).arg(start.y()).arg(shown.wrong)
            .arg(shown.faults.join('\n'));
    // Most of the drawing is in sight, all its colours among it.
    if (shown.compared < whole.compared / 2 || shown.colours != coloursOf(source))
        return QStringLiteral("%1 in the window: %2 of %3 pixels in sight, %4 colours")
            .arg(name).arg(shown.compared).arg(whole.compared).arg(shown.colours.size());
    return QString();
}

using Drawings = QMap<QString, QString>; // control name -> drawing

// Flanges of both kinds, one without a hub and one with, where the sample
// database has none with a hub: fields as text, the two designations in 1
// and 2, the hub heights in 7 and 15.
jet::Database flangesOfBothKinds()
{
    std::vector<std::vector<std::string>> rows;
    for (const char *hub : {"0", "25"}) {
        std::vector<std::string> row(21, "10");
        row[1] = row[2] = hub;
        row[7] = row[15] = hub;
        rows.push_back(row);
    }
    return {jet::Format::Jet4, {textTable("B2220", 21, rows)}};
}

} // namespace

class TestScaledDrawings : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everyDrawingAsShown_data();
    void everyDrawingAsShown();
    void anyRatioAndPlaceWithinAPixel();

private:
    QTemporaryDir m_folder; // the sample database
    std::unique_ptr<ProgramFolder> m_flanges;
};

// The program runs at the ratio it was given: a test run without one, or
// one Qt did not take, checks nothing it means to.
void TestScaledDrawings::initTestCase()
{
    QVERIFY2(qEnvironmentVariableIsSet("QT_SCALE_FACTOR"), "run with QT_SCALE_FACTOR");
    QVERIFY(QFile::copy(qEnvironmentVariable("SUNTAB_MDB"), m_folder.path() + "/SUNTAB.mdb"));
    m_flanges = std::make_unique<ProgramFolder>(flangesOfBothKinds());
    auto form = mainWindow(m_folder.path());
    QVERIFY(form);
    QCOMPARE(form->devicePixelRatio(), screenRatio().value());
}

void TestScaledDrawings::everyDrawingAsShown_data()
{
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("lists"); // walked nested until every drawing has shown
    QTest::addColumn<Drawings>("drawings");
    QTest::addColumn<bool>("sample"); // on the sample database, or on flanges of both kinds

    QTest::newRow("keys") << "Menu1_B1301" << QStringList{"Combo1"}
                          << Drawings{{"Image1", "b1301"}} << true;
    QTest::newRow("bolts and nuts")
        << "Menu1_B1176" << QStringList{"Combo1"}
        << Drawings{{"Image1", "b1176_bolt"}, {"Image2", "b1176_nut"},
                    {"Image3", "b1176_socket"}} << true;
    QTest::newRow("flanges") << "Menu1_B2220" << QStringList{"Combo1(0)", "Combo3"}
                             << Drawings{{"Image1", "b2220_flat"}, {"Image2", "b2220_hub"}}
                             << false;
    QTest::newRow("o-ring grooves")
        << "Menu1_B2406" << QStringList{"Combo1", "Combo2"}
        << Drawings{{"Image1", "b2406_1"}, {"Image2", "b2406_2"},
                    {"Image3", "b2406_3"}, {"Image4", "b2406_4"}} << true;
    QTest::newRow("retaining rings")
        << "Menu1_B2804" << QStringList{"Combo1", "Combo2"}
        << Drawings{{"Image2", "b2804_shaft"}, {"Image1", "b2804_hole"}} << true;
    QTest::newRow("steel sections")
        << "Menu1_G3192" << QStringList{"Combo1", "Combo2"}
        << Drawings{{"Image1", "g3192_channel"}, {"Image2", "g3192_h"},
                    {"Image3", "g3192_i"}, {"Image4", "g3192_angle"}} << true;
}

// Each drawing in its sheet, the stacked frames brought up in turn by the
// sheet's own lists.
void TestScaledDrawings::everyDrawingAsShown()
{
    QFETCH(QString, menu);
    QFETCH(QStringList, lists);
    QFETCH(Drawings, drawings);
    QFETCH(bool, sample);

    auto form = mainWindow(sample ? m_folder.path() : m_flanges->path());
    QVERIFY(form);
    chooseMenu(*form, menu.toLatin1().constData());
    Sheet *sheet = form->sheet(menu);
    QVERIFY(sheet);

    QStringList checked, faults;
    const auto checkVisible = [&] {
        QImage window;
        for (auto d = drawings.cbegin(); d != drawings.cend(); ++d) {
            QWidget *image = sheet->control(d.key());
            if (!image || checked.contains(d.key()) || !image->isVisible())
                continue;
            if (window.isNull())
                window = form->grab().toImage();
            checked << d.key();
            const QString fault = checkShown(image, d.value(), form.get(), window);
            if (!fault.isEmpty())
                faults << fault;
        }
    };
    std::function<void(int)> walk = [&](int depth) {
        DropDownList *list = depth < lists.size() ? sheet->list(lists[depth]) : nullptr;
        for (int k = 0; list && k < list->entryCount() && checked.size() < drawings.size(); ++k) {
            list->setListIndex(k);
            checkVisible();
            walk(depth + 1);
        }
    };
    checkVisible();
    walk(0);

    QStringList all = drawings.keys();
    all.sort();
    checked.sort();
    QCOMPARE(checked, all);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
}

// The same drawing painted into devices of other ratios, one after another,
// and starting on a device pixel's edge or part-way into one, as a window
// moved to another screen or a drawing at an odd place is: each time the
// enlargement fits the ratio and place it is painted at, and nothing of it
// reaches past the drawing's device rectangle. Ratio 1 is the drawing as
// it stands.
void TestScaledDrawings::anyRatioAndPlaceWithinAPixel()
{
    auto form = mainWindow(m_folder.path());
    QVERIFY(form);
    chooseMenu(*form, "Menu1_B1301");
    Sheet *sheet = form->sheet(QStringLiteral("Menu1_B1301"));
    QVERIFY(sheet);
    QWidget *image = sheet->control(QStringLiteral("Image1"));
    QVERIFY(image && image->isVisible());
    const QImage source = drawing(QStringLiteral("b1301"));
    constexpr QRgb Marker = 0xff00ff;

    const Ratio ratios[] = {{3, 2}, {2, 1}, {1, 1}, {5, 4}, {3, 1}, {7, 4}, {3, 2}};
    for (const Ratio r : ratios) {
        for (const int offset : {0, 1, 2}) {
            const QString where =
                QStringLiteral("ratio %1/%2, offset %3").arg(r.num).arg(r.den).arg(offset);
            const QSize logical = image->size() + QSize(2 * offset + 2, 2 * offset + 2);
            QPixmap target(int(ceilDiv(logical.width() * r.num, r.den)),
                           int(ceilDiv(logical.height() * r.num, r.den)));
            target.setDevicePixelRatio(r.value());
            target.fill(QColor(Marker));
            // No background: only what the drawing paints shows, and a
            // device pixel it leaves out stays the marker's colour.
            image->render(&target, QPoint(offset, offset), QRegion(), {});
            const QImage painted = target.toImage();

            const Comparison c = compare(painted, source, QPoint(offset, offset), r);
            QVERIFY2(!c.wrong, qPrintable(where + "\n" + c.faults.join('\n')));
            QCOMPARE(c.colours, coloursOf(source));
            // And no further: the rest is as it was.
            qint64 paintedBeyond = 0;
            for (int y = 0; y < painted.height(); ++y) {
                const qint64 ky = pixelUnder(y, offset, r);
                for (int x = 0; x < painted.width(); ++x) {
                    const qint64 kx = pixelUnder(x, offset, r);
                    const bool on =
                        kx >= 0 && kx < source.width() && ky >= 0 && ky < source.height();
                    if (!on && (painted.pixel(x, y) & 0xffffff) != Marker)
                        ++paintedBeyond;
                }
            }
            QVERIFY2(paintedBeyond == 0, qPrintable(where));
        }
    }
}

QTEST_MAIN(TestScaledDrawings)
#include "test_scaleddrawings.moc"

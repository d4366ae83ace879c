#include "app/mdiform1.h"

#include "app/databasefolder.h"
#include "app/singleinstance.h"
#include "sheets/form_b0401.h"
#include "sheets/form_b1176.h"
#include "sheets/form_b1301.h"
#include "sheets/form_b2220.h"
#include "sheets/form_b2406.h"
#include "sheets/form_b2804.h"
#include "sheets/form_g3192.h"
#include "sheets/form_g3459.h"
#include "sheets/controls.h"
#include "sheets/sheet.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>

#include <cmath>

namespace suntab {

namespace {

template <class Form>
std::unique_ptr<Sheet> make(const QString &databaseFolder)
{
    return std::make_unique<Form>(databaseFolder);
}

int twipsToPixels(double twips)
{
    return static_cast<int>(std::lround(twips / kTwips));
}

} // namespace

std::vector<SheetMenuItem> &sheetMenuItems()
{
    static std::vector<SheetMenuItem> items = {
        {"Menu1_B0401", "軸・穴公差", make<Form_B0401>},
        {"Menu1_B1176", "ボルト・ナット", make<Form_B1176>},
        {"Menu1_B1301", "キー", make<Form_B1301>},
        {"Menu1_B2220", "溶接式フランジ", make<Form_B2220>},
        {"Menu1_B2406", "Ｏリング", make<Form_B2406>},
        {"Menu1_B2804", "Ｃ形止め輪", make<Form_B2804>},
        {"Menu1_G3192", "形鋼", make<Form_G3192>},
        {"Menu1_G3459", "配管用SUS鋼管", make<Form_G3459>},
    };
    return items;
}

QPointF centredPlace(float SW, float W, float SH, float H)
{
    const float left = (SW - W) / 2.0f;
    const float top = (SH - H) / 2.0f;
    return QPointF(left, top);
}

MDIForm1::MDIForm1(const QString &programFolder, QWidget *parent)
    : QMainWindow(parent), m_programFolder(programFolder)
{
    // One Japanese Gothic for the whole program, the menu included: the menu's
    // Japanese then needs no second font file as a fallback.
    // The platform gives menus (and the sheets' title bars) fonts of their
    // own, and this window was made before the program's font was set, so
    // each is given it here too.
    const QFont font = sheetFont(0);
    QApplication::setFont(font);
    for (const char *className : {"QMenuBar", "QMenu", "QMdiSubWindowTitleBar"})
        QApplication::setFont(font, className);
    setFont(font);
    menuBar()->setFont(font);

    setObjectName(QStringLiteral("MDIForm1"));
    setWindowTitle(QStringLiteral("SUNTAB"));
    setWindowIcon(QIcon(QPixmap(QStringLiteral(":/app/suntab.png"))));
    // Design place and size; the load handler replaces them before the
    // window is first shown.
    setGeometry(twipsToPixels(1365), twipsToPixels(4695), twipsToPixels(5340),
                twipsToPixels(4920));

    // The workspace keeps QMdiArea's own background, the platform's
    // application-workspace colour.
    m_workspace = new QMdiArea(this);
    m_workspace->setObjectName(QStringLiteral("Workspace"));
    setCentralWidget(m_workspace);

    QMenu *jis = menuBar()->addMenu(QStringLiteral("ＪＩＳ"));
    jis->setFont(font);
    jis->setObjectName(QStringLiteral("Menu1"));
    const auto &items = sheetMenuItems();
    m_sheetWindows.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        QAction *action = jis->addAction(QString::fromUtf8(items[i].caption));
        action->setObjectName(QString::fromLatin1(items[i].menuName));
        connect(action, &QAction::triggered, this, [this, i] { openSheet(i); });
    }

    QAction *end = menuBar()->addAction(QStringLiteral("終了"));
    end->setObjectName(QStringLiteral("Menu_End"));
    // Ends at once: no sheet is closed one by one and nothing is asked.
    connect(end, &QAction::triggered, this, [] { QCoreApplication::exit(0); });
}

MDIForm1::~MDIForm1() = default;

bool MDIForm1::load()
{
    if (anotherInstanceRunning(QCoreApplication::applicationFilePath()))
        return false;

    resize(twipsToPixels(10600), height());
    resize(width(), twipsToPixels(9800));

    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize();
    const float SW = float(screenSize.width() * kTwips);
    const float W = float(width() * kTwips);
    const float SH = float(screenSize.height() * kTwips);
    const float H = float(height() * kTwips);
    const QPointF place = centredPlace(SW, W, SH, H);
    move(twipsToPixels(place.x()), twipsToPixels(place.y()));

    m_databaseFolder = databaseFolderFor(m_programFolder);
    return true;
}

Sheet *MDIForm1::sheet(const QString &menuName) const
{
    const auto &items = sheetMenuItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (menuName == QLatin1String(items[i].menuName) && m_sheetWindows[i])
            return qobject_cast<Sheet *>(m_sheetWindows[i]->widget());
    }
    return nullptr;
}

void MDIForm1::openSheet(std::size_t item)
{
    const SheetMenuItem &entry = sheetMenuItems()[item];
    if (QMdiSubWindow *open = m_sheetWindows[item]) {
        // An open sheet is only maximized again: nothing is read.
        open->showMaximized();
        m_workspace->setActiveSubWindow(open);
        return;
    }
    if (!entry.create)
        return;

    // A sheet that cannot be made or loaded does not open, whatever the
    // failure; choosing its item again tries again. The window may be gone
    // by the time the message is answered, so nothing of it is touched then.
    std::unique_ptr<Sheet> sheet;
    const bool loaded = reportFailures(this, [&] {
        std::unique_ptr<Sheet> made = entry.create(m_databaseFolder);
        made->load();
        sheet = std::move(made);
    });
    if (!loaded)
        return;

    const QRect normal = sheet->normalGeometry();
    QMdiSubWindow *window = m_workspace->addSubWindow(sheet.release());
    // Its own place and size, which it takes again when the user restores it
    // from maximized.
    window->setGeometry(normal);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowIcon(windowIcon());
    m_sheetWindows[item] = window;
    window->showMaximized();
}

} // namespace suntab

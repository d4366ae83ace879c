#pragma once

#include <QCoreApplication>
#include <QMainWindow>
#include <QPointF>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QMdiArea;
class QMdiSubWindow;

namespace suntab {

class Sheet;

// The place (left, top) that centres a window of width W and height H on a
// screen of width SW and height SH, all in twips. Single-precision on
// purpose: an odd difference gives a half twip and a screen smaller than the
// window gives a negative place; neither is corrected.
QPointF centredPlace(float SW, float W, float SH, float H);

// One entry of the "ＪＩＳ" menu and the sheet it opens.
struct SheetMenuItem
{
    const char *menuName;
    const char *caption;
    // Builds the sheet in its design state; empty until the sheet exists.
    std::function<std::unique_ptr<Sheet>(const QString &databaseFolder)> create;
};

// The menu's items in their order on the menu. A test may give an item a
// sheet of its own to open; the program never changes them.
std::vector<SheetMenuItem> &sheetMenuItems();

// The main window: the frame whose workspace holds the standard sheets.
class MDIForm1 : public QMainWindow
{
    Q_OBJECT
public:
    explicit MDIForm1(const QString &programFolder = QCoreApplication::applicationDirPath(),
                      QWidget *parent = nullptr);
    ~MDIForm1() override;

    // The load handler. Returns false, having done nothing else, when
    // another instance of the program is running: the caller then ends
    // the program without showing the window.
    bool load();

    // The folder that holds SUNTAB.mdb; empty until load() has run.
    const QString &databaseFolder() const { return m_databaseFolder; }

    QMdiArea *workspace() const { return m_workspace; }

    // The open sheet of a menu item ("Menu1_B1301"), or null.
    Sheet *sheet(const QString &menuName) const;

private:
    void openSheet(std::size_t item);

    QString m_programFolder;
    QString m_databaseFolder;
    QMdiArea *m_workspace = nullptr;
    std::vector<QPointer<QMdiSubWindow>> m_sheetWindows;
};

} // namespace suntab

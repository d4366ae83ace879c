// Saves a picture of the main window and of every sheet that opens, for
// looking at what the program shows:  suntab-screens PROGRAM_FOLDER OUT_DIR
// Runs on any Qt platform (offscreen included).
#include "app/mdiform1.h"
#include "sheets/sheet.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: suntab-screens PROGRAM_FOLDER OUT_DIR\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(out);
    suntab::MDIForm1 form(QString::fromLocal8Bit(argv[1]));
    if (!form.load())
        return 1;
    form.show();
    QApplication::processEvents();
    form.grab().save(out + "/MDIForm1.png");

    auto *menu = form.findChild<QMenu *>("Menu1");
    menu->popup(form.mapToGlobal(QPoint(0, form.menuBar()->height())));
    QApplication::processEvents();
    menu->grab().save(out + "/Menu1.png");
    menu->hide();

    for (const auto &item : suntab::sheetMenuItems()) {
        if (!item.create)
            continue;
        form.findChild<QAction *>(item.menuName)->trigger();
        QApplication::processEvents();
        if (suntab::Sheet *sheet = form.sheet(item.menuName)) {
            form.grab().save(out + "/" + sheet->objectName() + ".png");
            sheet->parentWidget()->close();
            QApplication::processEvents();
        }
    }
    return 0;
}

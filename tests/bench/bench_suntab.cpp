// The program as the benchmark runs it: the same main window and sheets as
// suntab, started on the database in PROGRAM_FOLDER; with --sheets it opens
// every built sheet from the menu one by one, then ends through "終了".
// Prints "open MENU_NAME MICROSECONDS" for each sheet it opens. With
// --scene FILE it also writes, for each sheet, its caption and the place,
// size, font and text of every text it shows (labels, frame captions, the
// lists' texts), so that the bare program can show the same texts.
#include "app/mdiform1.h"

#include "sheets/sheet.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFontInfo>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench-suntab PROGRAM_FOLDER [--sheets]\n");
        return 2;
    }
    const bool sheets = argc > 2 && std::strcmp(argv[2], "--sheets") == 0;
    QFile sceneFile;
    if (argc > 4 && std::strcmp(argv[3], "--scene") == 0) {
        sceneFile.setFileName(QString::fromLocal8Bit(argv[4]));
        if (!sceneFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 2;
    }
    QTextStream scene(&sceneFile);
    suntab::MDIForm1 window(QString::fromLocal8Bit(argv[1]));
    if (!window.load())
        return 1;
    window.show();
    QTimer::singleShot(0, &window, [&] {
        if (sheets) {
            for (const auto &item : suntab::sheetMenuItems()) {
                if (!item.create)
                    continue;
                QElapsedTimer timer;
                timer.start();
                window.findChild<QAction *>(QString::fromLatin1(item.menuName))->trigger();
                QApplication::processEvents();
                std::printf("open %s %lld\n", item.menuName,
                            static_cast<long long>(timer.nsecsElapsed() / 1000));
                const suntab::Sheet *sheet = window.sheet(QString::fromLatin1(item.menuName));
                if (sceneFile.isOpen() && sheet) {
                    scene << "sheet\t" << item.menuName << '\t' << sheet->windowTitle() << '\n';
                    const auto write = [&](const QWidget *w, const QRect &box, const QString &text) {
                        if (!w->isVisibleTo(sheet) || text.isEmpty())
                            return;
                        const QRect r(w->mapTo(sheet, box.topLeft()), box.size());
                        scene << "label\t" << r.x() << '\t' << r.y() << '\t' << r.width() << '\t'
                              << r.height() << '\t' << QFontInfo(w->font()).pixelSize() << '\t'
                              << int(w->font().bold()) << '\t' << text << '\n';
                    };
                    for (const QLabel *label : sheet->findChildren<QLabel *>())
                        write(label, label->rect(), label->text());
                    // Frame captions and the lists' texts are the sheet's text too.
                    for (const QGroupBox *frame : sheet->findChildren<QGroupBox *>()) {
                        const QFontMetrics metrics(frame->font());
                        write(frame,
                              QRect(10, 0, metrics.horizontalAdvance(frame->title()) + 2,
                                    metrics.height()),
                              frame->title());
                    }
                    for (const QComboBox *list : sheet->findChildren<QComboBox *>()) {
                        if (const QLineEdit *edit = list->lineEdit())
                            write(edit, edit->rect(), edit->text());
                    }
                }
            }
        }
        window.findChild<QAction *>(QStringLiteral("Menu_End"))->trigger();
    });
    return app.exec();
}

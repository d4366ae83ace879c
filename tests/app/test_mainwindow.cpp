// The main window: start-up steps, the menu and the single-instance rule.
#include "app/databasefolder.h"
#include "app/mdiform1.h"

#include <QAction>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace suntab;

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void databaseFolder_data();
    void databaseFolder();
    void centring_data();
    void centring();
    void loadSetsSizeAndFolder();
    void menu();
    void endCommandEndsTheEventLoop();
    void secondInstanceEndsAtOnce();
};

void TestMainWindow::databaseFolder_data()
{
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ordinary") << "/opt/tools" << "/opt/tools/";
    QTest::newRow("root") << "/" << "/";
    QTest::newRow("already ends with /") << "/opt/tools/" << "/opt/tools/";
    // 表 and ソ end in the byte 0x5C in Shift-JIS: still no separator.
    QTest::newRow("ends in 表") << QString::fromUtf8("/home/u/図表") << QString::fromUtf8("/home/u/図表/");
    QTest::newRow("ends in ソ") << QString::fromUtf8("/home/u/ソ") << QString::fromUtf8("/home/u/ソ/");
}

void TestMainWindow::databaseFolder()
{
    QFETCH(QString, programFolder);
    QFETCH(QString, expected);
    QCOMPARE(databaseFolderFor(programFolder), expected);
    QCOMPARE(databaseFolderFor(programFolder) + "SUNTAB.mdb", expected + "SUNTAB.mdb");
}

void TestMainWindow::centring_data()
{
    QTest::addColumn<float>("SW");
    QTest::addColumn<float>("W");
    QTest::addColumn<float>("SH");
    QTest::addColumn<float>("H");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    QTest::newRow("larger screen") << 19200.f << 10600.f << 14400.f << 9800.f << 4300.0 << 2300.0;
    QTest::newRow("odd difference keeps the half twip")
        << 19200.f << 10605.f << 14400.f << 9795.f << 4297.5 << 2302.5;
    QTest::newRow("smaller screen goes negative")
        << 9600.f << 10600.f << 7200.f << 9800.f << -500.0 << -1300.0;
}

void TestMainWindow::centring()
{
    QFETCH(float, SW);
    QFETCH(float, W);
    QFETCH(float, SH);
    QFETCH(float, H);
    QFETCH(double, left);
    QFETCH(double, top);
    const QPointF place = centredPlace(SW, W, SH, H);
    QCOMPARE(place.x(), left);
    QCOMPARE(place.y(), top);
}

void TestMainWindow::loadSetsSizeAndFolder()
{
    QTemporaryDir dir;
    MDIForm1 form(dir.path());
    QVERIFY(form.databaseFolder().isEmpty());
    QVERIFY(form.load());
    QCOMPARE(form.databaseFolder(), dir.path() + "/");
    // 10600 x 9800 twips at 15 twips a pixel.
    QCOMPARE(form.width(), 707);
    QCOMPARE(form.height(), 653);
    QCOMPARE(form.windowTitle(), QString("SUNTAB"));
    QVERIFY(!form.windowIcon().isNull());
    QCOMPARE(form.windowIcon().availableSizes().value(0), QSize(32, 32));
    // Centred on the screen from the size the window reports.
    const QSize screen = form.screen()->geometry().size();
    QCOMPARE(form.x(), qRound((screen.width() - form.width()) / 2.0));
    QCOMPARE(form.y(), qRound((screen.height() - form.height()) / 2.0));
    // No sheet is open at start.
    QVERIFY(form.workspace()->subWindowList().isEmpty());
    // A second main window in the same process is not "another instance".
    MDIForm1 again(dir.path());
    QVERIFY(again.load());
}

void TestMainWindow::menu()
{
    MDIForm1 form;
    QVERIFY(form.load());
    const QList<QAction *> bar = form.menuBar()->actions();
    QCOMPARE(bar.size(), 2);
    QMenu *jis = bar[0]->menu();
    QVERIFY(jis);
    QCOMPARE(jis->objectName(), QString("Menu1"));
    QCOMPARE(bar[0]->text(), QString::fromUtf8("ＪＩＳ"));
    QCOMPARE(bar[1]->objectName(), QString("Menu_End"));
    QCOMPARE(bar[1]->text(), QString::fromUtf8("終了"));
    QVERIFY(!bar[1]->menu());

    const QStringList names = {"Menu1_B0401", "Menu1_B1176", "Menu1_B1301", "Menu1_B2220",
                               "Menu1_B2406", "Menu1_B2804", "Menu1_G3192", "Menu1_G3459"};
    const QStringList captions = {"軸・穴公差", "ボルト・ナット", "キー", "溶接式フランジ",
                                  "Ｏリング", "Ｃ形止め輪", "形鋼", "配管用SUS鋼管"};
    const QList<QAction *> items = jis->actions();
    QCOMPARE(items.size(), names.size());
    for (int i = 0; i < items.size(); ++i) {
        QCOMPARE(items[i]->objectName(), names[i]);
        QCOMPARE(items[i]->text(), captions[i]);
        QVERIFY(!items[i]->isSeparator());
        QVERIFY(!items[i]->isCheckable());
        QVERIFY(items[i]->shortcut().isEmpty());
        QVERIFY(!items[i]->text().contains('&'));
    }
}

void TestMainWindow::endCommandEndsTheEventLoop()
{
    MDIForm1 form;
    QVERIFY(form.load());
    form.show();
    auto *end = form.findChild<QAction *>("Menu_End");
    QVERIFY(end);
    QTimer::singleShot(0, end, &QAction::trigger);
    // A fallback so a broken command fails the test instead of hanging it.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
    QCOMPARE(QCoreApplication::exec(), 0);
}

void TestMainWindow::secondInstanceEndsAtOnce()
{
    const QString exe = qEnvironmentVariable("SUNTAB_EXE");
    QVERIFY2(QFileInfo::exists(exe), "SUNTAB_EXE names the program");

    QProcess first;
    first.start(exe, {});
    QVERIFY(first.waitForStarted());
    // Give the first instance time to take its lock.
    QTest::qWait(1500);
    QCOMPARE(first.state(), QProcess::Running);

    QProcess second;
    QElapsedTimer clock;
    clock.start();
    second.start(exe, {});
    QVERIFY(second.waitForFinished(10000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);

    first.kill();
    first.waitForFinished();

    // With the first one gone, the program starts again.
    QProcess third;
    third.start(exe, {});
    QVERIFY(third.waitForStarted());
    QTest::qWait(1500);
    QCOMPARE(third.state(), QProcess::Running);
    third.kill();
    third.waitForFinished();
}

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"

// The main window: start-up steps, the menu, the single-instance rule and
// the installed program.
#include "app/databasefolder.h"
#include "app/mdiform1.h"
#include "support/sheettest.h"

#include <QAction>
#include <QDirIterator>
#include <QLockFile>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace suntab;

namespace {

// Every lock file of the program under a folder, at any depth.
QStringList lockFilesUnder(const QString &folder)
{
    QStringList found;
    QDirIterator it(folder, {"suntab-*.lock"}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

QString userName()
{
    const passwd *user = ::getpwuid(::getuid());
    return user ? QString::fromLocal8Bit(user->pw_name) : QString();
}

qint64 lockHolder(const QString &lockFile)
{
    qint64 pid = 0;
    QLockFile(lockFile).getLockInfo(&pid, nullptr, nullptr);
    return pid;
}

// A program process that must still be running after its start-up.
bool startsAndRuns(QProcess &process, const QString &exe)
{
    process.start(exe, {});
    if (!process.waitForStarted())
        return false;
    // Time to take its lock and reach the event loop.
    QTest::qWait(1500);
    return process.state() == QProcess::Running;
}

} // namespace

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
    void secondInstanceEndsAtOnce_data();
    void secondInstanceEndsAtOnce();
    void otherUsersDoNotCount();
    void installedProgram();

public:
    static void initMain();
};

// This process's own runtime and temp folders: no test here leaves a lock in,
// or reads one from, the machine's shared temp folder. Made before the
// application object, so they outlive the lock the main windows' load takes.
void TestMainWindow::initMain()
{
    static QTemporaryDir folders;
    const QString runtime = folders.path() + "/runtime";
    if (!folders.isValid() || !QDir().mkpath(runtime) || !QDir().mkpath(folders.path() + "/tmp")
        || !QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        qFatal("cannot make the test's own folders");
    // Open to pass through (not to list), so that a test can start the
    // program as a second user with its temp folder in here.
    ::chmod(QFile::encodeName(folders.path()).constData(), 0711);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    qputenv("TMPDIR", QFile::encodeName(folders.path() + "/tmp"));
}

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

void TestMainWindow::secondInstanceEndsAtOnce_data()
{
    // XDG_RUNTIME_DIR ("-" for none), whether the temp folder already holds
    // a runtime folder of the user's name that is not safe (open to all),
    // and where the lock is then expected; "@" stands for a fresh folder of
    // the test's own, with the temp folder "@/tmp".
    QTest::addColumn<QString>("runtimeFolder");
    QTest::addColumn<bool>("unsafeFallback");
    QTest::addColumn<QString>("lockFolder");
    QTest::addColumn<bool>("lockHasUserId");
    const QString fallback = "@/tmp/runtime-" + userName();
    QTest::newRow("runtime folder") << "@/runtime" << false << "@/runtime" << false;
    QTest::newRow("no runtime folder") << "-" << false << fallback << false;
    QTest::newRow("runtime folder missing") << "@/no/such/folder" << false << fallback << false;
    QTest::newRow("no safe runtime folder") << "-" << true << "@/tmp" << true;
}

void TestMainWindow::secondInstanceEndsAtOnce()
{
    QFETCH(QString, runtimeFolder);
    QFETCH(bool, unsafeFallback);
    QFETCH(QString, lockFolder);
    QFETCH(bool, lockHasUserId);
    const QString exe = qEnvironmentVariable("SUNTAB_EXE");
    QVERIFY2(QFileInfo::exists(exe), "SUNTAB_EXE names the program");

    // The children's runtime and temp folders lie in a folder of this test,
    // which takes with it the locks the killed processes leave behind.
    QTemporaryDir folders;
    QVERIFY(folders.isValid());
    QVERIFY(QDir(folders.path()).mkpath("runtime"));
    QVERIFY(QDir(folders.path()).mkpath("tmp"));
    QVERIFY(QFile::setPermissions(folders.path() + "/runtime",
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    if (unsafeFallback) {
        const QString open = folders.path() + "/tmp/runtime-" + userName();
        QVERIFY(QDir().mkpath(open));
        QVERIFY(::chmod(QFile::encodeName(open).constData(), 0777) == 0);
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TMPDIR", folders.path() + "/tmp");
    if (runtimeFolder == "-")
        env.remove("XDG_RUNTIME_DIR");
    else
        env.insert("XDG_RUNTIME_DIR", runtimeFolder.replace("@", folders.path()));

    QProcess first;
    first.setProcessEnvironment(env);
    QVERIFY(startsAndRuns(first, exe));
    const QStringList locks = lockFilesUnder(folders.path());
    QCOMPARE(locks.size(), 1);
    QCOMPARE(QFileInfo(locks[0]).path(), lockFolder.replace("@", folders.path()));
    QCOMPARE(QFileInfo(locks[0]).fileName().startsWith(QString("suntab-%1-").arg(::getuid())),
             lockHasUserId);
    QCOMPARE(lockHolder(locks[0]), first.processId());

    QProcess second;
    second.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    second.start(exe, {});
    QVERIFY(second.waitForFinished(10000));
    const qint64 took = clock.elapsed();
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    // At once: no window, no wait. A loaded machine may take a second or
    // two to start any Qt program, but never the first's start-up time.
    QVERIFY2(took < 3000, qPrintable(QString("the second instance took %1 ms").arg(took)));
    QCOMPARE(first.state(), QProcess::Running);

    // Killed: its lock stays behind, naming a process that is gone ...
    first.kill();
    QVERIFY(first.waitForFinished());
    QCOMPARE(lockFilesUnder(folders.path()), locks);

    // ... and the next start takes it over.
    QProcess third;
    third.setProcessEnvironment(env);
    QVERIFY(startsAndRuns(third, exe));
    QCOMPARE(lockFilesUnder(folders.path()), locks);
    QCOMPARE(lockHolder(locks[0]), third.processId());
    third.kill();
    QVERIFY(third.waitForFinished());
}

void TestMainWindow::otherUsersDoNotCount()
{
    const uid_t other = 65534; // nobody
    if (::getuid() != 0)
        QSKIP("starting the program as a second user needs root");
    const QString exe = qEnvironmentVariable("SUNTAB_EXE");
    QVERIFY2(QFileInfo::exists(exe), "SUNTAB_EXE names the program");

    // Neither user has a runtime folder: both keep their locks in one shared
    // temp folder, sticky and open to all, as the machine's own is.
    QTemporaryDir folders;
    QVERIFY(folders.isValid());
    const QString shared = folders.path() + "/tmp";
    QVERIFY(QDir().mkpath(shared));
    QVERIFY(::chmod(QFile::encodeName(folders.path()).constData(), 0711) == 0);
    QVERIFY(::chmod(QFile::encodeName(shared).constData(), 01777) == 0);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("XDG_RUNTIME_DIR");
    env.insert("TMPDIR", shared);

    QProcess asOther;
    asOther.setProcessEnvironment(env);
    asOther.setChildProcessModifier([other] {
        if (::setgid(other) != 0 || ::setuid(other) != 0)
            ::_exit(99);
    });
    // The first user's instance runs, then dies without cleaning up.
    QProcess first;
    first.setProcessEnvironment(env);
    QVERIFY(startsAndRuns(first, exe));
    // A second user starts the program as well: it runs.
    if (!startsAndRuns(asOther, exe) && asOther.exitCode() == 99)
        QSKIP("cannot start a process as the second user");
    QCOMPARE(asOther.state(), QProcess::Running);
    first.kill();
    QVERIFY(first.waitForFinished());
    asOther.kill();
    QVERIFY(asOther.waitForFinished());
    // The first user's stale lock does not stop the second user either.
    QCOMPARE(lockFilesUnder(shared).size(), 2);
    QVERIFY(startsAndRuns(asOther, exe));
    asOther.kill();
    QVERIFY(asOther.waitForFinished());
}

// Run by itself on a fresh install (the install test sets SUNTAB_INSTALLED
// to the installed program's folder).
void TestMainWindow::installedProgram()
{
    const QString folder = qEnvironmentVariable("SUNTAB_INSTALLED");
    if (folder.isEmpty())
        QSKIP("runs on a fresh install, from the install test");
    QVERIFY(QFileInfo::exists(folder + "/SUNTAB.mdb"));

    // The installed program starts and runs ...
    QProcess program;
    QVERIFY(startsAndRuns(program, folder + "/suntab"));
    program.kill();
    QVERIFY(program.waitForFinished());

    // ... and the sample database beside it is the one its sheets read: the
    // keys sheet opens without a message and lists the sample's sizes.
    MDIForm1 form(folder);
    QVERIFY(form.load());
    form.show();
    const QString message =
        testing_support::messageDuring([&] { testing_support::chooseMenu(form, "Menu1_B1301"); });
    QCOMPARE(message, QString());
    Sheet *sheet = form.sheet("Menu1_B1301");
    QVERIFY(sheet);
    QVERIFY(sheet->list("Combo1")->entryCount() > 0);
    QCOMPARE(sheet->list("Combo1")->text(), QString::fromUtf8("6～8"));
}

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"

// The stainless pipe sheet, driven through the main window's menu on fixture
// files.
#include "sheets/form_g3459.h"
#include "support/sheettest.h"

using namespace suntab;
using namespace testing_support;

namespace {

using Row = std::vector<std::string>;

// Record k (from 1) of a G3459 fixture: sizes "kA" and "k/8B", an outside
// diameter of 100k, and for schedule s (0 to 6) a wall thickness of s + 1
// and a unit mass "mk-s". The first field of each block names the schedule.
Row pipeRecord(int k)
{
    Row row = {std::to_string(k), std::to_string(k) + "A", std::to_string(k) + "/8B",
               std::to_string(100 * k)};
    for (int s = 0; s < 7; ++s) {
        row.push_back("S" + std::to_string(s));
        row.push_back(std::to_string(s + 1));
        row.push_back("m" + std::to_string(k) + "-" + std::to_string(s));
    }
    return row;
}

// Field of the wall thickness of schedule s.
constexpr std::size_t wallField(int s) { return std::size_t(3 * s + 5); }

std::vector<Row> pipeRecords(int count)
{
    std::vector<Row> rows;
    for (int k = 1; k <= count; ++k)
        rows.push_back(pipeRecord(k));
    return rows;
}

jet::Database pipeDatabase(const std::vector<Row> &rows, jet::Format format = jet::Format::Jet4)
{
    return {format, {textTable("G3459", 25, rows)}};
}

Form_G3459 *openPipes(MDIForm1 &form)
{
    chooseMenu(form, "Menu1_G3459");
    return qobject_cast<Form_G3459 *>(form.sheet("Menu1_G3459"));
}

QStringList shown(Sheet *sheet)
{
    QStringList texts;
    for (int i = 0; i < 4; ++i)
        texts << textOf(sheet, QStringLiteral("Label2(%1)").arg(i));
    return texts;
}

// What the sheet shows of pipeRecord(k) with schedule s.
QStringList valuesOf(int k, int s)
{
    return {QString::number(100 * k), QString::number(s + 1),
            QString::number(100 * k - 2 * (s + 1)), QStringLiteral("m%1-%2").arg(k).arg(s)};
}

const QStringList kEmpty = {"", "", "", ""};

// Runs `act`; when its message comes up, runs `meanwhile`, and answers the
// message once `settled` holds. Returns whether the message was still up,
// whole, when it was answered.
bool underTheMessage(const std::function<void()> &act, const std::function<void()> &meanwhile,
                     const std::function<bool()> &settled)
{
    QPointer<QMessageBox> box;
    bool upToTheEnd = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!box) {
            box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box)
                meanwhile();
        } else if (settled()) {
            upToTheEnd = box->isVisible();
            box->accept();
        }
    });
    poll.start();
    act();
    poll.stop();
    return upToTheEnd;
}

} // namespace

class TestPipeSheet : public QObject
{
    Q_OBJECT
private slots:
    void opensOnRecordOneScheduleFive_data();
    void opensOnRecordOneScheduleFive();
    void pairedListsMirrorAndShow();
    void everyScheduleShowsItsBlock();
    void innerDiameter_data();
    void innerDiameter();
    void missingScheduleKeepsTheValues_data();
    void missingScheduleKeepsTheValues();
    void firstRecordWithoutScheduleFiveOpensEmpty();
    void numberColumnsAsTheRealTableHasThem_data();
    void numberColumnsAsTheRealTableHasThem();
    void typingIsRefused();
    void partnerFollowsTheSizeShown_data();
    void partnerFollowsTheSizeShown();
    void closeAndReopenStartsAtTheFirstSize();
    void notANumberGivesAMessageAndChangesNothing_data();
    void notANumberGivesAMessageAndChangesNothing();
    void innerDiameterBeyondNumbers_data();
    void innerDiameterBeyondNumbers();
    void notANumberAtLoadOpensNoSheet();
    void everyEntryOfAHugeTableShowsItsRecord();
    void windowsClosedUnderAMessage_data();
    void windowsClosedUnderAMessage();
};

void TestPipeSheet::opensOnRecordOneScheduleFive_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("records");
    QTest::newRow("Jet3, one record") << int(jet::Format::Jet3) << 1;
    QTest::newRow("Jet4, one record") << int(jet::Format::Jet4) << 1;
    QTest::newRow("Jet3, eighteen records") << int(jet::Format::Jet3) << 18;
    QTest::newRow("Jet4, eighteen records") << int(jet::Format::Jet4) << 18;
}

void TestPipeSheet::opensOnRecordOneScheduleFive()
{
    QFETCH(int, format);
    QFETCH(int, records);
    std::vector<Row> rows = pipeRecords(records);
    // Designations as the real tables write them, Japanese included.
    rows[0][1] = "１５Ａ";
    rows[0][2] = "1 1/2B";
    ProgramFolder folder(pipeDatabase(rows, jet::Format(format)));
    auto form = mainWindow(folder.path());
    Form_G3459 *sheet = openPipes(*form);
    QVERIFY(sheet);
    QCOMPARE(sheet->windowTitle(), QString("配管用SUS鋼管"));
    QVERIFY(sheet->parentWidget()->isMaximized());
    QCOMPARE(textOf(sheet, "Label10"), QString("配管用SUS鋼管 JIS G3459"));

    QCOMPARE(sheet->list("Combo1(0)")->entryCount(), records);
    QCOMPARE(sheet->list("Combo1(1)")->entryCount(), records);
    QCOMPARE(sheet->list("Combo1(0)")->text(), QString("１５Ａ"));
    QCOMPARE(sheet->list("Combo1(1)")->text(), QString("1 1/2B"));
    QStringList schedules;
    for (int i = 0; i < sheet->list("Combo3")->entryCount(); ++i)
        schedules << sheet->list("Combo3")->entry(i);
    QCOMPARE(schedules, QStringList({"5", "10", "20", "40", "80", "120", "160"}));
    QCOMPARE(sheet->list("Combo3")->text(), QString("5"));
    QCOMPARE(sheet->list("Combo3")->listIndex(), 0);
    QCOMPARE(shown(sheet), valuesOf(1, 0));

    for (QLabel *label : sheet->findChildren<QLabel *>())
        QVERIFY2(!label->text().startsWith("Label2-"), qPrintable(label->objectName()));
    QVERIFY(!sheet->control("Command1")->isVisible());
    QVERIFY(!sheet->control("Data1")->isVisible());

    // The last size of a full table, chosen in the second list.
    choose(sheet->list("Combo1(1)"), records - 1);
    QCOMPARE(shown(sheet), valuesOf(records, 0));
}

void TestPipeSheet::pairedListsMirrorAndShow()
{
    ProgramFolder folder(pipeDatabase(pipeRecords(5)));
    auto form = mainWindow(folder.path());
    Form_G3459 *sheet = openPipes(*form);
    QVERIFY(sheet);
    DropDownList *first = sheet->list("Combo1(0)");
    DropDownList *second = sheet->list("Combo1(1)");

    choose(second, 3);
    QCOMPARE(first->text(), QString("4A"));
    QCOMPARE(second->text(), QString("4/8B"));
    QCOMPARE(shown(sheet), valuesOf(4, 0));

    choose(first, 1);
    QCOMPARE(second->text(), QString("2/8B"));
    QCOMPARE(first->text(), QString("2A"));
    QCOMPARE(shown(sheet), valuesOf(2, 0));

    // A schedule choice shows the size last chosen, in either list.
    choose(sheet->list("Combo3"), 4);
    QCOMPARE(shown(sheet), valuesOf(2, 4));
}

void TestPipeSheet::everyScheduleShowsItsBlock()
{
    ProgramFolder folder(pipeDatabase(pipeRecords(3)));
    auto form = mainWindow(folder.path());
    Form_G3459 *sheet = openPipes(*form);
    QVERIFY(sheet);
    choose(sheet->list("Combo1(0)"), 2);
    for (int s = 0; s < 7; ++s) {
        choose(sheet->list("Combo3"), s);
        QCOMPARE(shown(sheet), valuesOf(3, s));
    }
}

void TestPipeSheet::innerDiameter_data()
{
    QTest::addColumn<QString>("outer");
    QTest::addColumn<QString>("wall");
    QTest::addColumn<QString>("inner");
    // The double differences lie just above 8.2 and 7; fifteen digits hide it.
    QTest::newRow("13.8 - 2 x 2.8") << "13.8" << "2.8" << "8.2";
    QTest::newRow("13.8 - 2 x 3.4, no decimal point") << "13.8" << "3.4" << "7";
    // The wall is shown as stored; the computed value drops the trailing zero.
    QTest::newRow("wall as 1.20") << "13.8" << "1.20" << "11.4";
    QTest::newRow("wall over half the diameter") << "10" << "6" << "-2";
    QTest::newRow("blanks around the numbers") << " 60.5 " << " 3.9" << "52.7";
    QTest::newRow("exponent and below one") << "1.5E1" << "7.25" << "0.5";
    QTest::newRow("nothing left") << "6" << "3" << "0";
}

void TestPipeSheet::innerDiameter()
{
    QFETCH(QString, outer);
    QFETCH(QString, wall);
    QFETCH(QString, inner);
    Row row = pipeRecord(1);
    row[3] = outer.toStdString();
    row[wallField(0)] = wall.toStdString();
    ProgramFolder folder(pipeDatabase({row}));
    auto form = mainWindow(folder.path());
    Form_G3459 *sheet = openPipes(*form);
    QVERIFY(sheet);
    QCOMPARE(shown(sheet), QStringList({outer, wall, inner, "m1-0"}));
}

void TestPipeSheet::missingScheduleKeepsTheValues_data()
{
    QTest::addColumn<QString>("missing");
    // Every text that reads as 0 by its leading number marks the schedule
    // missing.
    QTest::newRow("0") << "0";
    QTest::newRow("0.0") << "0.0";
    QTest::newRow("empty") << "";
    QTest::newRow("blanks") << "   ";
    QTest::newRow("a lone minus sign") << "-";
    QTest::newRow("a letter first") << "x1.2";
}

void TestPipeSheet::missingScheduleKeepsTheValues()
{
    QFETCH(QString, missing);
    for (int format : {int(jet::Format::Jet3), int(jet::Format::Jet4)}) {
        std::vector<Row> rows = pipeRecords(3);
        rows[1][wallField(6)] = missing.toStdString(); // record 2 lacks "160"
        rows[2][wallField(1)] = missing.toStdString(); // record 3 lacks "10"
        ProgramFolder folder(pipeDatabase(rows, jet::Format(format)));
        auto form = mainWindow(folder.path());
        Form_G3459 *sheet = openPipes(*form);
        QVERIFY(sheet);

        // A schedule the size lacks: the values of the schedule before stay.
        choose(sheet->list("Combo1(0)"), 1);
        choose(sheet->list("Combo3"), 5);
        QCOMPARE(shown(sheet), valuesOf(2, 5));
        choose(sheet->list("Combo3"), 6);
        QCOMPARE(sheet->list("Combo3")->text(), QString("160"));
        QCOMPARE(shown(sheet), valuesOf(2, 5));

        // A size that lacks the schedule: the size before stays, though both
        // lists name the new one.
        choose(sheet->list("Combo3"), 1);
        QCOMPARE(shown(sheet), valuesOf(2, 1));
        choose(sheet->list("Combo1(1)"), 2);
        QCOMPARE(sheet->list("Combo1(0)")->text(), QString("3A"));
        QCOMPARE(sheet->list("Combo1(1)")->text(), QString("3/8B"));
        QCOMPARE(shown(sheet), valuesOf(2, 1));

        // Leaving the gap shows the chosen size and schedule again.
        choose(sheet->list("Combo3"), 2);
        QCOMPARE(shown(sheet), valuesOf(3, 2));
    }
}

void TestPipeSheet::firstRecordWithoutScheduleFiveOpensEmpty()
{
    std::vector<Row> rows = pipeRecords(2);
    rows[0][wallField(0)] = "0";
    ProgramFolder folder(pipeDatabase(rows));
    auto form = mainWindow(folder.path());
    Form_G3459 *sheet = openPipes(*form);
    QVERIFY(sheet);
    QCOMPARE(sheet->list("Combo3")->text(), QString("5"));
    QCOMPARE(shown(sheet), kEmpty);
    choose(sheet->list("Combo1(0)"), 1);
    QCOMPARE(shown(sheet), valuesOf(2, 0));
}

void TestPipeSheet::numberColumnsAsTheRealTableHasThem_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("Jet3") << int(jet::Format::Jet3);
    QTest::newRow("Jet4") << int(jet::Format::Jet4);
}

// The outside diameter and the wall thicknesses held as numbers, a missing
// schedule as 0 or as no value at all.
void TestPipeSheet::numberColumnsAsTheRealTableHasThem()
{
    QFETCH(int, format);
    jet::Table table = textTable("G3459", 25, pipeRecords(2));
    table.columns[0].type = jet::ColumnType::Long;
    table.columns[3].type = jet::ColumnType::Double;
    for (int s = 0; s < 7; ++s)
        table.columns[wallField(s)].type = jet::ColumnType::Double;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        table.rows[r][0] = std::int64_t(r + 1);
        table.rows[r][3] = r == 0 ? 13.8 : 27.2;
        for (int s = 0; s < 7; ++s)
            table.rows[r][wallField(s)] = 2.8 + 0.3 * s;
    }
    table.rows[0][wallField(5)] = 0.0;
    table.rows[0][wallField(6)] = std::monostate{};
    ProgramFolder folder({jet::Format(format), {table}});
    auto form = mainWindow(folder.path());
    Form_G3459 *sheet = openPipes(*form);
    QVERIFY(sheet);
    QCOMPARE(shown(sheet), QStringList({"13.8", "2.8", "8.2", "m1-0"}));
    choose(sheet->list("Combo3"), 2);
    QCOMPARE(shown(sheet), QStringList({"13.8", "3.4", "7", "m1-2"}));
    choose(sheet->list("Combo3"), 5);
    QCOMPARE(shown(sheet), QStringList({"13.8", "3.4", "7", "m1-2"}));
    choose(sheet->list("Combo3"), 6);
    QCOMPARE(shown(sheet), QStringList({"13.8", "3.4", "7", "m1-2"}));
    choose(sheet->list("Combo1(1)"), 1);
    QCOMPARE(shown(sheet), QStringList({"27.2", "4.6", "18", "m2-6"}));
}

void TestPipeSheet::typingIsRefused()
{
    ProgramFolder folder(pipeDatabase(pipeRecords(4)));
    auto form = mainWindow(folder.path());
    Form_G3459 *sheet = openPipes(*form);
    QVERIFY(sheet);
    choose(sheet->list("Combo1(0)"), 1);
    choose(sheet->list("Combo3"), 2);
    QCOMPARE(shown(sheet), valuesOf(2, 2));

    // A schedule typed in is refused: a size chosen next shows at the
    // schedule the list shows.
    verifyTypingRefused(sheet, sheet->list("Combo3"), "40");
    clickChoose(sheet->list("Combo1(0)"), 3);
    QCOMPARE(sheet->list("Combo3")->text(), QString("20"));
    QCOMPARE(sheet->list("Combo1(1)")->text(), QString("4/8B"));
    QCOMPARE(shown(sheet), valuesOf(4, 2));

    // Sizes typed into either list are refused: a schedule chosen next
    // shows the size both lists show.
    verifyTypingRefused(sheet, sheet->list("Combo1(1)"), "1/8B");
    verifyTypingRefused(sheet, sheet->list("Combo1(0)"), "2A");
    clickChoose(sheet->list("Combo3"), 3);
    QCOMPARE(shown(sheet), valuesOf(4, 3));
}

void TestPipeSheet::partnerFollowsTheSizeShown_data()
{
    addPartnerStepRows();
}

void TestPipeSheet::partnerFollowsTheSizeShown()
{
    // A size chosen in one list becomes the other list's current entry too,
    // so the other list goes on from the size shown, one size down or up.
    QFETCH(int, chosenIn);
    QFETCH(Step, how);
    ProgramFolder folder(pipeDatabase(pipeRecords(6)));
    auto form = mainWindow(folder.path());
    Form_G3459 *sheet = openPipes(*form);
    QVERIFY(sheet);
    DropDownList *chosen = sheet->list(QStringLiteral("Combo1(%1)").arg(chosenIn));
    DropDownList *partner = sheet->list(QStringLiteral("Combo1(%1)").arg(1 - chosenIn));
    const auto name = [](int list, int k) {
        return list == 0 ? QStringLiteral("%1A").arg(k) : QStringLiteral("%1/8B").arg(k);
    };
    choose(sheet->list("Combo3"), 1);
    choose(chosen, 3);
    QCOMPARE(partner->listIndex(), 3);
    QCOMPARE(partner->text(), name(1 - chosenIn, 4));
    QCOMPARE(shown(sheet), valuesOf(4, 1));

    step(partner, how);
    const bool up = how == Step::Up || how == Step::WheelUp;
    const int k = up ? 2 : 4;
    QCOMPARE(partner->listIndex(), k);
    QCOMPARE(partner->text(), name(1 - chosenIn, k + 1));
    QCOMPARE(chosen->listIndex(), k);
    QCOMPARE(chosen->text(), name(chosenIn, k + 1));
    QCOMPARE(shown(sheet), valuesOf(k + 1, 1));
}

void TestPipeSheet::closeAndReopenStartsAtTheFirstSize()
{
    ProgramFolder folder(pipeDatabase(pipeRecords(18)));
    auto form = mainWindow(folder.path());
    Form_G3459 *sheet = openPipes(*form);
    QVERIFY(sheet);
    choose(sheet->list("Combo1(0)"), 17);
    choose(sheet->list("Combo3"), 6);
    QCOMPARE(shown(sheet), valuesOf(18, 6));

    // Picking the menu item again reads nothing and changes nothing.
    QCOMPARE(openPipes(*form), sheet);
    QCOMPARE(sheet->list("Combo1(1)")->text(), QString("18/8B"));
    QCOMPARE(shown(sheet), valuesOf(18, 6));

    QPointer<Form_G3459> closed = sheet;
    sheet->parentWidget()->close();
    QTRY_VERIFY(closed.isNull());
    folder.write(pipeDatabase(pipeRecords(3)));
    sheet = openPipes(*form);
    QVERIFY(sheet);
    QCOMPARE(sheet->list("Combo1(0)")->entryCount(), 3);
    QCOMPARE(sheet->list("Combo1(0)")->text(), QString("1A"));
    QCOMPARE(sheet->list("Combo1(1)")->text(), QString("1/8B"));
    QCOMPARE(sheet->list("Combo3")->text(), QString("5"));
    QCOMPARE(shown(sheet), valuesOf(1, 0));
    // A schedule choice right after reopening shows the first size too.
    choose(sheet->list("Combo3"), 1);
    QCOMPARE(shown(sheet), valuesOf(1, 1));
    // The grid keeps the rows past the new table's end.
    QCOMPARE(Form_G3459::recordGrid().at(18, 1), QString("18A"));
}

void TestPipeSheet::notANumberGivesAMessageAndChangesNothing_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("value");
    QTest::newRow("outside diameter with a unit") << 3 << "60.5mm";
    QTest::newRow("outside diameter empty") << 3 << "";
    QTest::newRow("wall thickness with a unit") << int(wallField(0)) << "1.2mm";
    QTest::newRow("wall thickness with a comma") << int(wallField(0)) << "1,2";
}

void TestPipeSheet::innerDiameterBeyondNumbers_data()
{
    QTest::addColumn<QString>("outer");
    QTest::addColumn<QString>("wall");
    // Both fields hold numbers; the inner diameter does not fit a double.
    QTest::newRow("twice the wall overflows") << "1" << "1e308";
    QTest::newRow("negative wall overflows") << "1" << "-1e308";
    QTest::newRow("the difference overflows") << "1.7e308" << "-0.5e308";
}

void TestPipeSheet::innerDiameterBeyondNumbers()
{
    // Both fields hold numbers, but no inner diameter follows from them: the
    // message says so, naming the record and both values, and calls neither
    // of them not a number; the four values stay as they were.
    QFETCH(QString, outer);
    QFETCH(QString, wall);
    std::vector<Row> rows = pipeRecords(3);
    rows[1][3] = outer.toStdString();
    rows[1][wallField(0)] = wall.toStdString();
    ProgramFolder folder(pipeDatabase(rows));
    auto form = mainWindow(folder.path());
    Form_G3459 *sheet = openPipes(*form);
    QVERIFY(sheet);

    const QString message = messageDuring([&] { choose(sheet->list("Combo1(0)"), 1); });
    QVERIFY2(message.contains("G3459") && message.contains("レコード 2") &&
                 message.contains(QStringLiteral("外径「%1」").arg(outer)) &&
                 message.contains(QStringLiteral("肉厚「%1」").arg(wall)) &&
                 message.contains("内径を計算できません") && !message.contains("数値ではありません"),
             qPrintable(message));
    QCOMPARE(shown(sheet), valuesOf(1, 0));
    QCOMPARE(sheet->list("Combo1(0)")->text(), QString("1A"));
    QCOMPARE(sheet->list("Combo1(1)")->text(), QString("1/8B"));
    QCOMPARE(sheet->list("Combo1(1)")->listIndex(), 0);

    // The program runs on: another size shows as before.
    choose(sheet->list("Combo1(0)"), 2);
    choose(sheet->list("Combo3"), 1);
    QCOMPARE(shown(sheet), valuesOf(3, 1));
}

void TestPipeSheet::notANumberGivesAMessageAndChangesNothing()
{
    QFETCH(int, field);
    QFETCH(QString, value);
    std::vector<Row> rows = pipeRecords(3);
    rows[1][std::size_t(field)] = value.toStdString();
    ProgramFolder folder(pipeDatabase(rows));
    auto form = mainWindow(folder.path());
    Form_G3459 *sheet = openPipes(*form);
    QVERIFY(sheet);

    const QString message = messageDuring([&] { choose(sheet->list("Combo1(0)"), 1); });
    QVERIFY2(message.contains("G3459") && message.contains("レコード 2") &&
                 message.contains(QStringLiteral("フィールド %1").arg(field)) &&
                 message.contains(QStringLiteral("「%1」").arg(value)),
             qPrintable(message));
    QCOMPARE(shown(sheet), valuesOf(1, 0));
    // Both size lists still name the size shown, and another schedule shows
    // that size, not the one that failed.
    QCOMPARE(sheet->list("Combo1(0)")->text(), QString("1A"));
    QCOMPARE(sheet->list("Combo1(1)")->text(), sheet->list("Combo1(1)")->entry(0));
    choose(sheet->list("Combo3"), 1);
    QCOMPARE(shown(sheet), valuesOf(1, 1));

    // The program runs on: another size shows as before.
    choose(sheet->list("Combo1(0)"), 2);
    QCOMPARE(shown(sheet), valuesOf(3, 1));
}

void TestPipeSheet::notANumberAtLoadOpensNoSheet()
{
    for (int format : {int(jet::Format::Jet3), int(jet::Format::Jet4)}) {
        std::vector<Row> rows = pipeRecords(2);
        rows[0][3] = "約13.8";
        ProgramFolder folder(pipeDatabase(rows, jet::Format(format)));
        auto form = mainWindow(folder.path());
        const QString message = messageDuring([&] { chooseMenu(*form, "Menu1_G3459"); });
        QVERIFY2(message.contains("G3459") && message.contains("約13.8") &&
                     message.contains("フィールド 3"),
                 qPrintable(message));
        QVERIFY(!form->sheet("Menu1_G3459"));
        QVERIFY(form->workspace()->subWindowList().isEmpty());
        QVERIFY(form->isVisible());
    }
}

void TestPipeSheet::everyEntryOfAHugeTableShowsItsRecord()
{
    // Far more records than the sheet was made for: the table is shown
    // whole, and entries past a 16-bit index show their own records.
    ProgramFolder folder(pipeDatabase(pipeRecords(32770)));
    auto form = mainWindow(folder.path());
    Form_G3459 *sheet = openPipes(*form);
    QVERIFY(sheet);
    DropDownList *first = sheet->list("Combo1(0)");
    DropDownList *second = sheet->list("Combo1(1)");
    QCOMPARE(first->entryCount(), 32770);
    QCOMPARE(shown(sheet), valuesOf(1, 0));

    for (const auto &[list, k] : {std::pair{first, 32766}, std::pair{first, 32767},
                                  std::pair{second, 32768}, std::pair{first, 32769}}) {
        const QString message = messageDuring([&] { choose(list, k); });
        QCOMPARE(message, QString());
        QCOMPARE(shown(sheet), valuesOf(k + 1, 0));
        QCOMPARE(first->text(), QStringLiteral("%1A").arg(k + 1));
        QCOMPARE(second->text(), QStringLiteral("%1/8B").arg(k + 1));
    }
    // Another schedule keeps the last size.
    choose(sheet->list("Combo3"), 6);
    QCOMPARE(shown(sheet), valuesOf(32770, 6));
}

void TestPipeSheet::windowsClosedUnderAMessage_data()
{
    QTest::addColumn<bool>("atOpening");
    QTest::addColumn<bool>("mainWindowDeleted");
    QTest::newRow("choice, sheet closed") << false << false;
    QTest::newRow("choice, main window deleted") << false << true;
    QTest::newRow("opening, main window deleted") << true << true;
}

void TestPipeSheet::windowsClosedUnderAMessage()
{
    // The sheet, or the whole main window, goes while the message of a
    // failed choice or opening is up: the message stays until it is
    // answered, and nothing that is gone is touched afterwards.
    QFETCH(bool, atOpening);
    QFETCH(bool, mainWindowDeleted);
    std::vector<Row> rows = pipeRecords(3);
    rows[atOpening ? 0 : 1][3] = "60.5mm";
    ProgramFolder folder(pipeDatabase(rows));
    auto form = mainWindow(folder.path());
    QPointer<MDIForm1> window = form.get();
    QPointer<Form_G3459> sheet = atOpening ? nullptr : openPipes(*form);
    QVERIFY(atOpening || sheet);

    const auto act = [&] {
        if (atOpening)
            chooseMenu(*form, "Menu1_G3459");
        else
            choose(sheet->list("Combo1(0)"), 1);
    };
    const auto close = [&] {
        if (mainWindowDeleted)
            form.reset();
        else
            sheet->parentWidget()->close();
    };
    QVERIFY(underTheMessage(act, close, [&] { return !window || !sheet; }));
    QVERIFY(!sheet);
    QCOMPARE(bool(window), !mainWindowDeleted);

    // The program goes on: the sheet opens again, in this window or a new one.
    if (mainWindowDeleted) {
        rows[0][3] = "100";
        rows[1][3] = "200";
        folder.write(pipeDatabase(rows));
        form = mainWindow(folder.path());
    }
    sheet = openPipes(*form);
    QVERIFY(sheet);
    QCOMPARE(shown(sheet), valuesOf(1, 0));
    choose(sheet->list("Combo1(1)"), 2);
    QCOMPARE(shown(sheet), valuesOf(3, 0));
}

QTEST_MAIN(TestPipeSheet)
#include "test_form_g3459.moc"

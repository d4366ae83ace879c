// The retaining ring sheet, driven through the main window's menu on
// fixture files: two kinds, each with its own table, frame and label array.
#include "sheets/form_b2804.h"
#include "support/sheettest.h"

#include <QFontInfo>

#include <initializer_list>
#include <tuple>

using namespace suntab;
using namespace testing_support;

namespace {

// Each record has eleven fields, numbered 0 to 10: the record number, the size, and nine values.
constexpr int kFields = 11;

// Record k (from 1) of a kind's table: field i holds "<kind>k-i", field 1
// the ring's nominal size "<kind>k".
std::vector<std::string> ringRecord(const std::string &kind, int k)
{
    // Field 0 holds the record number as text; ringRecord("s", 2) gives "2", "s2", and then "s2-2"
    // to "s2-10".
    std::vector<std::string> row;
    row.push_back(std::to_string(k));
    row.push_back(kind + std::to_string(k));
    for (int i = 2; i < kFields; ++i)
        row.push_back(kind + std::to_string(k) + "-" + std::to_string(i));
    return row;
}

// The table name and the value prefix are passed separately, so any table name can be filled with
// shaft or hole records.
jet::Table ringTable(const std::string &name, const std::string &kind, int records)
{
    std::vector<std::vector<std::string>> rows;
    for (int k = 1; k <= records; ++k)
        rows.push_back(ringRecord(kind, k));
    return textTable(name, kFields, rows);
}

// Shafts as "s1", "s2", ... and holes as "h1", "h2", ...
jet::Database ringDatabase(int shafts, int holes, jet::Format format = jet::Format::Jet4)
{
    // B2804_1 holds the shafts and B2804_2 the holes, and they are written in that order.
    return {format, {ringTable("B2804_1", "s", shafts), ringTable("B2804_2", "h", holes)}};
}

Form_B2804 *openRings(MDIForm1 &form)
{
    chooseMenu(form, "Menu1_B2804");
    // qobject_cast gives null if no Form_B2804 was registered under the menu name, which lets the
    // failure tests check that no sheet was opened.
    return qobject_cast<Form_B2804 *>(form.sheet("Menu1_B2804"));
}

// The array shows record k of the kind: fields 2 to 9, then the size.
void verifyShows(Sheet *sheet, const char *array, const std::string &kind, int k)
{
    // Elements 0 to 7 show fields 2 to 9 and element 8 shows field 1; for kind "h" and record 3,
    // Label3(0) is "h3-2", Label3(7) is "h3-9" and Label3(8) is "h3", and field 10 is never
    // checked.
    const QString record = QString::fromStdString(kind) + QString::number(k);
    for (int i = 0; i <= 7; ++i)
        QCOMPARE(textOf(sheet, QStringLiteral("%1(%2)").arg(array).arg(i)),
                 QStringLiteral("%1-%2").arg(record).arg(i + 2));
    QCOMPARE(textOf(sheet, QStringLiteral("%1(8)").arg(array)), record);
}

// The array still holds its design texts.
void verifyUntouched(Sheet *sheet, const char *array)
{
    // Element i of either array is expected to read "Label2-i", the text it holds before any
    // record has been shown in it.
    for (int i = 0; i <= 8; ++i)
        QCOMPARE(textOf(sheet, QStringLiteral("%1(%2)").arg(array).arg(i)),
                 QStringLiteral("Label2-%1").arg(i));
}

QStringList entries(DropDownList *list)
{
    QStringList all;
    for (int i = 0; i < list->entryCount(); ++i)
        all << list->entry(i);
    return all;
}

QPoint placeAtDrawing(Sheet *sheet, const QString &label, const char *image)
{
    // pos() is relative to the parent, so the difference is an offset from the drawing only when
    // both widgets share that parent.
    return sheet->control(label)->pos() - sheet->control(image)->pos();
}

} // namespace

class TestRetainingRingSheet : public QObject
{
    Q_OBJECT
private slots:
    void fonts();
    void opensOnShafts_data();
    void opensOnShafts();
    void holesHaveTheirOwnSizesAndFrame();
    void labelsStandAtTheirDimensions_data();
    void labelsStandAtTheirDimensions();
    void choosingASizeShowsItsRecord_data();
    void choosingASizeShowsItsRecord();
    void sizeTextShownAsChosen_data();
    void sizeTextShownAsChosen();
    void longDesignationShownWhole_data();
    void longDesignationShownWhole();
    void typingIsRefused();
    void reopenStartsOnShafts();
    void failedLoadGivesAMessageAndNoSheet_data();
    void failedLoadGivesAMessageAndNoSheet();
    void failedKindChoiceChangesNothing_data();
    void failedKindChoiceChangesNothing();
};

void TestRetainingRingSheet::opensOnShafts_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("Jet3") << int(jet::Format::Jet3);
    QTest::newRow("Jet4") << int(jet::Format::Jet4);
}

void TestRetainingRingSheet::opensOnShafts()
{
    QFETCH(int, format);
    // Four shafts and two holes, so the size list shows only the shaft sizes while the sheet opens
    // on shafts.
    ProgramFolder folder(ringDatabase(4, 2, jet::Format(format)));
    auto form = mainWindow(folder.path());
    Form_B2804 *sheet = openRings(*form);
    QVERIFY(sheet);
    QCOMPARE(sheet->windowTitle(), QString("止め輪"));
    QVERIFY(sheet->parentWidget()->isMaximized());
    QCOMPARE(textOf(sheet, "Label10"), QString("止め輪 JIS B2804"));

    DropDownList *kinds = sheet->list("Combo1");
    QCOMPARE(entries(kinds), QStringList({"軸用", "穴用"}));
    QCOMPARE(kinds->listIndex(), 0);
    QCOMPARE(kinds->text(), QString("軸用"));
    DropDownList *sizes = sheet->list("Combo2");
    QCOMPARE(entries(sizes), QStringList({"s1", "s2", "s3", "s4"}));
    QCOMPARE(sizes->listIndex(), 0);
    verifyShows(sheet, "Label2", "s", 1);
    // On opening, the hole labels still hold their design texts, because only the shaft record has
    // been shown.
    verifyUntouched(sheet, "Label3");

    // The hole frame lies hidden under the shaft frame.
    QVERIFY(sheet->frame("Frame3")->isVisible());
    QVERIFY(!sheet->frame("Frame4")->isVisible());
    // Both kind frames sit at the same place, and only one of them is visible at a time.
    QCOMPARE(sheet->frame("Frame3")->pos(), QPoint(8, 104));
    QCOMPARE(sheet->frame("Frame4")->pos(), QPoint(8, 104));
    QCOMPARE(sheet->control("Image2")->geometry(), QRect(136, 40, 165, 155));
    // The hole drawing is one pixel narrower than the shaft drawing, so the two images are not the
    // same size.
    QCOMPARE(sheet->control("Image1")->geometry(), QRect(136, 40, 164, 155));
    QCOMPARE(sheet->frame("Frame4")->size(), QSize(369, 209));
    // The two narrow list frames side by side under the title.
    QCOMPARE(sheet->control("Label10")->geometry(), QRect(8, 8, 369, 33));
    QCOMPARE(sheet->control("Frame1")->geometry(), QRect(8, 48, 97, 49));
    QCOMPARE(sheet->control("Frame2")->geometry(), QRect(112, 48, 97, 49));
    // This geometry is relative to the list's parent, so Combo2 must sit 8 pixels in and 16 pixels
    // down inside it.
    QCOMPARE(sheet->control("Combo2")->geometry(), QRect(8, 16, 81, 24));
    QVERIFY(!sheet->control("Command1")->isVisible());
    QVERIFY(!sheet->control("Data1")->isVisible());
}

void TestRetainingRingSheet::holesHaveTheirOwnSizesAndFrame()
{
    ProgramFolder folder(ringDatabase(5, 3));
    auto form = mainWindow(folder.path());
    Form_B2804 *sheet = openRings(*form);
    QVERIFY(sheet);
    // Index 3 is the fourth shaft, so the shaft labels show s4 before the switch to holes.
    choose(sheet->list("Combo2"), 3);
    verifyShows(sheet, "Label2", "s", 4);

    choose(sheet->list("Combo1"), 1);
    // Choosing holes swaps the frames: Frame4 is shown at the same place and Frame3 is hidden.
    QVERIFY(sheet->frame("Frame4")->isVisible());
    QVERIFY(!sheet->frame("Frame3")->isVisible());
    QCOMPARE(sheet->frame("Frame4")->pos(), QPoint(8, 104));
    QCOMPARE(entries(sheet->list("Combo2")), QStringList({"h1", "h2", "h3"}));
    QCOMPARE(sheet->list("Combo2")->listIndex(), 0);
    verifyShows(sheet, "Label3", "h", 1);
    // The hidden shaft labels keep the size shown before.
    verifyShows(sheet, "Label2", "s", 4);
    // The grid keeps the shafts' rows above the holes' count.
    QCOMPARE(Form_B2804::recordGrid().at(4, 1), QString("s4"));
    QCOMPARE(Form_B2804::recordGrid().at(3, 1), QString("h3"));

    choose(sheet->list("Combo2"), 2);
    verifyShows(sheet, "Label3", "h", 3);

    // Back to shafts: their table again, from its first size.
    choose(sheet->list("Combo1"), 0);
    QVERIFY(sheet->frame("Frame3")->isVisible());
    QVERIFY(!sheet->frame("Frame4")->isVisible());
    // Switching back reads the shaft table again, so all five sizes return and the shaft labels
    // start at s1.
    QCOMPARE(sheet->list("Combo2")->entryCount(), 5);
    verifyShows(sheet, "Label2", "s", 1);
    // The hidden hole labels keep h3, because going back to shafts writes only the shaft array.
    verifyShows(sheet, "Label3", "h", 3);
}

void TestRetainingRingSheet::labelsStandAtTheirDimensions_data()
{
    // Each element's place from the drawing's top-left corner, in pixels;
    // the groove-diameter deviations change places on the hole frame.
    QTest::addColumn<int>("element");
    QTest::addColumn<QPoint>("shaft");
    QTest::addColumn<QPoint>("hole");
    QTest::newRow("fitted diameter") << 0 << QPoint(96, 128) << QPoint(96, 128);
    QTest::newRow("groove diameter") << 1 << QPoint(-128, 56) << QPoint(-128, 56);
    // The deviations of the groove diameter trade places between the frames: on the shaft frame
    // element 2 is at y = 48 and element 3 at y = 64, and on the hole frame the other way round.
    QTest::newRow("groove diameter, field 4") << 2 << QPoint(-56, 48) << QPoint(-56, 64);
    QTest::newRow("groove diameter, field 5") << 3 << QPoint(-56, 64) << QPoint(-56, 48);
    QTest::newRow("groove width") << 4 << QPoint(24, -16) << QPoint(24, -16);
    QTest::newRow("groove width, field 7") << 5 << QPoint(96, -8) << QPoint(96, -8);
    QTest::newRow("groove width, field 8") << 6 << QPoint(96, -24) << QPoint(96, -24);
    QTest::newRow("edge distance") << 7 << QPoint(-32, 120) << QPoint(-32, 120);
    QTest::newRow("nominal size") << 8 << QPoint(160, 64) << QPoint(160, 64);
}

void TestRetainingRingSheet::labelsStandAtTheirDimensions()
{
    QFETCH(int, element);
    QFETCH(QPoint, shaft);
    QFETCH(QPoint, hole);
    ProgramFolder folder(ringDatabase(1, 1));
    auto form = mainWindow(folder.path());
    Form_B2804 *sheet = openRings(*form);
    QVERIFY(sheet);
    const QString onShaft = QStringLiteral("Label2(%1)").arg(element);
    const QString onHole = QStringLiteral("Label3(%1)").arg(element);
    // Each array is measured from its own drawing, Label2 from Image2 and Label3 from Image1.
    QCOMPARE(placeAtDrawing(sheet, onShaft, "Image2"), shaft);
    QCOMPARE(placeAtDrawing(sheet, onHole, "Image1"), hole);

    // Value labels are boxed and right-aligned; deviations are plain text.
    const bool deviation = element == 2 || element == 3 || element == 5 || element == 6;
    for (const QString &name : {onShaft, onHole}) {
        QLabel *label = sheet->label(name);
        QCOMPARE(label->size(), deviation ? QSize(65, 17) : QSize(65, 25));
        QCOMPARE(label->frameShape() == QFrame::Box, !deviation);
        QCOMPARE(bool(label->alignment() & Qt::AlignRight), !deviation);
        QCOMPARE(label->palette().color(QPalette::Window), QColor(Qt::white));
        // The labels lie over the drawing.
        QVERIFY(label->parentWidget()->children().indexOf(label) >
                label->parentWidget()->children().indexOf(
                    sheet->control(name.startsWith("Label2") ? "Image2" : "Image1")));
    }
}

void TestRetainingRingSheet::choosingASizeShowsItsRecord_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("entry");
    QTest::newRow("shafts, second of three") << 0 << 3 << 1;
    QTest::newRow("shafts, last of fifty") << 0 << 50 << 49;
    QTest::newRow("holes, last of fifty") << 1 << 50 << 49;
    QTest::newRow("holes, the only record chosen again") << 1 << 1 << 0;
    // More records than the sheet was sized for are shown, not dropped.
    QTest::newRow("shafts, last of fifty-three") << 0 << 53 << 52;
}

void TestRetainingRingSheet::choosingASizeShowsItsRecord()
{
    QFETCH(int, kind);
    QFETCH(int, records);
    QFETCH(int, entry);
    // Both tables get the same number of records, so the same entry index is valid for either
    // kind.
    ProgramFolder folder(ringDatabase(records, records));
    auto form = mainWindow(folder.path());
    Form_B2804 *sheet = openRings(*form);
    QVERIFY(sheet);
    if (kind == 1)
        choose(sheet->list("Combo1"), 1);
    const char *array = kind == 0 ? "Label2" : "Label3";
    const std::string tag = kind == 0 ? "s" : "h";
    QCOMPARE(sheet->list("Combo2")->entryCount(), records);
    choose(sheet->list("Combo2"), entry);
    verifyShows(sheet, array, tag, entry + 1);
    // The grid's last filled row holds the size of the last record of the kind that was loaded.
    QCOMPARE(Form_B2804::recordGrid().at(records, 1),
             QString::fromStdString(tag + std::to_string(records)));
}

void TestRetainingRingSheet::sizeTextShownAsChosen_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("Jet3") << int(jet::Format::Jet3);
    QTest::newRow("Jet4") << int(jet::Format::Jet4);
}

void TestRetainingRingSheet::sizeTextShownAsChosen()
{
    // Element 8 takes the size list's text, character for character; the
    // deviations keep their signs and blanks.
    QFETCH(int, format);
    // The shaft table holds two records, record 7 first and then the changed record, so choosing
    // entry 1 shows the changed one.
    auto shaft = ringRecord("s", 1);
    shaft[1] = "Ｃ１２ 形";
    // Field 4 goes to Label2(2) and field 5 to Label2(3); a leading blank and a plus sign must
    // come through unchanged.
    shaft[4] = "+0.18";
    shaft[5] = " 0";
    auto hole = ringRecord("h", 1);
    // The C++ literal holds a single backslash, so the label must show "φ10" followed by one
    // backslash.
    hole[1] = "φ10\\";
    // Field 8 goes to element 6 of the hole array, Label3(6).
    hole[8] = "－0.1";
    ProgramFolder folder({jet::Format(format),
                          {textTable("B2804_1", kFields, {ringRecord("s", 7), shaft}),
                           textTable("B2804_2", kFields, {hole})}});
    auto form = mainWindow(folder.path());
    Form_B2804 *sheet = openRings(*form);
    QVERIFY(sheet);
    choose(sheet->list("Combo2"), 1);
    QCOMPARE(textOf(sheet, "Label2(8)"), QString("Ｃ１２ 形"));
    QCOMPARE(textOf(sheet, "Label2(2)"), QString("+0.18"));
    QCOMPARE(textOf(sheet, "Label2(3)"), QString(" 0"));
    choose(sheet->list("Combo1"), 1);
    QCOMPARE(textOf(sheet, "Label3(8)"), QString("φ10\\"));
    QCOMPARE(textOf(sheet, "Label3(6)"), QString("－0.1"));
}

void TestRetainingRingSheet::longDesignationShownWhole_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("Jet3") << int(jet::Format::Jet3);
    QTest::newRow("Jet4") << int(jet::Format::Jet4);
}

void TestRetainingRingSheet::longDesignationShownWhole()
{
    // A designation in a Memo field, longer than a text field takes by
    // default (32767 characters), reaches element 8 whole.
    QFETCH(int, format);
    std::string designation;
    // Every fifth character, where i % 5 == 0, is "形" and the others are lowercase letters, which
    // makes 40000 characters; "形" is a single UTF-16 unit, so the QString length is also 40000.
    for (int i = 0; i < 40000; ++i)
        designation += i % 5 == 0 ? "形" : std::string(1, char('a' + i % 26));
    // Column 1 becomes a Memo column and only the second record gets the long designation, so
    // entry 0 keeps its short size.
    auto withMemo = [&](jet::Table table) {
        table.columns[1] = {"F1", jet::ColumnType::Memo};
        table.rows[1][1] = designation;
        return table;
    };
    ProgramFolder folder({jet::Format(format),
                          {withMemo(ringTable("B2804_1", "s", 2)),
                           withMemo(ringTable("B2804_2", "h", 2))}});
    auto form = mainWindow(folder.path());
    Form_B2804 *sheet = openRings(*form);
    QVERIFY(sheet);
    const QString expected = QString::fromStdString(designation);
    QCOMPARE(expected.size(), 40000);
    // The size list already holds the whole text before it is chosen, so nothing is cut off while
    // the list is filled.
    QCOMPARE(sheet->list("Combo2")->entry(1), expected);
    choose(sheet->list("Combo2"), 1);
    QCOMPARE(sheet->list("Combo2")->text(), expected);
    QCOMPARE(textOf(sheet, "Label2(8)"), expected);
    // Holes are checked too, because the hole table goes through the same Memo column.
    choose(sheet->list("Combo1"), 1);
    choose(sheet->list("Combo2"), 1);
    QCOMPARE(textOf(sheet, "Label3(8)"), expected);
}

void TestRetainingRingSheet::typingIsRefused()
{
    // A kind typed into the kind list is refused, so a size chosen next is
    // the shaft ring the lists show, in the shaft labels.
    ProgramFolder folder(ringDatabase(4, 2));
    auto form = mainWindow(folder.path());
    Form_B2804 *sheet = openRings(*form);
    QVERIFY(sheet);
    // The helper types the text into the list and checks that it is refused, so the lists stay on
    // "軸用" and "s1".
    verifyTypingRefused(sheet, sheet->list("Combo1"), "穴用");
    verifyTypingRefused(sheet, sheet->list("Combo2"), "s3");
    QCOMPARE(sheet->list("Combo1")->text(), QString("軸用"));
    QCOMPARE(sheet->list("Combo2")->text(), QString("s1"));

    // The arrow and then the entry are clicked with the mouse, so the choice is made through the
    // list's own drop-down path.
    clickArrow(sheet->list("Combo2"));
    clickEntry(sheet->list("Combo2"), 2);
    verifyShows(sheet, "Label2", "s", 3);
    // A choice made with the mouse while shafts are shown writes only the shaft array, and the
    // hole labels keep their design texts.
    verifyUntouched(sheet, "Label3");
    QVERIFY(sheet->frame("Frame3")->isVisible());
    QVERIFY(!sheet->frame("Frame4")->isVisible());
}

void TestRetainingRingSheet::reopenStartsOnShafts()
{
    ProgramFolder folder(ringDatabase(3, 3));
    auto form = mainWindow(folder.path());
    Form_B2804 *sheet = openRings(*form);
    QVERIFY(sheet);
    choose(sheet->list("Combo1"), 1);
    choose(sheet->list("Combo2"), 2);

    // The menu item again only maximizes the open sheet.
    sheet->parentWidget()->showNormal();
    QCOMPARE(openRings(*form), sheet);
    QCOMPARE(sheet->list("Combo1")->listIndex(), 1);
    verifyShows(sheet, "Label3", "h", 3);

    QPointer<Form_B2804> closed = sheet;
    sheet->parentWidget()->close();
    QTRY_VERIFY(closed.isNull());
    sheet = openRings(*form);
    QVERIFY(sheet);
    QCOMPARE(sheet->list("Combo1")->text(), QString("軸用"));
    QCOMPARE(sheet->list("Combo2")->text(), QString("s1"));
    verifyShows(sheet, "Label2", "s", 1);
    verifyUntouched(sheet, "Label3");
    QVERIFY(!sheet->frame("Frame4")->isVisible());
    // The new sheet also puts the hidden hole frame back under the shaft frame.
    QCOMPARE(sheet->frame("Frame4")->pos(), sheet->frame("Frame3")->pos());
}

void TestRetainingRingSheet::failedLoadGivesAMessageAndNoSheet_data()
{
    QTest::addColumn<QString>("broken");
    QTest::addColumn<QString>("mentions");
    // A missing file must be named in the message by the database file name, and each of the other
    // faults by the shaft table.
    QTest::newRow("no file") << "nofile" << "SUNTAB.mdb";
    QTest::newRow("no shaft table") << "notable" << "B2804_1";
    QTest::newRow("empty shaft table") << "empty" << "B2804_1";
    QTest::newRow("too few fields") << "fewfields" << "B2804_1";
}

void TestRetainingRingSheet::failedLoadGivesAMessageAndNoSheet()
{
    QFETCH(QString, broken);
    QFETCH(QString, mentions);
    ProgramFolder folder(ringDatabase(2, 2));
    // The hole table is valid in every case, so the fault always lies in the shaft table.
    jet::Table holes = ringTable("B2804_2", "h", 2);
    if (broken == "nofile") {
        // The file is removed after the folder is made, so opening must fail on the missing
        // database.
        QFile::remove(folder.databasePath());
    } else if (broken == "notable") {
        folder.write({jet::Format::Jet3, {holes}});
    } else if (broken == "empty") {
        folder.write({jet::Format::Jet3, {textTable("B2804_1", kFields, {}), holes}});
    } else if (broken == "fewfields") {
        auto row = ringRecord("s", 1);
        // The row is cut to ten values and the table declares ten columns, so the table is
        // consistent but one field short.
        row.resize(kFields - 1);
        folder.write({jet::Format::Jet3, {textTable("B2804_1", kFields - 1, {row}), holes}});
    }
    auto form = mainWindow(folder.path());
    const QString message = messageDuring([&] { chooseMenu(*form, "Menu1_B2804"); });
    QVERIFY2(message.contains(mentions), qPrintable(message));
    QVERIFY(!form->sheet("Menu1_B2804"));
    QVERIFY(form->workspace()->subWindowList().isEmpty());

    // The file is written again whole, and the sheet must now open on the first shaft.
    folder.write(ringDatabase(2, 2));
    Form_B2804 *sheet = openRings(*form);
    QVERIFY(sheet);
    verifyShows(sheet, "Label2", "s", 1);
}

void TestRetainingRingSheet::failedKindChoiceChangesNothing_data()
{
    QTest::addColumn<QString>("broken");
    QTest::addColumn<int>("format");
    QTest::newRow("no hole table, Jet3") << "notable" << int(jet::Format::Jet3);
    QTest::newRow("empty hole table, Jet4") << "empty" << int(jet::Format::Jet4);
    QTest::newRow("too few fields, Jet3") << "fewfields" << int(jet::Format::Jet3);
}

void TestRetainingRingSheet::failedKindChoiceChangesNothing()
{
    // The hole table is read only when holes are chosen; when it cannot be
    // read the sheet goes on showing shafts as before the choice.
    QFETCH(QString, broken);
    QFETCH(int, format);
    const jet::Format f = jet::Format(format);
    // With no write below, the "notable" case keeps this file, which holds only the shaft table.
    jet::Table shafts = ringTable("B2804_1", "s", 4);
    ProgramFolder folder({f, {shafts}});
    if (broken == "empty") {
        // The table exists with the full field count but holds no records.
        folder.write({f, {shafts, textTable("B2804_2", kFields, {})}});
    } else if (broken == "fewfields") {
        jet::Table holes = ringTable("B2804_2", "h", 2);
        // The last column and the last value of each row go together, so the hole table has ten
        // fields.
        holes.columns.pop_back();
        for (auto &row : holes.rows)
            row.pop_back();
        folder.write({f, {shafts, holes}});
    }
    auto form = mainWindow(folder.path());
    Form_B2804 *sheet = openRings(*form);
    QVERIFY(sheet);
    // Entry 2 is chosen so the test can show that the failed switch keeps s3 selected.
    choose(sheet->list("Combo2"), 2);

    const QString message = messageDuring([&] { choose(sheet->list("Combo1"), 1); });
    QVERIFY2(message.contains("B2804_2"), qPrintable(message));
    QVERIFY(form->sheet("Menu1_B2804"));
    QCOMPARE(sheet->list("Combo1")->listIndex(), 0);
    QCOMPARE(sheet->list("Combo1")->text(), QString("軸用"));
    QVERIFY(sheet->frame("Frame3")->isVisible());
    QVERIFY(!sheet->frame("Frame4")->isVisible());
    QCOMPARE(entries(sheet->list("Combo2")), QStringList({"s1", "s2", "s3", "s4"}));
    QCOMPARE(sheet->list("Combo2")->listIndex(), 2);
    verifyShows(sheet, "Label2", "s", 3);
    verifyUntouched(sheet, "Label3");
    // Row 1 of the grid still holds s1, so the hole load that failed left the grid as it was.
    QCOMPARE(Form_B2804::recordGrid().at(1, 1), QString("s1"));

    // The sheet goes on answering, and holes open once the file is mended.
    choose(sheet->list("Combo2"), 3);
    verifyShows(sheet, "Label2", "s", 4);
    // After the file is mended, the same choice opens holes, shows the hole frame and starts at
    // h1.
    folder.write(ringDatabase(4, 2, f));
    choose(sheet->list("Combo1"), 1);
    QVERIFY(sheet->frame("Frame4")->isVisible());
    verifyShows(sheet, "Label3", "h", 1);
}

void TestRetainingRingSheet::fonts()
{
    ProgramFolder folder(ringDatabase(1, 1, jet::Format::Jet3));
    auto form = mainWindow(folder.path());
    auto *sheet = openRings(*form);
    QVERIFY(sheet);
    // Title in 15 points; the list frames' captions in 9.75, the drawing
    // frames' in the default font; lists, values and deviations in 12.
    verifyFonts(sheet, {{"Label10", 15, true},
                        {"Frame1", 9.75, false}, {"Frame2", 9.75, false},
                        {"Frame3", 0, false}, {"Frame4", 0, false},
                        {"Combo1", 12, false}, {"Combo2", 12, false},
                        {"Label2(0)", 12, false}, {"Label2(2)", 12, false},
                        {"Label3(5)", 12, false}, {"Label3(8)", 12, false}});
}

QTEST_MAIN(TestRetainingRingSheet)
#include "test_form_b2804.moc"

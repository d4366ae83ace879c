// The keys sheet, driven through the main window's menu on fixture files.
#include "sheets/form_b1301.h"
#include "support/sheettest.h"

#include <QFontInfo>

#include <initializer_list>
#include <tuple>

#include <QPushButton>

using namespace suntab;
using namespace testing_support;

namespace {

// Record k (from 1) of a B1301 fixture: field i holds "k-i", field 1 the
// shaft diameter range.
std::vector<std::string> keyRecord(int k)
{
    // Field 0 holds k alone and fields 2 to 12 come from the loop, so the row has the 13 fields
    // that keysDatabase declares. For k = 3 the last field is "3-12".
    std::vector<std::string> row;
    row.push_back(std::to_string(k));
    row.push_back("range " + std::to_string(k));
    for (int i = 2; i < 13; ++i)
        row.push_back(std::to_string(k) + "-" + std::to_string(i));
    return row;
}

// Builds one table named B1301 with 13 text columns and records 1 to records in order. Jet4 is the
// default, so callers name a format only to test Jet3.
jet::Database keysDatabase(int records, jet::Format format = jet::Format::Jet4)
{
    std::vector<std::vector<std::string>> rows;
    for (int k = 1; k <= records; ++k)
        rows.push_back(keyRecord(k));
    return {format, {textTable("B1301", 13, rows)}};
}

// Chooses the menu item first, then looks the sheet up under the item's name. The cast gives null
// when no Form_B1301 is registered there, which the QVERIFY(sheet) checks and the failure test
// rely on.
Form_B1301 *openKeys(MDIForm1 &form)
{
    chooseMenu(form, "Menu1_B1301");
    return qobject_cast<Form_B1301 *>(form.sheet("Menu1_B1301"));
}

// Label2(i) for i from 0 to 10 must show field i + 2 of record k, so Label2(0) shows "k-2" and
// Label2(10) shows "k-12". Fields 0 and 1 never reach these labels. Label2(11) must stay empty,
// since a 13-field record leaves no field 13 for it.
void verifyShowsRecord(Sheet *sheet, int k)
{
    for (int i = 0; i <= 10; ++i)
        QCOMPARE(textOf(sheet, QStringLiteral("Label2(%1)").arg(i)),
                 QStringLiteral("%1-%2").arg(k).arg(i + 2));
    QCOMPARE(textOf(sheet, "Label2(11)"), QString());
}

} // namespace

// Each private slot is a Qt Test case that QTEST_MAIN runs. A slot ending in _data supplies the
// rows for the slot of the same name, which reads them with QFETCH.
class TestKeysSheet : public QObject
{
    Q_OBJECT
private slots:
    void fonts();
    void opensOnTheFirstRecord();
    void choosingAnEntryShowsItsRecord_data();
    void choosingAnEntryShowsItsRecord();
    void boxesStandAtTheirDimensions();
    void typingIsRefused();
    void menuAgainReadsNothingAndReopenReadsAgain();
    void restoredWindowTakesItsNormalPlaceAndSize();
    void japaneseTextInBothFormats_data();
    void japaneseTextInBothFormats();
    void nullFieldShowsEmpty();
    void failuresGiveAMessageAndNoSheet_data();
    void failuresGiveAMessageAndNoSheet();
};

// Three records, so the list has several entries. The sheet must still open on the first of them.
void TestKeysSheet::opensOnTheFirstRecord()
{
    ProgramFolder folder(keysDatabase(3));
    auto form = mainWindow(folder.path());
    Form_B1301 *sheet = openKeys(*form);
    QVERIFY(sheet);
    QCOMPARE(sheet->windowTitle(), QString("キー"));
    // The sheet sits inside an MDI subwindow, so its maximised state is read from the parent
    // widget, not the sheet.
    QVERIFY(sheet->parentWidget()->isMaximized());
    QCOMPARE(textOf(sheet, "Label10"), QString("キー JIS B1301"));

    auto *combo = sheet->list("Combo1");
    // One entry per record, each showing field 1. Index 0 is selected and record 1 is on the
    // labels.
    QCOMPARE(combo->entryCount(), 3);
    QCOMPARE(combo->text(), QString("range 1"));
    QCOMPARE(combo->listIndex(), 0);
    verifyShowsRecord(sheet, 1);

    // Nothing of the design state shows: no placeholder, no Command1, no Data1.
    for (QLabel *label : sheet->findChildren<QLabel *>()) {
        // A caption still starting with Label2- or L2- would mean that label kept its design text
        // instead of a record field.
        QVERIFY2(!label->text().startsWith("Label2-") && !label->text().startsWith("L2-"),
                 qPrintable(label->objectName()));
    }
    // Command1 and Data1 must be hidden at run time, while the drawing Image1 stays visible.
    QVERIFY(!sheet->control("Command1")->isVisible());
    QVERIFY(!sheet->control("Data1")->isVisible());
    QVERIFY(sheet->control("Image1")->isVisible());
}

void TestKeysSheet::choosingAnEntryShowsItsRecord_data()
{
    // records sizes the fixture; entry is the zero-based list index to choose.
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("entry");
    QTest::newRow("second of three") << 3 << 1;
    QTest::newRow("last of twenty") << 20 << 19;
    // Choosing the entry that is already selected must still leave record 1 shown, with no
    // blanking or change.
    QTest::newRow("the only record, chosen again") << 1 << 0;
    // More records than the sheet was sized for are shown, not dropped.
    QTest::newRow("last of twenty-five") << 25 << 24;
}

// Entries count from 0 and records from 1, hence entry + 1. For example, entry 19 of 20 must show
// "20-2" to "20-12" and the list text "range 20".
void TestKeysSheet::choosingAnEntryShowsItsRecord()
{
    QFETCH(int, records);
    QFETCH(int, entry);
    ProgramFolder folder(keysDatabase(records));
    auto form = mainWindow(folder.path());
    Form_B1301 *sheet = openKeys(*form);
    QVERIFY(sheet);
    QCOMPARE(sheet->list("Combo1")->entryCount(), records);
    choose(sheet->list("Combo1"), entry);
    verifyShowsRecord(sheet, entry + 1);
    QCOMPARE(sheet->list("Combo1")->text(), QStringLiteral("range %1").arg(entry + 1));
}

// The boxes over the drawing, in pixels from its top-left corner, with the
// colour that ties each to its note: a box in the wrong place or colour
// names the wrong dimension or note.
void TestKeysSheet::boxesStandAtTheirDimensions()
{
    // One record is enough, since only placement, colour, frame and font are checked.
    ProgramFolder folder(keysDatabase(1));
    auto form = mainWindow(folder.path());
    Form_B1301 *sheet = openKeys(*form);
    QVERIFY(sheet);
    QWidget *image = sheet->control("Image1");
    // The drawing's own rectangle in its parent. All label offsets below are taken from its
    // top-left corner.
    QCOMPARE(image->geometry(), QRect(136, 40, 155, 165));

    // Box picks an entry of sizes below: Value and Marker are 65 by 25, Tolerance 65 by 17, and
    // TallMarker 65 by 33.
    enum Box { Value, Tolerance, Marker, TallMarker };
    // x and y are offsets from Image1, so negative values put a label left of or above the
    // drawing. For example, Label2(8) at -128, 32 lands at 8, 72 in the shared parent (136 - 128,
    // 40 + 32).
    struct Place { const char *name; int x, y; Box box; QRgb back; };
    const Place places[] = {
        {"Label3(1)", 64, -16, Marker, colour::PaleYellow},
        {"Label2(6)", 136, -16, Value, colour::White},
        {"Label2(11)", 208, -16, Value, colour::PaleGreen},
        {"Label4(1)", -56, 24, TallMarker, colour::PaleCyan},
        {"Label2(8)", -128, 32, Value, colour::White},
        {"Label2(7)", 152, 48, Value, colour::White},
        {"Label2(9)", 224, 40, Tolerance, colour::PaleCyan},
        {"Label2(10)", 224, 56, Tolerance, colour::PaleCyan},
        {"Label2(1)", 96, 120, Value, colour::PaleYellow},
        {"Label2(4)", 168, 112, Tolerance, colour::White},
        {"Label2(5)", 168, 128, Tolerance, colour::White},
        {"Label2(2)", 240, 112, Tolerance, colour::PaleGreen},
        {"Label2(3)", 240, 128, Tolerance, colour::PaleGreen},
    };
    // Indexed by Box, so this order must match the enum's order.
    const QSize sizes[] = {{65, 25}, {65, 17}, {65, 25}, {65, 33}};
    for (const Place &p : places) {
        QLabel *label = sheet->label(p.name);
        QVERIFY2(label, p.name);
        // The labels must share the drawing's parent, or their positions could not be compared
        // with the drawing's.
        QCOMPARE(label->parentWidget(), image->parentWidget());
        QCOMPARE(label->geometry(), QRect(image->pos() + QPoint(p.x, p.y), sizes[p.box]));
        QCOMPARE(label->palette().color(QPalette::Window), QColor(p.back));
        // Comparing two bools checks both ways: every Value box has a box frame, and no Tolerance
        // or marker has one.
        QCOMPARE(label->frameShape() == QFrame::Box, p.box == Value);
        QVERIFY2(!(label->alignment() & Qt::AlignRight), p.name);
        // Values are in the sheet's 12-point font, the markers hold no text.
        const double points = p.box == Value || p.box == Tolerance ? 12 : 0;
        // Fonts are compared as resolved pixel sizes through QFontInfo, so two requests that end
        // in the same pixel size pass. The markers are compared against sheetFont(0).
        QCOMPARE(QFontInfo(label->font()).pixelSize(), QFontInfo(sheetFont(points)).pixelSize());
        QVERIFY2(label->isVisible(), p.name);
    }

    // The notes under the frame, each in the colour of what it explains.
    struct Note { const char *name; int top; QRgb back; };
    // The notes sit on the sheet itself, all at x 8 with size 233 by 17, stacked 24 pixels apart
    // (328, 352, 376).
    const Note notes[] = {
        {"Label3(0)", 328, colour::PaleYellow},
        {"Label4(0)", 352, colour::PaleCyan},
        {"Label4(2)", 376, colour::PaleGreen},
    };
    for (const Note &n : notes) {
        QLabel *note = sheet->label(n.name);
        QCOMPARE(note->parentWidget(), sheet);
        QCOMPARE(note->geometry(), QRect(8, n.top, 233, 17));
        QCOMPARE(note->palette().color(QPalette::Window), QColor(n.back));
        QCOMPARE(note->frameShape(), QFrame::NoFrame);
    }
}

void TestKeysSheet::typingIsRefused()
{
    // Entry 2 is record 3. Typed text naming record 4 must leave the list on entry 2's text.
    ProgramFolder folder(keysDatabase(5));
    auto form = mainWindow(folder.path());
    Form_B1301 *sheet = openKeys(*form);
    choose(sheet->list("Combo1"), 2);
    verifyTypingRefused(sheet, sheet->list("Combo1"), "range 4");
    QCOMPARE(sheet->list("Combo1")->text(), sheet->list("Combo1")->entry(2));
    focusList(sheet->list("Combo1"));
    // Return on the focused list must not move the selection or change the record shown.
    pressKey(Qt::Key_Return);
    QCOMPARE(sheet->list("Combo1")->listIndex(), 2);
    verifyShowsRecord(sheet, 3);
    // The keys go on from the size shown.
    pressKey(Qt::Key_Down);
    // Down steps from index 2 to index 3, so record 4 shows.
    verifyShowsRecord(sheet, 4);
}

void TestKeysSheet::restoredWindowTakesItsNormalPlaceAndSize()
{
    ProgramFolder folder(keysDatabase(2));
    auto form = mainWindow(folder.path());
    Form_B1301 *sheet = openKeys(*form);
    QVERIFY(sheet);
    QWidget *window = sheet->parentWidget();
    QVERIFY(window->isMaximized());
    window->showNormal();
    // 4905, 1230 and 7230 by 6060 twips, at 15 twips a pixel.
    QCOMPARE(window->geometry(), QRect(327, 82, 482, 404));
}

void TestKeysSheet::menuAgainReadsNothingAndReopenReadsAgain()
{
    // Index 3 is record 4. The window is then restored to normal, so the check after choosing the
    // menu again proves the menu maximises the sheet once more.
    ProgramFolder folder(keysDatabase(4));
    auto form = mainWindow(folder.path());
    Form_B1301 *sheet = openKeys(*form);
    choose(sheet->list("Combo1"), 3);
    sheet->parentWidget()->showNormal();

    // The file changes underneath: an open sheet does not read it again.
    std::vector<std::vector<std::string>> changed = {keyRecord(7), keyRecord(8)};
    // The file now holds only records 7 and 8.
    folder.write({jet::Format::Jet4, {textTable("B1301", 13, changed)}});
    // Choosing the menu again returns the very same sheet object. That sheet keeps its four
    // entries and its selection of record 4.
    QCOMPARE(openKeys(*form), sheet);
    QVERIFY(sheet->parentWidget()->isMaximized());
    QCOMPARE(sheet->list("Combo1")->entryCount(), 4);
    QCOMPARE(sheet->list("Combo1")->listIndex(), 3);
    verifyShowsRecord(sheet, 4);

    // Closed and opened again: a new window that reads the file again.
    QPointer<Form_B1301> closed = sheet;
    // Closing deletes the sheet later, not at once, so QTRY_VERIFY polls the QPointer until it
    // turns null.
    sheet->parentWidget()->close();
    QTRY_VERIFY(closed.isNull());
    QVERIFY(!form->sheet("Menu1_B1301"));
    sheet = openKeys(*form);
    QVERIFY(sheet);
    // The new window reads the rewritten file: two entries, opening on record 7.
    QCOMPARE(sheet->list("Combo1")->entryCount(), 2);
    QCOMPARE(sheet->list("Combo1")->text(), QString("range 7"));
    verifyShowsRecord(sheet, 7);
    // The grid keeps rows past the new table's end; no entry reaches them.
    QCOMPARE(Form_B1301::recordGrid().at(4, 1), QString("range 4"));
}

void TestKeysSheet::japaneseTextInBothFormats_data()
{
    // Each row runs the test against one file format.
    QTest::addColumn<int>("format");
    QTest::newRow("Jet3") << int(jet::Format::Jet3);
    QTest::newRow("Jet4") << int(jet::Format::Jet4);
}

void TestKeysSheet::japaneseTextInBothFormats()
{
    QFETCH(int, format);
    auto row = keyRecord(1);
    // By the field-to-label mapping, field 2 reaches Label2(0), field 4 Label2(2) and field 5
    // Label2(3). Field 1 is the list text. Each must come through unchanged in both formats.
    row[1] = "6～8";
    row[2] = "2×2";
    row[4] = "-0.004";
    row[5] = "\\ －φ①±";
    ProgramFolder folder({jet::Format(format), {textTable("B1301", 13, {row})}});
    auto form = mainWindow(folder.path());
    Form_B1301 *sheet = openKeys(*form);
    QVERIFY(sheet);
    QCOMPARE(sheet->list("Combo1")->text(), QString("6～8"));
    QCOMPARE(textOf(sheet, "Label2(0)"), QString("2×2"));
    QCOMPARE(textOf(sheet, "Label2(2)"), QString("-0.004"));
    QCOMPARE(textOf(sheet, "Label2(3)"), QString("\\ －φ①±"));
}

void TestKeysSheet::nullFieldShowsEmpty()
{
    jet::Table table = textTable("B1301", 13, {keyRecord(1)});
    // Column 9 becomes numeric and null, and column 10 becomes numeric 2.5. Through the field
    // mapping they reach Label2(7) and Label2(8): the null must show as empty text and the number
    // as "2.5".
    table.columns[9].type = jet::ColumnType::Double;
    table.rows[0][9] = std::monostate{};
    table.columns[10].type = jet::ColumnType::Double;
    table.rows[0][10] = 2.5;
    ProgramFolder folder({jet::Format::Jet4, {table}});
    auto form = mainWindow(folder.path());
    Form_B1301 *sheet = openKeys(*form);
    QVERIFY(sheet);
    QCOMPARE(textOf(sheet, "Label2(7)"), QString());
    QCOMPARE(textOf(sheet, "Label2(8)"), QString("2.5"));
}

void TestKeysSheet::failuresGiveAMessageAndNoSheet_data()
{
    // broken names the damage to apply. mentions is the text the message must hold: the database
    // file name for file-level failures, the table name otherwise.
    QTest::addColumn<QString>("broken");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("no file") << "nofile" << "SUNTAB.mdb";
    QTest::newRow("not a Jet file") << "garbage" << "SUNTAB.mdb";
    QTest::newRow("no table") << "notable" << "B1301";
    QTest::newRow("empty table") << "empty" << "B1301";
    QTest::newRow("too few fields") << "fewfields" << "B1301";
}

void TestKeysSheet::failuresGiveAMessageAndNoSheet()
{
    QFETCH(QString, broken);
    QFETCH(QString, mentions);
    // Starts from a good two-record file, which each branch below then breaks.
    ProgramFolder folder(keysDatabase(2));
    if (broken == "nofile") {
        QFile::remove(folder.databasePath());
    } else if (broken == "garbage") {
        QFile file(folder.databasePath());
        // Opening WriteOnly truncates, so the file holds only these 8192 bytes.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(8192, 'x'));
    } else if (broken == "notable") {
        // A readable file whose only table has another name.
        folder.write({jet::Format::Jet4, {textTable("B0401", 13, {keyRecord(1)})}});
    } else if (broken == "empty") {
        folder.write({jet::Format::Jet4, {textTable("B1301", 13, {})}});
    } else if (broken == "fewfields") {
        auto row = keyRecord(1);
        // Dropping the last field leaves 12 columns, one short of what Label2(10) needs.
        row.resize(12);
        folder.write({jet::Format::Jet4, {textTable("B1301", 12, {row})}});
    }
    auto form = mainWindow(folder.path());
    // messageDuring returns the text of any message shown while the menu item runs.
    const QString message = messageDuring([&] { chooseMenu(*form, "Menu1_B1301"); });
    QVERIFY2(message.contains(mentions), qPrintable(message));
    QVERIFY(!form->sheet("Menu1_B1301"));
    // No subwindow may be left behind, and the main window must stay shown.
    QVERIFY(form->workspace()->subWindowList().isEmpty());
    QVERIFY(form->isVisible());

    // Mended, the item opens the sheet.
    folder.write(keysDatabase(2));
    // The same main window, without a restart, opens the sheet once the file is good again. A
    // failed open therefore leaves nothing that blocks a later one.
    QVERIFY(openKeys(*form));
    verifyShowsRecord(form->sheet("Menu1_B1301"), 1);
}

void TestKeysSheet::fonts()
{
    // Jet3 with one record. Only the fonts are checked.
    ProgramFolder folder(keysDatabase(1, jet::Format::Jet3));
    auto form = mainWindow(folder.path());
    auto *sheet = openKeys(*form);
    QVERIFY(sheet);
    // Title in 14.25 points; every frame caption and the notes in the
    // default font; the list and the values in 12.
    verifyFonts(sheet, {{"Label10", 14.25, true},
                        {"Frame1", 0, false}, {"Frame2", 0, false}, {"Frame3", 0, false},
                        {"Label3(0)", 0, false}, {"Label4(0)", 0, false}, {"Label4(2)", 0, false},
                        {"Combo1", 12, false}, {"Label2(0)", 12, false}});
}

// QTEST_MAIN supplies main() and runs every slot. The .moc include brings in the Q_OBJECT code for
// a class declared in this .cpp file.
QTEST_MAIN(TestKeysSheet)
#include "test_form_b1301.moc"

// The welding flange sheet, driven through the main window's menu on
// fixture files.
#include "sheets/form_b2220.h"
#include "support/sheettest.h"

using namespace suntab;
using namespace testing_support;

namespace {

// Record k (from 1) of a B2220 fixture: field i holds "k-i", fields 1 and 2
// the two designations, fields 7 and 15 the hub heights of "5" and "10".
std::vector<std::string> flangeRecord(int k, const std::string &hub5 = "0",
                                      const std::string &hub10 = "0")
{
    // Every field starts as "k-i", then four fields are overwritten. Since the hub heights default
    // to "0", a plain record draws flat at both pressures.
    std::vector<std::string> row;
    for (int i = 0; i < 21; ++i)
        row.push_back(std::to_string(k) + "-" + std::to_string(i));
    // The two designations "kA" and "kB" fill the two size lists, so a list's text names the
    // record shown.
    row[1] = std::to_string(k) + "A";
    row[2] = std::to_string(k) + "B";
    row[7] = hub5;
    row[15] = hub10;
    return row;
}

// One table named B2220 with 21 text columns, rows as given.
jet::Database flangeDatabase(const std::vector<std::vector<std::string>> &rows,
                             jet::Format format = jet::Format::Jet4)
{
    return {format, {textTable("B2220", 21, rows)}};
}

// Records 1 to records, all flat at both pressures.
jet::Database flangeDatabase(int records, jet::Format format = jet::Format::Jet4)
{
    std::vector<std::vector<std::string>> rows;
    for (int k = 1; k <= records; ++k)
        rows.push_back(flangeRecord(k));
    return flangeDatabase(rows, format);
}

// Same lookup as for the keys sheet: null when no Form_B2220 is registered under the item's name.
Form_B2220 *openFlanges(MDIForm1 &form)
{
    chooseMenu(form, "Menu1_B2220");
    return qobject_cast<Form_B2220 *>(form.sheet("Menu1_B2220"));
}

// The text flangeRecord puts into field i of record k, unless that field was overwritten.
QString field(int k, int i)
{
    return QStringLiteral("%1-%2").arg(k).arg(i);
}

// The sheet shows record k at pressure class c (0: "5", 1: "10") on the
// drawing that `hub` names, with the other drawing hidden.
void verifyShows(Sheet *sheet, int k, int c, bool hub)
{
    // Label2(0) shows field 3 whatever the pressure or drawing. Frame5 holds the hub drawing with
    // the Label3 labels, Frame4 the flat drawing with the Label2 labels.
    QCOMPARE(textOf(sheet, "Label2(0)"), field(k, 3));
    QCOMPARE(sheet->frame("Frame5")->isVisible(), hub);
    QCOMPARE(sheet->frame("Frame4")->isVisible(), !hub);
    const QString array = hub ? "Label3" : "Label2";
    auto shown = [&](int n) { return textOf(sheet, QStringLiteral("%1(%2)").arg(array).arg(n)); };
    // Each pressure class has an 8-field block: class 0 starts at field 5, class 1 at field 13.
    // Label n, for n of 2 and up, shows field block + n - 2. So at "10", label 6 shows "PCD" with
    // field 17, and label 4 is block + 2, the hub height (field 7 or 15).
    const int block = 5 + 8 * c;
    QCOMPARE(shown(1), field(k, 4));
    QCOMPARE(shown(2), field(k, block));
    QCOMPARE(shown(3), field(k, block + 1));
    // Only the hub drawing shows label 5 and the hub height in Label3(4).
    if (hub) {
        QCOMPARE(shown(5), field(k, block + 3));
        QVERIFY(sheet->label("Label3(4)")->isVisible());
        QVERIFY(sheet->label("Label3(5)")->isVisible());
    }
    QCOMPARE(shown(6), "PCD" + field(k, block + 4));
    QCOMPARE(shown(7), field(k, block + 5));
    QCOMPARE(shown(8), "φ" + field(k, block + 6));
    QCOMPARE(shown(9), field(k, block + 7));
    // Label2(4) and Label2(5) are hidden in every case, so the flat drawing never shows the hub
    // height or the field after it.
    QVERIFY(!sheet->label("Label2(4)")->isVisible());
    QVERIFY(!sheet->label("Label2(5)")->isVisible());
}

} // namespace

// Qt Test cases; each _data slot feeds the slot of the same name.
class TestFlangeSheet : public QObject
{
    Q_OBJECT
private slots:
    void opensOnTheFirstRecord_data();
    void opensOnTheFirstRecord();
    void labelsStandAtTheirDimensions_data();
    void labelsStandAtTheirDimensions();
    void drawingsHaveTheirLinesWhereTheLabelsExpectThem_data();
    void drawingsHaveTheirLinesWhereTheLabelsExpectThem();
    void hubHeightChoosesTheDrawing_data();
    void hubHeightChoosesTheDrawing();
    void pressureSwitchesTheDrawingBothWays();
    void prefixesStandOnce();
    void pairedListsMirror();
    void typingIsRefused();
    void partnerFollowsTheSizeShown_data();
    void partnerFollowsTheSizeShown();
    void leavingThePartnerListRunsNothing();
    void reopenShowsRecordOne();
    void fullTableShowsItsLastRecord();
    void failuresGiveAMessageAndNoSheet();
    void everyEntryOfAHugeTableShowsItsRecord();
};

void TestFlangeSheet::opensOnTheFirstRecord_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("Jet3") << int(jet::Format::Jet3);
    QTest::newRow("Jet4") << int(jet::Format::Jet4);
}

void TestFlangeSheet::opensOnTheFirstRecord()
{
    QFETCH(int, format);
    // Full-width and non-ASCII text in the first record's designations and field 3. Record 2 has a
    // hub at "5", but the sheet opens on record 1, which is flat.
    auto first = flangeRecord(1);
    first[1] = "10Ａ";
    first[2] = "3/8Ｂ";
    first[3] = "17.3 ～";
    std::vector<std::vector<std::string>> rows = {first, flangeRecord(2, "25")};
    ProgramFolder folder(flangeDatabase(rows, jet::Format(format)));
    auto form = mainWindow(folder.path());
    Form_B2220 *sheet = openFlanges(*form);
    QVERIFY(sheet);
    QCOMPARE(sheet->windowTitle(), QString("溶接式フランジ"));
    QVERIFY(sheet->parentWidget()->isMaximized());
    QCOMPARE(textOf(sheet, "Label10"), QString("溶接式フランジ JIS B2220"));
    QCOMPARE(textOf(sheet, "Label1(0)"), QString("鋼管外径"));

    QCOMPARE(sheet->list("Combo1(0)")->entryCount(), 2);
    QCOMPARE(sheet->list("Combo1(1)")->entryCount(), 2);
    QCOMPARE(sheet->list("Combo1(0)")->text(), QString("10Ａ"));
    QCOMPARE(sheet->list("Combo1(1)")->text(), QString("3/8Ｂ"));
    // Both lists hold every record in the same order, so entry 1 is record 2's "2B".
    QCOMPARE(sheet->list("Combo1(1)")->entry(1), QString("2B"));
    QCOMPARE(sheet->list("Combo3")->text(), QString("5"));
    QCOMPARE(sheet->list("Combo3")->listIndex(), 0);
    QCOMPARE(sheet->list("Combo3")->entry(1), QString("10"));
    // selectedRow is zero-based: 0 is record 1.
    QCOMPARE(sheet->selectedRow(), 0);
    QCOMPARE(textOf(sheet, "Label2(0)"), QString("17.3 ～"));
    QCOMPARE(textOf(sheet, "Label2(1)"), field(1, 4));
    // Fields 9 and 11 are block 5 + 4 and 5 + 6, shown with their "PCD" and "φ" prefixes.
    QCOMPARE(textOf(sheet, "Label2(6)"), "PCD" + field(1, 9));
    QCOMPARE(textOf(sheet, "Label2(8)"), "φ" + field(1, 11));
    QCOMPARE(textOf(sheet, "Label2(9)"), field(1, 12));
    QVERIFY(sheet->frame("Frame4")->isVisible());
    QVERIFY(!sheet->frame("Frame5")->isVisible());

    // The frames are stacked; nothing of the design state shows.
    QCOMPARE(sheet->frame("Frame5")->pos(), sheet->frame("Frame4")->pos());
    // Both frames stand at 8, 144, so switching drawings swaps which one shows without moving the
    // sheet's layout.
    QCOMPARE(sheet->frame("Frame4")->pos(), QPoint(8, 144));
    QVERIFY(!sheet->control("Command1")->isVisible());
    QVERIFY(!sheet->control("Data1")->isVisible());
    for (QLabel *label : sheet->findChildren<QLabel *>()) {
        // Only visible labels are checked, so the hidden drawing's labels are not held to this.
        if (label->isVisible())
            QVERIFY2(!label->text().startsWith("Label2-"), qPrintable(label->objectName()));
    }
    QVERIFY(sheet->control("Image1")->isVisible());
    // Both drawings are 520 by 153, the size the pixel test below also expects.
    QCOMPARE(sheet->control("Image1")->size(), QSize(520, 153));
    QCOMPARE(sheet->control("Image2")->size(), QSize(520, 153));
}

void TestFlangeSheet::labelsStandAtTheirDimensions_data()
{
    // Each drawing label's top-left corner from its drawing's top-left
    // corner, in pixels.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("image");
    QTest::addColumn<QPoint>("place");
    // Offsets for labels 1 to 9, taken as index n - 1. The first three are the same on both
    // drawings. Some fall outside the drawing: for example, Label3(9) at 528, 16 is past its
    // 520-pixel width.
    const QPoint flat[] = {{184, 96}, {184, 128}, {-56, 56}, {456, 56}, {456, 88},
                           {384, 16}, {384, -16}, {456, -16}, {456, 16}};
    const QPoint hub[] = {{184, 96}, {184, 128}, {-56, 56}, {432, 56}, {184, -16},
                          {456, 16}, {400, -16}, {472, -16}, {528, 16}};
    // Each n gives two rows named after their labels, one per drawing.
    for (int n = 1; n <= 9; ++n) {
        const QString l2 = QStringLiteral("Label2(%1)").arg(n);
        const QString l3 = QStringLiteral("Label3(%1)").arg(n);
        QTest::newRow(qPrintable(l2)) << l2 << "Image1" << flat[n - 1];
        QTest::newRow(qPrintable(l3)) << l3 << "Image2" << hub[n - 1];
    }
}

void TestFlangeSheet::labelsStandAtTheirDimensions()
{
    QFETCH(QString, name);
    QFETCH(QString, image);
    QFETCH(QPoint, place);
    ProgramFolder folder(flangeDatabase(1));
    auto form = mainWindow(folder.path());
    Form_B2220 *sheet = openFlanges(*form);
    QVERIFY(sheet);
    QWidget *label = sheet->control(name);
    QWidget *drawing = sheet->control(image);
    QCOMPARE(label->parentWidget(), drawing->parentWidget());
    // Offsets are added to the drawing's own position in the shared parent. Every label is 65 by
    // 25.
    QCOMPARE(label->geometry(), QRect(drawing->pos() + place, QSize(65, 25)));
}

void TestFlangeSheet::drawingsHaveTheirLinesWhereTheLabelsExpectThem_data()
{
    // Pixels of the drawings as the sheet shows them, from the drawing's
    // top-left corner: black where a line the labels name must run, white
    // where none may.
    QTest::addColumn<QString>("image");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<bool>("black");
    struct Case
    {
        const char *what;
        QPoint pixel;
        bool black;
    };
    // Points along the flat drawing's lines, plus a few that must stay blank.
    const Case flat[] = {
        {"upper face", {200, 55}, true},
        {"lower face", {200, 84}, true},
        {"left hole, outer side", {61, 70}, true},
        {"left hole, inner side", {76, 70}, true},
        {"right hole, outer side", {376, 70}, true},
        {"bore edge, left", {94, 100}, true},
        {"bore edge, right", {343, 100}, true},
        {"bore edge ends at the bore line", {94, 124}, false},
        {"thickness line", {10, 70}, true},
        {"thickness extension, upper", {30, 55}, true},
        {"thickness extension, lower", {30, 84}, true},
        {"bore line", {150, 121}, true},
        {"outside-diameter line", {100, 145}, true},
        {"outside-diameter extension, left", {55, 120}, true},
        {"outside-diameter extension, right", {382, 120}, true},
        {"leader, level part", {450, 11}, true},
        {"leader, at the edge", {519, 11}, true},
        {"leader, above its level part", {450, 8}, false},
        {"nothing right of the body", {440, 70}, false},
    };
    // The hub drawing's points, including the hub outline and the height and hub-diameter
    // dimensions it adds.
    const Case hub[] = {
        {"hub end face", {200, 35}, true},
        {"plate upper face beside the hub", {62, 55}, true},
        {"lower face", {200, 84}, true},
        {"hub side, left", {67, 45}, true},
        {"hub side, right", {370, 45}, true},
        {"left hole, outer side", {42, 70}, true},
        {"right hole, outer side", {395, 70}, true},
        {"bore edge, left, in the hub", {79, 40}, true},
        {"bore edge, right", {358, 100}, true},
        {"bore edge ends at the bore line", {358, 124}, false},
        {"hub-diameter line", {200, 11}, true},
        {"hub-diameter extension, left", {67, 20}, true},
        {"hub-diameter extension, right", {370, 20}, true},
        {"height line over the hub", {426, 60}, true},
        {"height extension from the hub end", {415, 35}, true},
        {"height extension from the lower face", {415, 84}, true},
        {"thickness line", {10, 70}, true},
        {"bore line", {200, 121}, true},
        {"outside-diameter line", {100, 145}, true},
        {"outside-diameter extension, right", {402, 120}, true},
        {"leader, level part", {450, 11}, true},
        {"leader, at the edge", {519, 11}, true},
        {"between hub diameter and leader", {385, 11}, false},
    };
    // Row names carry the drawing, so the same description can appear once per drawing.
    for (const Case &c : flat)
        QTest::newRow(qPrintable(QStringLiteral("flat: %1").arg(c.what)))
            << "Image1" << c.pixel << c.black;
    for (const Case &c : hub)
        QTest::newRow(qPrintable(QStringLiteral("hub: %1").arg(c.what)))
            << "Image2" << c.pixel << c.black;
}

void TestFlangeSheet::drawingsHaveTheirLinesWhereTheLabelsExpectThem()
{
    QFETCH(QString, image);
    QFETCH(QPoint, pixel);
    QFETCH(bool, black);
    ProgramFolder folder(flangeDatabase(1));
    auto form = mainWindow(folder.path());
    Form_B2220 *sheet = openFlanges(*form);
    QVERIFY(sheet);
    auto *drawing = qobject_cast<QLabel *>(sheet->control(image));
    QVERIFY(drawing);
    // The drawing as it shows when its frame does (a drawing is read when
    // it is first shown).
    drawing->parentWidget()->show();
    QVERIFY(drawing->isVisible());
    const QImage pixels = drawing->pixmap().toImage();
    QCOMPARE(pixels.size(), QSize(520, 153));
    // qGray gives 0 to 255. Below 96 counts as a line, above 224 as background. A grey between
    // them fails whichever is expected, so a blurred or shifted line at a checked point fails.
    const int grey = qGray(pixels.pixel(pixel));
    if (black)
        QVERIFY2(grey < 96, qPrintable(QString::number(grey)));
    else
        QVERIFY2(grey > 224, qPrintable(QString::number(grey)));
}

void TestFlangeSheet::hubHeightChoosesTheDrawing_data()
{
    QTest::addColumn<QString>("hubHeight");
    QTest::addColumn<bool>("hub");
    // Text that reads as zero or as no number draws flat. Text that reads as a nonzero number
    // draws the hub, even with a sign, a unit after it, or blanks inside.
    QTest::newRow("empty") << "" << false;
    QTest::newRow("blanks") << "   " << false;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("0.0") << "0.0" << false;
    QTest::newRow("minus alone") << "-" << false;
    QTest::newRow("a word") << "none" << false;
    QTest::newRow("null") << "<null>" << false;
    QTest::newRow("25") << "25" << true;
    QTest::newRow("25mm") << "25mm" << true;
    QTest::newRow("0.5") << "0.5" << true;
    QTest::newRow("-3") << "-3" << true;
    QTest::newRow("blanks inside the number") << " 2 5" << true;
}

void TestFlangeSheet::hubHeightChoosesTheDrawing()
{
    QFETCH(QString, hubHeight);
    QFETCH(bool, hub);
    // The height goes into field 7, the hub height of "5", the class shown when the sheet opens.
    jet::Table table = textTable("B2220", 21, {flangeRecord(1, hubHeight.toStdString())});
    // The marker text is swapped for a real null, so the null row tests an empty database value,
    // not the string.
    if (hubHeight == "<null>")
        table.rows[0][7] = std::monostate{};
    ProgramFolder folder({jet::Format::Jet4, {table}});
    auto form = mainWindow(folder.path());
    Form_B2220 *sheet = openFlanges(*form);
    QVERIFY(sheet);
    QCOMPARE(sheet->frame("Frame5")->isVisible(), hub);
    QCOMPARE(sheet->frame("Frame4")->isVisible(), !hub);
    // The hub height shows as stored, never as the number it reads as.
    if (hub)
        QCOMPARE(textOf(sheet, "Label3(4)"), hubHeight);
    // Label 2 shows field 5 on whichever drawing is up.
    QCOMPARE(textOf(sheet, hub ? "Label3(2)" : "Label2(2)"), field(1, 5));
}

void TestFlangeSheet::pressureSwitchesTheDrawingBothWays()
{
    // Record 1 is flat at "5" and has a hub at "10"; record 2 the other way
    // round. Hub heights as numbers, as the reference tables hold them.
    jet::Table table = textTable("B2220", 21, {flangeRecord(1), flangeRecord(2)});
    // Numeric hub columns: record 1 has no hub at "5" but 12.5 at "10", and record 2 the reverse.
    table.columns[7].type = jet::ColumnType::Double;
    table.columns[15].type = jet::ColumnType::Double;
    table.rows[0][7] = 0.0;
    table.rows[0][15] = 12.5;
    table.rows[1][7] = 20.0;
    table.rows[1][15] = 0.0;
    // The same table in both formats, each in its own folder and main window.
    for (jet::Format format : {jet::Format::Jet3, jet::Format::Jet4}) {
        ProgramFolder folder({format, {table}});
        auto form = mainWindow(folder.path());
        Form_B2220 *sheet = openFlanges(*form);
        QVERIFY(sheet);
        verifyShows(sheet, 1, 0, false);
        choose(sheet->list("Combo3"), 1);
        verifyShows(sheet, 1, 1, true);
        // A numeric hub height shows as "12.5", and 20.0 below as "20".
        QCOMPARE(textOf(sheet, "Label3(4)"), QString("12.5"));
        choose(sheet->list("Combo3"), 0);
        verifyShows(sheet, 1, 0, false);

        // From a flat record to a hub record and back, at one pressure:
        // each drawing shows only the record now chosen.
        choose(sheet->list("Combo1(0)"), 1);
        verifyShows(sheet, 2, 0, true);
        QCOMPARE(textOf(sheet, "Label3(4)"), QString("20"));
        choose(sheet->list("Combo1(1)"), 0);
        verifyShows(sheet, 1, 0, false);
        choose(sheet->list("Combo3"), 1);
        verifyShows(sheet, 1, 1, true);
        choose(sheet->list("Combo1(0)"), 1);
        // Record 2 at "10" has a zero hub height, so the sheet draws it flat.
        verifyShows(sheet, 2, 1, false);
    }
}

void TestFlangeSheet::prefixesStandOnce()
{
    // Record 2 has no bolt circle and no hole diameter at "5", and a hub.
    auto second = flangeRecord(2, "30");
    // Fields 9 and 11 are the bolt circle and hole diameter of the "5" block (5 + 4 and 5 + 6).
    second[9] = "";
    second[11] = "";
    ProgramFolder folder(flangeDatabase({flangeRecord(1), second}));
    auto form = mainWindow(folder.path());
    Form_B2220 *sheet = openFlanges(*form);
    QVERIFY(sheet);
    // Choosing the same record and pressure over and over must leave each prefix there once, not
    // "PCDPCD".
    for (int again = 0; again < 3; ++again) {
        choose(sheet->list("Combo1(0)"), 0);
        choose(sheet->list("Combo3"), 0);
    }
    verifyShows(sheet, 1, 0, false);

    for (int again = 0; again < 3; ++again) {
        choose(sheet->list("Combo1(1)"), 1);
        choose(sheet->list("Combo3"), 0);
    }
    // Record 2's hub height of "30" brings up the hub drawing. With its fields empty, only the
    // prefixes remain.
    QVERIFY(sheet->frame("Frame5")->isVisible());
    QCOMPARE(textOf(sheet, "Label3(6)"), QString("PCD"));
    QCOMPARE(textOf(sheet, "Label3(8)"), QString("φ"));
    // At "10" the block starts at field 13, so fields 17 and 19 still hold text. Field 15 is "0",
    // so the drawing is flat.
    choose(sheet->list("Combo3"), 1);
    QCOMPARE(textOf(sheet, "Label2(6)"), "PCD" + field(2, 17));
    QCOMPARE(textOf(sheet, "Label2(8)"), "φ" + field(2, 19));
}

void TestFlangeSheet::pairedListsMirror()
{
    // Four records, so both lists can move in either direction.
    ProgramFolder folder(flangeDatabase(4));
    auto form = mainWindow(folder.path());
    Form_B2220 *sheet = openFlanges(*form);
    QVERIFY(sheet);
    DropDownList *first = sheet->list("Combo1(0)");
    DropDownList *second = sheet->list("Combo1(1)");

    // Choosing index 2 in the second list moves the first list and the sheet to record 3.
    choose(second, 2);
    QCOMPARE(first->text(), QString("3A"));
    QCOMPARE(sheet->selectedRow(), 2);
    verifyShows(sheet, 3, 0, false);

    choose(first, 3);
    QCOMPARE(second->text(), QString("4B"));
    QCOMPARE(sheet->selectedRow(), 3);
    verifyShows(sheet, 4, 0, false);

    // The pressure keeps the size last chosen in either list.
    choose(sheet->list("Combo3"), 1);
    verifyShows(sheet, 4, 1, false);
    QCOMPARE(first->text(), QString("4A"));
    QCOMPARE(second->text(), QString("4B"));
}

void TestFlangeSheet::typingIsRefused()
{
    ProgramFolder folder(flangeDatabase(3));
    auto form = mainWindow(folder.path());
    Form_B2220 *sheet = openFlanges(*form);
    QVERIFY(sheet);
    choose(sheet->list("Combo1(0)"), 1);

    // A pressure typed in is refused, so a size chosen next shows at the
    // pressure the list shows.
    verifyTypingRefused(sheet, sheet->list("Combo3"), "10");
    // clickChoose picks with the mouse. No message may appear, and the pressure must stay at the
    // list's "5".
    const QString message = messageDuring([&] { clickChoose(sheet->list("Combo1(1)"), 2); });
    QCOMPARE(message, QString());
    QCOMPARE(sheet->list("Combo3")->text(), QString("5"));
    QCOMPARE(sheet->list("Combo1(0)")->text(), QString("3A"));
    verifyShows(sheet, 3, 0, false);

    // Sizes typed into either list are refused; a pressure chosen next shows
    // the size both lists show.
    verifyTypingRefused(sheet, sheet->list("Combo1(0)"), "1A");
    verifyTypingRefused(sheet, sheet->list("Combo1(1)"), "2B");
    QCOMPARE(sheet->list("Combo1(0)")->text(), QString("3A"));
    QCOMPARE(sheet->list("Combo1(1)")->text(), QString("3B"));
    // Pressure "10" with record 3 still chosen: class 1, flat drawing.
    clickChoose(sheet->list("Combo3"), 1);
    verifyShows(sheet, 3, 1, false);
}

void TestFlangeSheet::partnerFollowsTheSizeShown_data()
{
    // addPartnerStepRows supplies the chosenIn and how columns read below.
    addPartnerStepRows();
}

void TestFlangeSheet::partnerFollowsTheSizeShown()
{
    // A size chosen in one list becomes the other list's current entry too,
    // so the other list goes on from the size shown: from 25A / 1B, one
    // step down in the partner is 32A / 1 1/4B, one up 20A / 3/4B.
    QFETCH(int, chosenIn);
    QFETCH(Step, how);
    const char *sizes[][2] = {{"10A", "3/8B"}, {"15A", "1/2B"}, {"20A", "3/4B"}, {"25A", "1B"},
                              {"32A", "1 1/4B"}, {"40A", "1 1/2B"}};
    std::vector<std::vector<std::string>> rows;
    // Six records whose designations are the sizes above, in order.
    for (int k = 1; k <= 6; ++k) {
        rows.push_back(flangeRecord(k));
        rows.back()[1] = sizes[k - 1][0];
        rows.back()[2] = sizes[k - 1][1];
    }
    ProgramFolder folder(flangeDatabase(rows));
    auto form = mainWindow(folder.path());
    Form_B2220 *sheet = openFlanges(*form);
    QVERIFY(sheet);
    DropDownList *chosen = sheet->list(QStringLiteral("Combo1(%1)").arg(chosenIn));
    DropDownList *partner = sheet->list(QStringLiteral("Combo1(%1)").arg(1 - chosenIn));

    // Index 3 is 25A / 1B. The partner list must move to index 3 too.
    choose(chosen, 3);
    QCOMPARE(partner->listIndex(), 3);
    QCOMPARE(partner->text(), QString(sizes[3][1 - chosenIn]));
    verifyShows(sheet, 4, 0, false);

    step(partner, how);
    const bool up = how == Step::Up || how == Step::WheelUp;
    // Indices are zero-based, so verifyShows gets k + 1: a step up shows record 3, a step down
    // record 5.
    const int k = up ? 2 : 4;
    QCOMPARE(partner->listIndex(), k);
    QCOMPARE(sheet->selectedRow(), k);
    QCOMPARE(partner->text(), QString(sizes[k][1 - chosenIn]));
    QCOMPARE(chosen->text(), QString(sizes[k][chosenIn]));
    QCOMPARE(chosen->listIndex(), k);
    verifyShows(sheet, k + 1, 0, false);
}

void TestFlangeSheet::leavingThePartnerListRunsNothing()
{
    // Records 2 and 3 share their second designation. The partner of the
    // list chosen in shows the entry of the record shown: clicking into it
    // and leaving it runs nothing, so the sheet stays on record 3.
    auto third = flangeRecord(3);
    // Record 3 reuses "2B", so its second-list text matches record 2's.
    third[2] = "2B";
    ProgramFolder folder(flangeDatabase({flangeRecord(1), flangeRecord(2), third}));
    auto form = mainWindow(folder.path());
    Form_B2220 *sheet = openFlanges(*form);
    QVERIFY(sheet);
    DropDownList *first = sheet->list("Combo1(0)");
    DropDownList *second = sheet->list("Combo1(1)");
    clickChoose(first, 2);
    QCOMPARE(second->text(), QString("2B"));
    QCOMPARE(second->listIndex(), 2);
    verifyShows(sheet, 3, 0, false);

    // Focus moves into, out of and between the lists, and the pressure list is opened and closed
    // with Escape. None of it may change the row from record 3.
    clickInto(second);
    tabAway();
    clickInto(second);
    clickInto(first);
    clickInto(second);
    clickArrow(sheet->list("Combo3"));
    QTest::keyClick(sheet->list("Combo3")->view(), Qt::Key_Escape);
    // Escape hides the popup asynchronously, so the check polls until the view is gone.
    QTRY_VERIFY(!sheet->list("Combo3")->view()->isVisible());
    QCOMPARE(sheet->selectedRow(), 2);
    QCOMPARE(first->text(), QString("3A"));
    QCOMPARE(second->text(), QString("2B"));
    QCOMPARE(second->listIndex(), 2);
    verifyShows(sheet, 3, 0, false);
    // One step up in the partner is record 2, the other 2B.
    step(second, Step::Up);
    QCOMPARE(sheet->selectedRow(), 1);
    QCOMPARE(first->text(), QString("2A"));
    verifyShows(sheet, 2, 0, false);

    // The same the other way round, from a choice in the second list.
    clickChoose(second, 0);
    verifyShows(sheet, 1, 0, false);
    clickInto(first);
    tabAway();
    QCOMPARE(sheet->selectedRow(), 0);
    verifyShows(sheet, 1, 0, false);
}

void TestFlangeSheet::reopenShowsRecordOne()
{
    // Record 3 has a hub height of "9" at both pressures, so at "10" it shows the hub drawing.
    ProgramFolder folder(
        flangeDatabase({flangeRecord(1), flangeRecord(2), flangeRecord(3, "9", "9")}));
    auto form = mainWindow(folder.path());
    Form_B2220 *sheet = openFlanges(*form);
    QVERIFY(sheet);
    choose(sheet->list("Combo1(1)"), 2);
    choose(sheet->list("Combo3"), 1);
    verifyShows(sheet, 3, 1, true);

    QPointer<Form_B2220> closed = sheet;
    sheet->parentWidget()->close();
    QTRY_VERIFY(closed.isNull());
    // The reopened sheet starts fresh: row 0, pressure "5", flat drawing, frames stacked. Nothing
    // carries over from the closed window.
    sheet = openFlanges(*form);
    QVERIFY(sheet);
    QCOMPARE(sheet->selectedRow(), 0);
    QCOMPARE(sheet->list("Combo1(0)")->text(), QString("1A"));
    QCOMPARE(sheet->list("Combo1(1)")->text(), QString("1B"));
    QCOMPARE(sheet->list("Combo3")->text(), QString("5"));
    verifyShows(sheet, 1, 0, false);
    QCOMPARE(sheet->frame("Frame5")->pos(), sheet->frame("Frame4")->pos());
}

void TestFlangeSheet::fullTableShowsItsLastRecord()
{
    // 31 records in Jet3. Index 30 is the last entry, record 31.
    ProgramFolder folder(flangeDatabase(31, jet::Format::Jet3));
    auto form = mainWindow(folder.path());
    Form_B2220 *sheet = openFlanges(*form);
    QVERIFY(sheet);
    QCOMPARE(sheet->list("Combo1(0)")->entryCount(), 31);
    QCOMPARE(sheet->list("Combo1(1)")->entryCount(), 31);
    choose(sheet->list("Combo1(1)"), 30);
    QCOMPARE(sheet->list("Combo1(0)")->text(), QString("31A"));
    verifyShows(sheet, 31, 0, false);
    choose(sheet->list("Combo3"), 1);
    verifyShows(sheet, 31, 1, false);
}

void TestFlangeSheet::failuresGiveAMessageAndNoSheet()
{
    // Twenty fields: the block of "10" lacks its bolt size.
    auto row = flangeRecord(1);
    // Twenty fields drop field 20, which is block 13 + 7, the last field of the "10" block.
    row.resize(20);
    ProgramFolder folder({jet::Format::Jet4, {textTable("B2220", 20, {row})}});
    auto form = mainWindow(folder.path());
    // The message must name the table.
    const QString message = messageDuring([&] { chooseMenu(*form, "Menu1_B2220"); });
    QVERIFY2(message.contains("B2220"), qPrintable(message));
    QVERIFY(!form->sheet("Menu1_B2220"));
    QVERIFY(form->workspace()->subWindowList().isEmpty());

    // Mended, the item opens the sheet.
    folder.write(flangeDatabase(2));
    QVERIFY(openFlanges(*form));
    verifyShows(form->sheet("Menu1_B2220"), 1, 0, false);
}

void TestFlangeSheet::everyEntryOfAHugeTableShowsItsRecord()
{
    // Far more records than the sheet was made for: the table is shown
    // whole, and entries past a 16-bit index show their own records.
    ProgramFolder folder(flangeDatabase(32770));
    auto form = mainWindow(folder.path());
    Form_B2220 *sheet = openFlanges(*form);
    QVERIFY(sheet);
    DropDownList *first = sheet->list("Combo1(0)");
    DropDownList *second = sheet->list("Combo1(1)");
    QCOMPARE(second->entryCount(), 32770);

    // Zero-based indices 32767, 32768 and 32769, chosen in the second, first and second list. Each
    // must show record k + 1 in both lists. For example, k = 32768 shows "32769A" and "32769B".
    for (const auto &[list, k] : {std::pair{second, 32767}, std::pair{first, 32768},
                                  std::pair{second, 32769}}) {
        const QString message = messageDuring([&] { choose(list, k); });
        QCOMPARE(message, QString());
        QCOMPARE(sheet->selectedRow(), k);
        QCOMPARE(first->text(), QStringLiteral("%1A").arg(k + 1));
        QCOMPARE(second->text(), QStringLiteral("%1B").arg(k + 1));
        verifyShows(sheet, k + 1, 0, false);
    }
    // The last choice left row 32769 selected, so pressure "10" shows record 32770 at class 1.
    choose(sheet->list("Combo3"), 1);
    verifyShows(sheet, 32770, 1, false);
}

QTEST_MAIN(TestFlangeSheet)
#include "test_form_b2220.moc"

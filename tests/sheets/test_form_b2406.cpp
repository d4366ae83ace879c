// The O-ring groove sheet, driven through the main window's menu on fixture files.
#include "sheets/form_b2406.h"
#include "support/sheettest.h"

#include <QFontInfo>

using namespace suntab;
using namespace testing_support;

namespace {

// Record k (from 1) of a groove table: field 1 names the O-ring ("G3"),
// field i holds "G3-i", so every value tells its series, record and field.
std::vector<std::string> grooveRecord(const std::string &prefix, int k)
{
    // Field 0 is the record number as text and fields 2 to 14 give thirteen more, so each record
    // has the 15 fields that grooveTable declares; grooveRecord("G", 3) gives "3", "G3", "G3-2"
    // and so on up to "G3-14".
    std::vector<std::string> row;
    row.push_back(std::to_string(k));
    row.push_back(prefix + std::to_string(k));
    for (int i = 2; i < 15; ++i)
        row.push_back(prefix + std::to_string(k) + "-" + std::to_string(i));
    return row;
}

// The table is always named after the series, while the prefix changes only the values, so a "G"
// table can be filled with "H" records and a later reread can be told from what was loaded before.
jet::Table grooveTable(const std::string &series, int records, const std::string &prefix = "")
{
    std::vector<std::vector<std::string>> rows;
    for (int k = 1; k <= records; ++k)
        rows.push_back(grooveRecord(prefix.empty() ? series : prefix, k));
    return textTable("B2406_" + series, 15, rows);
}

// The G table comes first and the P table second; the tests below reach them as tables[0] and
// tables[1], and erase or pop_back relies on that order.
jet::Database grooveDatabase(int g, int p, jet::Format format = jet::Format::Jet4)
{
    return {format, {grooveTable("G", g), grooveTable("P", p)}};
}

// qobject_cast gives null when the menu left no sheet or a sheet of another type, so every caller
// checks the result with QVERIFY before using it.
Form_B2406 *openGrooves(MDIForm1 &form)
{
    chooseMenu(form, "Menu1_B2406");
    return qobject_cast<Form_B2406 *>(form.sheet("Menu1_B2406"));
}

QString valueLabel(int i)
{
    return QStringLiteral("Label2(%1)").arg(i);
}

// Fields 2 to 14 of record k in Label2(0) to Label2(12).
void verifyShows(Sheet *sheet, const QString &prefix, int k)
{
    // Label i holds field i + 2, so for "G" and record 1 the label Label2(10) must read "G1-12"
    // and Label2(12) must read "G1-14".
    for (int i = 0; i <= 12; ++i)
        QCOMPARE(textOf(sheet, valueLabel(i)), QStringLiteral("%1%2-%3").arg(prefix).arg(k).arg(i + 2));
}

// The fixed deviations and the sixteen empty boxes, whatever was chosen.
void verifyFixedBoxes(Sheet *sheet)
{
    // These captions do not depend on the record, so the same check holds after every choice of
    // series or size.
    const std::pair<const char *, const char *> captions[] = {
        {"Label1(15)", "+0.25"}, {"Label1(14)", " 0"}, {"Label1(9)", "+0.25"},
        {"Label1(10)", " 0"},    {"Label1(11)", "±0.05"}, {"Label3", "外圧用"}, {"Label4", "内圧用"},
    };
    for (const auto &[name, text] : captions)
        QCOMPARE(textOf(sheet, name), QString(text));
    // Label2(13) to Label2(23) make eleven boxes and Label1(0) to Label1(4) make five more, which
    // gives the sixteen empty boxes.
    for (int i = 13; i <= 23; ++i)
        QCOMPARE(textOf(sheet, valueLabel(i)), QString());
    for (int i = 0; i <= 4; ++i)
        QCOMPARE(textOf(sheet, QStringLiteral("Label1(%1)").arg(i)), QString());
}

// The entries are collected in list order, so a comparison with a QStringList also checks the
// order of the sizes.
QStringList entriesOf(DropDownList *list)
{
    QStringList entries;
    for (int i = 0; i < list->entryCount(); ++i)
        entries << list->entry(i);
    return entries;
}

} // namespace

class TestGrooveSheet : public QObject
{
    Q_OBJECT
private slots:
    void opensOnSeriesG_data();
    void opensOnSeriesG();
    void seriesChoiceReloadsAndStartsAtFirstSize();
    void oneRecordAndFullCapacity();
    void reopenStartsAgainOnG();
    void typingIsRefused();
    void valuesStandAtTheirDrawings();
    void fontsAndAlignment();
    void failuresOnOpening_data();
    void failuresOnOpening();
    void failedSeriesChoiceChangesNothing_data();
    void failedSeriesChoiceChangesNothing();
};

// Each row runs opensOnSeriesG once, so the same checks cover a file in both Jet formats.
void TestGrooveSheet::opensOnSeriesG_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("Jet3") << int(jet::Format::Jet3);
    QTest::newRow("Jet4") << int(jet::Format::Jet4);
}

void TestGrooveSheet::opensOnSeriesG()
{
    QFETCH(int, format);
    jet::Database db = grooveDatabase(3, 2, jet::Format(format));
    // Values are shown as stored: signs, Japanese text, a number in its
    // general text form.
    auto &first = db.tables[0].rows[0];
    // Field 3 is shown in Label2(1), field 4 in Label2(2) and field 6 in Label2(4), because each
    // label shows the field two above its index.
    first[3] = std::string("+0.1");
    first[4] = std::string("－0.1");
    first[6] = std::string(" 0");
    // Column 12 becomes a Double column, so record 1 shows 30.60 as "30.6", record 2 shows 35.0 as
    // "35", and record 3 holds a null, which must show as an empty label.
    db.tables[0].columns[12].type = jet::ColumnType::Double;
    first[12] = 30.60;
    db.tables[0].rows[1][12] = 35.0;
    db.tables[0].rows[2][12] = std::monostate{};
    // The folder holds the file that the main window reads when the menu item is chosen, so the
    // changes above must be made before this line.
    ProgramFolder folder(db);
    auto form = mainWindow(folder.path());
    Form_B2406 *sheet = openGrooves(*form);
    QVERIFY(sheet);
    QCOMPARE(sheet->windowTitle(), QString("Ｏリング"));
    QVERIFY(sheet->parentWidget()->isMaximized());
    QCOMPARE(textOf(sheet, "Label10"), QString("Ｏリング JIS B2406"));

    // The series list holds the two full-width letters and starts on the first one, and the size
    // list holds only the three G records.
    QCOMPARE(entriesOf(sheet->list("Combo1")), QStringList({"Ｇ", "Ｐ"}));
    QCOMPARE(sheet->list("Combo1")->text(), QString("Ｇ"));
    QCOMPARE(sheet->list("Combo1")->listIndex(), 0);
    QCOMPARE(entriesOf(sheet->list("Combo2")), QStringList({"G1", "G2", "G3"}));
    QCOMPARE(sheet->list("Combo2")->text(), QString("G1"));
    QCOMPARE(sheet->list("Combo2")->listIndex(), 0);

    QCOMPARE(textOf(sheet, "Label2(0)"), QString("G1-2"));
    QCOMPARE(textOf(sheet, "Label2(1)"), QString("+0.1"));
    QCOMPARE(textOf(sheet, "Label2(2)"), QString("－0.1"));
    QCOMPARE(textOf(sheet, "Label2(4)"), QString(" 0"));
    QCOMPARE(textOf(sheet, "Label2(10)"), QString("30.6"));
    QCOMPARE(textOf(sheet, "Label2(12)"), QString("G1-14"));
    verifyFixedBoxes(sheet);
    choose(sheet->list("Combo2"), 1);
    QCOMPARE(textOf(sheet, "Label2(10)"), QString("35"));
    choose(sheet->list("Combo2"), 2);
    // Record 3 has a null in field 12, so Label2(10) is empty while Label2(9) still shows field 11
    // of the same record.
    QCOMPARE(textOf(sheet, "Label2(10)"), QString());
    QCOMPARE(textOf(sheet, "Label2(9)"), QString("G3-11"));

    // The command button and the data control exist on the sheet but must stay hidden, while both
    // drawing frames and all four drawings are shown.
    QVERIFY(!sheet->control("Command1")->isVisible());
    QVERIFY(!sheet->control("Data1")->isVisible());
    for (const char *name : {"Frame5", "Frame3", "Image1", "Image2", "Image3", "Image4"})
        QVERIFY2(sheet->control(name)->isVisible(), name);
    // Every label is searched, not only the value labels, so no label may keep a text that starts
    // with "L2-" once the sheet is open.
    for (QLabel *label : sheet->findChildren<QLabel *>())
        QVERIFY2(!label->text().startsWith("L2-"), qPrintable(label->objectName()));
}

void TestGrooveSheet::seriesChoiceReloadsAndStartsAtFirstSize()
{
    // The G table has five records and the P table two, so switching to P must shrink the size
    // list.
    ProgramFolder folder(grooveDatabase(5, 2));
    auto form = mainWindow(folder.path());
    Form_B2406 *sheet = openGrooves(*form);
    QVERIFY(sheet);
    choose(sheet->list("Combo2"), 3);
    verifyShows(sheet, "G", 4);

    // The smaller series: only its sizes, its first record in all thirteen
    // labels; the grid's rows above its count keep the other series.
    choose(sheet->list("Combo1"), 1);
    QCOMPARE(sheet->list("Combo1")->text(), QString("Ｐ"));
    QCOMPARE(entriesOf(sheet->list("Combo2")), QStringList({"P1", "P2"}));
    QCOMPARE(sheet->list("Combo2")->text(), QString("P1"));
    verifyShows(sheet, "P", 1);
    verifyFixedBoxes(sheet);
    // The grid's rows are counted from 1 as the records are; after P is loaded, row 2 holds P2,
    // while row 5, above the P count, still holds G5 from the earlier load.
    QCOMPARE(Form_B2406::recordGrid().at(2, 1), QString("P2"));
    QCOMPARE(Form_B2406::recordGrid().at(5, 14), QString("G5-14"));
    choose(sheet->list("Combo2"), 1);
    verifyShows(sheet, "P", 2);

    // "Ｇ" again reads its table from the file again and starts at its first size.
    jet::Database changed = {jet::Format::Jet4, {grooveTable("G", 3, "H"), grooveTable("P", 2)}};
    // The file is rewritten while the sheet is open, so the "H" sizes can only appear if choosing
    // "Ｇ" reads the table from the file again.
    folder.write(changed);
    choose(sheet->list("Combo1"), 0);
    QCOMPARE(entriesOf(sheet->list("Combo2")), QStringList({"H1", "H2", "H3"}));
    QCOMPARE(sheet->list("Combo2")->listIndex(), 0);
    verifyShows(sheet, "H", 1);

    // The same series chosen again also starts over.
    choose(sheet->list("Combo2"), 2);
    verifyShows(sheet, "H", 3);
    // Choosing the series that is already shown still reloads it and moves the size back from H3
    // to H1.
    choose(sheet->list("Combo1"), 0);
    QCOMPARE(sheet->list("Combo2")->text(), QString("H1"));
    verifyShows(sheet, "H", 1);
    verifyFixedBoxes(sheet);
}

void TestGrooveSheet::oneRecordAndFullCapacity()
{
    // One G record checks the smallest table that opens, and 130 P records in a Jet3 file check
    // the largest table used here.
    ProgramFolder folder(grooveDatabase(1, 130, jet::Format::Jet3));
    auto form = mainWindow(folder.path());
    Form_B2406 *sheet = openGrooves(*form);
    QVERIFY(sheet);
    QCOMPARE(entriesOf(sheet->list("Combo2")), QStringList({"G1"}));
    verifyShows(sheet, "G", 1);

    choose(sheet->list("Combo1"), 1);
    // The last of 130 entries sits at index 129 and must show record 130.
    QCOMPARE(sheet->list("Combo2")->entryCount(), 130);
    QCOMPARE(sheet->list("Combo2")->entry(129), QString("P130"));
    choose(sheet->list("Combo2"), 129);
    verifyShows(sheet, "P", 130);
    // Row 130 of the grid is the last one filled, and its field 0 holds the record number as text.
    QCOMPARE(Form_B2406::recordGrid().at(130, 0), QString("130"));
    verifyFixedBoxes(sheet);
}

void TestGrooveSheet::reopenStartsAgainOnG()
{
    ProgramFolder folder(grooveDatabase(2, 3));
    auto form = mainWindow(folder.path());
    Form_B2406 *sheet = openGrooves(*form);
    QVERIFY(sheet);
    choose(sheet->list("Combo1"), 1);
    choose(sheet->list("Combo2"), 2);

    // The menu item of the open sheet reads nothing and changes nothing.
    QCOMPARE(openGrooves(*form), sheet);
    QCOMPARE(sheet->list("Combo1")->text(), QString("Ｐ"));
    verifyShows(sheet, "P", 3);

    // The QPointer becomes null once the sheet has been deleted; QTRY_VERIFY keeps waiting because
    // the deletion can happen after close returns.
    QPointer<Form_B2406> closed = sheet;
    sheet->parentWidget()->close();
    QTRY_VERIFY(closed.isNull());
    sheet = openGrooves(*form);
    QVERIFY(sheet);
    // The new sheet starts on "Ｇ" with its two sizes, whatever was chosen on the sheet that was
    // closed.
    QCOMPARE(sheet->list("Combo1")->text(), QString("Ｇ"));
    QCOMPARE(entriesOf(sheet->list("Combo2")), QStringList({"G1", "G2"}));
    verifyShows(sheet, "G", 1);
}

void TestGrooveSheet::typingIsRefused()
{
    // The series typed into the kind list is refused, so a size chosen next
    // is a size of the series the list shows.
    ProgramFolder folder(grooveDatabase(3, 4));
    auto form = mainWindow(folder.path());
    Form_B2406 *sheet = openGrooves(*form);
    QVERIFY(sheet);
    // Both lists refuse typed text, so "Ｐ" and "P3" leave the series list on "Ｇ" and the size list
    // on G sizes.
    verifyTypingRefused(sheet, sheet->list("Combo1"), "Ｐ");
    verifyTypingRefused(sheet, sheet->list("Combo2"), "P3");
    QCOMPARE(sheet->list("Combo1")->text(), QString("Ｇ"));
    // A click on entry 2 must pick the third G size, which shows that the list still holds the G
    // records after the refused typing.
    clickChoose(sheet->list("Combo2"), 2);
    QCOMPARE(sheet->list("Combo2")->text(), QString("G3"));
    verifyShows(sheet, "G", 3);
    verifyFixedBoxes(sheet);
}

void TestGrooveSheet::valuesStandAtTheirDrawings()
{
    ProgramFolder folder(grooveDatabase(1, 1));
    auto form = mainWindow(folder.path());
    Form_B2406 *sheet = openGrooves(*form);
    QVERIFY(sheet);

    // Each element's top-left corner from its drawing's top-left corner, in
    // pixels; its background and border. The colour keys pair each value
    // with its deviations, and the empty boxes repeat their counterparts.
    const QColor yellow(255, 255, 128), green(128, 255, 128), cyan(128, 255, 255), white(Qt::white);
    // A default QColor is invalid, so an element marked with it must not fill its background, and
    // the loop then skips the colour check.
    const QColor none;
    struct Place
    {
        const char *element, *image;
        int x, y;
        QColor back;
        bool border;
    };
    // Negative offsets put an element above or to the left of its drawing, as the captions Label3
    // and Label4 at (-8, -56) are.
    const Place places[] = {
        {"Label2(3)", "Image1", 24, -16, yellow, true},  {"Label2(4)", "Image1", 96, -24, yellow, false},
        {"Label2(5)", "Image1", 96, -8, yellow, false},  {"Label2(0)", "Image1", 88, 16, green, true},
        {"Label2(1)", "Image1", 160, 8, green, false},   {"Label2(2)", "Image1", 160, 24, green, false},
        {"Label2(6)", "Image1", 152, 80, cyan, true},    {"Label2(7)", "Image1", 152, 104, cyan, true},
        {"Label2(8)", "Image1", 152, 128, cyan, true},   {"Label1(15)", "Image1", 160, 152, cyan, false},
        {"Label1(14)", "Image1", 160, 168, cyan, false},
        {"Label2(13)", "Image2", 32, -16, yellow, true}, {"Label2(14)", "Image2", 104, -24, yellow, false},
        {"Label2(15)", "Image2", 104, -8, yellow, false}, {"Label2(18)", "Image2", 88, 16, green, true},
        {"Label2(17)", "Image2", 160, 8, green, false},  {"Label2(16)", "Image2", 160, 24, green, false},
        {"Label2(19)", "Image2", 152, 80, cyan, true},   {"Label2(20)", "Image2", 152, 104, cyan, true},
        {"Label2(21)", "Image2", 152, 128, cyan, true},  {"Label1(1)", "Image2", 160, 152, cyan, false},
        {"Label1(0)", "Image2", 160, 168, cyan, false},
        {"Label2(9)", "Image3", 32, 16, white, true},    {"Label2(11)", "Image3", 104, 16, yellow, true},
        {"Label1(9)", "Image3", 176, 8, yellow, false},  {"Label1(10)", "Image3", 176, 24, yellow, false},
        {"Label2(12)", "Image3", 152, 88, green, true},  {"Label1(11)", "Image3", 160, 112, green, false},
        {"Label3", "Image3", -8, -56, none, false},
        {"Label2(10)", "Image4", 32, -16, white, true},  {"Label2(22)", "Image4", 104, 16, yellow, true},
        {"Label1(2)", "Image4", 176, 8, yellow, false},  {"Label1(3)", "Image4", 176, 24, yellow, false},
        {"Label2(23)", "Image4", 152, 88, green, true},  {"Label1(4)", "Image4", 160, 112, green, false},
        {"Label4", "Image4", -8, -56, none, false},
    };
    for (const Place &p : places) {
        // Element names are given as C strings, so they are turned into QString before the sheet
        // is asked for the label.
        QLabel *element = sheet->label(QString::fromLatin1(p.element));
        QWidget *drawing = sheet->control(QString::fromLatin1(p.image));
        QVERIFY2(element && drawing, p.element);
        QCOMPARE(drawing->size(), QSize(155, 180));
        // Both widgets must share one parent, because pos() is relative to the parent and the
        // offsets below would mean nothing otherwise.
        QVERIFY2(element->parentWidget() == drawing->parentWidget(), p.element);
        // The check is an exact match in pixels, so moving either the drawing or the element
        // breaks it.
        QCOMPARE(element->pos() - drawing->pos(), QPoint(p.x, p.y));
        // A background is filled only where the table gives a colour, so autoFillBackground must
        // match whether that colour is valid.
        QCOMPARE(element->autoFillBackground(), p.back.isValid());
        if (p.back.isValid())
            QCOMPARE(element->palette().color(QPalette::Window), p.back);
        // The border flag is compared with a Box frame shape, so an element marked without a
        // border must have some other shape.
        QCOMPARE(element->frameShape() == QFrame::Box, p.border);
        QVERIFY2(element->isVisible(), p.element);
    }

    // The two drawing frames one above the other, each halved by a
    // one-pixel line.
    QCOMPARE(sheet->control("Frame5")->geometry(), QRect(8, 104, 561, 233));
    QCOMPARE(sheet->control("Frame3")->geometry(), QRect(8, 344, 561, 257));
    // A QRect built from two points that share x = 264 is one pixel wide, and it runs 209 pixels
    // high from y = 16 to y = 224.
    QCOMPARE(sheet->control("Line2")->geometry(), QRect(QPoint(264, 16), QPoint(264, 224)));
    QCOMPARE(sheet->control("Line1")->geometry(), QRect(QPoint(264, 16), QPoint(264, 248)));
}

// The sheet font in the sizes that set this sheet apart: a 15 pt title, list
// frames captioned in 9.75 pt, drawing frames and their captions in the
// default font; every label's text left-aligned.
void TestGrooveSheet::fontsAndAlignment()
{
    ProgramFolder folder(grooveDatabase(1, 1));
    auto form = mainWindow(folder.path());
    Form_B2406 *sheet = openGrooves(*form);
    QVERIFY(sheet);

    verifyFonts(sheet, {
        {"Label10", 15, true},    {"Frame1", 9.75, false},    {"Frame2", 9.75, false},
        {"Combo1", 12, false},    {"Combo2", 12, false},      {"Command1", 9.75, false},
        {"Frame5", 0, false},     {"Frame3", 0, false},       {"Label3", 0, false},
        {"Label4", 0, false},     {"Label2(3)", 12, false},   {"Label2(4)", 12, false},
        {"Label1(11)", 12, false}, {"Label1(14)", 12, false}, {"Label2(23)", 12, false},
    });
    // The 9.75 pt font and the default font must differ in pixel size, or the font checks above
    // could not tell the two captions apart.
    QVERIFY(QFontInfo(sheetFont(9.75)).pixelSize() != QFontInfo(sheetFont(0)).pixelSize());

    for (QLabel *label : sheet->findChildren<QLabel *>()) {
        // Labels that show a pixmap are skipped, so only text labels are checked for left
        // alignment.
        if (label->pixmap().isNull())
            QVERIFY2(label->alignment() & Qt::AlignLeft, qPrintable(label->objectName()));
    }
}

void TestGrooveSheet::failuresOnOpening_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("broken");
    // Three breakages for each of the two formats give six rows, named after the format and the
    // fault.
    for (int format : {int(jet::Format::Jet3), int(jet::Format::Jet4)}) {
        const char *name = format == int(jet::Format::Jet3) ? "Jet3" : "Jet4";
        QTest::addRow("%s: no G table", name) << format << "missing";
        QTest::addRow("%s: G empty", name) << format << "empty";
        QTest::addRow("%s: G with 14 fields", name) << format << "fewfields";
    }
}

void TestGrooveSheet::failuresOnOpening()
{
    QFETCH(int, format);
    QFETCH(QString, broken);
    // Every case starts from a valid file, and the G table at index 0 is then broken in one of
    // three ways.
    jet::Database db = grooveDatabase(2, 2, jet::Format(format));
    jet::Table &g = db.tables[0];
    if (broken == "missing") {
        // Erasing the first table removes G and leaves only the P table in the file.
        db.tables.erase(db.tables.begin());
    } else if (broken == "empty") {
        g.rows.clear();
    } else {
        // The last column and the last value of each row are removed together, so the table is
        // still consistent but has only 14 fields.
        g.columns.pop_back();
        for (auto &row : g.rows)
            row.pop_back();
    }
    ProgramFolder folder(db);
    auto form = mainWindow(folder.path());
    // messageDuring returns the text of the message shown while the menu item is chosen, and that
    // text must name the table at fault.
    const QString message = messageDuring([&] { chooseMenu(*form, "Menu1_B2406"); });
    QVERIFY2(message.contains("B2406_G"), qPrintable(message));
    // A failed load must register no sheet and leave the workspace with no sub-window at all.
    QVERIFY(!form->sheet("Menu1_B2406"));
    QVERIFY(form->workspace()->subWindowList().isEmpty());

    // After the file is mended the same menu item opens the sheet, so the failure left nothing
    // behind that blocks a later load.
    folder.write(grooveDatabase(2, 2, jet::Format(format)));
    Form_B2406 *sheet = openGrooves(*form);
    QVERIFY(sheet);
    verifyShows(sheet, "G", 1);
}

void TestGrooveSheet::failedSeriesChoiceChangesNothing_data()
{
    QTest::addColumn<QString>("broken");
    QTest::newRow("no P table") << "missing";
    QTest::newRow("P empty") << "empty";
    QTest::newRow("P with 14 fields") << "fewfields";
}

void TestGrooveSheet::failedSeriesChoiceChangesNothing()
{
    QFETCH(QString, broken);
    ProgramFolder folder(grooveDatabase(4, 2));
    auto form = mainWindow(folder.path());
    Form_B2406 *sheet = openGrooves(*form);
    QVERIFY(sheet);
    // Size G3 is chosen first so the test can check later that a failed switch keeps that choice.
    choose(sheet->list("Combo2"), 2);

    // This database has three P records; the same database is written unbroken at the end of the
    // test to open P.
    jet::Database db = grooveDatabase(4, 3);
    jet::Table &p = db.tables[1];
    if (broken == "missing") {
        // pop_back removes the P table, which is the second table in the file.
        db.tables.pop_back();
    } else if (broken == "empty") {
        p.rows.clear();
    } else {
        p.columns.pop_back();
        for (auto &row : p.rows)
            row.pop_back();
    }
    folder.write(db);
    const QString message = messageDuring([&] { choose(sheet->list("Combo1"), 1); });
    QVERIFY2(message.contains("B2406_P"), qPrintable(message));

    // The sheet stays as it was: series, sizes, chosen size, values, grid.
    QCOMPARE(form->sheet("Menu1_B2406"), sheet);
    QCOMPARE(sheet->list("Combo1")->listIndex(), 0);
    QCOMPARE(sheet->list("Combo1")->text(), QString("Ｇ"));
    QCOMPARE(entriesOf(sheet->list("Combo2")), QStringList({"G1", "G2", "G3", "G4"}));
    QCOMPARE(sheet->list("Combo2")->listIndex(), 2);
    QCOMPARE(sheet->list("Combo2")->text(), QString("G3"));
    verifyShows(sheet, "G", 3);
    verifyFixedBoxes(sheet);
    // Row 1 of the grid still holds G1's values, so the P load that failed wrote nothing into the
    // shared grid.
    QCOMPARE(Form_B2406::recordGrid().at(1, 2), QString("G1-2"));
    // The size list still works after the failure and shows G4 from the old table.
    choose(sheet->list("Combo2"), 3);
    verifyShows(sheet, "G", 4);

    // Mended, the series opens.
    folder.write(grooveDatabase(4, 3));
    // With the mended file the same choice now loads P and starts at its first size.
    choose(sheet->list("Combo1"), 1);
    QCOMPARE(entriesOf(sheet->list("Combo2")), QStringList({"P1", "P2", "P3"}));
    verifyShows(sheet, "P", 1);
}

QTEST_MAIN(TestGrooveSheet)
#include "test_form_b2406.moc"

// The tolerance sheet: limits computed from the table's widths, driven
// through the main window on fixture files.
#include "sheets/form_b0401.h"
#include "support/sheettest.h"

#include <QFontInfo>

#include <initializer_list>
#include <tuple>

using namespace suntab;
using namespace testing_support;

namespace {

// One record per size range: Tol6, Tol7, Tol8, Tol9, FUpperDeviation.
struct Widths
{
    jet::Value tol6, tol7, tol8, tol9, f;
};

// Builds a database holding the single table B0401: No, SizeRange and the five width columns, all
// widths of numberType. Record k (counting from 1) gets No k and the size text "size k", and that
// text is what the size list shows.
jet::Database toleranceDatabase(const std::vector<Widths> &records,
                                jet::ColumnType numberType = jet::ColumnType::Integer)
{
    jet::Table table;
    table.name = "B0401";
    table.columns = {{"No", jet::ColumnType::Long}, {"SizeRange", jet::ColumnType::Text, 20}};
    // Text width columns are declared 10 characters long; every other type passes 0.
    const int size = numberType == jet::ColumnType::Text ? 10 : 0;
    for (const char *name : {"Tol6", "Tol7", "Tol8", "Tol9", "FUpperDeviation"})
        table.columns.push_back({name, numberType, size});
    // k numbers the records from 1, so the vector's first Widths becomes record 1, "size 1".
    std::int64_t k = 0;
    for (const Widths &w : records) {
        ++k;
        table.rows.push_back({k, "size " + std::to_string(k), w.tol6, w.tol7, w.tol8, w.tol9, w.f});
    }
    return {jet::Format::Jet4, {table}};
}

// Gives the base widths 13, 21, 33, 52 and -20, each pushed outward by shift so that records can
// be told apart by their limits. For example, example(500) gives Tol7 521 and FUpperDeviation
// -520.
Widths example(std::int64_t shift = 0)
{
    return {13 + shift, 21 + shift, 33 + shift, 52 + shift, -20 - shift};
}

// Opens the sheet through its menu item. A null result means no tolerance sheet was opened.
Form_B0401 *openTolerances(MDIForm1 &form)
{
    chooseMenu(form, "Menu1_B0401");
    return qobject_cast<Form_B0401 *>(form.sheet("Menu1_B0401"));
}

// Label2(0) holds the upper limit and Label2(1) the lower one, and both are compared as text.
void verifyLimits(Sheet *sheet, const QString &max, const QString &min)
{
    QCOMPARE(textOf(sheet, "Label2(0)"), max);
    QCOMPARE(textOf(sheet, "Label2(1)"), min);
}

} // namespace

class TestToleranceSheet : public QObject
{
    Q_OBJECT
private slots:
    void layoutAndFonts();
    void opensOnTheFirstSizeAndH7();
    void classes_data();
    void classes();
    void sizeListTakesNoTypedText();
    void integerReading_data();
    void integerReading();
    void everyRecordOfALongTable();
    void badNumbersGiveAMessage();
    void overflowGivesAMessageAndEmptyLabels();
};

// With two records, the sheet is expected to load on record 1 and class H7. So the labels show
// example()'s Tol7, 21, as the upper limit and 0 as the lower.
void TestToleranceSheet::opensOnTheFirstSizeAndH7()
{
    ProgramFolder folder(toleranceDatabase({example(), example(100)}));
    auto form = mainWindow(folder.path());
    Form_B0401 *sheet = openTolerances(*form);
    QVERIFY(sheet);
    QCOMPARE(sheet->list("Combo1")->text(), QString("size 1"));
    QCOMPARE(sheet->list("Combo1")->listIndex(), 0);
    QCOMPARE(sheet->list("Combo2")->text(), QString("H7"));
    QCOMPARE(sheet->list("Combo2")->listIndex(), 0);
    QStringList classes;
    for (int i = 0; i < sheet->list("Combo2")->entryCount(); ++i)
        classes << sheet->list("Combo2")->entry(i);
    QCOMPARE(classes, QStringList({"H7", "H8", "H9", "f6", "f8", "h9"}));
    verifyLimits(sheet, "21", "0");
    QVERIFY(!sheet->control("Command1")->isVisible());
    QVERIFY(!sheet->control("Data1")->isVisible());
}

// Expected limits are for record 2, which is example(). H classes give Tol as the upper limit and
// 0 as the lower, h classes give 0 and -Tol, and f classes give FUpperDeviation and
// FUpperDeviation minus Tol, so f8 is -20 and -20 - 33 = -53.
void TestToleranceSheet::classes_data()
{
    // Chosen from the list (entry >= 0) or typed into its text (entry -1).
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("max");
    QTest::addColumn<QString>("min");
    QTest::newRow("H7") << 0 << "" << "21" << "0";
    QTest::newRow("H8") << 1 << "" << "33" << "0";
    QTest::newRow("H9") << 2 << "" << "52" << "0";
    QTest::newRow("f6") << 3 << "" << "-20" << "-33";
    QTest::newRow("f8") << 4 << "" << "-20" << "-53";
    QTest::newRow("h9") << 5 << "" << "0" << "-52";
    QTest::newRow("typed H6") << -1 << "H6" << "13" << "0";
    // f7 takes Tol7: -20 and -20 - 21 = -41.
    QTest::newRow("typed f7") << -1 << "f7" << "-20" << "-41";
    QTest::newRow("typed h8, rest ignored") << -1 << "h8 fit" << "0" << "-33";
    // Grades outside 6 to 9, an upper-case F and other letters all leave both limits at 0.
    QTest::newRow("typed H5") << -1 << "H5" << "0" << "0";
    QTest::newRow("typed F7") << -1 << "F7" << "0" << "0";
    QTest::newRow("typed k6") << -1 << "k6" << "0" << "0";
    // A letter without a grade adds no width. H and h give 0, while f still gives FUpperDeviation
    // for both limits.
    QTest::newRow("lone H") << -1 << "H" << "0" << "0";
    QTest::newRow("lone h") << -1 << "h" << "0" << "0";
    QTest::newRow("lone f") << -1 << "f" << "-20" << "-20";
    // Full-width characters are not read as the class H7.
    QTest::newRow("full-width Ｈ７") << -1 << "Ｈ７" << "0" << "0";
}

void TestToleranceSheet::classes()
{
    QFETCH(int, entry);
    QFETCH(QString, typed);
    QFETCH(QString, max);
    QFETCH(QString, min);
    // Record 2 is example(), while records 1 and 3 are shifted far away. A wrong record therefore
    // shows at once in the limits.
    ProgramFolder folder(toleranceDatabase({example(500), example(), example(900)}));
    auto form = mainWindow(folder.path());
    Form_B0401 *sheet = openTolerances(*form);
    if (entry >= 0) {
        // The size is chosen first, so the class choice that follows must compute for record 2.
        choose(sheet->list("Combo1"), 1);
        choose(sheet->list("Combo2"), entry);
    } else {
        // A typed class runs nothing until a size is chosen.
        typeInto(sheet->list("Combo2"), typed);
        verifyLimits(sheet, "521", "0"); // what the load showed: record 1, "H7"
        choose(sheet->list("Combo1"), 1);
    }
    verifyLimits(sheet, max, min);
}

void TestToleranceSheet::sizeListTakesNoTypedText()
{
    // Only the class list takes typed text: a size range typed into the size
    // list is refused, and a class choice then shows the size the list shows.
    ProgramFolder folder(toleranceDatabase({example(), example(500)}));
    auto form = mainWindow(folder.path());
    Form_B0401 *sheet = openTolerances(*form);
    QVERIFY(sheet);
    QVERIFY(!sheet->list("Combo1")->takesTypedText());
    QVERIFY(sheet->list("Combo2")->takesTypedText());
    choose(sheet->list("Combo1"), 1);
    verifyTypingRefused(sheet, sheet->list("Combo1"), QStringLiteral("3～6"));
    QCOMPARE(sheet->list("Combo1")->text(), QString("size 2"));
    choose(sheet->list("Combo2"), 3);
    // Record 2 is example(500) and entry 3 is f6, giving -520 and -520 - 513 = -1033.
    verifyLimits(sheet, "-520", "-1033");
}

void TestToleranceSheet::integerReading_data()
{
    QTest::addColumn<int>("columnType");
    QTest::addColumn<QString>("cls");
    QTest::addColumn<QString>("max");
    QTest::addColumn<QString>("min");
    // Tol6 2.5, Tol7 3.5, Tol8 -2.5, Tol9 7, FUpperDeviation -2.5.
    QTest::newRow("double 2.5 reads 2") << int(jet::ColumnType::Double) << "H6" << "2" << "0";
    QTest::newRow("double 3.5 reads 4") << int(jet::ColumnType::Double) << "H7" << "4" << "0";
    QTest::newRow("double -2.5 reads -2") << int(jet::ColumnType::Double) << "H8" << "-2" << "0";
    QTest::newRow("double f9") << int(jet::ColumnType::Double) << "f9" << "-2" << "-9";
    QTest::newRow("text 3.5 reads 4") << int(jet::ColumnType::Text) << "h7" << "0" << "-4";
    QTest::newRow("text f9") << int(jet::ColumnType::Text) << "f9" << "-2" << "-9";
}

void TestToleranceSheet::integerReading()
{
    QFETCH(int, columnType);
    QFETCH(QString, cls);
    QFETCH(QString, max);
    QFETCH(QString, min);
    const auto type = jet::ColumnType(columnType);
    // The text Tol7 carries blanks on both sides and must still read as 3.5.
    Widths w = type == jet::ColumnType::Text
                   ? Widths{std::string("2.5"), std::string(" 3.5 "), std::string("-2.5"),
                            std::string("7"), std::string("-2.5")}
                   : Widths{2.5, 3.5, -2.5, 7.0, -2.5};
    ProgramFolder folder(toleranceDatabase({w}, type));
    auto form = mainWindow(folder.path());
    Form_B0401 *sheet = openTolerances(*form);
    QVERIFY(sheet);
    // The class is typed first, so that choosing the only size computes with it.
    typeInto(sheet->list("Combo2"), cls);
    choose(sheet->list("Combo1"), 0);
    verifyLimits(sheet, max, min);
}

void TestToleranceSheet::everyRecordOfALongTable()
{
    // 13 records fill the sheet; a longer table is still read whole.
    for (int records : {13, 15}) {
        std::vector<Widths> rows;
        for (int k = 1; k <= records; ++k)
            rows.push_back(example(k * 10));
        ProgramFolder folder(toleranceDatabase(rows));
        auto form = mainWindow(folder.path());
        Form_B0401 *sheet = openTolerances(*form);
        QCOMPARE(sheet->list("Combo1")->entryCount(), records);
        choose(sheet->list("Combo1"), records - 1);
        // With 13 records the expected limit is 151, with 15 it is 171. This proves the records
        // past the thirteenth are read.
        verifyLimits(sheet, QString::number(21 + records * 10), "0");
        // Closes this pass's sheet window so that the next pass opens a fresh sheet on its own
        // folder.
        sheet->parentWidget()->close();
    }
}

void TestToleranceSheet::badNumbersGiveAMessage()
{
    Widths bad = example();
    // Record 2 gets a non-number in Tol8. The message is expected to name the table, the record
    // number and the field.
    bad.tol8 = std::string("abc");
    jet::Database database = toleranceDatabase({example(), bad}, jet::ColumnType::Text);
    // Text columns for every width, so the bad one can be stored.
    for (auto &row : database.tables[0].rows)
        for (int f = 2; f <= 6; ++f)
            if (auto *n = std::get_if<std::int64_t>(&row[f]))
                row[f] = std::to_string(*n);
    // Fields 2 to 6 are the five width columns. The integers example() put there were rewritten
    // above as their digits, so only Tol8 of record 2 fails to read.
    ProgramFolder folder(database);
    auto form = mainWindow(folder.path());
    const QString message = messageDuring([&] { chooseMenu(*form, "Menu1_B0401"); });
    QVERIFY2(message.contains("B0401") && message.contains("2") && message.contains("Tol8"),
             qPrintable(message));
    // A failed read leaves no sheet registered, while the main window stays shown.
    QVERIFY(!form->sheet("Menu1_B0401"));
    QVERIFY(form->isVisible());
}

void TestToleranceSheet::overflowGivesAMessageAndEmptyLabels()
{
    // With FUpperDeviation -20 and Tol9 32767, the f9 lower limit is -32787, below the 16-bit
    // range of -32768 to 32767. h9's -32767 stays inside that range.
    ProgramFolder folder(toleranceDatabase({{13, 21, 33, 32767, -20}}));
    auto form = mainWindow(folder.path());
    Form_B0401 *sheet = openTolerances(*form);
    QVERIFY(sheet);
    typeInto(sheet->list("Combo2"), "f9");
    const QString message = messageDuring([&] { choose(sheet->list("Combo1"), 0); });
    QVERIFY2(message.contains("B0401") && message.contains("f9"), qPrintable(message));
    // After the overflow both labels must be empty rather than keep a partial result.
    verifyLimits(sheet, "", "");
    // h9 fits: -32767.
    typeInto(sheet->list("Combo2"), "h9");
    // The same sheet recovers: a class that fits computes normally after the failure.
    choose(sheet->list("Combo1"), 0);
    verifyLimits(sheet, "0", "-32767");
}

void TestToleranceSheet::layoutAndFonts()
{
    ProgramFolder folder(toleranceDatabase({example()}));
    auto form = mainWindow(folder.path());
    auto *sheet = openTolerances(*form);
    QVERIFY(sheet);
    // Title in 14.25 points; the frame captions in the default font; the
    // lists, the captions beside the values and the values in 12.
    // The size list's frame over the class list's, the value frame on the
    // right with each caption label left of its value.
    struct Place { const char *name; QRect rect; };
    // Rectangles are compared against geometry(), so each one is relative to its control's parent
    // widget.
    const Place places[] = {
        {"Label10", {8, 8, 321, 33}},    {"Frame1", {8, 48, 129, 49}},
        {"Frame2", {8, 104, 129, 49}},   {"Combo2", {8, 16, 113, 24}},
        {"Frame3", {144, 48, 185, 97}},  {"Label1(0)", {8, 16, 81, 33}},
        {"Label2(0)", {96, 16, 81, 33}}, {"Label1(1)", {8, 56, 81, 33}},
        {"Label2(1)", {96, 56, 81, 33}},
    };
    for (const Place &p : places)
        QCOMPARE(sheet->control(p.name)->geometry(), p.rect);
    // Each caption label and each value label is boxed, and none of them is right-aligned.
    for (const char *name : {"Label1(0)", "Label1(1)", "Label2(0)", "Label2(1)"}) {
        QCOMPARE(sheet->label(name)->frameShape(), QFrame::Box);
        QVERIFY2(!(sheet->label(name)->alignment() & Qt::AlignRight), name);
    }
    // A point size of 0 stands for the default font, as the comment above describes for the frame
    // captions.
    verifyFonts(sheet, {{"Label10", 14.25, true},
                        {"Frame1", 0, false}, {"Frame2", 0, false}, {"Frame3", 0, false},
                        {"Combo1", 12, false}, {"Combo2", 12, false},
                        {"Label1(0)", 12, false}, {"Label2(0)", 12, false},
                        {"Label1(1)", 12, false}, {"Label2(1)", 12, false}});
}

QTEST_MAIN(TestToleranceSheet)
#include "test_form_b0401.moc"

// The bolt and nut sheet, driven through the main window's menu on fixture
// files.
#include "sheets/form_b1176.h"
#include "support/sheettest.h"

#include <QFontInfo>

#include <QPixmap>

using namespace suntab;
using namespace testing_support;

namespace {

// Record k (from 1) of a B1176 fixture: field i holds "k-i", field 1 the
// thread size.
std::vector<std::string> boltRecord(int k)
{
    std::vector<std::string> row;
    row.push_back(std::to_string(k));
    row.push_back("M" + std::to_string(k));
    // Fields 2 to 17 make each record 18 fields long, matching the 18 columns that boltDatabase
    // declares.
    for (int i = 2; i < 18; ++i)
        row.push_back(std::to_string(k) + "-" + std::to_string(i));
    return row;
}

// Records 1 to records are stored in order, so list entry n shows "M" followed by n + 1.
jet::Database boltDatabase(int records, jet::Format format = jet::Format::Jet4)
{
    std::vector<std::vector<std::string>> rows;
    for (int k = 1; k <= records; ++k)
        rows.push_back(boltRecord(k));
    // The table is built with textTable, so every field is stored as text.
    return {format, {textTable("B1176", 18, rows)}};
}

Form_B1176 *openBolts(MDIForm1 &form)
{
    chooseMenu(form, "Menu1_B1176");
    return qobject_cast<Form_B1176 *>(form.sheet("Menu1_B1176"));
}

// Value label i shows field i + 2. For record k, Label2(0) holds "k-2" and Label2(15) holds
// "k-17".
void verifyShowsRecord(Sheet *sheet, int k)
{
    for (int i = 0; i <= 15; ++i)
        QCOMPARE(textOf(sheet, QStringLiteral("Label2(%1)").arg(i)),
                 QStringLiteral("%1-%2").arg(k).arg(i + 2));
}

// The labels that never change, with their text.
const std::vector<std::pair<QString, QString>> &captions()
{
    // Built once on first call and shared by every test that checks captions.
    static const std::vector<std::pair<QString, QString>> all = {
        {"Label10", "ボルト・ナット JIS B１１７６"},
        {"Label1(0)", "ピッチ"},
        {"Label1(13)", "内径"},
        {"Label1(14)", "外形"},
        {"Label1(15)", "厚み"},
        {"Label3", "六角ボルト"},
        {"Label4", "六角ナット"},
        {"Label5", "六角穴付ボルト"},
        {"Label6", "ザグリ寸法"},
    };
    return all;
}

void verifyCaptions(Sheet *sheet)
{
    // Compares each fixed label's text after whatever choice the test has made.
    for (const auto &[name, text] : captions())
        QCOMPARE(textOf(sheet, name), text);
}

QRgb backOf(QWidget *w)
{
    // The alpha byte is masked off so the colour compares with the 24-bit colour constants.
    return w->palette().color(QPalette::Window).rgb() & 0xFFFFFF;
}

} // namespace

class TestBoltSheet : public QObject
{
    Q_OBJECT
private slots:
    void opensOnTheFirstRecord_data();
    void opensOnTheFirstRecord();
    void choosingAnEntryShowsItsRecord_data();
    void choosingAnEntryShowsItsRecord();
    void captionsStayForEveryChoice();
    void valuesStandAtTheirDimensions();
    void fontsAndAlignment();
    void reopenReadsAgain();
    void failuresGiveAMessageAndNoSheet_data();
    void failuresGiveAMessageAndNoSheet();
};

void TestBoltSheet::opensOnTheFirstRecord_data()
{
    QTest::addColumn<int>("format");
    QTest::newRow("Jet3") << int(jet::Format::Jet3);
    QTest::newRow("Jet4") << int(jet::Format::Jet4);
}

void TestBoltSheet::opensOnTheFirstRecord()
{
    // Jet3 and Jet4 files must give the same sheet.
    QFETCH(int, format);
    // The first record's values are shown exactly as stored: Japanese and
    // full-width text, blanks, and a number column in its general form.
    jet::Table table = textTable("B1176", 18, {boltRecord(1), boltRecord(2), boltRecord(3)});
    table.rows[0][1] = std::string("Ｍ３ 細目");
    // Field 2 becomes a Double column, so the pitch labels must show 0.35, 2 and 1E-05, the
    // general form of each stored number.
    table.columns[2].type = jet::ColumnType::Double;
    table.rows[0][2] = 0.35;
    table.rows[1][2] = 2.0;
    table.rows[2][2] = 1e-5;
    table.rows[0][9] = std::string("１７（１６）");
    // Field 17's blanks are expected to reach Label2(15) untouched.
    table.rows[0][17] = std::string(" 0.5 ");
    ProgramFolder folder({jet::Format(format), {table}});
    auto form = mainWindow(folder.path());
    Form_B1176 *sheet = openBolts(*form);
    QVERIFY(sheet);
    QCOMPARE(sheet->windowTitle(), QString("ボルト・ナット"));
    // The sheet's subwindow is expected to open maximized.
    QVERIFY(sheet->parentWidget()->isMaximized());

    auto *combo = sheet->list("Combo1");
    QCOMPARE(combo->entryCount(), 3);
    QCOMPARE(combo->entry(0), QString("Ｍ３ 細目"));
    QCOMPARE(combo->entry(1), QString("M2"));
    QCOMPARE(combo->entry(2), QString("M3"));
    QCOMPARE(combo->text(), QString("Ｍ３ 細目"));
    QCOMPARE(combo->listIndex(), 0);
    QCOMPARE(textOf(sheet, "Label2(0)"), QString("0.35"));
    QCOMPARE(textOf(sheet, "Label2(7)"), QString("１７（１６）"));
    QCOMPARE(textOf(sheet, "Label2(15)"), QString(" 0.5 "));
    for (int i : {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12, 13, 14})
        QCOMPARE(textOf(sheet, QStringLiteral("Label2(%1)").arg(i)), QStringLiteral("1-%1").arg(i + 2));
    verifyCaptions(sheet);

    // No label may still show a text beginning with Label2- or L2- once the first record is on
    // show.
    for (QLabel *label : sheet->findChildren<QLabel *>()) {
        QVERIFY2(!label->text().startsWith("Label2-") && !label->text().startsWith("L2-"),
                 qPrintable(label->objectName()));
    }
    // The command button and data control stay hidden, while all three drawings are shown.
    QVERIFY(!sheet->control("Command1")->isVisible());
    QVERIFY(!sheet->control("Data1")->isVisible());
    for (const char *image : {"Image1", "Image2", "Image3"})
        QVERIFY2(sheet->control(image)->isVisible(), image);

    // Choosing the later entries shows their Double pitches. 1e-5 is expected in exponent form as
    // 1E-05.
    choose(combo, 1);
    QCOMPARE(textOf(sheet, "Label2(0)"), QString("2"));
    choose(combo, 2);
    QCOMPARE(textOf(sheet, "Label2(0)"), QString("1E-05"));
}

void TestBoltSheet::choosingAnEntryShowsItsRecord_data()
{
    QTest::addColumn<int>("records");
    QTest::addColumn<int>("entry");
    QTest::addColumn<int>("format");
    QTest::newRow("second of three") << 3 << 1 << int(jet::Format::Jet4);
    QTest::newRow("the only record, chosen again") << 1 << 0 << int(jet::Format::Jet4);
    QTest::newRow("seventeenth of seventeen, Jet3") << 17 << 16 << int(jet::Format::Jet3);
    QTest::newRow("seventeenth of seventeen, Jet4") << 17 << 16 << int(jet::Format::Jet4);
    // A longer table is shown whole rather than cut at the sheet's size.
    QTest::newRow("twentieth of twenty") << 20 << 19 << int(jet::Format::Jet4);
}

void TestBoltSheet::choosingAnEntryShowsItsRecord()
{
    QFETCH(int, records);
    QFETCH(int, entry);
    QFETCH(int, format);
    ProgramFolder folder(boltDatabase(records, jet::Format(format)));
    auto form = mainWindow(folder.path());
    Form_B1176 *sheet = openBolts(*form);
    QVERIFY(sheet);
    QCOMPARE(sheet->list("Combo1")->entryCount(), records);
    choose(sheet->list("Combo1"), entry);
    verifyShowsRecord(sheet, entry + 1);
    QCOMPARE(sheet->list("Combo1")->text(), QStringLiteral("M%1").arg(entry + 1));
    // recordGrid is indexed by record number from 1 and then by field index. So entry e is grid
    // row e + 1, and field 17 there holds "(e+1)-17".
    QCOMPARE(Form_B1176::recordGrid().at(entry + 1, 17), QStringLiteral("%1-17").arg(entry + 1));

    // The nut's two heights: field 7 in the upper label, field 8 in the
    // lower, at the one height dimension.
    QLabel *upper = sheet->label("Label2(5)");
    QLabel *lower = sheet->label("Label2(6)");
    QCOMPARE(upper->text(), QStringLiteral("%1-7").arg(entry + 1));
    QCOMPARE(lower->text(), QStringLiteral("%1-8").arg(entry + 1));
    QCOMPARE(upper->x(), lower->x());
    // QRect::bottom is y + height - 1, so the lower label starts on the upper label's last pixel
    // row and the two overlap by one row.
    QCOMPARE(lower->y(), upper->geometry().bottom());
}

void TestBoltSheet::captionsStayForEveryChoice()
{
    ProgramFolder folder(boltDatabase(4));
    auto form = mainWindow(folder.path());
    Form_B1176 *sheet = openBolts(*form);
    QVERIFY(sheet);
    // Jumps back and forth, including choosing entry 2 twice, must each show their own record with
    // the captions unchanged.
    for (int k : {3, 0, 2, 2, 1}) {
        choose(sheet->list("Combo1"), k);
        verifyShowsRecord(sheet, k + 1);
        verifyCaptions(sheet);
    }
    // Typing M4 is refused and leaves entry 1, the last choice, with record 2 on show.
    verifyTypingRefused(sheet, sheet->list("Combo1"), "M4");
    QCOMPARE(sheet->list("Combo1")->listIndex(), 1);
    verifyShowsRecord(sheet, 2);
    verifyCaptions(sheet);
}

// Each value label stands at the dimension it names: its top-left corner
// in drawing pixels from its drawing's top-left corner.
void TestBoltSheet::valuesStandAtTheirDimensions()
{
    ProgramFolder folder(boltDatabase(1));
    auto form = mainWindow(folder.path());
    Form_B1176 *sheet = openBolts(*form);
    QVERIFY(sheet);

    const struct
    {
        QSize size;
        const char *image;
    } drawings[] = {{{122, 236}, "Image1"}, {{122, 167}, "Image2"}, {{147, 243}, "Image3"}};
    for (const auto &d : drawings) {
        auto *image = qobject_cast<QLabel *>(sheet->control(d.image));
        QVERIFY(image);
        // Each drawing's label and its pixmap must both have the listed size.
        QCOMPARE(image->size(), d.size);
        QCOMPARE(image->pixmap().size(), d.size);
        // All three drawings share Frame7, so the offsets below compare positions in one
        // coordinate space.
        QCOMPARE(image->parentWidget()->objectName(), QString("Frame7"));
    }

    // The dividing lines: one pixel wide, from 120 to 4080 twips down.
    QCOMPARE(sheet->control("Line1")->geometry(), QRect(192, 8, 1, 265));
    // At 15 twips per pixel, 120 and 4080 twips are pixel rows 8 and 272. The height of 265 counts
    // both end rows, and the lines stand 192 pixels apart.
    QCOMPARE(sheet->control("Line2")->geometry(), QRect(384, 8, 1, 265));

    const struct
    {
        const char *label;
        const char *image;
        QPoint offset;
        // A back value of 0 skips the colour check for that label.
        QRgb back;
    } places[] = {
        {"Label2(4)", "Image1", {48, -16}, colour::White},
        {"Label2(3)", "Image1", {-56, 64}, colour::White},
        {"Label2(2)", "Image1", {-56, 128}, colour::White},
        {"Label2(1)", "Image1", {-8, 176}, colour::White},
        {"Label2(8)", "Image2", {48, -16}, colour::White},
        {"Label2(7)", "Image2", {-56, 64}, colour::White},
        {"Label2(5)", "Image2", {-56, 120}, colour::White},
        {"Label2(6)", "Image2", {-56, 144}, colour::White},
        {"Label2(11)", "Image3", {48, 72}, colour::PaleYellow},
        {"Label2(12)", "Image3", {-56, 144}, colour::PaleYellow},
        {"Label2(10)", "Image3", {144, 144}, colour::White},
        {"Label2(9)", "Image3", {104, 192}, colour::White},
        {"Label3", "Image1", {-56, -16}, 0},
        {"Label4", "Image2", {-56, -16}, 0},
        {"Label5", "Image3", {-64, -16}, 0},
        {"Label6", "Image3", {-64, 24}, colour::PaleYellow},
    };
    for (const auto &p : places) {
        QLabel *label = sheet->label(p.label);
        QWidget *image = sheet->control(p.image);
        QVERIFY2(label && image, p.label);
        QCOMPARE(label->parentWidget(), image->parentWidget());
        // An offset is the label's position minus its drawing's position, both taken in the shared
        // parent. Negative values place the label left of or above the drawing's corner.
        QCOMPARE(label->pos() - image->pos(), p.offset);
        if (p.back)
            QCOMPARE(backOf(label), p.back);
        // A value label lies over the drawing, never under it.
        QVERIFY2(image->parentWidget()->children().indexOf(label) >
                     image->parentWidget()->children().indexOf(image),
                 p.label);
    }
}

// The sheet font in the sizes that set this sheet apart: a 14.25 pt title,
// and, with one list only, its list frame captioned in the default font like
// the other frames and the drawing captions; every label's text left-aligned.
void TestBoltSheet::fontsAndAlignment()
{
    ProgramFolder folder(boltDatabase(1));
    auto form = mainWindow(folder.path());
    Form_B1176 *sheet = openBolts(*form);
    QVERIFY(sheet);

    verifyFonts(sheet, {
        {"Label10", 14.25, true}, {"Frame1", 0, false},     {"Frame5", 0, false},
        {"Combo1", 12, false},    {"Command1", 0, false},   {"Label1(0)", 12, false},
        {"Label2(0)", 12, false}, {"Label1(15)", 12, false}, {"Label2(9)", 12, false},
        {"Label3", 0, false},     {"Label5", 0, false},     {"Label6", 0, false},
    });
    // 14.25 pt must not resolve to the same pixel size as 15 pt, so the fractional point size is
    // seen to take effect.
    QVERIFY(QFontInfo(sheetFont(14.25)).pixelSize() != QFontInfo(sheetFont(15)).pixelSize());

    for (QLabel *label : sheet->findChildren<QLabel *>()) {
        // Labels carrying a pixmap are the drawings, so only text labels face the alignment check.
        if (label->pixmap().isNull())
            QVERIFY2(label->alignment() & Qt::AlignLeft, qPrintable(label->objectName()));
    }
}

void TestBoltSheet::reopenReadsAgain()
{
    ProgramFolder folder(boltDatabase(17));
    auto form = mainWindow(folder.path());
    Form_B1176 *sheet = openBolts(*form);
    QVERIFY(sheet);
    choose(sheet->list("Combo1"), 16);

    // The QPointer turns null once the closed sheet is deleted. QTRY_VERIFY waits for that
    // deletion, since it may happen after close returns.
    QPointer<Form_B1176> closed = sheet;
    sheet->parentWidget()->close();
    QTRY_VERIFY(closed.isNull());
    // The new Jet3 file holds only records 9 and 5, in that order, so a fresh read must show M9
    // first.
    folder.write({jet::Format::Jet3, {textTable("B1176", 18, {boltRecord(9), boltRecord(5)})}});
    sheet = openBolts(*form);
    QVERIFY(sheet);
    QCOMPARE(sheet->list("Combo1")->entryCount(), 2);
    QCOMPARE(sheet->list("Combo1")->text(), QString("M9"));
    verifyShowsRecord(sheet, 9);
    choose(sheet->list("Combo1"), 1);
    verifyShowsRecord(sheet, 5);
    // Rows past the new table's end keep the old records; no entry reaches them.
    QCOMPARE(Form_B1176::recordGrid().at(17, 1), QString("M17"));
}

void TestBoltSheet::failuresGiveAMessageAndNoSheet_data()
{
    QTest::addColumn<QString>("broken");
    QTest::addColumn<QString>("mentions");
    // Each broken folder must give a message naming either the database file or the table.
    QTest::newRow("no file") << "nofile" << "SUNTAB.mdb";
    QTest::newRow("no table") << "notable" << "B1176";
    QTest::newRow("empty table") << "empty" << "B1176";
    QTest::newRow("seventeen fields") << "fewfields" << "B1176";
}

void TestBoltSheet::failuresGiveAMessageAndNoSheet()
{
    QFETCH(QString, broken);
    QFETCH(QString, mentions);
    ProgramFolder folder(boltDatabase(2));
    if (broken == "nofile") {
        QFile::remove(folder.databasePath());
    } else if (broken == "notable") {
        folder.write({jet::Format::Jet3, {textTable("B1301", 18, {boltRecord(1)})}});
    } else if (broken == "empty") {
        // A table with its 18 columns but no rows.
        folder.write({jet::Format::Jet4, {textTable("B1176", 18, {})}});
    } else if (broken == "fewfields") {
        auto row = boltRecord(1);
        // Dropping the last field leaves a 17-field record in a 17-column table.
        row.resize(17);
        folder.write({jet::Format::Jet3, {textTable("B1176", 17, {row})}});
    }
    // Keeps the file's bytes as they were before the menu item runs, or empty bytes when there is
    // no file. The comparison afterwards shows that the failed open leaves the file as it was.
    const QByteArray broke = [&] {
        QFile file(folder.databasePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    auto form = mainWindow(folder.path());
    const QString message = messageDuring([&] { chooseMenu(*form, "Menu1_B1176"); });
    QVERIFY2(message.contains(mentions), qPrintable(message));
    QVERIFY(!form->sheet("Menu1_B1176"));
    // No subwindow may be left behind in the workspace after the failure.
    QVERIFY(form->workspace()->subWindowList().isEmpty());
    QVERIFY(form->isVisible());
    QFile file(folder.databasePath());
    QCOMPARE(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray(), broke);

    // Mended, the item opens the sheet.
    folder.write(boltDatabase(2));
    // The same main window opens the sheet once the file is rewritten, so the failure leaves
    // nothing in the way of a later read.
    QVERIFY(openBolts(*form));
    verifyShowsRecord(form->sheet("Menu1_B1176"), 1);
}

QTEST_MAIN(TestBoltSheet)
#include "test_form_b1176.moc"

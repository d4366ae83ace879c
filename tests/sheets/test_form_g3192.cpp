// The steel sections sheet, driven through the main window's menu on
// fixture files: four kinds with their own tables, frames and labels.
#include "sheets/form_g3192.h"
#include "support/sheettest.h"

#include <QFontInfo>

#include <QCryptographicHash>

#include <array>
#include <initializer_list>
#include <tuple>

using namespace suntab;
using namespace testing_support;

namespace {

// What the sheet shows of each kind: the frame and the value labels that
// take fields 3, 4, ... of the chosen record.
struct KindView
{
    // Text of the kind's entry in Combo1, compared entry by entry when the sheet opens and after a
    // kind is chosen.
    const char *entry;
    const char *frame;
    // Base name of the kind's label array; valueLabel appends "(j)" to it, so "Label3" gives
    // "Label3(0)" up to "Label3(5)".
    const char *labels;
    // Number of value labels verifyShows checks, from index 0: label j takes field j + 3. For the
    // H-section, 5 means fields 3 to 7 are checked, and Label3(5) is left out.
    int filled;
};

// The order matches Combo1's entries and the table numbers: index kind belongs to table
// G3192_<kind + 1>, which is why tests pass kind + 1 to expected().
const KindView kKinds[] = {
    {"チャンネル", "Frame3", "Label2", 6},
    {"Ｈ形鋼", "Frame4", "Label3", 5},
    {"Ｉ形鋼", "Frame5", "Label4", 6},
    {"アングル", "Frame6", "Label5", 6},
};

// Field i of record k (from 1) of table G3192_<t>: the size designation in
// field 2 and "t.k.i" elsewhere, so every value tells where it came from.
std::string field(int t, int k, int i)
{
    // For example, t = 2 and k = 3 give "2×3×5", the text verifySizes expects as Combo2's third
    // entry on the H-section.
    if (i == 2)
        return std::to_string(t) + "×" + std::to_string(k) + "×5";
    // For example, field(4, 1, 9) gives "4.1.9", which Label6 must show for the first angle
    // record.
    return std::to_string(t) + "." + std::to_string(k) + "." + std::to_string(i);
}

jet::Table sectionTable(int t, int records)
{
    // Each record holds fields 0 to 9, matching the 10 columns passed to textTable. A count of 0
    // gives a table with columns and no rows, which the failure tests use as the empty table.
    std::vector<std::vector<std::string>> rows;
    for (int k = 1; k <= records; ++k) {
        std::vector<std::string> row;
        for (int i = 0; i < 10; ++i)
            row.push_back(field(t, k, i));
        rows.push_back(row);
    }
    // The failure tests look for this name, "G3192_<t>", in the sheet's messages.
    return textTable("G3192_" + std::to_string(t), 10, rows);
}

// The four tables with the given numbers of records.
jet::Database sectionsDatabase(jet::Format format, std::array<int, 4> records = {3, 2, 4, 1})
{
    // Tables are pushed in order 1 to 4, so db.tables[kind] is that kind's table. The failure
    // tests replace or erase entries by that index.
    jet::Database db{format, {}};
    for (int t = 1; t <= 4; ++t)
        db.tables.push_back(sectionTable(t, records[t - 1]));
    return db;
}

// Picks the menu item, then asks the main window for its sheet. qobject_cast yields null when no
// sheet came up, and callers check that with QVERIFY.
Form_G3192 *openSections(MDIForm1 &form)
{
    chooseMenu(form, "Menu1_G3192");
    return qobject_cast<Form_G3192 *>(form.sheet("Menu1_G3192"));
}

QString expected(int t, int k, int i)
{
    return QString::fromStdString(field(t, k, i));
}

QString valueLabel(const KindView &kind, int j)
{
    // For example, labels "Label3" with j = 4 give "Label3(4)".
    return QStringLiteral("%1(%2)").arg(QLatin1String(kind.labels)).arg(j);
}

// Kind `kind` (0 to 3) shows record k of its table.
void verifyShows(Sheet *sheet, int kind, int k)
{
    // For kind 1 and k = 2, the loop below compares Label3(0) to Label3(4) with "2.2.3" to
    // "2.2.7". Label6 must show "2.2.9" whatever the kind.
    const KindView &view = kKinds[kind];
    for (int j = 0; j < view.filled; ++j)
        QCOMPARE(textOf(sheet, valueLabel(view, j)), expected(kind + 1, k, j + 3));
    QCOMPARE(textOf(sheet, "Label6"), expected(kind + 1, k, 9));
}

// Only the kind's frame is visible, and every frame stands at Frame3's
// design place.
void verifyOnlyFrame(Sheet *sheet, int kind)
{
    // Every frame is checked, not only the chosen one. This proves the other three are hidden and
    // that all four share the position (8, 104).
    for (int other = 0; other < 4; ++other) {
        QGroupBox *frame = sheet->frame(kKinds[other].frame);
        QCOMPARE(frame->pos(), QPoint(8, 104));
        QCOMPARE(frame->isVisible(), other == kind);
    }
}

void verifySizes(Sheet *sheet, int kind, int records)
{
    // The size list must hold exactly the chosen table's records, in order, with each entry being
    // field 2 of its record.
    DropDownList *sizes = sheet->list("Combo2");
    QCOMPARE(sizes->entryCount(), records);
    for (int k = 1; k <= records; ++k)
        QCOMPARE(sizes->entry(k - 1), expected(kind + 1, k, 2));
}

// Returns an empty array when the file cannot be opened. Otherwise it hashes the whole file
// content, so any write to the file changes the result.
QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// The format is stored as int because QFETCH reads an int; the tests turn it back with
// jet::Format(format).
void addFormats()
{
    QTest::addColumn<int>("format");
    QTest::newRow("Jet3") << int(jet::Format::Jet3);
    QTest::newRow("Jet4") << int(jet::Format::Jet4);
}

} // namespace

class TestSectionsSheet : public QObject
{
    Q_OBJECT
private slots:
    void fonts();
    void opensOnTheChannel_data() { addFormats(); }
    void opensOnTheChannel();
    void valueLabelsStandAtTheirDimensions();
    void eachKindShowsItsOwnTable_data();
    void eachKindShowsItsOwnTable();
    void fiftyRecordsThenFewer_data() { addFormats(); }
    void fiftyRecordsThenFewer();
    void sameKindAgainReadsItAgain();
    void typingIsRefused();
    void reopenedAfterAnotherKindShowsTheChannel();
    void failedLoadGivesAMessageAndNoSheet_data();
    void failedLoadGivesAMessageAndNoSheet();
    void failedKindChoiceChangesNothing_data();
    void failedKindChoiceChangesNothing();
};

void TestSectionsSheet::opensOnTheChannel()
{
    QFETCH(int, format);
    // Uses the default record counts {3, 2, 4, 1}, so the channel list opened below has three
    // sizes.
    ProgramFolder folder(sectionsDatabase(jet::Format(format)));
    auto form = mainWindow(folder.path());
    Form_G3192 *sheet = openSections(*form);
    QVERIFY(sheet);
    QCOMPARE(sheet->windowTitle(), QString("形鋼"));
    QVERIFY(sheet->parentWidget()->isMaximized());
    QCOMPARE(textOf(sheet, "Label10"), QString("形鋼 JIS G3192"));

    DropDownList *kinds = sheet->list("Combo1");
    QCOMPARE(kinds->entryCount(), 4);
    for (int k = 0; k < 4; ++k)
        QCOMPARE(kinds->entry(k), QString(kKinds[k].entry));
    QCOMPARE(kinds->text(), QString("チャンネル"));
    QCOMPARE(kinds->listIndex(), 0);
    verifySizes(sheet, 0, 3);
    QCOMPARE(sheet->list("Combo2")->listIndex(), 0);
    // "1×1×5" is field(1, 1, 2), the designation of the first channel record.
    QCOMPARE(sheet->list("Combo2")->text(), QString("1×1×5"));
    verifyShows(sheet, 0, 1);
    verifyOnlyFrame(sheet, 0);

    QVERIFY(!sheet->control("Command1")->isVisible());
    QVERIFY(!sheet->control("Data1")->isVisible());
    // isHidden tests the label's own hidden flag, so it holds even while the label's frame is
    // hidden. isVisible would be false there anyway and would prove nothing.
    for (const char *hidden : {"Label3(5)", "Label5(1)", "Label5(5)"})
        QVERIFY2(sheet->control(hidden)->isHidden(), hidden);
    // The load empties the channel's labels only; the hidden frames keep
    // their design texts until their kind is first shown.
    for (int kind = 1; kind < 4; ++kind) {
        // Starts at kind 1: the channel's labels were filled by the load, while the others must
        // still read, for example, "Label4-3".
        for (int j = 0; j < 6; ++j) {
            const QString name = valueLabel(kKinds[kind], j);
            QCOMPARE(textOf(sheet, name), QStringLiteral("%1-%2").arg(kKinds[kind].labels).arg(j));
        }
    }
    // No design placeholder shows anywhere.
    for (QLabel *label : sheet->findChildren<QLabel *>()) {
        // Only visible labels are checked, because the hidden frames' labels still carry their
        // "Label…" design texts.
        if (label->isVisible())
            QVERIFY2(!label->text().startsWith("Label"), qPrintable(label->objectName()));
    }
}

// Value labels, drawings and frames in pixels: each label's top-left corner
// relative to its drawing, which lies at 64, 32 in its frame.
void TestSectionsSheet::valueLabelsStandAtTheirDimensions()
{
    // Only one kind is opened here: the positions below are checked on all four frames, whether
    // shown or not.
    ProgramFolder folder(sectionsDatabase(jet::Format::Jet4));
    auto form = mainWindow(folder.path());
    Form_G3192 *sheet = openSections(*form);
    QVERIFY(sheet);
    // Offsets are relative to the drawing. For example, Label2(0) at (-56, 104) from Image1's (64,
    // 32) lies at (8, 136) in Frame3.
    struct Place { const char *label; const char *image; int x, y; };
    const Place places[] = {
        {"Label2(0)", "Image1", -56, 104}, {"Label2(1)", "Image1", 48, -16},
        {"Label2(2)", "Image1", 64, 80},   {"Label2(3)", "Image1", 88, 208},
        {"Label2(4)", "Image1", 104, 112}, {"Label2(5)", "Image1", 144, 144},
        {"Label3(0)", "Image2", -56, 104}, {"Label3(1)", "Image2", 48, -16},
        {"Label3(2)", "Image2", 88, 104},  {"Label3(3)", "Image2", 64, 208},
        {"Label3(4)", "Image2", 112, 144}, {"Label3(5)", "Image2", -56, 208},
        {"Label4(0)", "Image3", -56, 104}, {"Label4(1)", "Image3", 72, -16},
        {"Label4(2)", "Image3", 112, 80},  {"Label4(3)", "Image3", 80, 208},
        {"Label4(4)", "Image3", 160, 112}, {"Label4(5)", "Image3", 184, 144},
        {"Label5(0)", "Image4", -56, 56},  {"Label5(1)", "Image4", 112, -16},
        {"Label5(2)", "Image4", 8, -16},   {"Label5(3)", "Image4", 88, 32},
        {"Label5(4)", "Image4", 128, 64},  {"Label5(5)", "Image4", 128, -16},
    };
    for (const Place &p : places) {
        QWidget *label = sheet->control(p.label);
        QWidget *image = sheet->control(p.image);
        QVERIFY2(label && image, p.label);
        QCOMPARE(image->pos(), QPoint(64, 32));
        // A shared parent makes the label's and the drawing's positions comparable; without it the
        // offset would mix coordinate systems.
        QCOMPARE(label->parentWidget(), image->parentWidget());
        QCOMPARE(label->geometry(), QRect(image->pos() + QPoint(p.x, p.y), QSize(65, 25)));
        // Only the right-alignment bit is tested, so any vertical alignment bits are ignored.
        QVERIFY2(static_cast<QLabel *>(label)->alignment() & Qt::AlignRight, p.label);
    }
    struct Size { const char *name; int width, height; };
    const Size sizes[] = {
        {"Image1", 161, 237}, {"Image2", 146, 237}, {"Image3", 199, 237}, {"Image4", 176, 115},
        {"Frame3", 281, 273}, {"Frame4", 249, 273}, {"Frame5", 321, 273}, {"Frame6", 265, 153},
    };
    for (const Size &s : sizes)
        QCOMPARE(sheet->control(s.name)->size(), QSize(s.width, s.height));
    // The row above the drawings.
    QCOMPARE(sheet->control("Frame1")->geometry(), QRect(8, 48, 201, 49));
    QCOMPARE(sheet->control("Frame2")->geometry(), QRect(216, 48, 201, 49));
    QCOMPARE(sheet->control("Frame7")->geometry(), QRect(424, 48, 97, 57));
    QCOMPARE(sheet->control("Label6")->geometry(), QRect(8, 16, 81, 33));
    QVERIFY(!(sheet->label("Label6")->alignment() & Qt::AlignRight));
}

void TestSectionsSheet::eachKindShowsItsOwnTable_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("records");
    // Builds eight rows, Jet3 and Jet4 for each of the four kinds.
    for (int format : {int(jet::Format::Jet3), int(jet::Format::Jet4)}) {
        const char *name = format == int(jet::Format::Jet3) ? "Jet3" : "Jet4";
        // These counts must stay equal to sectionsDatabase's default {3, 2, 4, 1}, or verifySizes
        // fails.
        const int records[] = {3, 2, 4, 1};
        for (int kind = 0; kind < 4; ++kind)
            QTest::addRow("%s %s", name, kKinds[kind].entry) << format << kind << records[kind];
    }
}

// From the channel with its last size chosen, to the kind: its frame alone,
// its sizes alone, its values, then its last size.
void TestSectionsSheet::eachKindShowsItsOwnTable()
{
    QFETCH(int, format);
    QFETCH(int, kind);
    QFETCH(int, records);
    ProgramFolder folder(sectionsDatabase(jet::Format(format)));
    auto form = mainWindow(folder.path());
    Form_G3192 *sheet = openSections(*form);
    QVERIFY(sheet);
    // Moves the channel to its third size first, so the reset to index 0 after the kind choice can
    // be told apart from a list left unchanged.
    choose(sheet->list("Combo2"), 2);
    verifyShows(sheet, 0, 3);

    // For kind 0 this chooses the channel again, which the sheet treats as a fresh read of the
    // same table.
    choose(sheet->list("Combo1"), kind);
    QCOMPARE(sheet->list("Combo1")->text(), QString(kKinds[kind].entry));
    verifyOnlyFrame(sheet, kind);
    verifySizes(sheet, kind, records);
    QCOMPARE(sheet->list("Combo2")->listIndex(), 0);
    QCOMPARE(sheet->list("Combo2")->text(), expected(kind + 1, 1, 2));
    verifyShows(sheet, kind, 1);

    // The last size: for the H-section, with 2 records, this is index 1 and record 2.
    choose(sheet->list("Combo2"), records - 1);
    verifyShows(sheet, kind, records);
    // The channel itself is skipped because its labels now show its own last record, which is also
    // record 3.
    if (kind != 0) {
        // The channel's frame, hidden, keeps what it showed.
        for (int j = 0; j < 6; ++j)
            QCOMPARE(textOf(sheet, QStringLiteral("Label2(%1)").arg(j)), expected(1, 3, j + 3));
    }
    // The H-section shows fields 3 to 7 in Label3(0) to Label3(4) and field 9 in Label6. Field 8
    // has no place, so Label3(5) keeps its design text.
    if (kind == 1) {
        // No toe radius for H-sections: field 8 is shown nowhere.
        QCOMPARE(textOf(sheet, "Label3(5)"), QString("Label3-5"));
        for (QLabel *label : sheet->findChildren<QLabel *>()) {
            if (label->isVisible())
                QVERIFY2(label->text() != expected(2, records, 8), qPrintable(label->objectName()));
        }
    }
    // The angle's labels take fields 3 to 8 like the others, but labels 1 and 5 are hidden, so
    // fields 4 and 8 are filled yet unseen.
    if (kind == 3) {
        // Fields 4 and 8 go to labels nobody sees.
        QCOMPARE(textOf(sheet, "Label5(1)"), expected(4, records, 4));
        QCOMPARE(textOf(sheet, "Label5(5)"), expected(4, records, 8));
        for (const char *hidden : {"Label5(1)", "Label5(5)"})
            QVERIFY2(!sheet->control(hidden)->isVisible(), hidden);
    }
}

void TestSectionsSheet::fiftyRecordsThenFewer()
{
    QFETCH(int, format);
    // 50 channels against 3 H-sections, so most of the grid's channel rows outlast the switch.
    ProgramFolder folder(sectionsDatabase(jet::Format(format), {50, 3, 1, 2}));
    auto form = mainWindow(folder.path());
    Form_G3192 *sheet = openSections(*form);
    QVERIFY(sheet);
    verifySizes(sheet, 0, 50);
    // Index 49 is record 50, the last channel.
    choose(sheet->list("Combo2"), 49);
    verifyShows(sheet, 0, 50);

    choose(sheet->list("Combo1"), 1);
    verifySizes(sheet, 1, 3);
    verifyShows(sheet, 1, 1);
    choose(sheet->list("Combo2"), 2);
    verifyShows(sheet, 1, 3);
    // The rows past the H-sections still hold the channels; no entry
    // reaches them.
    QCOMPARE(Form_G3192::recordGrid().at(4, 2), expected(1, 4, 2));
    QCOMPARE(Form_G3192::recordGrid().at(50, 9), expected(1, 50, 9));
}

void TestSectionsSheet::sameKindAgainReadsItAgain()
{
    ProgramFolder folder(sectionsDatabase(jet::Format::Jet4));
    auto form = mainWindow(folder.path());
    Form_G3192 *sheet = openSections(*form);
    QVERIFY(sheet);
    // I-sections (kind 2, four records), then their fourth size.
    choose(sheet->list("Combo1"), 2);
    choose(sheet->list("Combo2"), 3);
    verifyShows(sheet, 2, 4);

    // The same kind again reads its table again and returns to the first
    // size, whatever the file now holds.
    choose(sheet->list("Combo1"), 2);
    verifySizes(sheet, 2, 4);
    QCOMPARE(sheet->list("Combo2")->listIndex(), 0);
    verifyShows(sheet, 2, 1);

    // The file now holds six I-sections. The next choice of the same kind must list all six, so
    // the table is read from the file, not from memory.
    folder.write(sectionsDatabase(jet::Format::Jet4, {3, 2, 6, 1}));
    choose(sheet->list("Combo1"), 2);
    verifySizes(sheet, 2, 6);
    verifyShows(sheet, 2, 1);
}

// Text typed into either list is refused: a size chosen next shows the kind
// and size the lists show, in the kind's own frame.
void TestSectionsSheet::typingIsRefused()
{
    ProgramFolder folder(sectionsDatabase(jet::Format::Jet4));
    auto form = mainWindow(folder.path());
    Form_G3192 *sheet = openSections(*form);
    QVERIFY(sheet);
    choose(sheet->list("Combo1"), 2);
    choose(sheet->list("Combo2"), 1);

    // "Ｈ形鋼" is the text of a real entry, yet typing it must not switch the kind; Combo1 must stay
    // on entry 2.
    verifyTypingRefused(sheet, sheet->list("Combo1"), "Ｈ形鋼");
    // expected(3, 4, 2) is "3×4×5", the text of a real I-section entry, typed rather than chosen.
    verifyTypingRefused(sheet, sheet->list("Combo2"), expected(3, 4, 2));
    QCOMPARE(sheet->list("Combo1")->text(), sheet->list("Combo1")->entry(2));
    verifyOnlyFrame(sheet, 2);
    verifySizes(sheet, 2, 4);

    // Index 3 is the fourth I-section record, shown in Frame5, since the kind typed before was
    // refused.
    clickChoose(sheet->list("Combo2"), 3);
    verifyOnlyFrame(sheet, 2);
    verifyShows(sheet, 2, 4);
}

void TestSectionsSheet::reopenedAfterAnotherKindShowsTheChannel()
{
    ProgramFolder folder(sectionsDatabase(jet::Format::Jet3));
    auto form = mainWindow(folder.path());
    Form_G3192 *sheet = openSections(*form);
    QVERIFY(sheet);
    choose(sheet->list("Combo1"), 3);
    verifyOnlyFrame(sheet, 3);

    // The menu item again reads nothing and changes nothing.
    QCOMPARE(openSections(*form), sheet);
    QCOMPARE(sheet->list("Combo1")->listIndex(), 3);
    // Only the kind was chosen, so the angle's first record is still shown.
    verifyShows(sheet, 3, 1);

    // The guarded pointer turns null once the sheet is deleted. QTRY_VERIFY keeps running the
    // event loop until that happens.
    QPointer<Form_G3192> closed = sheet;
    sheet->parentWidget()->close();
    QTRY_VERIFY(closed.isNull());
    sheet = openSections(*form);
    QVERIFY(sheet);
    // A new sheet starts over on the channel, whatever kind the closed one showed.
    QCOMPARE(sheet->list("Combo1")->text(), QString("チャンネル"));
    verifyOnlyFrame(sheet, 0);
    verifySizes(sheet, 0, 3);
    verifyShows(sheet, 0, 1);
}

void TestSectionsSheet::failedLoadGivesAMessageAndNoSheet_data()
{
    QTest::addColumn<QString>("broken");
    QTest::addColumn<QString>("mentions");
    // The second column is text the message must contain: the file name when the file is missing,
    // otherwise the channel table's name.
    QTest::newRow("no file") << "nofile" << "SUNTAB.mdb";
    QTest::newRow("no channel table") << "notable" << "G3192_1";
    QTest::newRow("empty channel table") << "empty" << "G3192_1";
    QTest::newRow("channel with nine fields") << "fewfields" << "G3192_1";
}

void TestSectionsSheet::failedLoadGivesAMessageAndNoSheet()
{
    QFETCH(QString, broken);
    QFETCH(QString, mentions);
    ProgramFolder folder(sectionsDatabase(jet::Format::Jet4));
    // The folder is created with an intact file first. This copy is then broken and written over
    // it, except in the case where the file is removed.
    jet::Database db = sectionsDatabase(jet::Format::Jet4);
    if (broken == "nofile")
        QFile::remove(folder.databasePath());
    else if (broken == "notable")
        db.tables.erase(db.tables.begin());
    else if (broken == "empty")
        db.tables[0] = sectionTable(1, 0);
    else if (broken == "fewfields")
        db.tables[0] = textTable("G3192_1", 9, {{"1", "a", "b", "c", "d", "e", "f", "g", "h"}});
    if (broken != "nofile")
        folder.write(db);

    auto form = mainWindow(folder.path());
    // messageDuring runs the menu choice and returns the text of the message it raised.
    const QString message = messageDuring([&] { chooseMenu(*form, "Menu1_G3192"); });
    QVERIFY2(message.contains(mentions), qPrintable(message));
    QVERIFY(!form->sheet("Menu1_G3192"));
    QVERIFY(form->workspace()->subWindowList().isEmpty());
    QVERIFY(form->isVisible());

    // With the file intact again, the same main window must open the sheet, so the failure leaves
    // nothing behind that blocks a retry.
    folder.write(sectionsDatabase(jet::Format::Jet4));
    QVERIFY(openSections(*form));
}

void TestSectionsSheet::failedKindChoiceChangesNothing_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("broken");
    QTest::newRow("no I-section table") << 2 << "notable";
    QTest::newRow("empty H-section table") << 1 << "empty";
    // Found only while copying, after the size list would have been emptied.
    QTest::newRow("angle table with nine fields") << 3 << "fewfields";
}

// A kind whose table cannot be read gives one message; the sheet goes on
// showing the kind it had, and the file is never written.
void TestSectionsSheet::failedKindChoiceChangesNothing()
{
    QFETCH(int, kind);
    QFETCH(QString, broken);
    // For example, kind 2 gives "G3192_3".
    const QString table = QStringLiteral("G3192_%1").arg(kind + 1);
    jet::Database db = sectionsDatabase(jet::Format::Jet4);
    if (broken == "notable") {
        // Erasing at begin() + kind relies on sectionsDatabase pushing the tables in order 1 to 4.
        db.tables.erase(db.tables.begin() + kind);
    } else if (broken == "empty") {
        db.tables[kind] = sectionTable(kind + 1, 0);
    } else {
        // Two records, then the last column and each row's last field are dropped, leaving nine
        // fields that line up.
        jet::Table shortTable = sectionTable(kind + 1, 2);
        shortTable.columns.pop_back();
        for (auto &row : shortTable.rows)
            row.pop_back();
        db.tables[kind] = shortTable;
    }
    // The hash is taken before any window exists, so the later comparison covers everything the
    // sheet does.
    ProgramFolder folder(db);
    const QByteArray hash = fileHash(folder.databasePath());
    auto form = mainWindow(folder.path());
    Form_G3192 *sheet = openSections(*form);
    QVERIFY(sheet);
    // Index 1 rather than the default 0, so the check below shows the size choice was kept and not
    // reset.
    choose(sheet->list("Combo2"), 1);
    const auto before = labelTexts(sheet);

    const QString message = messageDuring([&] { choose(sheet->list("Combo1"), kind); });
    QVERIFY2(message.contains(table), qPrintable(message));
    QCOMPARE(form->sheet("Menu1_G3192"), sheet);
    QCOMPARE(sheet->list("Combo1")->listIndex(), 0);
    QCOMPARE(sheet->list("Combo1")->text(), QString("チャンネル"));
    verifyOnlyFrame(sheet, 0);
    verifySizes(sheet, 0, 3);
    QCOMPARE(sheet->list("Combo2")->listIndex(), 1);
    QCOMPARE(labelTexts(sheet), before);
    // Row 1, field 3 of the grid still holds the channel's value, so the failed read did not
    // overwrite the grid. This also holds for the nine-field table, which fails while copying.
    QCOMPARE(Form_G3192::recordGrid().at(1, 3), expected(1, 1, 3));

    // The sheet goes on working, and nothing was written.
    choose(sheet->list("Combo2"), 2);
    verifyShows(sheet, 0, 3);
    // Switches to a kind whose table is intact: the H-section when the angle is broken, otherwise
    // the angle.
    choose(sheet->list("Combo1"), kind == 3 ? 1 : 3);
    verifyOnlyFrame(sheet, kind == 3 ? 1 : 3);
    QCOMPARE(fileHash(folder.databasePath()), hash);
}

void TestSectionsSheet::fonts()
{
    ProgramFolder folder(sectionsDatabase(jet::Format::Jet3));
    auto form = mainWindow(folder.path());
    auto *sheet = openSections(*form);
    QVERIFY(sheet);
    // Title in 15 points; the list frames' captions in 9.75, the other
    // frames' in the default font; lists and values in 12.
    verifyFonts(sheet, {{"Label10", 15, true},
                        {"Frame1", 9.75, false}, {"Frame2", 9.75, false},
                        {"Frame7", 0, false}, {"Frame3", 0, false}, {"Frame4", 0, false},
                        {"Frame5", 0, false}, {"Frame6", 0, false},
                        {"Combo1", 12, false}, {"Combo2", 12, false}, {"Label6", 12, false},
                        {"Label2(0)", 12, false}, {"Label3(4)", 12, false},
                        {"Label4(5)", 12, false}, {"Label5(3)", 12, false}});
}

// QTEST_MAIN provides main() and runs every private slot. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestSectionsSheet)
#include "test_form_g3192.moc"

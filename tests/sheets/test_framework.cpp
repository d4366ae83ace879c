// The sheet framework's list rules, kind lists, paired size lists and
// stacked frames, on two small sheets made for the test.
#include "support/sheettest.h"

#include "sheets/drawingpixels.h"

#include <QAbstractItemView>
#include <QFontInfo>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>

#include <new>

using namespace suntab;
using namespace testing_support;

namespace {

constexpr Control kKindControls[] = {
    {"Command1", Kind::Button, nullptr, 0, 0, 1215, 495, "Command1", look::plain()},
    {"Data1", Kind::Data, nullptr, 0, 600, 1215, 285, "Data1", look::plain()},
    {"Frame1", Kind::Frame, nullptr, 120, 720, 1815, 735, "kind", look::frame()},
    {"Combo1", Kind::List, "Frame1", 120, 240, 1575, 360, "Combo1", look::list()},
    {"Frame2", Kind::Frame, nullptr, 2040, 720, 1815, 735, "size", look::frame()},
    {"Combo2", Kind::List, "Frame2", 120, 240, 1575, 360, "Combo2", look::list()},
    {"Frame3", Kind::Frame, nullptr, 120, 1560, 3000, 1000, "A", look::frame()},
    {"Label2(0)", Kind::Label, "Frame3", 120, 240, 975, 375, "Label2-0", look::box()},
    {"Frame4", Kind::Frame, nullptr, 3240, 1560, 3000, 1000, "B", look::frame()},
    {"Label3(0)", Kind::Label, "Frame4", 120, 240, 975, 375, "Label3-0", look::box()},
};

// Two kinds, each with its own table and frame, sharing one grid.
class KindSheet : public Sheet
{
public:
    explicit KindSheet(const QString &folder)
        : Sheet(folder, {"Form_Kinds", "kinds", 0, 0, 7000, 4000, kKindControls})
    {
        kindListOnClick(list("Combo1"), {"Frame3", "Frame4"}, [this] {
            const int k = list("Combo1")->listIndex();
            data1().setRecordSource(k == 0 ? "K1" : "K2");
            frame(k == 0 ? "Frame3" : "Frame4")->show();
            frame(k == 0 ? "Frame4" : "Frame3")->hide();
            loadKind(grid, 1, list("Combo2"));
        });
        showRowOnClick(list("Combo2"));
    }
    void load() override
    {
        commonLoadSteps("Label2", 0, 0);
        list("Combo1")->addEntry("one");
        list("Combo1")->addEntry("two");
        selectFirstEntry(list("Combo1"));
        stackFrames("Frame3", {"Frame4"});
    }
    void showRow() override
    {
        ++shows;
        const int k = list("Combo1")->listIndex();
        const int r = list("Combo2")->listIndex() + 1;
        fillLabels(k == 0 ? "Label2" : "Label3", 0, 1, grid, r, 2);
    }
    using Sheet::data1;
    RecordGrid grid{4, 3};
    int shows = 0;
};

constexpr Control kPairedControls[] = {
    {"Command1", Kind::Button, nullptr, 0, 0, 1215, 495, "Command1", look::plain()},
    {"Data1", Kind::Data, nullptr, 0, 600, 1215, 285, "Data1", look::plain()},
    {"Frame1", Kind::Frame, nullptr, 120, 720, 1455, 1335, "sizes", look::frame()},
    {"Combo1(0)", Kind::List, "Frame1", 120, 240, 1215, 360, "Combo1", look::list()},
    {"Combo1(1)", Kind::List, "Frame1", 120, 840, 1215, 360, "Combo2", look::list()},
    {"Frame2", Kind::Frame, nullptr, 1680, 720, 1455, 855, "class", look::frame()},
    {"Combo3", Kind::List, "Frame2", 120, 240, 1215, 360, "Combo3", look::list()},
    {"Label2(0)", Kind::Label, nullptr, 3240, 720, 975, 375, "Label2-0", look::box()},
};

// Paired size lists and a class list choosing field 3 or 4.
class PairedSheet : public Sheet
{
public:
    explicit PairedSheet(const QString &folder)
        : Sheet(folder, {"Form_Paired", "paired", 0, 0, 7000, 4000, kPairedControls})
    {
        pairSizeLists(list("Combo1(0)"), list("Combo1(1)"), selectedRow);
        showRowOnClick(list("Combo3"));
    }
    void load() override
    {
        commonLoadSteps("Label2", 0, 0);
        bindTable("P");
        recordLoad(grid, list("Combo1(0)"), list("Combo1(1)"));
        list("Combo1(0)")->setText(list("Combo1(0)")->entry(0));
        list("Combo1(1)")->setText(list("Combo1(1)")->entry(0));
        list("Combo3")->addEntry("a");
        list("Combo3")->addEntry("b");
        selectFirstEntry(list("Combo3"));
    }
    void showRow() override
    {
        ++shows;
        label("Label2", 0)->setText(grid.at(selectedRow + 1, 3 + list("Combo3")->listIndex()));
    }
    RecordGrid grid{3, 5};
    int selectedRow = 0;
    int shows = 0;
};

constexpr Control kSizeControls[] = {
    {"Command1", Kind::Button, nullptr, 0, 0, 1215, 495, "Command1", look::plain()},
    {"Data1", Kind::Data, nullptr, 0, 600, 1215, 285, "Data1", look::plain()},
    {"Frame1", Kind::Frame, nullptr, 120, 720, 1455, 735, "sizes", look::frame()},
    {"Combo1", Kind::List, "Frame1", 120, 240, 1215, 360, "Combo1", look::list()},
    {"Label2(0)", Kind::Label, nullptr, 1680, 720, 975, 375, "Label2-0", look::box()},
};

// How a show fails: not at all, with a lookup past the grid's rows, out of
// memory, or with something that is no standard exception at all.
enum class Failure { None, PastTheGrid, OutOfMemory, NotAnException };

// One size list over table "P", showing field 3; its show fails as
// `failure` says, at the load or at a later choice.
class SizeSheet : public Sheet
{
public:
    explicit SizeSheet(const QString &folder, Failure failure = Failure::None)
        : Sheet(folder, {"Form_Sizes", "sizes", 0, 0, 7000, 4000, kSizeControls}),
          failure(failure)
    {
        showRowOnClick(list("Combo1"));
    }
    void load() override
    {
        commonLoadSteps("Label2", 0, 0);
        bindTable("P");
        recordLoad(grid, 1, list("Combo1"));
        selectFirstEntry(list("Combo1"));
    }
    void showRow() override
    {
        switch (failure) {
        case Failure::None:
            break;
        case Failure::PastTheGrid:
            grid.at(grid.rows(), 3);
            break;
        case Failure::OutOfMemory:
            throw std::bad_alloc();
        case Failure::NotAnException:
            throw 24;
        }
        label("Label2", 0)->setText(grid.at(list("Combo1")->listIndex() + 1, 3));
    }
    RecordGrid grid{4, 5};
    Failure failure;
};

const QString kGeneralMessage = QStringLiteral("予期しないエラーが起きたため、表示できませんでした。");
const QString kMemoryMessage = QStringLiteral("メモリが足りないため、表示できませんでした。");

jet::Database framingDatabase()
{
    return {jet::Format::Jet4,
            {textTable("K1", 3, {{"1", "k1 a", "A1"}, {"2", "k1 b", "B1"}, {"3", "k1 c", "C1"}}),
             textTable("K2", 3, {{"1", "k2 a", "A2"}}),
             textTable("P", 5,
                       {{"1", "10A", "3/8B", "a10", "b10"},
                        {"2", "15A", "1/2B", "a15", "b15"},
                        {"3", "20A", "3/4B", "a20", "b20"}})}};
}

} // namespace

class TestFramework : public QObject
{
    Q_OBJECT
private slots:
    void listRules();
    void typingIsRefused();
    void refusingFieldKeepsItsLook();
    void choicesInARefusingList();
    void leavingAListChoosesNothing_data();
    void leavingAListChoosesNothing();
    void choicesAfterTypedText();
    void textOfAnyLength();
    void popupInTheListsFont();
    void storedDrawings();
    void kindListAndStackedFrames();
    void pairedSizeLists();
    void fontsAtTheirDesignSizes_data();
    void fontsAtTheirDesignSizes();
    void oneFamilyEverywhereMenuIncluded();
    void anyFailureOfAChoiceIsReported_data();
    void anyFailureOfAChoiceIsReported();
    void anyFailureOfAnOpeningIsReported_data();
    void anyFailureOfAnOpeningIsReported();
    void failedKindKeepsDataOnTheShownTable_data();
    void failedKindKeepsDataOnTheShownTable();
};

void TestFramework::listRules()
{
    DropDownList list;
    int clicks = 0;
    list.onClick([&] { ++clicks; });
    list.show();
    for (const char *entry : {"a", "b", "c"})
        list.addEntry(entry);
    QVERIFY(!list.takesTypedText());

    // Setting the index runs the handler, nested, even for the same index.
    list.setListIndex(1);
    QCOMPARE(clicks, 1);
    QCOMPARE(list.text(), QString("b"));
    list.setListIndex(1);
    QCOMPARE(clicks, 2);

    // Setting the text chooses nothing and runs nothing.
    list.setText("c");
    QCOMPARE(clicks, 2);
    QCOMPARE(list.listIndex(), 1);
    QCOMPARE(list.text(), QString("c"));

    // Showing an entry makes it the current one and runs nothing.
    list.showEntry(0);
    QCOMPARE(clicks, 2);
    QCOMPARE(list.listIndex(), 0);
    QCOMPARE(list.text(), QString("a"));
    list.setText("c");
    list.showEntry(0);
    QCOMPARE(list.text(), QString("a"));

    // A user's choice runs the handler, the same entry again included.
    choose(&list, 2);
    QCOMPARE(clicks, 3);
    choose(&list, 2);
    QCOMPARE(clicks, 4);
    QCOMPARE(list.listIndex(), 2);

    // Removing all entries leaves none chosen.
    list.setListIndex(0);
    list.removeAll();
    QCOMPARE(list.entryCount(), 0);
    QCOMPARE(list.listIndex(), -1);

    // In a list that takes typed text, typed text runs nothing and leaves no
    // entry chosen.
    DropDownList typable;
    typable.setTakesTypedText(true);
    int typableClicks = 0;
    typable.onClick([&] { ++typableClicks; });
    typable.show();
    for (const char *entry : {"a", "b", "c"})
        typable.addEntry(entry);
    typable.setListIndex(0);
    typeInto(&typable, "b");
    QCOMPARE(typableClicks, 1);
    QCOMPARE(typable.listIndex(), -1);
    QCOMPARE(typable.text(), QString("b"));
}

namespace {

// Two lists in one window, each counting the runs of its click handler.
struct TwoLists
{
    explicit TwoLists(bool takeTypedText = false)
    {
        first->setGeometry(8, 8, 120, 24);
        second->setGeometry(8, 48, 120, 24);
        for (DropDownList *list : {first, second}) {
            for (const char *entry : {"a", "b", "c"})
                list->addEntry(entry);
            list->setTakesTypedText(takeTypedText);
        }
        first->onClick([this] { ++firstClicks; });
        second->onClick([this] { ++secondClicks; });
        window.show();
    }
    QWidget window;
    DropDownList *first = new DropDownList(&window);
    DropDownList *second = new DropDownList(&window);
    int firstClicks = 0;
    int secondClicks = 0;
};

enum class Leave { Tab, ClickIntoOther, OtherArrow, OwnArrow, Return, Enter, OtherWindow };

void closePopup(DropDownList *list)
{
    QTest::keyClick(list->view(), Qt::Key_Escape);
    QTRY_VERIFY(!list->view()->isVisible());
}

} // namespace

void TestFramework::typingIsRefused()
{
    // Every way of typing into a list that takes no typed text leaves its
    // text and its choice, and runs nothing. The same ways do type into a
    // list that takes typed text, so none of them is refused for nothing.
    TwoLists lists;
    TwoLists typable(true);
    activate(&lists.window);
    lists.first->setListIndex(1);
    lists.firstClicks = 0;
    for (const TypingWay &way : typingWays()) {
        way.act(lists.first, QStringLiteral("c穴"));
        QVERIFY2(lists.first->text() == "b", way.name);
        QVERIFY2(lists.first->listIndex() == 1, way.name);
        QVERIFY2(lists.firstClicks == 0 && lists.secondClicks == 0, way.name);
    }
    activate(&typable.window);
    for (const TypingWay &way : typingWays()) {
        typable.first->setListIndex(1);
        typable.firstClicks = 0;
        way.act(typable.first, QStringLiteral("c穴"));
        QVERIFY2(typable.first->text() != "b", way.name);
        QVERIFY2(typable.first->listIndex() == -1, way.name);
        QVERIFY2(typable.firstClicks == 0, way.name);
    }
}

void TestFramework::refusingFieldKeepsItsLook()
{
    // A list that takes no typed text looks as one that does: the same
    // white field, text, font, size and arrow, pixel for pixel. With the
    // focus the typable one only adds its text cursor, one pixel wide.
    QWidget window;
    auto *list = new DropDownList(&window);
    auto *elsewhere = new QPushButton("elsewhere", &window);
    list->setFont(sheetFont(12));
    for (const char *entry : {"25A", "32A"})
        list->addEntry(entry);
    list->setListIndex(0);
    list->setGeometry(8, 8, px(1215), px(360));
    elsewhere->setGeometry(8, 48, 80, 24);
    activate(&window);
    const auto looks = [&](bool typable, QWidget *focus) {
        list->setTakesTypedText(typable);
        focus->setFocus();
        list->lineEdit()->deselect();
        return list->grab().toImage();
    };
    const QRect field = list->lineEdit()->geometry();
    for (QWidget *focus : {static_cast<QWidget *>(elsewhere), static_cast<QWidget *>(list)}) {
        const QImage refusing = looks(false, focus);
        const QImage typable = looks(true, focus);
        QVERIFY(focus->hasFocus());
        QCOMPARE(refusing.size(), typable.size());
        QSet<int> columns;
        for (int y = 0; y < refusing.height(); ++y) {
            for (int x = 0; x < refusing.width(); ++x) {
                if (refusing.pixel(x, y) != typable.pixel(x, y))
                    columns.insert(x);
            }
        }
        QCOMPARE(columns.size(), focus == list ? 1 : 0);
        QCOMPARE(refusing.pixelColor(field.right() - 2, field.center().y()), QColor(Qt::white));
    }
}

void TestFramework::choicesInARefusingList()
{
    // A click into the field opens the drop-down as the arrow does, and it
    // stays open past the click's release; the drop-down, the arrow keys
    // and the wheel each choose, running the handler once.
    TwoLists lists;
    activate(&lists.window);
    lists.first->setListIndex(0);
    lists.firstClicks = 0;

    QTest::mouseClick(lists.first->lineEdit(), Qt::LeftButton);
    QTRY_VERIFY(lists.first->view()->isVisible());
    QCOMPARE(lists.first->window()->focusWidget(), lists.first);
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QVERIFY(lists.first->view()->isVisible());
    QCOMPARE(lists.first->text(), QString("a"));
    clickEntry(lists.first, 2);
    QCOMPARE(lists.firstClicks, 1);
    QCOMPARE(lists.first->listIndex(), 2);
    QCOMPARE(lists.first->text(), QString("c"));

    pressKey(Qt::Key_Up);
    QCOMPARE(lists.firstClicks, 2);
    QCOMPARE(lists.first->text(), QString("b"));
    pressKey(Qt::Key_Down);
    QCOMPARE(lists.firstClicks, 3);
    QCOMPARE(lists.first->text(), QString("c"));

    const QPoint centre = lists.first->rect().center();
    QWheelEvent up(centre, lists.first->mapToGlobal(centre), {}, {0, 120}, Qt::NoButton,
                   Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(lists.first, &up);
    QCOMPARE(lists.firstClicks, 4);
    QCOMPARE(lists.first->listIndex(), 1);
    QCOMPARE(lists.first->text(), QString("b"));

    clickChoose(lists.first, 0);
    QCOMPARE(lists.firstClicks, 5);
    QCOMPARE(lists.first->text(), QString("a"));
    QCOMPARE(lists.secondClicks, 0);
}

void TestFramework::leavingAListChoosesNothing_data()
{
    QTest::addColumn<Leave>("leave");
    QTest::addColumn<bool>("typed");
    // Typed text that spells an entry, or a text set to an entry without
    // choosing it, chooses nothing however the focus leaves the list.
    for (bool typed : {true, false}) {
        const char *how = typed ? "typed, " : "set, ";
        QTest::addRow("%sTab", how) << Leave::Tab << typed;
        QTest::addRow("%sclick into the other list", how) << Leave::ClickIntoOther << typed;
        QTest::addRow("%sthe other list's arrow", how) << Leave::OtherArrow << typed;
        QTest::addRow("%sthe list's own arrow", how) << Leave::OwnArrow << typed;
        QTest::addRow("%sReturn", how) << Leave::Return << typed;
        QTest::addRow("%sEnter", how) << Leave::Enter << typed;
        QTest::addRow("%sanother window", how) << Leave::OtherWindow << typed;
    }
}

void TestFramework::leavingAListChoosesNothing()
{
    QFETCH(Leave, leave);
    QFETCH(bool, typed);
    // Lists that take typed text, as the class list of tolerances does.
    TwoLists lists(true);
    activate(&lists.window);
    lists.first->setListIndex(0);
    lists.second->setListIndex(2);
    lists.firstClicks = lists.secondClicks = 0;
    if (typed) {
        typeInto(lists.first, "b");
        QCOMPARE(lists.first->listIndex(), -1);
    } else {
        lists.first->setText("b");
        clickInto(lists.first);
    }
    const int index = lists.first->listIndex();

    QWidget otherWindow;
    switch (leave) {
    case Leave::Tab:
        tabAway();
        QVERIFY(lists.second->hasFocus());
        break;
    case Leave::ClickIntoOther:
        clickInto(lists.second);
        break;
    case Leave::OtherArrow:
        clickArrow(lists.second);
        closePopup(lists.second);
        break;
    case Leave::OwnArrow:
        clickArrow(lists.first);
        closePopup(lists.first);
        break;
    case Leave::Return:
        QTest::keyClick(lists.first, Qt::Key_Return);
        break;
    case Leave::Enter:
        QTest::keyClick(lists.first, Qt::Key_Enter);
        break;
    case Leave::OtherWindow:
        otherWindow.show();
        activate(&otherWindow);
        QVERIFY(!lists.first->hasFocus());
        break;
    }
    QCOMPARE(lists.firstClicks, 0);
    QCOMPARE(lists.secondClicks, 0);
    QCOMPARE(lists.first->listIndex(), index);
    QCOMPARE(lists.first->text(), QString("b"));
    QCOMPARE(lists.second->listIndex(), 2);
    QCOMPARE(lists.second->text(), QString("c"));
}

void TestFramework::choicesAfterTypedText()
{
    // After typed text the user's choices choose as ever: the arrow keys,
    // the mouse wheel, the drop-down opened by its arrow, and a handler's
    // setting of the index.
    TwoLists lists(true);
    typeInto(lists.first, "c");
    QCOMPARE(lists.first->listIndex(), -1);

    QTest::keyClick(lists.first, Qt::Key_Down);
    QCOMPARE(lists.firstClicks, 1);
    QCOMPARE(lists.first->listIndex(), 0);
    QCOMPARE(lists.first->text(), QString("a"));
    QTest::keyClick(lists.first, Qt::Key_Down);
    QCOMPARE(lists.firstClicks, 2);
    QCOMPARE(lists.first->text(), QString("b"));
    QTest::keyClick(lists.first, Qt::Key_Up);
    QCOMPARE(lists.firstClicks, 3);
    QCOMPARE(lists.first->listIndex(), 0);

    typeInto(lists.first, "a");
    const QPoint centre = lists.first->rect().center();
    QWheelEvent down(centre, lists.first->mapToGlobal(centre), {}, {0, -120}, Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(lists.first, &down);
    QCOMPARE(lists.firstClicks, 4);
    QCOMPARE(lists.first->listIndex(), 0);
    QCOMPARE(lists.first->text(), QString("a"));

    typeInto(lists.first, "a");
    clickChoose(lists.first, 2);
    QCOMPARE(lists.firstClicks, 5);
    QCOMPARE(lists.first->listIndex(), 2);
    QCOMPARE(lists.first->text(), QString("c"));

    typeInto(lists.first, "a");
    clickChoose(lists.second, 1);
    QCOMPARE(lists.firstClicks, 5);
    QCOMPARE(lists.secondClicks, 1);
    QCOMPARE(lists.first->listIndex(), -1);
    lists.first->setListIndex(0);
    QCOMPARE(lists.firstClicks, 6);
    QCOMPARE(lists.first->text(), QString("a"));
}

void TestFramework::textOfAnyLength()
{
    // An entry and a text longer than a text field's default maximum (32767
    // characters) are shown whole.
    TwoLists lists(true);
    QString longest;
    for (int i = 0; i < 40000; ++i)
        longest += QChar(u'a' + i % 26);
    lists.first->addEntry(longest);
    lists.first->setListIndex(3);
    QCOMPARE(lists.first->text(), longest);
    lists.second->setText(longest + "z");
    QCOMPARE(lists.second->text(), longest + "z");
    // Typing goes on past that length too.
    typeInto(lists.second, "y");
    lists.second->setText(longest);
    QTest::keyClick(lists.second, Qt::Key_End);
    QTest::keyClicks(lists.second, "yz");
    QCOMPARE(lists.second->text(), longest + "yz");
}

void TestFramework::popupInTheListsFont()
{
    // A list is given its font after it is made, before its popup exists;
    // the popup, built when first shown, shows the entries in that font,
    // and follows a later change.
    QWidget sheet;
    auto *list = new DropDownList(&sheet);
    list->setGeometry(8, 8, 120, 24);
    list->setFont(sheetFont(12));
    for (const char *entry : {"M3", "M4", "M5"})
        list->addEntry(entry);
    sheet.show();
    QVERIFY(QTest::qWaitForWindowExposed(&sheet));
    list->showPopup();
    QTRY_VERIFY(list->view()->isVisible());
    QCOMPARE(list->view()->font(), sheetFont(12));
    list->hidePopup();
    list->setFont(sheetFont(15));
    QCOMPARE(list->view()->font(), sheetFont(15));
}

void TestFramework::storedDrawings()
{
    QImage picture(7, 3, QImage::Format_RGB32);
    picture.fill(Qt::white);
    picture.setPixel(2, 1, qRgb(0, 0, 0));
    picture.setPixel(6, 2, qRgb(0, 0, 255));
    const QByteArray stored = drawingPixels(picture);
    QCOMPARE(stored.size(), 16 + 7 * 3 * 4);

    // Read where they stand, and from bytes not aligned for pixels.
    const QImage shown =
        drawingImage(reinterpret_cast<const uchar *>(stored.constData()), stored.size());
    QCOMPARE(shown, picture);
    QByteArray shifted = QByteArray(1, '\0') + stored;
    const QImage copied =
        drawingImage(reinterpret_cast<const uchar *>(shifted.constData()) + 1, stored.size());
    QCOMPARE(copied, picture);

    // Anything else is no drawing: never a read past the bytes.
    const auto read = [](const QByteArray &bytes) {
        return drawingImage(reinterpret_cast<const uchar *>(bytes.constData()), bytes.size());
    };
    QByteArray wrongMagic = stored;
    wrongMagic[0] = 'X';
    QByteArray tooWide = stored;
    tooWide[8] = 8;
    QVERIFY(read(stored.left(15)).isNull());
    QVERIFY(read(stored.left(stored.size() - 1)).isNull());
    QVERIFY(read(wrongMagic).isNull());
    QVERIFY(read(tooWide).isNull());
    QVERIFY(drawingImage(nullptr, 0).isNull());
}

void TestFramework::kindListAndStackedFrames()
{
    ProgramFolder folder(framingDatabase());
    KindSheet sheet(folder.path() + "/");
    sheet.load();
    sheet.show();
    // After the load the frames stand at one place, one of them visible.
    QCOMPARE(sheet.frame("Frame4")->pos(), sheet.frame("Frame3")->pos());
    QCOMPARE(sheet.frame("Frame3")->pos(), QPoint(8, 104));
    QVERIFY(sheet.frame("Frame3")->isVisible());
    QVERIFY(!sheet.frame("Frame4")->isVisible());
    QCOMPARE(textOf(&sheet, "Label2(0)"), QString("A1"));
    QCOMPARE(sheet.list("Combo2")->entryCount(), 3);
    choose(sheet.list("Combo2"), 2);
    QCOMPARE(textOf(&sheet, "Label2(0)"), QString("C1"));

    // The smaller kind: only its sizes listed; the grid keeps old rows.
    choose(sheet.list("Combo1"), 1);
    QVERIFY(sheet.frame("Frame4")->isVisible());
    QVERIFY(!sheet.frame("Frame3")->isVisible());
    QCOMPARE(sheet.list("Combo2")->entryCount(), 1);
    QCOMPARE(sheet.list("Combo2")->text(), QString("k2 a"));
    QCOMPARE(sheet.list("Combo2")->listIndex(), 0);
    QCOMPARE(textOf(&sheet, "Label3(0)"), QString("A2"));
    QCOMPARE(sheet.grid.at(3, 2), QString("C1"));

    // The same kind again reloads it and shows its first size.
    choose(sheet.list("Combo1"), 0);
    choose(sheet.list("Combo2"), 1);
    choose(sheet.list("Combo1"), 0);
    QCOMPARE(sheet.list("Combo2")->listIndex(), 0);
    QCOMPARE(textOf(&sheet, "Label2(0)"), QString("A1"));
}

void TestFramework::pairedSizeLists()
{
    ProgramFolder folder(framingDatabase());
    PairedSheet sheet(folder.path() + "/");
    sheet.load();
    sheet.show();
    QCOMPARE(sheet.shows, 1);
    QCOMPARE(sheet.list("Combo1(0)")->text(), QString("10A"));
    QCOMPARE(sheet.list("Combo1(1)")->text(), QString("3/8B"));
    QCOMPARE(textOf(&sheet, "Label2(0)"), QString("a10"));

    QCOMPARE(sheet.list("Combo1(0)")->listIndex(), 0);
    QCOMPARE(sheet.list("Combo1(1)")->listIndex(), 0);

    // A choice in either list shows the same size in the other, as its
    // current entry, and shows once.
    choose(sheet.list("Combo1(1)"), 2);
    QCOMPARE(sheet.shows, 2);
    QCOMPARE(sheet.list("Combo1(0)")->text(), QString("20A"));
    QCOMPARE(sheet.list("Combo1(0)")->listIndex(), 2);
    QCOMPARE(sheet.selectedRow, 2);
    QCOMPARE(textOf(&sheet, "Label2(0)"), QString("a20"));
    choose(sheet.list("Combo1(0)"), 1);
    QCOMPARE(sheet.shows, 3);
    QCOMPARE(sheet.list("Combo1(1)")->text(), QString("1/2B"));
    QCOMPARE(sheet.list("Combo1(1)")->listIndex(), 1);
    QCOMPARE(textOf(&sheet, "Label2(0)"), QString("a15"));

    // So the partner's arrow keys go on from the size shown.
    activate(&sheet);
    focusList(sheet.list("Combo1(1)"));
    pressKey(Qt::Key_Down);
    QCOMPARE(sheet.shows, 4);
    QCOMPARE(sheet.selectedRow, 2);
    QCOMPARE(sheet.list("Combo1(0)")->text(), QString("20A"));
    QCOMPARE(sheet.list("Combo1(0)")->listIndex(), 2);
    QCOMPARE(textOf(&sheet, "Label2(0)"), QString("a20"));

    // The class list shows the size last chosen; typed size text is refused.
    verifyTypingRefused(&sheet, sheet.list("Combo1(0)"), "10A");
    choose(sheet.list("Combo3"), 1);
    QCOMPARE(sheet.selectedRow, 2);
    QCOMPARE(textOf(&sheet, "Label2(0)"), QString("b20"));
}

void TestFramework::fontsAtTheirDesignSizes_data()
{
    QTest::addColumn<double>("points");
    QTest::addColumn<double>("designPoints"); // 0: the platform's default font
    QTest::addColumn<int>("pixels");          // at 96 dots per inch
    QTest::newRow("lists, values, captions") << 12.0 << 12.0 << 16;
    QTest::newRow("list-frame captions") << 9.75 << 9.75 << 13;
    QTest::newRow("title, three sheets") << 14.25 << 14.25 << 19;
    QTest::newRow("title, five sheets") << 15.0 << 15.0 << 20;
    QTest::newRow("default font") << 0.0 << 9.0 << 12;
}

void TestFramework::fontsAtTheirDesignSizes()
{
    QFETCH(double, points);
    QFETCH(double, designPoints);
    QFETCH(int, pixels);
    const QFont font = sheetFont(points);
    QCOMPARE(font.family(), sheetFamily());
    QCOMPARE(font.pointSizeF(), designPoints);
    QCOMPARE(QFontInfo(font).pixelSize(), pixels);
    QVERIFY(!font.bold());
    QVERIFY(sheetFont(points, true).bold());
}

void TestFramework::oneFamilyEverywhereMenuIncluded()
{
    // The installed Gothic is one of the families asked for, by its own name.
    QVERIFY2(QStringList({"ＭＳ Ｐゴシック", "MS PGothic", "IPAPGothic", "Noto Sans CJK JP"})
                 .contains(sheetFamily()),
             qPrintable(sheetFamily()));
    ProgramFolder folder(framingDatabase());
    auto form = mainWindow(folder.path());
    QVERIFY(form);
    QCOMPARE(QFontInfo(form->menuBar()->font()).family(), sheetFamily());
    QCOMPARE(QFontInfo(form->findChild<QMenu *>("Menu1")->font()).family(), sheetFamily());
}

void TestFramework::anyFailureOfAChoiceIsReported_data()
{
    QTest::addColumn<int>("failure");
    QTest::addColumn<QString>("message");
    QTest::newRow("past the grid") << int(Failure::PastTheGrid) << kGeneralMessage;
    QTest::newRow("out of memory") << int(Failure::OutOfMemory) << kMemoryMessage;
    QTest::newRow("no standard exception") << int(Failure::NotAnException) << kGeneralMessage;
}

void TestFramework::anyFailureOfAChoiceIsReported()
{
    QFETCH(int, failure);
    QFETCH(QString, message);
    ProgramFolder folder(framingDatabase());
    SizeSheet sheet(folder.path() + "/");
    sheet.load();
    sheet.show();
    QCOMPARE(textOf(&sheet, "Label2(0)"), QString("a10"));
    DropDownList *sizes = sheet.list("Combo1");

    // A choice that fails in any way gives the one message and is taken
    // back; the program goes on.
    sheet.failure = Failure(failure);
    QCOMPARE(messageDuring([&] { choose(sizes, 2); }), message);
    QCOMPARE(sizes->listIndex(), 0);
    QCOMPARE(sizes->text(), QString("10A"));
    QCOMPARE(textOf(&sheet, "Label2(0)"), QString("a10"));

    // The hidden Command1 runs the show under the same guard.
    auto *command = qobject_cast<QPushButton *>(sheet.control("Command1"));
    QVERIFY(command && command->isHidden());
    QCOMPARE(messageDuring([&] { command->click(); }), message);

    sheet.failure = Failure::None;
    QCOMPARE(messageDuring([&] { choose(sizes, 2); }), QString());
    QCOMPARE(textOf(&sheet, "Label2(0)"), QString("a20"));
    QCOMPARE(messageDuring([&] { command->click(); }), QString());
}

void TestFramework::anyFailureOfAnOpeningIsReported_data()
{
    anyFailureOfAChoiceIsReported_data();
}

void TestFramework::anyFailureOfAnOpeningIsReported()
{
    QFETCH(int, failure);
    QFETCH(QString, message);
    // The menu's first item opens a sheet of the test's own, whose load
    // fails as the row says until it is mended.
    auto &item = sheetMenuItems().front();
    const auto create = item.create;
    const auto restore = qScopeGuard([&] { item.create = create; });
    Failure failing = Failure(failure);
    item.create = [&](const QString &folder) -> std::unique_ptr<Sheet> {
        return std::make_unique<SizeSheet>(folder, failing);
    };

    ProgramFolder folder(framingDatabase());
    auto form = mainWindow(folder.path());
    QVERIFY(form);
    QCOMPARE(messageDuring([&] { chooseMenu(*form, item.menuName); }), message);
    QVERIFY(!form->sheet(item.menuName));
    QVERIFY(form->workspace()->subWindowList().isEmpty());
    QVERIFY(form->isVisible());

    failing = Failure::None;
    QCOMPARE(messageDuring([&] { chooseMenu(*form, item.menuName); }), QString());
    Sheet *sheet = form->sheet(item.menuName);
    QVERIFY(sheet);
    QCOMPARE(textOf(sheet, "Label2(0)"), QString("a10"));
}

void TestFramework::failedKindKeepsDataOnTheShownTable_data()
{
    QTest::addColumn<bool>("tableThere");
    // The table is missing: the refresh itself fails.
    QTest::newRow("missing table") << false;
    // The table opens but its records lack a field the sheet reads.
    QTest::newRow("records short of a field") << true;
}

void TestFramework::failedKindKeepsDataOnTheShownTable()
{
    QFETCH(bool, tableThere);
    jet::Database database = framingDatabase();
    database.tables.erase(database.tables.begin() + 1);
    if (tableThere)
        database.tables.push_back(textTable("K2", 2, {{"1", "k2 a"}}));
    ProgramFolder folder(database);
    KindSheet sheet(folder.path() + "/");
    sheet.load();
    sheet.show();
    choose(sheet.list("Combo2"), 1);
    QCOMPARE(textOf(&sheet, "Label2(0)"), QString("B1"));

    const QString message = messageDuring([&] { choose(sheet.list("Combo1"), 1); });
    QVERIFY2(message.contains("K2"), qPrintable(message));
    QCOMPARE(sheet.list("Combo1")->listIndex(), 0);
    QCOMPARE(sheet.list("Combo2")->entryCount(), 3);
    QVERIFY(sheet.frame("Frame3")->isVisible());
    QVERIFY(!sheet.frame("Frame4")->isVisible());

    // Data1 still holds the table shown, with its records.
    DataControl &data = sheet.data1();
    QCOMPARE(data.recordSource(), QString("K1"));
    QCOMPARE(data.fieldCount(), 3);
    QStringList sizes;
    for (data.moveFirst(); !data.eof(); data.moveNext())
        sizes << data.fieldText(1);
    QCOMPARE(sizes, QStringList({"k1 a", "k1 b", "k1 c"}));

    // The kind shown goes on working.
    choose(sheet.list("Combo1"), 0);
    QCOMPARE(sheet.list("Combo2")->entryCount(), 3);
    QCOMPARE(textOf(&sheet, "Label2(0)"), QString("A1"));
}

QTEST_MAIN(TestFramework)
#include "test_framework.moc"

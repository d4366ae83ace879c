#pragma once

// Helpers for driving the program as a user would: a program folder with a
// fixture SUNTAB.mdb made by the Jet writer, the main window, its menu, and
// choices in the sheets' lists.

#include "app/mdiform1.h"
#include "sheets/controls.h"
#include "sheets/dropdownlist.h"
#include "sheets/sheet.h"
#include "tools/jetwriter.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFontInfo>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QStyleOptionComboBox>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <initializer_list>
#include <memory>
#include <tuple>
#include <vector>

namespace testing_support {

// A program folder holding SUNTAB.mdb built from the given tables.
class ProgramFolder
{
public:
    explicit ProgramFolder(const jet::Database &database) { write(database); }

    void write(const jet::Database &database)
    {
        jet::write(database, databasePath().toStdString());
    }
    QString path() const { return m_dir.path(); }
    QString databasePath() const { return m_dir.path() + QStringLiteral("/SUNTAB.mdb"); }

private:
    QTemporaryDir m_dir;
};

// A table whose cells are all text, the common case of the sheets' tables:
// columns named F0, F1, ... of Text(50), rows as given.
inline jet::Table textTable(const std::string &name, int fields,
                            const std::vector<std::vector<std::string>> &rows)
{
    jet::Table table;
    table.name = name;
    for (int i = 0; i < fields; ++i)
        table.columns.push_back({"F" + std::to_string(i), jet::ColumnType::Text, 50});
    for (const auto &row : rows) {
        std::vector<jet::Value> cells;
        for (const auto &cell : row)
            cells.emplace_back(cell);
        table.rows.push_back(std::move(cells));
    }
    return table;
}

// Makes the widget's window the active one, as the window a user works in
// is. Only in an active window does the focus really move between controls,
// so that leaving a list's text field has its effects at all.
inline void activate(QWidget *widget)
{
    QWidget *window = widget->window();
    if (!window->isVisible())
        window->show();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    QTRY_COMPARE(QApplication::activeWindow(), window);
}

// The main window of a program in the given folder, loaded, shown and
// active.
inline std::unique_ptr<suntab::MDIForm1> mainWindow(const QString &folder)
{
    auto form = std::make_unique<suntab::MDIForm1>(folder);
    if (!form->load())
        return nullptr;
    form->show();
    activate(form.get());
    return form;
}

inline void chooseMenu(suntab::MDIForm1 &form, const char *menuName)
{
    auto *action = form.findChild<QAction *>(QString::fromLatin1(menuName));
    QVERIFY2(action, menuName);
    action->trigger();
}

// Runs `act`, answering the one message box it brings up; returns the
// message's text ("" when none came up).
template <class Act>
QString messageDuring(Act act)
{
    QString seen;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            seen = box->text();
            box->accept();
        }
    });
    poll.start();
    act();
    poll.stop();
    return seen;
}

// Clicks entry k in a list's open drop-down. The list may be gone
// afterwards, closed with its sheet while the choice was handled.
inline void clickEntry(suntab::DropDownList *list, int k)
{
    QVERIFY(list);
    QVERIFY(k >= 0 && k < list->count());
    const QPointer<QAbstractItemView> view = list->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()) || view->isVisible());
    const QModelIndex index = view->model()->index(k, list->modelColumn(), view->rootIndex());
    view->scrollTo(index);
    // The part of the entry in sight: a long entry reaches past the view.
    const QPoint centre = view->visualRect(index).intersected(view->viewport()->rect()).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
    QTRY_VERIFY(!view || !view->isVisible());
}

// Chooses entry k of a list: opens the drop-down and clicks the entry.
inline void choose(suntab::DropDownList *list, int k)
{
    QVERIFY(list);
    list->showPopup();
    clickEntry(list, k);
}

// Clicks a list's arrow, as a user opens its drop-down with the mouse: the
// list takes the focus and its drop-down opens.
inline void clickArrow(suntab::DropDownList *list)
{
    QVERIFY(list);
    QStyleOptionComboBox option;
    option.initFrom(list);
    option.editable = true;
    option.subControls = QStyle::SC_All;
    const QRect arrow = list->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxArrow, list);
    QTest::mouseClick(list, Qt::LeftButton, {}, arrow.center());
    QTRY_VERIFY(list->view()->isVisible());
    QCOMPARE(list->window()->focusWidget(), list);
    // The drop-down takes no click as quick as a double click after the one
    // that opened it.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
}

// Chooses entry k of a list with the mouse alone: a click on the arrow, then
// one on the entry.
inline void clickChoose(suntab::DropDownList *list, int k)
{
    clickArrow(list);
    clickEntry(list, k);
}

// Gives a list the focus in its active window, as a user's Tab does.
inline void focusList(suntab::DropDownList *list)
{
    if (!list->isActiveWindow())
        activate(list);
    list->setFocus(Qt::TabFocusReason);
    QVERIFY(list->hasFocus());
}

// Presses a key where the keys of the active window go: the focus widget.
inline void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, key, modifiers);
}

// Clicks into a list's text field, which takes the focus. A list that takes
// no typed text opens its drop-down then, as its arrow does; it is closed
// again with Escape, which chooses nothing.
inline void clickInto(suntab::DropDownList *list)
{
    QVERIFY(list);
    QTest::mouseClick(list->lineEdit(), Qt::LeftButton);
    if (!list->takesTypedText()) {
        QTRY_VERIFY(list->view()->isVisible());
        QTest::keyClick(list->view(), Qt::Key_Escape);
        QTRY_VERIFY(!list->view()->isVisible());
    }
    QVERIFY(list->hasFocus());
}

// The ways a user goes from the entry a list shows to a neighbouring one
// without opening its drop-down by hand: the arrow keys and the wheel; and
// the drop-down, which opens on the entry shown, then a click on the next.
enum class Step { Down, Up, WheelDown, WheelUp, PopupNext };

inline void step(suntab::DropDownList *list, Step how)
{
    switch (how) {
    case Step::Down:
    case Step::Up:
        focusList(list);
        pressKey(how == Step::Down ? Qt::Key_Down : Qt::Key_Up);
        break;
    case Step::WheelDown:
    case Step::WheelUp: {
        const QPoint centre = list->rect().center();
        QWheelEvent wheel(centre, list->mapToGlobal(centre), {},
                          {0, how == Step::WheelDown ? -120 : 120}, Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(list, &wheel);
        break;
    }
    case Step::PopupNext: {
        const int shown = list->listIndex();
        clickArrow(list);
        QCOMPARE(list->view()->currentIndex().row(), shown);
        clickEntry(list, shown + 1);
        break;
    }
    }
}

// The rows of a paired size lists test: a size chosen in either list, then
// each way of stepping from it in the other.
inline void addPartnerStepRows()
{
    QTest::addColumn<int>("chosenIn");
    QTest::addColumn<Step>("how");
    for (int chosenIn : {0, 1}) {
        const char *list = chosenIn == 0 ? "Combo1(0) chosen, " : "Combo1(1) chosen, ";
        QTest::addRow("%sDown", list) << chosenIn << Step::Down;
        QTest::addRow("%sUp", list) << chosenIn << Step::Up;
        QTest::addRow("%swheel down", list) << chosenIn << Step::WheelDown;
        QTest::addRow("%swheel up", list) << chosenIn << Step::WheelUp;
        QTest::addRow("%sdrop-down", list) << chosenIn << Step::PopupNext;
    }
}

// Leaves the list that has the focus with the Tab key, as a user goes on to
// the next control.
inline void tabAway()
{
    QWidget *from = QApplication::focusWidget();
    QVERIFY(from);
    QTest::keyClick(from, Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != from);
}

// Types text into a list's text field as a user does, in the active window:
// ASCII on the keys, anything else committed through the input method, as
// Japanese is typed. The list keeps the focus.
inline void typeInto(suntab::DropDownList *list, const QString &text)
{
    QLineEdit *edit = list->lineEdit();
    if (!list->isActiveWindow())
        activate(list);
    edit->setFocus();
    QVERIFY(list->hasFocus());
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClicks(edit, QString(c));
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(QString(c));
            QCoreApplication::sendEvent(edit, &commit);
        }
    }
}

// One way a user has of putting text into a list's field, or of taking text
// out of it: it gives the list the focus and does it there, with the keys
// going where the keys of the window go.
struct TypingWay
{
    const char *name;
    std::function<void(suntab::DropDownList *, const QString &text)> act;
};

// Every way: keys (ASCII as key presses, anything else through the input
// method), Backspace, Delete, cutting, pasting with both keys, input-method
// text as it is composed and committed, and dropping text on the field. In
// a field that takes typed text each of them changes the text.
inline const std::vector<TypingWay> &typingWays()
{
    using suntab::DropDownList;
    static const std::vector<TypingWay> ways = {
        {"keys",
         [](DropDownList *list, const QString &text) {
             focusList(list);
             pressKey(Qt::Key_A, Qt::ControlModifier);
             for (const QChar c : text) {
                 if (c.unicode() < 0x80) {
                     QTest::keyClicks(QApplication::focusWidget(), QString(c));
                 } else {
                     QInputMethodEvent commit;
                     commit.setCommitString(QString(c));
                     QCoreApplication::sendEvent(QApplication::focusWidget(), &commit);
                 }
             }
         }},
        {"Backspace",
         [](DropDownList *list, const QString &) {
             focusList(list);
             pressKey(Qt::Key_End);
             pressKey(Qt::Key_Backspace);
         }},
        {"Delete",
         [](DropDownList *list, const QString &) {
             focusList(list);
             pressKey(Qt::Key_Home);
             pressKey(Qt::Key_Delete);
         }},
        {"cut",
         [](DropDownList *list, const QString &) {
             focusList(list);
             pressKey(Qt::Key_A, Qt::ControlModifier);
             pressKey(Qt::Key_X, Qt::ControlModifier);
         }},
        {"paste",
         [](DropDownList *list, const QString &text) {
             QApplication::clipboard()->setText(text);
             focusList(list);
             pressKey(Qt::Key_A, Qt::ControlModifier);
             pressKey(Qt::Key_V, Qt::ControlModifier);
         }},
        {"paste with Shift+Insert",
         [](DropDownList *list, const QString &text) {
             QApplication::clipboard()->setText(text);
             focusList(list);
             pressKey(Qt::Key_End);
             pressKey(Qt::Key_Insert, Qt::ShiftModifier);
         }},
        {"input method",
         [](DropDownList *list, const QString &text) {
             focusList(list);
             pressKey(Qt::Key_A, Qt::ControlModifier);
             QInputMethodEvent compose(text.left(1), {});
             QCoreApplication::sendEvent(QApplication::focusWidget(), &compose);
             QInputMethodEvent commit;
             commit.setCommitString(text);
             QCoreApplication::sendEvent(QApplication::focusWidget(), &commit);
         }},
        {"drop",
         [](DropDownList *list, const QString &text) {
             focusList(list);
             QLineEdit *field = list->lineEdit();
             QMimeData mime;
             mime.setText(text);
             const QPointF at = field->rect().center();
             QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, {});
             QCoreApplication::sendEvent(field, &enter);
             QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, {});
             QCoreApplication::sendEvent(field, &move);
             QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
             QCoreApplication::sendEvent(field, &drop);
         }},
    };
    return ways;
}

// The text of every label of a sheet, by name.
inline QMap<QString, QString> labelTexts(suntab::Sheet *sheet)
{
    QMap<QString, QString> texts;
    for (const QLabel *label : sheet->findChildren<QLabel *>())
        texts.insert(label->objectName(), label->text());
    return texts;
}

// Tries every way of typing `text` into the list (a text that spells
// another of its entries, say): each is refused. The list's text and
// current entry stay, no handler runs, and no label of the sheet changes.
inline void verifyTypingRefused(suntab::Sheet *sheet, suntab::DropDownList *list,
                                const QString &text)
{
    QVERIFY(list);
    const QMap<QString, QString> shown = labelTexts(sheet);
    const QString listText = list->text();
    const int index = list->listIndex();
    QVERIFY(index >= 0);
    for (const TypingWay &way : typingWays()) {
        way.act(list, text);
        const QByteArray what = list->objectName().toUtf8() + ", " + way.name;
        QVERIFY2(list->text() == listText, what.constData());
        QVERIFY2(list->listIndex() == index, what.constData());
        QVERIFY2(labelTexts(sheet) == shown, what.constData());
    }
    // Nor does leaving the list choose anything: Tab, or where the list is
    // the sheet's only control that takes the focus, the focus taken away.
    QWidget *from = QApplication::focusWidget();
    pressKey(Qt::Key_Tab);
    if (QApplication::focusWidget() == from)
        from->clearFocus();
    QVERIFY(!list->hasFocus());
    QCOMPARE(list->text(), listText);
    QCOMPARE(list->listIndex(), index);
    QVERIFY(labelTexts(sheet) == shown);
}

inline QString textOf(suntab::Sheet *sheet, const QString &label)
{
    QLabel *l = sheet->label(label);
    return l ? l->text() : QStringLiteral("<no %1>").arg(label);
}

// Checks the font each named control's text is drawn in: the program's
// Gothic at the given design points (0: the platform's default font, 9
// points), bold or not, as pixels at 96 dots per inch.
inline void verifyFonts(suntab::Sheet *sheet,
                        std::initializer_list<std::tuple<const char *, double, bool>> fonts)
{
    for (const auto &[name, points, bold] : fonts) {
        QWidget *widget = sheet->control(QString::fromLatin1(name));
        QVERIFY2(widget, name);
        const int pixels = qRound((points > 0 ? points : 9.0) * 96.0 / 72.0);
        QVERIFY2(QFontInfo(widget->font()).family() == suntab::sheetFamily(), name);
        QVERIFY2(QFontInfo(widget->font()).pixelSize() == pixels, name);
        QVERIFY2(widget->font().bold() == bold, name);
    }
}

} // namespace testing_support

#include "sheets/dropdownlist.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionComboBox>

#include <limits>

namespace suntab {

namespace {

// A text field given to a combo box without a completer gets one over the
// entries. Typed text never completes or chooses an entry, so every list's
// field is handed this one idle completer for that moment, then none.
QCompleter *placeholderCompleter()
{
    static QPointer<QCompleter> completer;
    if (!completer)
        completer = new QCompleter(QCoreApplication::instance());
    return completer;
}

} // namespace

// The list's text field. In a list that takes no typed text it is read only,
// which refuses keys, pasting, cutting, dropping and input-method text
// alike while the field keeps its look; a press in it then opens the
// drop-down as a press on the arrow does.
class DropDownList::Field : public QLineEdit
{
public:
    explicit Field(DropDownList *list) : QLineEdit(list), m_list(list) {}

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        if (isReadOnly() && event->button() == Qt::LeftButton) {
            m_list->pressArrow(event);
            return;
        }
        QLineEdit::mousePressEvent(event);
    }

    // A read-only field still takes what an input method commits; it is
    // refused here, and an input method is told not to start at all.
    void inputMethodEvent(QInputMethodEvent *event) override
    {
        if (isReadOnly()) {
            event->ignore();
            return;
        }
        QLineEdit::inputMethodEvent(event);
    }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override
    {
        if (query == Qt::ImEnabled && isReadOnly())
            return false;
        return QLineEdit::inputMethodQuery(query);
    }

private:
    DropDownList *m_list;
};

DropDownList::DropDownList(QWidget *parent) : QComboBox(parent)
{
    // The text field is made here rather than by setEditable(), which would
    // first build a completer over the entries only for it to be dropped.
    auto *edit = new Field(this);
    edit->setReadOnly(true);
    edit->setCompleter(placeholderCompleter());
    setLineEdit(edit);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    setMaxVisibleItems(20);
    // A designation is shown whole, however long: the field's default
    // maximum of 32767 characters would cut a long one.
    lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    // When editing ends (focus leaves the list, for another control, the
    // list's own popup or another window, or Return is pressed) QComboBox
    // looks the field's text up among the entries, chooses the entry it
    // spells and reports that as the user's choice. Typed text chooses
    // nothing, and neither does a text that only shows an entry (the partner
    // of a paired list), so the field's end of editing is cut off from the
    // combo box altogether.
    disconnect(lineEdit(), &QLineEdit::editingFinished, this, nullptr);
    disconnect(lineEdit(), &QLineEdit::returnPressed, this, nullptr);
    // A choice is handled on the last signal the combo box sends for it: a
    // handler that ends with the list gone (its sheet closed while a message
    // was up) leaves the combo box nothing more to send from itself.
    connect(this, &QComboBox::textActivated, this, [this] { userChose(currentIndex()); });
    connect(lineEdit(), &QLineEdit::textEdited, this, &DropDownList::userTyped);
}

void DropDownList::changeEvent(QEvent *event)
{
    // A combo box gives a new font to its popup at once, building the popup
    // if it has none yet: every list would build one while its sheet is
    // made. A list whose popup is not built yet takes the font like any
    // widget; the popup, when it is built, inherits it from the list.
    if (event->type() == QEvent::FontChange && !findChild<QAbstractItemView *>()) {
        QWidget::changeEvent(event);
        return;
    }
    QComboBox::changeEvent(event);
}

void DropDownList::setTakesTypedText(bool takes)
{
    lineEdit()->setReadOnly(!takes);
}

bool DropDownList::takesTypedText() const
{
    return !lineEdit()->isReadOnly();
}

void DropDownList::pressArrow(QMouseEvent *event)
{
    // The combo box opens its drop-down for a press on its arrow, and then
    // lets the release that ends the press go by rather than close it
    // again; a press anywhere in the field is handed on as one there.
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QPoint arrow =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, this).center();
    QMouseEvent press(QEvent::MouseButtonPress, arrow, mapToGlobal(arrow), event->button(),
                      event->buttons(), event->modifiers());
    QComboBox::mousePressEvent(&press);
}

void DropDownList::removeAll()
{
    clear();
    lineEdit()->clear();
    settle();
}

void DropDownList::setListIndex(int index)
{
    setCurrentIndex(index);
    settle();
    if (m_click)
        m_click();
}

void DropDownList::showEntry(int index)
{
    {
        const QSignalBlocker blocker(this);
        setCurrentIndex(index);
    }
    // The index may have been this entry's already, with another text shown.
    lineEdit()->setText(itemText(index));
    settle();
}

QString DropDownList::text() const
{
    return lineEdit()->text();
}

void DropDownList::setText(const QString &text)
{
    lineEdit()->setText(text);
    settle();
}

void DropDownList::settle()
{
    m_settledIndex = currentIndex();
    m_settledText = lineEdit()->text();
}

void DropDownList::userChose(int index)
{
    // QComboBox has set the index and the text already.
    Q_UNUSED(index);
    if (!m_click)
        return;
    if (!m_guard) {
        m_click();
        return;
    }
    // A failed choice brings up a message, and the list may be gone, with
    // its sheet, by the time the user answers it: the guard and the handler
    // run from copies, and nothing of the list is touched once it is gone.
    const QPointer<DropDownList> self(this);
    const auto guard = m_guard;
    const auto click = m_click;
    const bool done = guard(click);
    if (!self)
        return;
    if (done) {
        settle();
    } else {
        // The choice failed and changed nothing else: take it back.
        const QSignalBlocker blocker(this);
        setCurrentIndex(m_settledIndex);
        lineEdit()->setText(m_settledText);
    }
}

void DropDownList::userTyped(const QString &text)
{
    if (currentIndex() != -1) {
        // Unchoose the entry but keep what the user typed, where they typed it.
        const int cursor = lineEdit()->cursorPosition();
        {
            const QSignalBlocker blocker(this);
            setCurrentIndex(-1);
        }
        lineEdit()->setText(text);
        lineEdit()->setCursorPosition(cursor);
    }
    settle();
}

} // namespace suntab

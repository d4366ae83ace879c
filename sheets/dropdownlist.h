#pragma once

#include <QComboBox>
#include <QString>

#include <functional>

class QMouseEvent;

namespace suntab {

// A drop-down list with a text field that keeps the event rules the sheets
// are written against:
//  - setting the current index chooses that entry and runs the click handler
//    at once, nested, even when the index does not change;
//  - setting the text changes only the text shown: no entry is chosen and
//    no handler runs;
//  - showing an entry (a paired list following its partner) makes it the
//    current one, text and index, and runs no handler;
//  - the user's choice of an entry (the drop-down, a click on an entry, the
//    arrow keys, the mouse wheel; the same entry again included) sets the
//    index, then runs the click handler;
//  - a list takes no typed text unless it is told to: typing, pasting,
//    cutting, deleting, dropping and input-method text change neither its
//    text nor its choice, and a click into its field opens the drop-down as
//    the arrow does. So its index never reads -1 while it has entries;
//  - in a list that takes typed text, typed text runs nothing and leaves no
//    entry chosen (index -1), also when the focus leaves the list: a text
//    that spells an entry, typed or set, is no choice of it;
//  - the text field takes a text of any length;
//  - removing all entries leaves no entry chosen.
// Sheets use this class, never QComboBox's signals.
class DropDownList : public QComboBox
{
    Q_OBJECT
public:
    explicit DropDownList(QWidget *parent = nullptr);

    // The click handler. It runs inside setListIndex() and after a user's
    // choice.
    void onClick(std::function<void()> handler) { m_click = std::move(handler); }

    // The click handler that a user's choice runs is guarded by this, so a
    // failure while handling the choice can be reported instead of escaping
    // into the event loop. The guard returns false when the handler failed;
    // the list then shows the entry and text it showed before the choice.
    // The guard may let the event loop run (a message), and the list may be
    // destroyed meanwhile; it is left alone then.
    // Handlers run by setListIndex() are not guarded: their failures go to
    // the caller.
    void onUserChoiceGuard(std::function<bool(const std::function<void()> &)> guard)
    {
        m_guard = std::move(guard);
    }

    void addEntry(const QString &text) { addItem(text); }
    QString entry(int index) const { return itemText(index); }
    int entryCount() const { return count(); }
    void removeAll();

    int listIndex() const { return currentIndex(); }
    void setListIndex(int index);
    // Makes entry `index` the current one, its text the text shown, without
    // running the click handler.
    void showEntry(int index);

    // Whether the user may type into the text field (off at first).
    void setTakesTypedText(bool takes);
    bool takesTypedText() const;

    QString text() const;
    void setText(const QString &text);

protected:
    void changeEvent(QEvent *event) override;

private:
    class Field;

    void pressArrow(QMouseEvent *event);
    void userChose(int index);
    void userTyped(const QString &text);

    // What the list showed when it last settled: before a user's choice is
    // handled, so a failed choice can be taken back.
    void settle();

    std::function<void()> m_click;
    std::function<bool(const std::function<void()> &)> m_guard;
    int m_settledIndex = -1;
    QString m_settledText;
};

} // namespace suntab

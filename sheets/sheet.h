#pragma once

#include "data/datacontrol.h"
#include "sheets/controls.h"
#include "sheets/recordgrid.h"

#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QString>
#include <QWidget>

#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <vector>

namespace suntab {

class DropDownList;

// Runs `act` for the user's request (opening a sheet, a choice in a list)
// and reports its failure instead of letting it end the program: whatever
// `act` throws is shown in the one message the program has, a modal box
// named "LoadError", over the window that holds `where`. The message is the
// DataError's own (the reference database could not give what a sheet
// needs), or a general one for anything else. Returns whether `act`
// finished.
//
// The box belongs to nothing, so it stays whole when the window it stands
// over closes while it is up; nothing of `where` is touched once it shows.
bool reportFailures(QWidget *where, const std::function<void()> &act);

// A standard sheet: a child window of the main window showing one standard.
// The constructor builds the controls from the sheet's table in their design
// state; load() runs the sheet's load handler, which reads the reference
// database and shows the first record. load() throws DataError when the
// database cannot give what the sheet needs; the sheet is then not opened.
//
// The framework steps that every sheet shares live here; each sheet adds its
// control table, its load and its show-row action.
class Sheet : public QWidget
{
    Q_OBJECT
public:
    struct Design
    {
        const char *formName; // "Form_B1301"
        const char *caption;  // the window's caption
        int left, top;        // normal place in the main window's workspace, in twips
        int width, height;    // normal size of the window, in twips
        std::span<const Control> controls;
    };

    Sheet(const QString &databaseFolder, const Design &design, QWidget *parent = nullptr);
    ~Sheet() override;

    const QString &databaseFolder() const { return m_databaseFolder; }
    // The window's place and size when it is not maximized, in pixels.
    QRect normalGeometry() const { return m_normalGeometry; }

    // The load handler.
    virtual void load() = 0;
    // The show-row action: the click handler of the hidden Command1.
    virtual void showRow() = 0;

    // Controls by name ("Label2(3)", "Combo1(0)", "Frame4"); null if absent.
    QWidget *control(const QString &name) const { return m_controls.value(name); }
    QLabel *label(const QString &name) const;
    QLabel *label(const char *array, int index) const;
    DropDownList *list(const QString &name) const;
    QGroupBox *frame(const QString &name) const;

protected:
    DataControl &data1() { return *m_data1; }

    // Hides Command1 and Data1, empties the value labels array(first) to
    // array(last) in index order, and points Data1 at SUNTAB.mdb in the
    // database folder.
    void commonLoadSteps(const char *array, int first, int last);

    // Sets Data1's table and refreshes it.
    void bindTable(const QString &table);

    // Copies every record from Data1's current one to the end into the grid
    // (rows from 1, fields 0 to grid.fields() - 1, as text) and adds field
    // `designation` of each to the size list.
    void recordLoad(RecordGrid &grid, int designation, DropDownList *sizeList);
    // The same for the paired size lists: field 1 to the first, field 2 to
    // the second.
    void recordLoad(RecordGrid &grid, DropDownList *first, DropDownList *second);

    // A kind list's steps after the table (and frames) are set: refresh,
    // move to the first record, empty the size list, record load, select the
    // first size. The table is read whole before the grid and the size list
    // change, so a table that cannot be read leaves both as they were.
    void loadKind(RecordGrid &grid, int designation, DropDownList *sizeList);

    // Makes `handler` the kind list's click handler. A kind whose table
    // cannot be read changes nothing: Data1 stays bound to the table shown,
    // its records included (the handler reads into a Data1 of its own,
    // which takes Data1's place only when the choice succeeds), the named
    // frames' visibility goes back to what it was, the kind list to what it
    // showed before the choice, and the failure goes on to be reported.
    void kindListOnClick(DropDownList *kinds, std::initializer_list<const char *> frames,
                         std::function<void()> handler);

    // Sets the list's text to its first entry, then its index to 0, which
    // runs its click handler.
    void selectFirstEntry(DropDownList *list);

    // Makes the list's click handler the show-row action.
    void showRowOnClick(DropDownList *list);
    // The paired size lists: a choice in one shows the other's entry at the
    // same index (its text and current entry, without its click handler),
    // stores the index in selectedRow and shows.
    void pairSizeLists(DropDownList *first, DropDownList *second, int &selectedRow);

    // Puts each later frame at the first frame's top, then left.
    void stackFrames(const char *first, std::initializer_list<const char *> later);

    // The generic show: array(first + i) takes grid(row, fieldOffset + i)
    // for i = 0 to count - 1.
    void fillLabels(const char *array, int first, int count, const RecordGrid &grid, int row,
                    int fieldOffset);

private:
    void build(const Design &design);
    // The record load in two halves, so that a table that cannot be read
    // changes neither the grid nor the lists: every record from Data1's
    // current one to the end as text (an empty table is an error), then
    // those records into grid rows 1, 2, ..., calling addEntries with each
    // row number.
    std::vector<std::vector<QString>> readRecords(int fields);
    void storeRecords(RecordGrid &grid, const std::vector<std::vector<QString>> &records,
                      const std::function<void(int row)> &addEntries);
    void guardUserChoices(DropDownList *list);

    QString m_databaseFolder;
    QRect m_normalGeometry;
    QHash<QString, QWidget *> m_controls;
    // Held by pointer so that a kind choice can read into a Data1 of its own
    // and swap it in only when it succeeds.
    std::unique_ptr<DataControl> m_data1 = std::make_unique<DataControl>();
};

} // namespace suntab

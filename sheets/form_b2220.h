#pragma once

#include "sheets/sheet.h"

namespace suntab {

// Welding flanges for steel pipe (JIS B2220): one table, a size chosen in
// either of two paired lists, a nominal pressure choosing the block of
// fields shown, and the flat or the hub drawing as the hub height says.
class Form_B2220 : public Sheet
{
    Q_OBJECT
public:
    explicit Form_B2220(const QString &databaseFolder, QWidget *parent = nullptr);

    void load() override;
    void showRow() override;

    // Lives as long as the program: closing the sheet keeps its rows.
    static RecordGrid &recordGrid();

    // The list index of the size last chosen in either size list.
    int selectedRow() const { return SelectedRow; }

private:
    // As wide as a list's index: a table may hold more records than the
    // sheet was made for, and every entry of the size lists must show its
    // own record.
    int SelectedRow = 0;
};

} // namespace suntab

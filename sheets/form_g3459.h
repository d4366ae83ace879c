#pragma once

#include "sheets/sheet.h"

namespace suntab {

// Stainless steel pipes for piping (JIS G3459): one table, the sizes under
// two designations in paired lists, and a schedule list choosing which
// block of fields is shown. The inner diameter is computed, not stored.
class Form_G3459 : public Sheet
{
    Q_OBJECT
public:
    explicit Form_G3459(const QString &databaseFolder, QWidget *parent = nullptr);

    void load() override;
    void showRow() override;

    // Lives as long as the program: closing the sheet keeps its rows.
    static RecordGrid &recordGrid();

private:
    // The index of the size last chosen in either size list; the record
    // shown is SelectedRow + 1. As wide as a list's index, so every entry of
    // a table larger than the sheet was made for shows its own record.
    int SelectedRow = 0;
};

} // namespace suntab

#pragma once

#include "sheets/sheet.h"

namespace suntab {

// Keys and keyways (JIS B1301): one table, one size list, no computation.
class Form_B1301 : public Sheet
{
    Q_OBJECT
public:
    explicit Form_B1301(const QString &databaseFolder, QWidget *parent = nullptr);

    void load() override;
    void showRow() override;

    // Lives as long as the program: closing the sheet keeps its rows.
    static RecordGrid &recordGrid();
};

} // namespace suntab

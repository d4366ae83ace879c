#pragma once

#include "sheets/sheet.h"

namespace suntab {

// Limits and fits for shafts and holes (JIS B0401): the upper and lower
// limit deviations of a tolerance class, computed from the tolerance widths
// of grades 6 to 9 and the upper deviation of the position "f". Keeps no
// grid: every show reads the table again.
class Form_B0401 : public Sheet
{
    Q_OBJECT
public:
    explicit Form_B0401(const QString &databaseFolder, QWidget *parent = nullptr);

    void load() override;
    void showRow() override;
};

// The limits of a tolerance class for one size range, in the table's unit.
struct Deviations
{
    int max = 0;
    int min = 0;
};

// The numbers of one size range that the limits are computed from.
struct ToleranceWidths
{
    qint16 tol6 = 0, tol7 = 0, tol8 = 0, tol9 = 0, fUpperDeviation = 0;
};

// The limits of the class named by the first two characters of a class
// text: "H", "f" or "h" and a grade digit 6 to 9. Any other letter gives 0
// and 0; any other grade a width of 0. The results are exact, so a caller
// can check that they fit the signed 16-bit range.
Deviations limitsOf(const QString &toleranceClass, const ToleranceWidths &widths);

} // namespace suntab

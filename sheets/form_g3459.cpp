#include "sheets/form_g3459.h"

#include "data/conversions.h"
#include "sheets/dropdownlist.h"

#include <cmath>
#include <optional>

namespace suntab {

namespace {

using look::box;
using look::rightAligned;

// Table "G3459": field 1 and field 2 name the size in the two designations,
// field 3 is the outside diameter; fields 4 to 24 hold one block of three
// fields per schedule: a field never shown, the wall thickness and the unit
// mass.
constexpr int kFields = 25;
constexpr int kOuterDiameter = 3;

constexpr const char *kSchedules[] = {"5", "10", "20", "40", "80", "120", "160"};

constexpr int wallThicknessField(int schedule) { return 3 * schedule + 5; }
constexpr int unitMassField(int schedule) { return 3 * schedule + 6; }

constexpr Look kButton = {colour::White, false, 9.75};

constexpr Control kControls[] = {
    // name, kind, container, left, top, width, height, text at design, look
    {"Label10", Kind::Label, nullptr, 120, 120, 5895, 495, "配管用SUS鋼管 JIS G3459", look::title(15)},
    {"Frame1", Kind::Frame, nullptr, 120, 720, 1455, 1335, "呼び", look::frame(9.75)},
    {"Combo1(0)", Kind::List, "Frame1", 120, 240, 1215, 360, "Combo1", look::list()},
    {"Combo1(1)", Kind::List, "Frame1", 120, 840, 1215, 360, "Combo1", look::list()},
    {"Frame2", Kind::Frame, nullptr, 1680, 720, 1455, 1335, "スケジュール", look::frame(9.75)},
    {"Combo3", Kind::List, "Frame2", 120, 240, 1215, 360, "Combo3", look::list()},
    {"Frame3", Kind::Frame, nullptr, 3240, 720, 2775, 2655, "", look::frame()},
    {"Label1(0)", Kind::Label, "Frame3", 120, 240, 1215, 495, "外径mm", box()},
    {"Label1(1)", Kind::Label, "Frame3", 120, 840, 1215, 495, "厚さmm", box()},
    {"Label1(2)", Kind::Label, "Frame3", 120, 1440, 1215, 495, "(内径)mm", box()},
    {"Label1(3)", Kind::Label, "Frame3", 120, 2040, 1215, 495, "重量kg/m", box()},
    {"Label2(0)", Kind::Label, "Frame3", 1440, 240, 1215, 495, "Label2-0", rightAligned(box())},
    {"Label2(1)", Kind::Label, "Frame3", 1440, 840, 1215, 495, "Label2-1", rightAligned(box())},
    {"Label2(2)", Kind::Label, "Frame3", 1440, 1440, 1215, 495, "Label2-2", rightAligned(box())},
    {"Label2(3)", Kind::Label, "Frame3", 1440, 2040, 1215, 495, "Label2-3", rightAligned(box())},
    {"Data1", Kind::Data, nullptr, 1440, 2160, 1215, 285, "Data1", look::plain()},
    {"Command1", Kind::Button, nullptr, 120, 2160, 1215, 495, "Command1", kButton},
};

} // namespace

RecordGrid &Form_G3459::recordGrid()
{
    static RecordGrid grid(19, kFields);
    return grid;
}

Form_G3459::Form_G3459(const QString &databaseFolder, QWidget *parent)
    : Sheet(databaseFolder, {"Form_G3459", "配管用SUS鋼管", 4275, 4080, 6105, 3465, kControls}, parent)
{
    pairSizeLists(list("Combo1(0)"), list("Combo1(1)"), SelectedRow);
    showRowOnClick(list("Combo3"));
}

void Form_G3459::load()
{
    SelectedRow = 0;
    commonLoadSteps("Label2", 0, 3);
    bindTable(QStringLiteral("G3459"));
    DropDownList *first = list("Combo1(0)");
    DropDownList *second = list("Combo1(1)");
    recordLoad(recordGrid(), first, second);
    // Their first entries, without their click handlers: the show that
    // follows takes its size from SelectedRow.
    first->showEntry(0);
    second->showEntry(0);
    DropDownList *schedules = list("Combo3");
    for (const char *schedule : kSchedules)
        schedules->addEntry(QString::fromLatin1(schedule));
    selectFirstEntry(schedules);
}

void Form_G3459::showRow()
{
    const RecordGrid &grid = recordGrid();
    const int r = SelectedRow + 1;
    const int s = list("Combo3")->listIndex();
    const int w = wallThicknessField(s);
    const int m = unitMassField(s);

    // A wall thickness of 0 marks a schedule this size does not have: the
    // labels keep what they show, so all four always belong together.
    if (leadingNumber(grid.at(r, w)) == 0)
        return;

    // Read both numbers before any label changes, so a field that is not a
    // number leaves the four labels as they were.
    auto numberAt = [&](int field) {
        const QString &text = grid.at(r, field);
        if (const std::optional<double> number = numberFromText(text))
            return *number;
        throw fieldNotNumberError({data1().databaseName(), data1().recordSource(), r, field,
                                   data1().fieldName(field)},
                                  text);
    };
    const double outer = numberAt(kOuterDiameter);
    const double wall = numberAt(w);
    const double inner = outer - wall * 2;
    // Two numbers can give an inner diameter beyond any number (twice a wall
    // of 1e308): both are numbers, but no inner diameter follows from them.
    if (!std::isfinite(inner))
        throw DataError(QStringLiteral("データベース「%1」のテーブル「%2」のレコード %3 で、外径「%4」と"
                                       "肉厚「%5」からは内径を計算できません。")
                            .arg(data1().databaseName(), data1().recordSource(),
                                 QString::number(r), grid.at(r, kOuterDiameter), grid.at(r, w)));

    label("Label2", 0)->setText(grid.at(r, kOuterDiameter));
    label("Label2", 1)->setText(grid.at(r, w));
    label("Label2", 2)->setText(generalNumberText(inner));
    label("Label2", 3)->setText(grid.at(r, m));
}

} // namespace suntab

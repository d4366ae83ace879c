#include "sheets/form_b2220.h"

#include "data/conversions.h"
#include "sheets/dropdownlist.h"

namespace suntab {

namespace {

using look::box;
using look::hiddenAtStart;

// Table "B2220": field 1 and field 2 name the size in the two designations,
// field 3 is the pipe's outside diameter, field 4 the flange bore; fields 5
// to 12 are the block of nominal pressure "5", fields 13 to 20 that of "10",
// each in the order outside diameter, thickness, hub height, hub diameter,
// bolt circle, bolt-hole count, bolt-hole diameter, bolt size.
constexpr int kFields = 21;
constexpr int kPipeOuterDia = 3;
constexpr int kFlangeBore = 4;
constexpr int kBlockStart = 5;
constexpr int kBlockLength = 8;
constexpr int kHubHeight = 2; // within a block

constexpr Look kButtonCaption{colour::White, false, 9.75};

constexpr Control kControls[] = {
    // name, kind, container, left, top, width, height, text at design, look
    {"Label10", Kind::Label, nullptr, 120, 120, 5895, 495, "溶接式フランジ JIS B2220", look::title(15)},
    {"Command1", Kind::Button, nullptr, 3840, 120, 1215, 495, "Command1", kButtonCaption},
    {"Data1", Kind::Data, nullptr, 5160, 120, 1215, 285, "Data1", look::plain()},
    {"Frame1", Kind::Frame, nullptr, 120, 720, 1455, 1335, "呼び", look::frame(9.75)},
    {"Combo1(0)", Kind::List, "Frame1", 120, 240, 1215, 360, "Combo1", look::list()},
    {"Combo1(1)", Kind::List, "Frame1", 120, 840, 1215, 360, "Combo2", look::list()},
    {"Frame2", Kind::Frame, nullptr, 1680, 720, 1455, 855, "圧力", look::frame(9.75)},
    {"Combo3", Kind::List, "Frame2", 120, 240, 1215, 360, "Combo3", look::list()},
    {"Frame3", Kind::Frame, nullptr, 3240, 720, 2775, 855, "", look::frame()},
    {"Label1(0)", Kind::Label, "Frame3", 120, 240, 1215, 495, "鋼管外径", box()},
    {"Label2(0)", Kind::Label, "Frame3", 1440, 240, 1215, 495, "Label2-0", box()},
    // The flat drawing: a flange without hub.
    {"Frame4", Kind::Frame, nullptr, 120, 2160, 8895, 2895, "", look::frame()},
    {"Image1", Kind::Image, "Frame4", 960, 480, 7800, 2295, ":/drawings/b2220_flat.svg", look::plain()},
    {"Label2(1)", Kind::Label, "Frame4", 3720, 1920, 975, 375, "Label2-1", box()},
    {"Label2(2)", Kind::Label, "Frame4", 3720, 2400, 975, 375, "Label2-2", box()},
    {"Label2(3)", Kind::Label, "Frame4", 120, 1320, 975, 375, "Label2-3", box()},
    {"Label2(4)", Kind::Label, "Frame4", 7800, 1320, 975, 375, "Label2-4", hiddenAtStart(box())},
    {"Label2(5)", Kind::Label, "Frame4", 7800, 1800, 975, 375, "Label2-5", hiddenAtStart(box())},
    {"Label2(6)", Kind::Label, "Frame4", 6720, 720, 975, 375, "Label2-6", box()},
    {"Label2(7)", Kind::Label, "Frame4", 6720, 240, 975, 375, "Label2-7", box()},
    {"Label2(8)", Kind::Label, "Frame4", 7800, 240, 975, 375, "Label2-8", box()},
    {"Label2(9)", Kind::Label, "Frame4", 7800, 720, 975, 375, "Label2-9", box()},
    // The hub drawing: a flange with a hub. Stacked on Frame4 by the load.
    {"Frame5", Kind::Frame, nullptr, 120, 5160, 9975, 2895, "", look::frame()},
    {"Image2", Kind::Image, "Frame5", 960, 480, 7800, 2295, ":/drawings/b2220_hub.svg", look::plain()},
    {"Label3(1)", Kind::Label, "Frame5", 3720, 1920, 975, 375, "Label2-1", box()},
    {"Label3(2)", Kind::Label, "Frame5", 3720, 2400, 975, 375, "Label2-2", box()},
    {"Label3(3)", Kind::Label, "Frame5", 120, 1320, 975, 375, "Label2-3", box()},
    {"Label3(4)", Kind::Label, "Frame5", 7440, 1320, 975, 375, "Label2-4", box()},
    {"Label3(5)", Kind::Label, "Frame5", 3720, 240, 975, 375, "Label2-5", box()},
    {"Label3(6)", Kind::Label, "Frame5", 7800, 720, 975, 375, "Label2-6", box()},
    {"Label3(7)", Kind::Label, "Frame5", 6960, 240, 975, 375, "Label2-7", box()},
    {"Label3(8)", Kind::Label, "Frame5", 8040, 240, 975, 375, "Label2-8", box()},
    {"Label3(9)", Kind::Label, "Frame5", 8880, 720, 975, 375, "Label2-9", box()},
};

} // namespace

RecordGrid &Form_B2220::recordGrid()
{
    static RecordGrid grid(32, kFields);
    return grid;
}

Form_B2220::Form_B2220(const QString &databaseFolder, QWidget *parent)
    : Sheet(databaseFolder, {"Form_B2220", "溶接式フランジ", 1305, 1500, 10335, 8250, kControls}, parent)
{
    pairSizeLists(list("Combo1(0)"), list("Combo1(1)"), SelectedRow);
    showRowOnClick(list("Combo3"));
}

void Form_B2220::load()
{
    DropDownList *sizes1 = list("Combo1(0)");
    DropDownList *sizes2 = list("Combo1(1)");
    DropDownList *pressures = list("Combo3");

    // Every load starts from the first size, so its first show agrees with
    // the first entries the size lists show.
    SelectedRow = 0;
    commonLoadSteps("Label2", 0, 0);
    bindTable(QStringLiteral("B2220"));
    recordLoad(recordGrid(), sizes1, sizes2);
    sizes1->showEntry(0);
    sizes2->showEntry(0);
    pressures->addEntry(QStringLiteral("5"));
    pressures->addEntry(QStringLiteral("10"));
    selectFirstEntry(pressures);
    stackFrames("Frame4", {"Frame5"});
}

void Form_B2220::showRow()
{
    const int r = SelectedRow + 1;
    const int k = list("Combo3")->listIndex();
    const RecordGrid &grid = recordGrid();
    const int block = kBlockStart + kBlockLength * k;

    label("Label2", 0)->setText(grid.at(r, kPipeOuterDia));

    // A hub height that reads as 0 means a flange without hub.
    const bool flat = leadingNumber(grid.at(r, block + kHubHeight)) == 0;
    if (flat) {
        frame("Frame4")->show();
        frame("Frame5")->hide();
    } else {
        frame("Frame5")->show();
        frame("Frame4")->hide();
    }
    const char *drawing = flat ? "Label2" : "Label3";

    fillLabels(drawing, 1, 1, grid, r, kFlangeBore);
    fillLabels(drawing, 2, kBlockLength, grid, r, block);
    // The prefixes go before what was just filled in, so each stands once
    // however often the record is shown.
    QLabel *holeDia = label(drawing, 8);
    holeDia->setText(QStringLiteral("φ") + holeDia->text());
    QLabel *boltCircle = label(drawing, 6);
    boltCircle->setText(QStringLiteral("PCD") + boltCircle->text());
}

} // namespace suntab

#include "sheets/form_g3192.h"

#include "sheets/dropdownlist.h"

#include <iterator>

namespace suntab {

namespace {

using look::box;
using look::hiddenAtStart;
using look::rightAligned;

// The four tables share one layout: field 2 names the size, fields 3 to 8
// go to the kind's value labels 0 to 5, field 9 (mass per metre) to Label6.
constexpr int kFields = 10;
constexpr int kDesignation = 2;
constexpr int kFirstShown = 3;
constexpr int kUnitMass = 9;

constexpr Look kValue = rightAligned(box());
constexpr Look kHiddenValue = hiddenAtStart(kValue);

// Value labels at a drawing stand at pixel places relative to the drawing,
// which lies at 960, 480 in its frame; in twips that is 960 + 15x, 480 + 15y.
constexpr Control kControls[] = {
    // name, kind, container, left, top, width, height, text at design, look
    {"Label10", Kind::Label, nullptr, 120, 120, 7695, 495, "形鋼 JIS G3192", look::title(15)},
    {"Command1", Kind::Button, nullptr, 2520, 120, 1215, 495, "Command1", look::plain()},
    {"Data1", Kind::Data, nullptr, 3840, 120, 1215, 285, "Data1", look::plain()},
    {"Frame1", Kind::Frame, nullptr, 120, 720, 3015, 735, "種類", look::frame(9.75)},
    {"Combo1", Kind::List, "Frame1", 120, 240, 2775, 360, "Combo1", look::list()},
    {"Frame2", Kind::Frame, nullptr, 3240, 720, 3015, 735, "A×B", look::frame(9.75)},
    {"Combo2", Kind::List, "Frame2", 120, 240, 2775, 360, "Combo2", look::list()},
    {"Frame7", Kind::Frame, nullptr, 6360, 720, 1455, 855, "重量kg/m", look::frame()},
    {"Label6", Kind::Label, "Frame7", 120, 240, 1215, 495, "Label6", box()},
    // Channel.
    {"Frame3", Kind::Frame, nullptr, 120, 1560, 4215, 4095, "チャンネル", look::frame()},
    {"Image1", Kind::Image, "Frame3", 960, 480, 2415, 3555, ":/drawings/g3192_channel.svg", look::plain()},
    {"Label2(0)", Kind::Label, "Frame3", 120, 2040, 975, 375, "Label2-0", kValue},
    {"Label2(1)", Kind::Label, "Frame3", 1680, 240, 975, 375, "Label2-1", kValue},
    {"Label2(2)", Kind::Label, "Frame3", 1920, 1680, 975, 375, "Label2-2", kValue},
    {"Label2(3)", Kind::Label, "Frame3", 2280, 3600, 975, 375, "Label2-3", kValue},
    {"Label2(4)", Kind::Label, "Frame3", 2520, 2160, 975, 375, "Label2-4", kValue},
    {"Label2(5)", Kind::Label, "Frame3", 3120, 2640, 975, 375, "Label2-5", kValue},
    // H-section.
    {"Frame4", Kind::Frame, nullptr, 4440, 1560, 3735, 4095, "Ｈ形鋼", look::frame()},
    {"Image2", Kind::Image, "Frame4", 960, 480, 2190, 3555, ":/drawings/g3192_h.svg", look::plain()},
    {"Label3(0)", Kind::Label, "Frame4", 120, 2040, 975, 375, "Label3-0", kValue},
    {"Label3(1)", Kind::Label, "Frame4", 1680, 240, 975, 375, "Label3-1", kValue},
    {"Label3(2)", Kind::Label, "Frame4", 2280, 2040, 975, 375, "Label3-2", kValue},
    {"Label3(3)", Kind::Label, "Frame4", 1920, 3600, 975, 375, "Label3-3", kValue},
    {"Label3(4)", Kind::Label, "Frame4", 2640, 2640, 975, 375, "Label3-4", kValue},
    {"Label3(5)", Kind::Label, "Frame4", 120, 3600, 975, 375, "Label3-5", kHiddenValue},
    // I-section.
    {"Frame5", Kind::Frame, nullptr, 120, 5760, 4815, 4095, "Ｉ形鋼", look::frame()},
    {"Image3", Kind::Image, "Frame5", 960, 480, 2985, 3555, ":/drawings/g3192_i.svg", look::plain()},
    {"Label4(0)", Kind::Label, "Frame5", 120, 2040, 975, 375, "Label4-0", kValue},
    {"Label4(1)", Kind::Label, "Frame5", 2040, 240, 975, 375, "Label4-1", kValue},
    {"Label4(2)", Kind::Label, "Frame5", 2640, 1680, 975, 375, "Label4-2", kValue},
    {"Label4(3)", Kind::Label, "Frame5", 2160, 3600, 975, 375, "Label4-3", kValue},
    {"Label4(4)", Kind::Label, "Frame5", 3360, 2160, 975, 375, "Label4-4", kValue},
    {"Label4(5)", Kind::Label, "Frame5", 3720, 2640, 975, 375, "Label4-5", kValue},
    // Angle.
    {"Frame6", Kind::Frame, nullptr, 5040, 5760, 3975, 2295, "アングル", look::frame()},
    {"Image4", Kind::Image, "Frame6", 960, 480, 2640, 1725, ":/drawings/g3192_angle.svg", look::plain()},
    {"Label5(0)", Kind::Label, "Frame6", 120, 1320, 975, 375, "Label5-0", kValue},
    {"Label5(1)", Kind::Label, "Frame6", 2640, 240, 975, 375, "Label5-1", kHiddenValue},
    {"Label5(2)", Kind::Label, "Frame6", 1080, 240, 975, 375, "Label5-2", kValue},
    {"Label5(3)", Kind::Label, "Frame6", 2280, 960, 975, 375, "Label5-3", kValue},
    {"Label5(4)", Kind::Label, "Frame6", 2880, 1440, 975, 375, "Label5-4", kValue},
    {"Label5(5)", Kind::Label, "Frame6", 2880, 240, 975, 375, "Label5-5", kHiddenValue},
};

// SectionKind: the kind list's index chooses the table, the drawing frame
// and the value labels. H-sections have no toe radius, so their sixth label
// is never filled.
struct SectionKind
{
    const char *entry;
    const char *table;
    const char *frame;
    const char *labels;
    int labelCount;
};

constexpr SectionKind kKinds[] = {
    {"チャンネル", "G3192_1", "Frame3", "Label2", 6},
    {"Ｈ形鋼", "G3192_2", "Frame4", "Label3", 5},
    {"Ｉ形鋼", "G3192_3", "Frame5", "Label4", 6},
    {"アングル", "G3192_4", "Frame6", "Label5", 6},
};
constexpr int kKindCount = int(std::size(kKinds));

} // namespace

RecordGrid &Form_G3192::recordGrid()
{
    static RecordGrid grid(51, kFields);
    return grid;
}

Form_G3192::Form_G3192(const QString &databaseFolder, QWidget *parent)
    : Sheet(databaseFolder, {"Form_G3192", "形鋼", 0, 0, 9120, 10035, kControls}, parent)
{
    kindListOnClick(list("Combo1"), {"Frame3", "Frame4", "Frame5", "Frame6"},
                    [this] { kindClick(); });
    showRowOnClick(list("Combo2"));
}

void Form_G3192::load()
{
    commonLoadSteps("Label2", 0, 5);
    for (const SectionKind &kind : kKinds)
        list("Combo1")->addEntry(QString::fromUtf8(kind.entry));
    selectFirstEntry(list("Combo1"));
    stackFrames("Frame3", {"Frame4", "Frame5", "Frame6"});
}

void Form_G3192::kindClick()
{
    const int k = list("Combo1")->listIndex();
    if (k < 0 || k >= kKindCount)
        return;
    data1().setRecordSource(QString::fromLatin1(kKinds[k].table));
    showFrameOf(k);
    loadKind(recordGrid(), kDesignation, list("Combo2"));
}

// Shows the kind's frame, then hides the others in frame-number order.
void Form_G3192::showFrameOf(int kind)
{
    frame(QString::fromLatin1(kKinds[kind].frame))->show();
    for (int other = 0; other < kKindCount; ++other) {
        if (other != kind)
            frame(QString::fromLatin1(kKinds[other].frame))->hide();
    }
}

void Form_G3192::showRow()
{
    const int k = list("Combo1")->listIndex();
    const int r = list("Combo2")->listIndex() + 1;
    fillLabels(kKinds[k].labels, 0, kKinds[k].labelCount, recordGrid(), r, kFirstShown);
    label(QStringLiteral("Label6"))->setText(recordGrid().at(r, kUnitMass));
}

} // namespace suntab

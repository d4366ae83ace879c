#include "sheets/form_b0401.h"

#include "data/conversions.h"
#include "sheets/dropdownlist.h"

#include <limits>
#include <vector>

namespace suntab {

namespace {

using look::box;

constexpr Control kControls[] = {
    // name, kind, container, left, top, width, height, text at design, look
    {"Label10", Kind::Label, nullptr, 120, 120, 4815, 495, "軸・穴公差 JIS B0401", look::title(14.25)},
    {"Frame1", Kind::Frame, nullptr, 120, 720, 1935, 735, "基準径", look::frame()},
    {"Combo1", Kind::List, "Frame1", 120, 240, 1695, 360, "Combo1", look::list()},
    {"Frame2", Kind::Frame, nullptr, 120, 1560, 1935, 735, "ランク", look::frame()},
    {"Combo2", Kind::List, "Frame2", 120, 240, 1695, 360, "Combo2", look::list()},
    {"Frame3", Kind::Frame, nullptr, 2160, 720, 2775, 1455, "", look::frame()},
    {"Label1(0)", Kind::Label, "Frame3", 120, 240, 1215, 495, "最大", box()},
    {"Label2(0)", Kind::Label, "Frame3", 1440, 240, 1215, 495, "Label2-0", box()},
    {"Label1(1)", Kind::Label, "Frame3", 120, 840, 1215, 495, "最小", box()},
    {"Label2(1)", Kind::Label, "Frame3", 1440, 840, 1215, 495, "Label2-1", box()},
    {"Data1", Kind::Data, nullptr, 1440, 2400, 1140, 285, "Data1", look::plain()},
    {"Command1", Kind::Button, nullptr, 120, 2400, 1215, 495, "Command1", look::plain()},
};

constexpr const char *kClasses[] = {"H7", "H8", "H9", "f6", "f8", "h9"};

bool fits16(int value)
{
    return value >= std::numeric_limits<qint16>::min() &&
           value <= std::numeric_limits<qint16>::max();
}

} // namespace

Deviations limitsOf(const QString &toleranceClass, const ToleranceWidths &widths)
{
    int grade = 0;
    if (toleranceClass.size() >= 2) {
        switch (toleranceClass.at(1).unicode()) {
        case u'6': grade = widths.tol6; break;
        case u'7': grade = widths.tol7; break;
        case u'8': grade = widths.tol8; break;
        case u'9': grade = widths.tol9; break;
        default: break;
        }
    }
    Deviations d;
    const QChar position = toleranceClass.isEmpty() ? QChar() : toleranceClass.at(0);
    if (position == u'H') {
        d.min = 0;
        d.max = grade;
    } else if (position == u'f') {
        d.max = widths.fUpperDeviation;
        d.min = d.max - grade;
    } else if (position == u'h') {
        d.max = 0;
        d.min = 0 - grade;
    }
    return d;
}

Form_B0401::Form_B0401(const QString &databaseFolder, QWidget *parent)
    : Sheet(databaseFolder, {"Form_B0401", "軸・穴公差", 1290, 2355, 5025, 2955, kControls}, parent)
{
    showRowOnClick(list("Combo1"));
    showRowOnClick(list("Combo2"));
    // A class that is not among the entries (H6, f7) can be typed in; the
    // show computes it by the same rules.
    list("Combo2")->setTakesTypedText(true);
}

void Form_B0401::load()
{
    commonLoadSteps("Label2", 0, 1);
    bindTable(QStringLiteral("B0401"));
    DropDownList *sizes = list("Combo1");
    DropDownList *classes = list("Combo2");
    while (!data1().eof()) {
        sizes->addEntry(valueToText(data1().field(1)));
        data1().moveNext();
    }
    if (sizes->entryCount() == 0) {
        throw tableEmptyError(data1().databaseName(), data1().recordSource());
    }
    sizes->setText(sizes->entry(0));
    classes->setText(QStringLiteral("H7"));
    for (const char *c : kClasses)
        classes->addEntry(QString::fromLatin1(c));
    classes->setText(classes->entry(0));
    sizes->setListIndex(0);
    classes->setListIndex(0);
}

void Form_B0401::showRow()
{
    label("Label2", 0)->setText(QString());
    label("Label2", 1)->setText(QString());

    // Every show reads the whole table again from its first record; element
    // 0 stays zero, so no chosen size shows 0 and 0.
    std::vector<ToleranceWidths> widths(1);
    data1().moveFirst();
    while (!data1().eof()) {
        // Fields 2 to 6: Tol6, Tol7, Tol8, Tol9, FUpperDeviation.
        widths.push_back({data1().fieldInteger16(2), data1().fieldInteger16(3),
                          data1().fieldInteger16(4), data1().fieldInteger16(5),
                          data1().fieldInteger16(6)});
        data1().moveNext();
    }

    const int r = list("Combo1")->listIndex() + 1;
    const QString toleranceClass = list("Combo2")->text();
    const Deviations d = limitsOf(toleranceClass, r < int(widths.size()) ? widths[r] : ToleranceWidths{});
    if (!fits16(d.max) || !fits16(d.min)) {
        throw DataError(
            QStringLiteral("データベース「%1」のテーブル「%2」のレコード %3 で、公差クラス「%4」の"
                           "寸法許容差が整数の範囲（-32768 ～ 32767）を外れています。")
                .arg(data1().databaseName(), data1().recordSource())
                .arg(r)
                .arg(toleranceClass));
    }
    label("Label2", 0)->setText(QString::number(d.max));
    label("Label2", 1)->setText(QString::number(d.min));
}

} // namespace suntab

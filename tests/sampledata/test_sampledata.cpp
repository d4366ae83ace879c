// The bundled sample SUNTAB.mdb, read back through DataControl as the sheets
// read it: every table a sheet opens is there, within the sheet's capacity,
// with a value in every field the sheet reads, numbers where a sheet computes,
// and the standards' values at known places.
#include "data/conversions.h"
#include "data/datacontrol.h"
#include "data/dataerror.h"

#include <QFileInfo>
#include <QSet>
#include <QtTest>

#include <cmath>
#include <vector>

using namespace suntab;

namespace {

QString databasePath()
{
    return qEnvironmentVariable("SUNTAB_MDB");
}

struct Table
{
    QVector<QVector<FieldValue>> records;
    int fieldCount = 0;
};

// Reads a whole table as a sheet's record load does: refresh, then every
// record from the first until the end.
Table readTable(const QString &name)
{
    DataControl data;
    data.setDatabaseName(databasePath());
    data.setRecordSource(name);
    data.refresh();
    Table table;
    table.fieldCount = data.fieldCount();
    for (data.moveFirst(); !data.eof(); data.moveNext()) {
        QVector<FieldValue> record;
        for (int i = 0; i < data.fieldCount(); ++i)
            record.append(data.field(i));
        table.records.append(record);
    }
    return table;
}

bool isNumber(const FieldValue &value)
{
    switch (value.type) {
    case FieldValue::Type::Byte:
    case FieldValue::Type::Integer:
    case FieldValue::Type::Long:
    case FieldValue::Type::Single:
    case FieldValue::Type::Double:
    case FieldValue::Type::Currency:
    case FieldValue::Type::Decimal:
        return true;
    default:
        return false;
    }
}

QList<int> range(int from, int to)
{
    QList<int> list;
    for (int i = from; i <= to; ++i)
        list.append(i);
    return list;
}

// The row of a table whose designation field reads designation.
int rowOf(const Table &table, int designationField, const QString &designation)
{
    for (int r = 0; r < table.records.size(); ++r) {
        if (valueToText(table.records[r][designationField]) == designation)
            return r;
    }
    return -1;
}

// The number a field's text holds, or NaN, which fails every comparison.
double numberAt(const QVector<FieldValue> &record, int field)
{
    return numberFromText(valueToText(record[field])).value_or(std::nan(""));
}

// The size number of a designation such as "G25", "P10A" or "M12": the
// digits after the leading letter.
double sizeOf(const QString &designation)
{
    QString digits;
    for (int i = 1; i < designation.size() && (designation[i].isDigit() || designation[i] == u'.'); ++i)
        digits.append(designation[i]);
    return digits.toDouble();
}

// A value rounded to the given number of significant figures, halves away
// from zero, as the standards round their tabulated figures.
double roundToFigures(double value, int figures)
{
    const double unit = std::pow(10.0, std::floor(std::log10(std::abs(value))) - figures + 1);
    return std::round(value / unit * (1 + 1e-12)) * unit;
}

// The rings of one cross-section, from size first to size last, and the
// housing the standard gives every one of them.
struct ORingSection
{
    double crossSection; // the ring's thickness
    const char *first;
    const char *last;
    int sizes;
    double diameterStep; // D - d, twice the cylindrical groove's depth
    double deviation;    // of d (0 over -x) and of D (+x over 0)
    double widths[3];    // without, with one, with two backup rings
    double faceWidth;
    double faceDepth;
    double innerStep; // the size number minus the ring's inner diameter
};

// The cross-section groups of an O-ring series, in table order.
QList<ORingSection> oRingSections(const QString &table)
{
    if (table == "B2406_G") {
        return {{3.1, "G25", "G145", 25, 5, 0.1, {4.1, 5.6, 7.3}, 4.1, 2.4, 0.6},
                {5.7, "G150", "G300", 21, 10, 0.1, {7.5, 9, 11.5}, 7.5, 4.6, 0.7}};
    }
    return {{1.9, "P3", "P10", 8, 3, 0.05, {2.5, 3.9, 5.4}, 2.5, 1.4, 0.2},
            {2.4, "P10A", "P22", 12, 4, 0.06, {3.2, 4.4, 6}, 3.2, 1.8, 0.2},
            {3.5, "P22A", "P50", 28, 6, 0.08, {4.7, 6, 7.8}, 4.7, 2.7, 0.3},
            {5.7, "P48A", "P150", 33, 10, 0.1, {7.5, 9, 11.5}, 7.5, 4.6, 0.4},
            {8.4, "P150A", "P400", 41, 15, 0.1, {11, 13, 17}, 11, 6.9, 0.5}};
}

bool nearly(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

// The group of the ring a groove row is for, told by the row's face groove
// diameters, which are the ring's inner and outer diameter; -1 for none.
int sectionOf(const QList<ORingSection> &sections, const QVector<FieldValue> &record)
{
    const double crossSection = (numberAt(record, 12) - numberAt(record, 11)) / 2;
    for (int i = 0; i < sections.size(); ++i) {
        if (nearly(sections[i].crossSection, crossSection))
            return i;
    }
    return -1;
}

} // namespace

class TestSampleData : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void tables_data();
    void tables();
    void knownValues_data();
    void knownValues();
    void oRingGroovesFitTheirRing_data();
    void oRingGroovesFitTheirRing();
    void pipeWallsLeaveABoreAndThickenWithTheSchedule();
    void flangeDiametersNest();
    void boltNutAndWasherRowsHangTogether();
    void toleranceWidthsGrowWithTheGrade();
    void pipeMassFollowsTheStandardsFormula();
    void sectionMassFollowsTheAreaFormula_data();
    void sectionMassFollowsTheAreaFormula();
    void knownSizesOfWholeTables_data();
    void knownSizesOfWholeTables();
    void retainingRingGroovesFitTheirPart_data();
    void retainingRingGroovesFitTheirPart();
    void flangeFastenerAndGrooveRowsAtTheirEnds_data();
    void flangeFastenerAndGrooveRowsAtTheirEnds();
    void oRingHousingsFollowTheRingsSection_data();
    void oRingHousingsFollowTheRingsSection();
    void oRingSeriesRunGroupByGroup_data();
    void oRingSeriesRunGroupByGroup();
    void keywayDepthToleranceFollowsTheKeyWidth();
};

void TestSampleData::initTestCase()
{
    QVERIFY2(!databasePath().isEmpty(), "SUNTAB_MDB names no database");
    QVERIFY2(QFileInfo::exists(databasePath()), qPrintable(databasePath() + " does not exist"));
}

void TestSampleData::tables_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("fieldsRead");
    QTest::addColumn<QList<int>>("designations");
    // Fields stored as numbers: the ones a sheet computes with.
    QTest::addColumn<QList<int>>("numbers");
    // Fields stored as text that must still hold a plain number.
    QTest::addColumn<QList<int>>("numericTexts");

    QList<int> none;
    QTest::newRow("B0401") << "B0401" << 13 << 7 << QList<int>{1} << range(2, 6) << none;
    QTest::newRow("B1301") << "B1301" << 20 << 13 << QList<int>{1} << none
                           << QList<int>{3, 4, 5, 6, 7, 9, 10, 11, 12};
    QTest::newRow("B1176") << "B1176" << 17 << 18 << QList<int>{1} << none << range(2, 17);
    QTest::newRow("B2220") << "B2220" << 31 << 21 << QList<int>{1, 2} << QList<int>{7, 15}
                           << QList<int>{3, 4, 5, 6, 8, 9, 10, 11, 13, 14, 16, 17, 18, 19};
    QList<int> pipeNumbers{3};
    QList<int> pipeMasses;
    for (int s = 0; s < 7; ++s) {
        pipeNumbers.append(3 * s + 5);
        pipeMasses.append(3 * s + 6);
    }
    QTest::newRow("G3459") << "G3459" << 18 << 25 << QList<int>{1, 2} << pipeNumbers << pipeMasses;
    // Field 8 of the H-sections holds "-": they have no toe radius.
    QTest::newRow("G3192_1") << "G3192_1" << 50 << 10 << QList<int>{2} << none << range(3, 9);
    QTest::newRow("G3192_2") << "G3192_2" << 50 << 10 << QList<int>{2} << none
                             << QList<int>{3, 4, 5, 6, 7, 9};
    QTest::newRow("G3192_3") << "G3192_3" << 50 << 10 << QList<int>{2} << none << range(3, 9);
    QTest::newRow("G3192_4") << "G3192_4" << 50 << 10 << QList<int>{2} << none << range(3, 9);
    QTest::newRow("B2804_1") << "B2804_1" << 50 << 11 << QList<int>{1} << none << range(1, 10);
    QTest::newRow("B2804_2") << "B2804_2" << 50 << 11 << QList<int>{1} << none << range(1, 10);
    QTest::newRow("B2406_G") << "B2406_G" << 130 << 15 << QList<int>{1} << none << range(2, 14);
    QTest::newRow("B2406_P") << "B2406_P" << 130 << 15 << QList<int>{1} << none << range(2, 14);
}

void TestSampleData::tables()
{
    QFETCH(QString, table);
    QFETCH(int, capacity);
    QFETCH(int, fieldsRead);
    QFETCH(QList<int>, designations);
    QFETCH(QList<int>, numbers);
    QFETCH(QList<int>, numericTexts);

    const Table t = readTable(table);
    QVERIFY2(!t.records.isEmpty(), "no records");
    QVERIFY2(t.records.size() <= capacity,
             qPrintable(QStringLiteral("%1 records, capacity %2").arg(t.records.size()).arg(capacity)));
    QVERIFY(t.fieldCount >= fieldsRead);

    QSet<QString> seen[3];
    for (int r = 0; r < t.records.size(); ++r) {
        const auto &record = t.records[r];
        const QString where = QStringLiteral("record %1").arg(r + 1);
        // Field 0 is the running number.
        QCOMPARE(valueToText(record[0]), QString::number(r + 1));
        for (int f = 0; f < fieldsRead; ++f)
            QVERIFY2(!record[f].isNull(), qPrintable(where + QStringLiteral(", field %1 is null").arg(f)));
        for (int k = 0; k < designations.size(); ++k) {
            const QString name = valueToText(record[designations[k]]).trimmed();
            QVERIFY2(!name.isEmpty(), qPrintable(where + ": empty designation"));
            // A size list with two equal entries would hide a size.
            QVERIFY2(!seen[k].contains(name), qPrintable(where + ": designation repeated: " + name));
            seen[k].insert(name);
        }
        for (int f : numbers) {
            QVERIFY2(isNumber(record[f]), qPrintable(where + QStringLiteral(", field %1 is no number").arg(f)));
            if (table == "B0401")
                QVERIFY(toInteger16(record[f]).has_value());
        }
        for (int f : numericTexts) {
            const QString text = valueToText(record[f]);
            QVERIFY2(numberFromText(text).has_value(),
                     qPrintable(where + QStringLiteral(", field %1 holds no number: %2").arg(f).arg(text)));
        }
    }
}

void TestSampleData::knownValues_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("designationField");
    QTest::addColumn<QString>("designation");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("expected");

    const auto add = [](const char *table, int df, const QString &designation, int field, const QString &expected) {
        QTest::addRow("%s %s field %d", table, qPrintable(designation), field)
            << QString::fromLatin1(table) << df << designation << field << expected;
    };
    const auto u = [](const char *s) { return QString::fromUtf8(s); };

    // Tolerance widths and the upper deviation of f, in micrometres.
    add("B0401", 1, u("～3"), 2, "6");
    add("B0401", 1, u("～3"), 6, "-6");
    add("B0401", 1, u("18～30"), 3, "21");
    add("B0401", 1, u("18～30"), 6, "-20");
    add("B0401", 1, u("80～120"), 5, "87");
    add("B0401", 1, u("400～500"), 2, "40");
    add("B0401", 1, u("400～500"), 6, "-68");
    // Parallel keys.
    add("B1301", 1, u("6～8"), 2, u("2×2"));
    add("B1301", 1, u("6～8"), 4, "-0.006");
    add("B1301", 1, u("6～8"), 5, "-0.031");
    add("B1301", 1, u("6～8"), 7, "-0.029");
    add("B1301", 1, u("6～8"), 8, u("±0.0125"));
    add("B1301", 1, u("6～8"), 10, "1.0");
    add("B1301", 1, u("30～38"), 2, u("10×8"));
    add("B1301", 1, u("30～38"), 9, "5.0");
    add("B1301", 1, u("30～38"), 11, "+0.2");
    add("B1301", 1, u("200～230"), 2, u("50×28"));
    add("B1301", 1, u("200～230"), 8, u("±0.031"));
    // Bolts, nuts, socket head cap screws, washers.
    add("B1176", 1, "M10", 2, "1.5");
    add("B1176", 1, "M10", 5, "16");
    add("B1176", 1, "M10", 6, "17.77");
    add("B1176", 1, "M10", 11, "16");
    add("B1176", 1, "M10", 13, "17.5");
    add("B1176", 1, "M10", 14, "10.8");
    add("B1176", 1, "M10", 16, "20");
    add("B1176", 1, "M6", 7, "5.2");
    add("B1176", 1, "M24", 17, "4");
    // Welding flanges: 5K block from field 5, 10K block from field 13.
    add("B2220", 1, "50A", 2, "2B");
    add("B2220", 1, "50A", 3, "60.5");
    add("B2220", 1, "50A", 5, "130");
    add("B2220", 1, "50A", 7, "0");
    add("B2220", 1, "50A", 9, "105");
    add("B2220", 1, "50A", 13, "155");
    add("B2220", 1, "50A", 17, "120");
    add("B2220", 1, "50A", 20, "M16");
    add("B2220", 1, "100A", 18, "8");
    // Stainless pipe: schedule s is fields 3s+4 to 3s+6.
    add("G3459", 1, "100A", 2, "4B");
    add("G3459", 1, "100A", 3, "114.3");
    add("G3459", 1, "100A", 14, "6");
    add("G3459", 1, "100A", 15, "16.2");
    add("G3459", 1, "15A", 8, "2.1");
    add("G3459", 1, "6A", 23, "0");
    add("G3459", 1, "300A", 23, "33.3");
    // Steel sections.
    add("G3192_1", 2, u("150×75×6.5×10"), 7, "10");
    add("G3192_1", 2, u("150×75×6.5×10"), 9, "18.6");
    add("G3192_2", 2, u("200×200×8×12"), 7, "13");
    add("G3192_2", 2, u("200×200×8×12"), 9, "49.9");
    add("G3192_3", 2, u("200×100×7×10"), 9, "26.0");
    add("G3192_4", 2, u("50×50×6"), 6, "6");
    add("G3192_4", 2, u("50×50×6"), 7, "4.5");
    add("G3192_4", 2, u("50×50×6"), 9, "4.43");
    // Retaining rings.
    add("B2804_1", 1, "10", 3, "9.6");
    add("B2804_1", 1, "10", 5, "-0.09");
    add("B2804_1", 1, "10", 6, "1.15");
    add("B2804_1", 1, "10", 8, "+0.14");
    add("B2804_1", 1, "50", 3, "47.0");
    add("B2804_1", 1, "50", 5, "-0.25");
    add("B2804_2", 1, "20", 3, "21.0");
    add("B2804_2", 1, "20", 5, "+0.21");
    // O-ring grooves.
    add("B2406_G", 1, "G25", 2, "25");
    add("B2406_G", 1, "G25", 5, "30");
    add("B2406_G", 1, "G25", 10, "7.3");
    add("B2406_G", 1, "G150", 5, "160");
    add("B2406_P", 1, "P320", 5, "335");
    add("B2406_P", 1, "P320", 8, "11");
}

void TestSampleData::knownValues()
{
    QFETCH(QString, table);
    QFETCH(int, designationField);
    QFETCH(QString, designation);
    QFETCH(int, field);
    QFETCH(QString, expected);

    const Table t = readTable(table);
    const int r = rowOf(t, designationField, designation);
    QVERIFY2(r >= 0, qPrintable("no record " + designation));
    QCOMPARE(valueToText(t.records[r][field]), expected);
}

void TestSampleData::oRingGroovesFitTheirRing_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("B2406_G") << "B2406_G";
    QTest::newRow("B2406_P") << "B2406_P";
}

// Every groove row belongs to one O-ring, whose inner and outer diameter the
// face grooves give: the designation names the groove bottom d, on which the
// ring sits slightly stretched; both grooves are shallower than the ring is
// thick by the 8 to 30 % squeeze that seals without crushing it, and wider
// than the ring; each backup ring widens the cylindrical groove; and the
// deviations only ever deepen the groove. A row shifted by one column, or a
// ring of the wrong cross-section, breaks one of these.
void TestSampleData::oRingGroovesFitTheirRing()
{
    QFETCH(QString, table);
    const QList<ORingSection> sections = oRingSections(table);

    const Table t = readTable(table);
    for (const auto &record : t.records) {
        const QString name = valueToText(record[1]);
        const int s = sectionOf(sections, record);
        QVERIFY2(s >= 0, qPrintable(QStringLiteral("%1: no ring of the series lies between face grooves %2 and %3")
                                        .arg(name, valueToText(record[11]), valueToText(record[12]))));
        const double ring = sections[s].crossSection;
        const double small = numberAt(record, 2);
        const double large = numberAt(record, 5);
        const double ringInner = numberAt(record, 11);

        QCOMPARE(small, sizeOf(name));
        // Stretched by more than about 8 % a ring thins and loses its squeeze.
        QVERIFY2(ringInner < small && small <= 1.08 * ringInner,
                 qPrintable(QStringLiteral("%1: ring of %2 on a groove bottom of %3")
                                .arg(name, valueToText(record[11]), valueToText(record[2]))));
        const auto squeezes = [ring](double depth) {
            const double squeeze = 1 - depth / ring;
            return squeeze >= 0.08 && squeeze <= 0.30;
        };
        QVERIFY2(squeezes((large - small) / 2),
                 qPrintable(QStringLiteral("%1: groove %2 deep for a ring of %3")
                                .arg(name).arg((large - small) / 2).arg(ring)));
        QVERIFY2(squeezes(numberAt(record, 14)),
                 qPrintable(QStringLiteral("%1: face groove %2 deep for a ring of %3")
                                .arg(name, valueToText(record[14])).arg(ring)));
        QVERIFY2(numberAt(record, 8) > ring && numberAt(record, 13) > ring,
                 qPrintable(name + ": groove narrower than the ring is thick"));
        QVERIFY2(numberAt(record, 8) < numberAt(record, 9) && numberAt(record, 9) < numberAt(record, 10),
                 qPrintable(name + ": groove widths do not grow with the backup rings"));
        QCOMPARE(valueToText(record[3]), QStringLiteral("0"));
        QVERIFY(numberAt(record, 4) < 0);
        QVERIFY(numberAt(record, 6) > 0);
        QCOMPARE(valueToText(record[7]), QStringLiteral("0"));
    }
}

// A listed schedule leaves a bore (the sheet shows outside diameter minus
// twice the wall), and within one size a higher schedule has a thicker wall.
void TestSampleData::pipeWallsLeaveABoreAndThickenWithTheSchedule()
{
    const Table t = readTable("G3459");
    double previousOd = 0;
    for (const auto &record : t.records) {
        const QString name = valueToText(record[1]);
        const double od = numberAt(record, 3);
        QVERIFY2(od > previousOd, qPrintable(name + ": sizes out of order"));
        previousOd = od;
        double previousWall = 0;
        for (int s = 0; s < 7; ++s) {
            const double wall = numberAt(record, 3 * s + 5);
            if (wall == 0)
                continue;
            QVERIFY2(od - 2 * wall > 0, qPrintable(name + QStringLiteral(": schedule block %1 leaves no bore").arg(s)));
            QVERIFY2(wall > previousWall,
                     qPrintable(name + QStringLiteral(": schedule block %1 no thicker than the one before").arg(s)));
            previousWall = wall;
        }
    }
}

// In both classes the pipe slips into the bore, the bolt circle lies between
// the bore and the rim, the bolt passes its hole, and a hub is given whole or
// not at all.
void TestSampleData::flangeDiametersNest()
{
    const Table t = readTable("B2220");
    for (const auto &record : t.records) {
        const QString name = valueToText(record[1]);
        const double pipe = numberAt(record, 3);
        const double bore = numberAt(record, 4);
        QVERIFY2(pipe < bore, qPrintable(name + ": bore smaller than the pipe"));
        for (int k = 0; k < 2; ++k) {
            const int b = 5 + 8 * k;
            const QString where = name + (k == 0 ? " 5K" : " 10K");
            const double outer = numberAt(record, b);
            const double thickness = numberAt(record, b + 1);
            const double hubHeight = numberAt(record, b + 2);
            const double hubDia = numberAt(record, b + 3);
            const double boltCircle = numberAt(record, b + 4);
            const double holes = numberAt(record, b + 5);
            const double holeDia = numberAt(record, b + 6);
            const double bolt = sizeOf(valueToText(record[b + 7]));
            QVERIFY2(bore < boltCircle - holeDia && boltCircle + holeDia < outer,
                     qPrintable(where + ": bolt holes outside the flange face"));
            QVERIFY2(bolt > 0 && bolt < holeDia, qPrintable(where + ": bolt does not pass its hole"));
            QVERIFY2(holes >= 4 && std::fmod(holes, 4) == 0, qPrintable(where + ": odd number of bolt holes"));
            QVERIFY2((hubHeight == 0) == (hubDia == 0), qPrintable(where + ": hub height and diameter disagree"));
            if (hubHeight != 0) {
                QVERIFY2(hubHeight > thickness, qPrintable(where + ": hub no higher than the plate"));
                QVERIFY2(pipe < hubDia && hubDia < boltCircle - holeDia, qPrintable(where + ": hub diameter"));
            }
        }
    }
}

// One thread size per row: the bolt's shank and the socket head's height are
// the thread diameter, corners lie outside flats, the style 1 nut stands
// above the thin nut, the counterbore takes the socket head, and the washer
// passes the thread.
void TestSampleData::boltNutAndWasherRowsHangTogether()
{
    const Table t = readTable("B1176");
    double previousPitch = 0;
    for (const auto &record : t.records) {
        const QString name = valueToText(record[1]);
        const double d = sizeOf(name);
        const double pitch = numberAt(record, 2);
        QVERIFY2(pitch >= previousPitch, qPrintable(name + ": pitch out of order"));
        previousPitch = pitch;
        QCOMPARE(numberAt(record, 3), d);
        QCOMPARE(numberAt(record, 12), d);
        QVERIFY2(numberAt(record, 6) > numberAt(record, 5), qPrintable(name + ": bolt corners inside flats"));
        QVERIFY2(numberAt(record, 10) > numberAt(record, 9), qPrintable(name + ": nut corners inside flats"));
        QVERIFY2(numberAt(record, 7) > numberAt(record, 8), qPrintable(name + ": thin nut above the style 1 nut"));
        QVERIFY2(numberAt(record, 13) > numberAt(record, 11) && numberAt(record, 14) > numberAt(record, 12),
                 qPrintable(name + ": counterbore does not take the head"));
        QVERIFY2(d < numberAt(record, 15) && numberAt(record, 15) < numberAt(record, 16),
                 qPrintable(name + ": washer diameters"));
    }
}

void TestSampleData::toleranceWidthsGrowWithTheGrade()
{
    const Table t = readTable("B0401");
    int previousTol9 = 0;
    for (const auto &record : t.records) {
        const int tol6 = *toInteger16(record[2]);
        const int tol7 = *toInteger16(record[3]);
        const int tol8 = *toInteger16(record[4]);
        const int tol9 = *toInteger16(record[5]);
        const int f = *toInteger16(record[6]);
        QVERIFY(0 < tol6 && tol6 < tol7 && tol7 < tol8 && tol8 < tol9);
        QVERIFY(tol9 > previousTol9);
        QVERIFY(f < 0);
        previousTol9 = tol9;
    }
}

// The unit mass of a stainless pipe is the standard's W = 0.02491 t (D - t),
// kg/m, to three significant figures.
void TestSampleData::pipeMassFollowsTheStandardsFormula()
{
    const Table t = readTable("G3459");
    for (const auto &record : t.records) {
        const double od = *numberFromText(valueToText(record[3]));
        for (int s = 0; s < 7; ++s) {
            const double wall = *numberFromText(valueToText(record[3 * s + 5]));
            const double mass = *numberFromText(valueToText(record[3 * s + 6]));
            if (wall == 0) {
                QCOMPARE(mass, 0.0);
                continue;
            }
            const double w = 0.02491 * wall * (od - wall);
            const double unit = std::pow(10.0, std::floor(std::log10(w)) - 2);
            QVERIFY2(std::abs(mass - w) <= unit / 2 + 1e-9,
                     qPrintable(QStringLiteral("%1 schedule block %2: %3 for %4")
                                    .arg(valueToText(record[1])).arg(s).arg(mass).arg(w)));
        }
    }
}

void TestSampleData::sectionMassFollowsTheAreaFormula_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("channels") << "G3192_1";
    QTest::newRow("H-sections") << "G3192_2";
    QTest::newRow("I-sections") << "G3192_3";
    QTest::newRow("angles") << "G3192_4";
}

// A section's unit mass is 0.785 kg/m per cm² of its area, to three figures,
// from the area by the standard's formula for the kind, to four figures. A
// thickness or radius copied wrong, or a mass from another size's row, moves
// the mass by more than the rounding allows.
void TestSampleData::sectionMassFollowsTheAreaFormula()
{
    QFETCH(QString, table);
    const Table t = readTable(table);
    for (const auto &record : t.records) {
        const QString name = valueToText(record[2]);
        const double h = numberAt(record, 3);
        const double b = numberAt(record, 4);
        const double web = numberAt(record, 5);
        const double flange = numberAt(record, 6);
        double area = 0; // mm²
        if (table == "G3192_1") {
            const double fillet = numberAt(record, 7), toe = numberAt(record, 8);
            area = h * web + 2 * flange * (b - web) + 0.349 * (fillet * fillet - toe * toe);
        } else if (table == "G3192_2") {
            const double fillet = numberAt(record, 7);
            area = web * (h - 2 * flange) + 2 * b * flange + 0.858 * fillet * fillet;
        } else if (table == "G3192_3") {
            const double fillet = numberAt(record, 7), toe = numberAt(record, 8);
            area = h * web + 2 * flange * (b - web) + 0.615 * (fillet * fillet - toe * toe);
        } else {
            // The angle drawing shows the leg thickness twice and the toe
            // radius before the fillet radius.
            QCOMPARE(web, flange);
            const double toe = numberAt(record, 7), fillet = numberAt(record, 8);
            area = web * (2 * h - web) + 0.215 * (fillet * fillet - 2 * toe * toe);
        }
        const double expected = roundToFigures(0.785 * roundToFigures(area / 100, 4), 3);
        const double mass = numberAt(record, 9);
        QVERIFY2(std::abs(mass - expected) < 1e-9,
                 qPrintable(QStringLiteral("%1: %2 kg/m, the area gives %3").arg(name).arg(mass).arg(expected)));
    }
}

// The first, last and once-missing sizes of the tables filled to the
// standard's whole list, checked as knownValues checks the others.
void TestSampleData::knownSizesOfWholeTables_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("designationField");
    QTest::addColumn<QString>("designation");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("expected");

    const auto add = [](const char *table, int df, const char *designation, int field, const char *expected) {
        const QString name = QString::fromUtf8(designation);
        QTest::addRow("%s %s field %d", table, designation, field)
            << QString::fromLatin1(table) << df << name << field << QString::fromUtf8(expected);
    };
    add("G3192_1", 2, "180×75×7×10.5", 7, "11");
    add("G3192_1", 2, "180×75×7×10.5", 9, "21.4");
    add("G3192_1", 2, "380×100×13×20", 9, "67.3");
    add("G3192_2", 2, "100×50×5×7", 9, "9.30");
    add("G3192_2", 2, "248×124×5×8", 9, "25.1");
    add("G3192_2", 2, "498×432×45×70", 7, "22");
    add("G3192_2", 2, "498×432×45×70", 9, "605");
    add("G3192_2", 2, "890×299×15×23", 9, "210");
    add("G3192_3", 2, "400×150×12.5×25", 7, "27");
    add("G3192_3", 2, "400×150×12.5×25", 8, "13.5");
    add("G3192_3", 2, "400×150×12.5×25", 9, "95.8");
    add("B2804_1", 1, "120", 2, "143");
    add("B2804_1", 1, "120", 3, "116.0");
    add("B2804_1", 1, "120", 5, "-0.54");
    add("B2804_1", 1, "120", 6, "4.2");
    add("B2804_1", 1, "36", 6, "1.90");
    add("B2804_1", 1, "36", 9, "2");

    // O-ring grooves, whole rows from field 2: the first size, the first of
    // each cross-section group that was missing, P22.4 on its ring of 22.1,
    // and the last G size.
    const auto addRow = [](const char *table, const char *designation, const QStringList &fields) {
        for (int i = 0; i < fields.size(); ++i) {
            QTest::addRow("%s %s field %d", table, designation, i + 2)
                << QString::fromLatin1(table) << 1 << QString::fromLatin1(designation) << i + 2 << fields[i];
        }
    };
    addRow("B2406_P", "P3", {"3", "0", "-0.05", "6", "+0.05", "0", "2.5", "3.9", "5.4", "2.8", "6.6", "2.5", "1.4"});
    addRow("B2406_P", "P10A", {"10", "0", "-0.06", "14", "+0.06", "0", "3.2", "4.4", "6", "9.8", "14.6", "3.2", "1.8"});
    addRow("B2406_P", "P22.4",
           {"22.4", "0", "-0.08", "28.4", "+0.08", "0", "4.7", "6", "7.8", "22.1", "29.1", "4.7", "2.7"});
    addRow("B2406_P", "P48A", {"48", "0", "-0.1", "58", "+0.1", "0", "7.5", "9", "11.5", "47.6", "59", "7.5", "4.6"});
    addRow("B2406_P", "P150A",
           {"150", "0", "-0.1", "165", "+0.1", "0", "11", "13", "17", "149.5", "166.3", "11", "6.9"});
    addRow("B2406_G", "G300",
           {"300", "0", "-0.1", "310", "+0.1", "0", "7.5", "9", "11.5", "299.3", "310.7", "7.5", "4.6"});
}

void TestSampleData::knownSizesOfWholeTables()
{
    knownValues();
}

void TestSampleData::retainingRingGroovesFitTheirPart_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("shaft");
    QTest::newRow("shafts") << "B2804_1" << true;
    QTest::newRow("holes") << "B2804_2" << false;
}

// A shaft's groove is cut below its surface and the fitted ring stands out
// beyond it; a bore's groove is cut outside the bore and the ring stands in
// from it. The groove diameter may only deviate into the part's material
// side, and the groove is wider than the ring is thick. A row shifted by one
// column, or a hole row in the shaft table, breaks one of these.
void TestSampleData::retainingRingGroovesFitTheirPart()
{
    QFETCH(QString, table);
    QFETCH(bool, shaft);
    const Table t = readTable(table);
    double previous = 0;
    for (const auto &record : t.records) {
        const QString name = valueToText(record[1]);
        const double nominal = numberAt(record, 1);
        const double fitted = numberAt(record, 2);
        const double groove = numberAt(record, 3);
        QVERIFY2(nominal > previous, qPrintable(name + ": sizes out of order"));
        previous = nominal;
        QCOMPARE(valueToText(record[4]), QStringLiteral("0"));
        const double deviation = numberAt(record, 5);
        if (shaft) {
            QVERIFY2(groove < nominal && nominal < fitted, qPrintable(name + ": diameters do not nest for a shaft"));
            QVERIFY2(deviation < 0, qPrintable(name + ": groove diameter deviates away from the shaft's axis"));
        } else {
            QVERIFY2(fitted < nominal && nominal < groove, qPrintable(name + ": diameters do not nest for a hole"));
            QVERIFY2(deviation > 0, qPrintable(name + ": groove diameter deviates towards the bore's axis"));
        }
        QVERIFY2(nominal - groove < 0.1 * nominal && groove - nominal < 0.1 * nominal,
                 qPrintable(name + ": groove deeper than a tenth of the diameter"));
        QCOMPARE(valueToText(record[7]), QStringLiteral("0"));
        QVERIFY(numberAt(record, 8) > 0);
        QVERIFY2(numberAt(record, 6) > numberAt(record, 10),
                 qPrintable(name + ": groove narrower than the ring is thick"));
        QVERIFY(numberAt(record, 9) > 0);
    }
}

// The first and last rows of the flange and fastener tables, and the last
// rows that the reproduced O-ring housing table gives, where a shifted or
// truncated table shows first. The flange rows agree with
// a second published table of both classes.
void TestSampleData::flangeFastenerAndGrooveRowsAtTheirEnds_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("designationField");
    QTest::addColumn<QString>("designation");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("expected");

    const auto add = [](const char *table, const char *designation, const QStringList &fields, int first) {
        for (int i = 0; i < fields.size(); ++i) {
            QTest::addRow("%s %s field %d", table, designation, first + i)
                << QString::fromLatin1(table) << 1 << QString::fromLatin1(designation) << first + i << fields[i];
        }
    };
    // Welding flanges: the whole class block, 5K from field 5, 10K from field 13.
    add("B2220", "10A", {"3/8B", "17.3", "17.8"}, 2);
    add("B2220", "10A", {"75", "9", "0", "0", "55", "4", "12", "M10"}, 5);
    add("B2220", "10A", {"90", "12", "0", "0", "65", "4", "15", "M12"}, 13);
    add("B2220", "300A", {"12B", "318.5", "321.0"}, 2);
    add("B2220", "300A", {"430", "22", "0", "0", "390", "12", "23", "M20"}, 5);
    add("B2220", "300A", {"445", "24", "0", "0", "400", "16", "25", "M22"}, 13);
    // Bolts, nuts, socket head cap screws, counterbores, washers.
    add("B1176", "M3", {"0.5", "3", "2", "5.5", "6.01", "2.4", "1.8", "5.5", "6.01",
                        "5.5", "3", "6.5", "3.3", "3.2", "7", "0.5"}, 2);
    add("B1176", "M24", {"3", "24", "15", "36", "39.98", "21.5", "12", "36", "39.55",
                         "36", "24", "39", "25.5", "25", "44", "4"}, 2);
    // O-ring grooves.
    add("B2406_G", "G185", {"185", "0", "-0.1", "195", "+0.1", "0", "7.5", "9", "11.5",
                            "184.3", "195.7", "7.5", "4.6"}, 2);
    add("B2406_P", "P400", {"400", "0", "-0.1", "415", "+0.1", "0", "11", "13", "17",
                            "399.5", "416.3", "11", "6.9"}, 2);
}

void TestSampleData::flangeFastenerAndGrooveRowsAtTheirEnds()
{
    knownValues();
}

void TestSampleData::oRingHousingsFollowTheRingsSection_data()
{
    oRingGroovesFitTheirRing_data();
}

// Every ring of one cross-section has the same housing: D - d, the
// deviations, the three groove widths and the face groove's width and depth;
// the cylindrical groove without a backup ring is as wide as the face groove.
// Within one cross-section the ring's inner diameter stands a fixed step below
// its size number, so the face groove's inner diameter follows from the
// designation. A value copied from a ring of another section breaks one of
// these.
void TestSampleData::oRingHousingsFollowTheRingsSection()
{
    QFETCH(QString, table);
    const QList<ORingSection> sections = oRingSections(table);

    const Table t = readTable(table);
    for (const auto &record : t.records) {
        const QString name = valueToText(record[1]);
        const int s = sectionOf(sections, record);
        QVERIFY2(s >= 0, qPrintable(name + ": no ring of the series fits its face grooves"));
        const ORingSection &section = sections[s];
        const auto expect = [&](int field, double value) {
            return nearly(numberAt(record, field), value)
                ? QString()
                : QStringLiteral("%1: field %2 is %3, the ring of %4 asks for %5")
                      .arg(name).arg(field).arg(valueToText(record[field])).arg(section.crossSection).arg(value);
        };
        QStringList faults{expect(5, sizeOf(name) + section.diameterStep),
                           expect(4, -section.deviation),
                           expect(6, section.deviation),
                           expect(8, section.widths[0]),
                           expect(9, section.widths[1]),
                           expect(10, section.widths[2]),
                           expect(11, sizeOf(name) - section.innerStep),
                           expect(13, section.faceWidth),
                           expect(14, section.faceDepth)};
        faults.removeAll(QString());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join('\n')));
        QVERIFY2(valueToText(record[6]).startsWith(u'+'), qPrintable(name + ": upper deviation of D without its sign"));
    }
}

void TestSampleData::oRingSeriesRunGroupByGroup_data()
{
    oRingGroovesFitTheirRing_data();
}

// A series holds every size of the standard, one cross-section group after
// the other (so P48A follows P50), each group from its first size to its last
// with its sizes rising. A lost, repeated or misplaced row shows here.
void TestSampleData::oRingSeriesRunGroupByGroup()
{
    QFETCH(QString, table);
    const QList<ORingSection> sections = oRingSections(table);
    QVector<QStringList> names(sections.size());

    const Table t = readTable(table);
    int previous = 0;
    for (const auto &record : t.records) {
        const QString name = valueToText(record[1]);
        const int s = sectionOf(sections, record);
        QVERIFY2(s >= previous, qPrintable(name + ": out of its cross-section group's place"));
        if (!names[s].isEmpty())
            QVERIFY2(sizeOf(name) > sizeOf(names[s].last()), qPrintable(name + " after " + names[s].last()));
        names[s].append(name);
        previous = s;
    }
    for (int s = 0; s < sections.size(); ++s) {
        const ORingSection &section = sections[s];
        QVERIFY2(!names[s].isEmpty(), qPrintable(QStringLiteral("no ring of %1").arg(section.crossSection)));
        QCOMPARE(names[s].first(), QString::fromLatin1(section.first));
        QCOMPARE(names[s].last(), QString::fromLatin1(section.last));
        QCOMPARE(names[s].size(), section.sizes);
    }
}

// The keyway depth tolerance (shaft and hub alike) goes by the key's width:
// +0.1 up to 6, +0.2 from 8 to 32, +0.3 from 36, always over 0. The key's
// nominal size names the same width as the slot.
void TestSampleData::keywayDepthToleranceFollowsTheKeyWidth()
{
    const Table t = readTable("B1301");
    for (const auto &record : t.records) {
        const QString key = valueToText(record[2]);
        const double width = numberAt(record, 3);
        QCOMPARE(key.section(u'×', 0, 0), valueToText(record[3]));
        const QString upper = width <= 6 ? "+0.1" : width <= 32 ? "+0.2" : "+0.3";
        QVERIFY2(valueToText(record[11]) == upper,
                 qPrintable(QStringLiteral("%1: depth tolerance %2, not %3").arg(key, valueToText(record[11]), upper)));
        QCOMPARE(valueToText(record[12]), QStringLiteral("0"));
    }
}

QTEST_GUILESS_MAIN(TestSampleData)
#include "test_sampledata.moc"

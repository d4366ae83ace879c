// The conversions of field values: to text, the leading-number reading, the
// number reading of a whole text, and the 16-bit integer reading.
#include "data/conversions.h"
#include "data/mdbtable.h"
#include "testlocale.h"

#include <QTemporaryDir>
#include <QtTest>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

using namespace suntab;
using Type = FieldValue::Type;

Q_DECLARE_METATYPE(suntab::FieldValue)
Q_DECLARE_METATYPE(std::optional<double>)
Q_DECLARE_METATYPE(std::optional<std::int16_t>)

namespace QTest {
template<>
char *toString(const std::optional<double> &v)
{
    return qstrdup(v ? QByteArray::number(*v, 'g', 17).constData() : "nothing");
}
template<>
char *toString(const std::optional<std::int16_t> &v)
{
    return qstrdup(v ? QByteArray::number(*v).constData() : "nothing");
}
} // namespace QTest

namespace {

FieldValue whole(Type type, std::int64_t v)
{
    FieldValue f;
    f.type = type;
    f.integer = v;
    return f;
}

FieldValue real(Type type, double v)
{
    FieldValue f;
    f.type = type;
    f.number = v;
    return f;
}

FieldValue text(Type type, const QString &t)
{
    FieldValue f;
    f.type = type;
    f.text = t;
    return f;
}

const std::optional<double> noNumber;
const std::optional<std::int16_t> noInteger;

} // namespace

class TestConversions : public QObject
{
    Q_OBJECT
private slots:
    void generalNumber_data();
    void generalNumber();
    void valueText_data();
    void valueText();
    void leading_data();
    void leading();
    void wholeText_data();
    void wholeText();
    void integer16_data();
    void integer16();
    void decimalDigits_data();
    void decimalDigits();
    void sameResultsUnderOtherLocales();
};

void TestConversions::generalNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    // The pipe sheet's inner diameter: double differences lie just above
    // the decimal result, 15 digits hide that.
    QTest::newRow("13.8 - 2 x 2.8") << 13.8 - 2 * 2.8 << "8.2";
    QTest::newRow("13.8 - 2 x 3.4") << 13.8 - 2 * 3.4 << "7";
    QTest::newRow("13.8 - 2 x 1.20") << 13.8 - 2 * *numberFromText("1.20") << "11.4";
    QTest::newRow("0.1 + 0.2") << 0.1 + 0.2 << "0.3";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("-0.5") << -0.5 << "-0.5";
    QTest::newRow("whole") << 100.0 << "100";
    QTest::newRow("negative") << -1234.5 << "-1234.5";
    QTest::newRow("15 digits") << 1.23456789012345678 << "1.23456789012346";
    QTest::newRow("largest without exponent") << 999999999999999.0 << "999999999999999";
    QTest::newRow("1E+15") << 1e15 << "1E+15";
    QTest::newRow("rounds up to 1E+15") << 999999999999999.9 << "1E+15";
    QTest::newRow("1.5E+15") << 1.5e15 << "1.5E+15";
    QTest::newRow("-1E+15") << -1e15 << "-1E+15";
    QTest::newRow("1E+100") << 1e100 << "1E+100";
    QTest::newRow("0.0001") << 0.0001 << "0.0001";
    QTest::newRow("0.00012345") << 0.00012345 << "0.00012345";
    QTest::newRow("1E-05") << 1e-5 << "1E-05";
    QTest::newRow("2.5E-07") << 2.5e-7 << "2.5E-07";
    QTest::newRow("-1E-300") << -1e-300 << "-1E-300";
}

void TestConversions::generalNumber()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(generalNumberText(value), expected);
}

void TestConversions::valueText_data()
{
    QTest::addColumn<FieldValue>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("null") << FieldValue() << "";
    QTest::newRow("empty text") << text(Type::Text, "") << "";
    QTest::newRow("text as stored") << text(Type::Text, " M6 ～ ") << " M6 ～ ";
    QTest::newRow("byte") << whole(Type::Byte, 255) << "255";
    QTest::newRow("integer") << whole(Type::Integer, -32768) << "-32768";
    QTest::newRow("long") << whole(Type::Long, 2147483647) << "2147483647";
    QTest::newRow("single 13.8") << real(Type::Single, double(13.8f)) << "13.8";
    QTest::newRow("single 0.1") << real(Type::Single, double(0.1f)) << "0.1";
    QTest::newRow("single 1234567") << real(Type::Single, double(1234567.0f)) << "1234567";
    QTest::newRow("single 7 digits of 12345678")
        << real(Type::Single, double(12345678.0f)) << "12345680";
    QTest::newRow("single 1E-05") << real(Type::Single, double(1e-5f)) << "1E-05";
    QTest::newRow("double 13.8") << real(Type::Double, 13.8) << "13.8";
    QTest::newRow("double 1E+15") << real(Type::Double, 1e15) << "1E+15";
    QTest::newRow("currency 13.8") << whole(Type::Currency, 138000) << "13.8";
    QTest::newRow("currency 4 decimals") << whole(Type::Currency, 12345) << "1.2345";
    QTest::newRow("currency whole") << whole(Type::Currency, 10000) << "1";
    QTest::newRow("currency -0.5") << whole(Type::Currency, -5000) << "-0.5";
    QTest::newRow("currency zero") << whole(Type::Currency, 0) << "0";
    QTest::newRow("currency smallest")
        << whole(Type::Currency, std::numeric_limits<std::int64_t>::min())
        << "-922337203685477.5808";
    QTest::newRow("decimal") << text(Type::Decimal, "12345678901234567890.5")
                             << "12345678901234567890.5";
    QTest::newRow("true") << whole(Type::Boolean, 1) << "True";
    QTest::newRow("false") << whole(Type::Boolean, 0) << "False";
    QTest::newRow("date") << real(Type::DateTime, 45000) << "2023/03/15";
    QTest::newRow("date and time") << real(Type::DateTime, 45000.5) << "2023/03/15 12:00:00";
    QTest::newRow("time alone") << real(Type::DateTime, 13.0 / 24 + 1.0 / 86400) << "13:00:01";
    QTest::newRow("before 1899-12-30") << real(Type::DateTime, -1.25) << "1899/12/29 06:00:00";
    QTest::newRow("rounds to next day") << real(Type::DateTime, 45000.9999999) << "2023/03/16";
    QTest::newRow("date out of range") << real(Type::DateTime, 1e9) << "1000000000";
}

void TestConversions::valueText()
{
    QFETCH(FieldValue, value);
    QFETCH(QString, expected);
    QCOMPARE(valueToText(value), expected);
}

void TestConversions::leading_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("blanks") << "   " << 0.0;
    QTest::newRow("0") << "0" << 0.0;
    QTest::newRow("0.0") << "0.0" << 0.0;
    QTest::newRow("lone minus") << "-" << 0.0;
    QTest::newRow("lone point") << "." << 0.0;
    QTest::newRow("starts with a letter") << "mm25" << 0.0;
    QTest::newRow("25mm") << "25mm" << 25.0;
    QTest::newRow("0.5") << "0.5" << 0.5;
    QTest::newRow("-3") << "-3" << -3.0;
    QTest::newRow("+7") << "+7" << 7.0;
    QTest::newRow("1.2") << "1.2" << 1.2;
    QTest::newRow("1.2mm") << "1.2mm" << 1.2;
    QTest::newRow("blanks, tabs, line feeds anywhere") << " 1 2\t.\n5 " << 12.5;
    QTest::newRow("blank after sign") << "- 3" << -3.0;
    QTest::newRow("point first") << ".5" << 0.5;
    QTest::newRow("minus point") << "-.5" << -0.5;
    QTest::newRow("second point stops") << "1.2.3" << 1.2;
    QTest::newRow("exponent") << "1.5e3x" << 1500.0;
    QTest::newRow("signed exponent") << "25E-1" << 2.5;
    QTest::newRow("letter e without digits") << "1e" << 1.0;
    QTest::newRow("exponent sign without digits") << "1E+mm" << 1.0;
    QTest::newRow("full-width digits are not digits") << "１２" << 0.0;
    QTest::newRow("ideographic space stops") << "3　4" << 3.0;
    QTest::newRow("carriage return stops") << "3\r4" << 3.0;
}

void TestConversions::leading()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    QCOMPARE(leadingNumber(text), expected);
}

void TestConversions::wholeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::optional<double>>("expected");
    QTest::newRow("plain") << "13.8" << std::optional<double>(13.8);
    QTest::newRow("surrounding blanks") << " \t13.8  \r\n" << std::optional<double>(13.8);
    QTest::newRow("trailing zero") << "1.20" << std::optional<double>(1.2);
    QTest::newRow("exponent") << "1E+3" << std::optional<double>(1000);
    QTest::newRow("negative exponent") << "-2.5e-1" << std::optional<double>(-0.25);
    QTest::newRow("blank after sign") << "- 3" << std::optional<double>(-3);
    QTest::newRow("plus") << "+4" << std::optional<double>(4);
    QTest::newRow("point first") << ".5" << std::optional<double>(0.5);
    QTest::newRow("point last") << "5." << std::optional<double>(5);
    QTest::newRow("underflow is 0") << "1e-400" << std::optional<double>(0);
    QTest::newRow("empty") << "" << noNumber;
    QTest::newRow("blanks") << "  " << noNumber;
    QTest::newRow("lone minus") << "-" << noNumber;
    QTest::newRow("lone point") << "." << noNumber;
    QTest::newRow("unit after number") << "1.2mm" << noNumber;
    QTest::newRow("blank inside") << "1 2" << noNumber;
    QTest::newRow("exponent without digits") << "1e" << noNumber;
    QTest::newRow("decimal comma") << "1,5" << noNumber;
    QTest::newRow("hexadecimal") << "0x10" << noNumber;
    QTest::newRow("two points") << "1.2.3" << noNumber;
    QTest::newRow("overflow") << "1e999" << noNumber;
    QTest::newRow("full-width digits") << "１２" << noNumber;
}

void TestConversions::wholeText()
{
    QFETCH(QString, text);
    QFETCH(std::optional<double>, expected);
    QCOMPARE(numberFromText(text), expected);
}

void TestConversions::integer16_data()
{
    QTest::addColumn<FieldValue>("value");
    QTest::addColumn<std::optional<std::int16_t>>("expected");
    auto is = [](int v) { return std::optional<std::int16_t>(std::int16_t(v)); };
    QTest::newRow("2.5 -> 2") << real(Type::Double, 2.5) << is(2);
    QTest::newRow("3.5 -> 4") << real(Type::Double, 3.5) << is(4);
    QTest::newRow("-2.5 -> -2") << real(Type::Double, -2.5) << is(-2);
    QTest::newRow("-3.5 -> -4") << real(Type::Double, -3.5) << is(-4);
    QTest::newRow("below half") << real(Type::Double, 2.4999) << is(2);
    QTest::newRow("above half") << real(Type::Double, 2.5001) << is(3);
    QTest::newRow("single 2.5") << real(Type::Single, 2.5) << is(2);
    QTest::newRow("currency 2.5") << whole(Type::Currency, 25000) << is(2);
    QTest::newRow("currency 3.5") << whole(Type::Currency, 35000) << is(4);
    QTest::newRow("currency -2.5") << whole(Type::Currency, -25000) << is(-2);
    QTest::newRow("currency -2.5001") << whole(Type::Currency, -25001) << is(-3);
    QTest::newRow("byte") << whole(Type::Byte, 200) << is(200);
    QTest::newRow("integer max") << whole(Type::Integer, 32767) << is(32767);
    QTest::newRow("long min in range") << whole(Type::Long, -32768) << is(-32768);
    QTest::newRow("long above range") << whole(Type::Long, 32768) << noInteger;
    QTest::newRow("rounds out of range") << real(Type::Double, 32767.5) << noInteger;
    QTest::newRow("rounds into range") << real(Type::Double, -32768.5) << is(-32768);
    QTest::newRow("not a number") << real(Type::Double, std::nan("")) << noInteger;
    QTest::newRow("text") << text(Type::Text, " 12 ") << is(12);
    QTest::newRow("text 2.5") << text(Type::Text, "2.5") << is(2);
    QTest::newRow("text exponent") << text(Type::Text, "1e4") << is(10000);
    QTest::newRow("text out of range") << text(Type::Text, "40000") << noInteger;
    QTest::newRow("text with unit") << text(Type::Text, "12mm") << noInteger;
    QTest::newRow("empty text") << text(Type::Text, "") << noInteger;
    QTest::newRow("decimal 3.5") << text(Type::Decimal, "3.5") << is(4);
    QTest::newRow("null") << FieldValue() << noInteger;
    QTest::newRow("boolean") << whole(Type::Boolean, 1) << noInteger;
    QTest::newRow("date") << real(Type::DateTime, 5) << noInteger;
}

void TestConversions::integer16()
{
    QFETCH(FieldValue, value);
    QFETCH(std::optional<std::int16_t>, expected);
    QCOMPARE(toInteger16(value), expected);
}

// Jet's Decimal, which the fixture writer cannot store: a sign byte and a
// 128-bit magnitude in four little-endian words, the most significant first.
void TestConversions::decimalDigits_data()
{
    QTest::addColumn<bool>("negative");
    QTest::addColumn<quint64>("high");
    QTest::addColumn<quint64>("low");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << false << quint64(0) << quint64(0) << 2 << "0";
    QTest::newRow("negative zero") << true << quint64(0) << quint64(0) << 0 << "0";
    QTest::newRow("scaled") << false << quint64(0) << quint64(12345) << 2 << "123.45";
    QTest::newRow("negative") << true << quint64(0) << quint64(125) << 1 << "-12.5";
    QTest::newRow("trailing zeros dropped") << false << quint64(0) << quint64(1500) << 3 << "1.5";
    QTest::newRow("below one") << false << quint64(0) << quint64(1) << 3 << "0.001";
    QTest::newRow("whole") << false << quint64(0) << quint64(42) << 0 << "42";
    QTest::newRow("past 64 bits") << false << quint64(1) << quint64(0) << 0 << "18446744073709551616";
}

void TestConversions::decimalDigits()
{
    QFETCH(bool, negative);
    QFETCH(quint64, high);
    QFETCH(quint64, low);
    QFETCH(int, scale);
    QFETCH(QString, expected);
    unsigned char bytes[17] = {};
    bytes[0] = negative ? 0x80 : 0;
    const quint32 words[4] = {quint32(high >> 32), quint32(high), quint32(low >> 32), quint32(low)};
    for (int w = 0; w < 4; ++w)
        for (int k = 0; k < 4; ++k)
            bytes[1 + 4 * w + k] = static_cast<unsigned char>(words[w] >> (8 * k));
    QCOMPARE(decimalText(bytes, scale), expected);
}

// A German locale writes 13,8 and a C library reading "13.8" under it stops
// at the point; none of that may reach these conversions.
void TestConversions::sameResultsUnderOtherLocales()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const QByteArray &name : {QByteArray("de_DE.UTF-8"), QByteArray("ja_JP.UTF-8")}) {
        if (!testlocale::use(name, folder.path()))
            QSKIP(qPrintable("the locale " + name + " cannot be made on this machine"));
        // The locale really is in force: German writes a decimal comma.
        QCOMPARE(QByteArray(std::localeconv()->decimal_point),
                 QByteArray(name.startsWith("de") ? "," : "."));
        QCOMPARE(generalNumberText(13.8 - 2 * 2.8), QStringLiteral("8.2"));
        QCOMPARE(generalNumberText(1e-5), QStringLiteral("1E-05"));
        QCOMPARE(valueToText(real(Type::Single, double(13.8f))), QStringLiteral("13.8"));
        QCOMPARE(valueToText(whole(Type::Currency, 12345)), QStringLiteral("1.2345"));
        QCOMPARE(valueToText(real(Type::DateTime, 45000.5)), QStringLiteral("2023/03/15 12:00:00"));
        QCOMPARE(numberFromText("13.8"), std::optional<double>(13.8));
        QCOMPARE(numberFromText("13,8"), noNumber);
        QCOMPARE(leadingNumber("1.5mm"), 1.5);
        QCOMPARE(toInteger16(text(Type::Text, "2.5")), std::optional<std::int16_t>(2));
    }
    testlocale::restore();
}

QTEST_GUILESS_MAIN(TestConversions)
#include "test_conversions.moc"

#include "data/conversions.h"

#include <QByteArray>
#include <QDate>

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

// Every conversion here is independent of the process locale: the program
// runs under whatever LANG the user has, and a German or Japanese locale must
// neither turn "13.8" into "13,8" nor stop "13.8" from reading as a number.
// Numbers are therefore formatted with std::to_chars and read with strtod_l
// under the C locale, never with printf or plain strtod.

namespace suntab {

namespace {

bool isIgnoredBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Reads a number already reduced to ASCII [-]digits[.digits][e[sign]digits]
// under the C locale whatever the process locale is. An overflow gives an
// infinity, an underflow 0 (or the nearest subnormal).
double parseCleanNumber(const QByteArray &number)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(number.constData(), nullptr, cLocale);
}

// Scientific digits of a value rounded to `significant` digits:
// "d.ddd...e±x" from std::to_chars, split into its digits and exponent.
void scientificDigits(double value, int significant, std::string &digits, int &exponent)
{
    char buf[64];
    auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific,
                                significant - 1);
    std::string s(buf, result.ptr);
    std::size_t e = s.find('e');
    std::string mantissa = s.substr(0, e);
    exponent = std::atoi(s.c_str() + e + 1);
    digits.clear();
    for (char c : mantissa)
        if (c >= '0' && c <= '9')
            digits += c;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
}

QString formatDigits(bool negative, const std::string &digits, int exponent)
{
    std::string out;
    if (negative)
        out += '-';
    if (exponent >= 15 || exponent < -4) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1, std::string::npos);
        }
        out += 'E';
        out += exponent < 0 ? '-' : '+';
        std::string e = std::to_string(std::abs(exponent));
        if (e.size() < 2)
            e.insert(0, 1, '0');
        out += e;
    } else if (exponent >= 0) {
        std::size_t intDigits = std::size_t(exponent) + 1;
        if (digits.size() <= intDigits) {
            out += digits;
            out.append(intDigits - digits.size(), '0');
        } else {
            out.append(digits, 0, intDigits);
            out += '.';
            out.append(digits, intDigits, std::string::npos);
        }
    } else {
        out += "0.";
        out.append(std::size_t(-exponent - 1), '0');
        out += digits;
    }
    return QString::fromLatin1(out.c_str());
}

QString nonFiniteText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NaN");
    return value < 0 ? QStringLiteral("-Infinity") : QStringLiteral("Infinity");
}

// Seven significant digits, as a Single carries; then the general form.
QString singleText(double value)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    float f = float(value);
    if (f == 0.0f)
        return QStringLiteral("0");
    std::string digits;
    int exponent = 0;
    scientificDigits(double(f), 7, digits, exponent);
    return formatDigits(f < 0, digits, exponent);
}

// Currency is a count of 1/10000 units: exact, up to four decimals, no
// trailing zeros.
QString currencyText(std::int64_t units)
{
    bool negative = units < 0;
    std::uint64_t magnitude = negative ? std::uint64_t(0) - std::uint64_t(units)
                                       : std::uint64_t(units);
    std::uint64_t whole = magnitude / 10000;
    std::uint64_t fraction = magnitude % 10000;
    QString text = QString::number(whole);
    if (fraction) {
        QString f = QString::number(fraction).rightJustified(4, u'0');
        while (f.endsWith(u'0'))
            f.chop(1);
        text += u'.' + f;
    }
    if (negative)
        text.prepend(u'-');
    return text;
}

// A date as days since 1899-12-30 with the time of day as the fraction; the
// fraction counts forward from midnight even for days before 1899-12-30.
// Shown as "yyyy/MM/dd HH:mm:ss", the date alone at midnight and the time
// alone on day 0 (how Jet stores a bare time).
QString dateTimeText(double value)
{
    // Jet's dates run from the year 100 to 9999.
    if (!std::isfinite(value) || value < -657435.0 || value >= 2958466.0)
        return generalNumberText(value);
    double dayPart = std::trunc(value);
    double fraction = std::fabs(value - dayPart);
    long long days = static_cast<long long>(dayPart);
    long long seconds = std::llround(fraction * 86400.0);
    if (seconds >= 86400) {
        seconds -= 86400;
        ++days;
    }
    const QDate date = QDate(1899, 12, 30).addDays(days);
    const QString time = QStringLiteral("%1:%2:%3")
                             .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                             .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                             .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    const QString day = QStringLiteral("%1/%2/%3")
                            .arg(date.year(), 4, 10, QLatin1Char('0'))
                            .arg(date.month(), 2, 10, QLatin1Char('0'))
                            .arg(date.day(), 2, 10, QLatin1Char('0'));
    if (seconds == 0)
        return day;
    if (days == 0)
        return time;
    return day + u' ' + time;
}

// Nearest whole number, a half going to the even neighbour.
double roundHalfEven(double value)
{
    double lower = std::floor(value);
    double diff = value - lower;
    if (diff > 0.5)
        return lower + 1;
    if (diff < 0.5)
        return lower;
    return std::fmod(lower, 2.0) == 0 ? lower : lower + 1;
}

std::optional<std::int16_t> integer16FromDouble(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    double r = roundHalfEven(value);
    if (r < -32768.0 || r > 32767.0)
        return std::nullopt;
    return static_cast<std::int16_t>(r);
}

std::optional<std::int16_t> integer16FromWhole(std::int64_t value)
{
    if (value < -32768 || value > 32767)
        return std::nullopt;
    return static_cast<std::int16_t>(value);
}

std::optional<std::int16_t> integer16FromCurrency(std::int64_t units)
{
    std::int64_t whole = units / 10000;
    std::int64_t rest = units % 10000; // same sign as units
    bool odd = whole % 2 != 0;
    if (rest > 5000 || (rest == 5000 && odd))
        ++whole;
    else if (rest < -5000 || (rest == -5000 && odd))
        --whole;
    return integer16FromWhole(whole);
}

} // namespace

QString generalNumberText(double value)
{
    if (!std::isfinite(value))
        return nonFiniteText(value);
    if (value == 0)
        return QStringLiteral("0"); // -0 too: never a sign without a value
    std::string digits;
    int exponent = 0;
    scientificDigits(value, 15, digits, exponent);
    return formatDigits(value < 0, digits, exponent);
}

QString valueToText(const FieldValue &value)
{
    switch (value.type) {
    case FieldValue::Type::Null:
        return QString();
    case FieldValue::Type::Text:
    case FieldValue::Type::Decimal:
        return value.text;
    case FieldValue::Type::Boolean:
        return value.integer ? QStringLiteral("True") : QStringLiteral("False");
    case FieldValue::Type::Byte:
    case FieldValue::Type::Integer:
    case FieldValue::Type::Long:
        return QString::number(value.integer);
    case FieldValue::Type::Single:
        return singleText(value.number);
    case FieldValue::Type::Double:
        return generalNumberText(value.number);
    case FieldValue::Type::Currency:
        return currencyText(value.integer);
    case FieldValue::Type::DateTime:
        return dateTimeText(value.number);
    case FieldValue::Type::Binary:
        return QString::fromLatin1(value.bytes.toHex().toUpper());
    }
    return QString();
}

double leadingNumber(const QString &text)
{
    // Blanks, tabs and line feeds do not count anywhere, so drop them first.
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (!isIgnoredBlank(c))
            s += c;

    QByteArray number;
    int i = 0;
    const int n = s.size();
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        if (s[i] == u'-')
            number += '-';
        ++i;
    }
    bool haveDigits = false;
    while (i < n && isDigit(s[i])) {
        number += char(s[i].unicode());
        haveDigits = true;
        ++i;
    }
    if (i < n && s[i] == u'.') {
        number += '.';
        ++i;
        while (i < n && isDigit(s[i])) {
            number += char(s[i].unicode());
            haveDigits = true;
            ++i;
        }
    }
    if (!haveDigits)
        return 0;
    // An exponent counts only when at least one digit follows its letter.
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        int j = i + 1;
        QByteArray exponent = "e";
        if (j < n && (s[j] == u'+' || s[j] == u'-'))
            exponent += char(s[j++].unicode());
        bool expDigits = false;
        while (j < n && isDigit(s[j])) {
            exponent += char(s[j++].unicode());
            expDigits = true;
        }
        if (expDigits)
            number += exponent;
    }
    if (number.startsWith('.') || number.startsWith("-."))
        number.insert(number.indexOf('.'), '0');
    return parseCleanNumber(number);
}

std::optional<double> numberFromText(const QString &text)
{
    auto isBlank = [](QChar c) {
        return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
    };
    int i = 0;
    int n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    while (n > i && isBlank(text[n - 1]))
        --n;

    QByteArray number;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        if (text[i] == u'-')
            number += '-';
        ++i;
        while (i < n && isBlank(text[i]))
            ++i;
    }
    bool haveDigits = false;
    while (i < n && isDigit(text[i])) {
        number += char(text[i++].unicode());
        haveDigits = true;
    }
    if (i < n && text[i] == u'.') {
        number += '.';
        ++i;
        while (i < n && isDigit(text[i])) {
            number += char(text[i++].unicode());
            haveDigits = true;
        }
    }
    if (!haveDigits)
        return std::nullopt;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        number += 'e';
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            number += char(text[i++].unicode());
        bool expDigits = false;
        while (i < n && isDigit(text[i])) {
            number += char(text[i++].unicode());
            expDigits = true;
        }
        if (!expDigits)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    if (number.startsWith('.') || number.startsWith("-."))
        number.insert(number.indexOf('.'), '0');
    double value = parseCleanNumber(number);
    if (!std::isfinite(value))
        return std::nullopt; // too large for a double
    return value;
}

std::optional<std::int16_t> toInteger16(const FieldValue &value)
{
    switch (value.type) {
    case FieldValue::Type::Byte:
    case FieldValue::Type::Integer:
    case FieldValue::Type::Long:
        return integer16FromWhole(value.integer);
    case FieldValue::Type::Currency:
        return integer16FromCurrency(value.integer);
    case FieldValue::Type::Single:
    case FieldValue::Type::Double:
        return integer16FromDouble(value.number);
    case FieldValue::Type::Text:
    case FieldValue::Type::Decimal:
        if (auto number = numberFromText(value.text))
            return integer16FromDouble(*number);
        return std::nullopt;
    case FieldValue::Type::Null:
    case FieldValue::Type::Boolean:
    case FieldValue::Type::DateTime:
    case FieldValue::Type::Binary:
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace suntab

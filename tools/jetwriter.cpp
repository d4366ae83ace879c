// The Jet file writer. A file is laid out in this order:
//
//   page 0         database header
//   page 1         global usage map (no reader needs it; kept as Access does)
//   page 2         MSysObjects definition (readers start from page 2)
//   then, for every table (system tables first, then the user tables in
//   order): its definition pages and one page holding its usage maps
//   then, for every table: its long-value (LVAL) pages and its data pages
//   last, the bitmap pages of the reference usage maps of large tables.
//
// Page numbers are handed out in that order, so the same database always
// gives the same bytes.

#include "tools/jetwriter.h"

#include "jettext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <optional>

namespace jet {
namespace {

// ---------------------------------------------------------------- formats

struct Layout
{
    bool jet4;
    int pageSize;
    int dataHeader;       // data page: bytes before the first row slot
    int rowCountOffset;   // data page: where the row count sits
    int tdefHeader;       // definition bytes before the first column descriptor
    int columnEntry;      // size of one column descriptor
    int mapRowSize;       // size of a usage map row
    int maxRowSize;
    int encryptedHeader;  // bytes from 0x18 masked with RC4 on page 0
};

const Layout jet3Layout{false, 2048, 10, 8, 43, 18, 5 + 128, 2012, 126};
const Layout jet4Layout{true, 4096, 14, 12, 63, 25, 5 + 64, 4060, 128};

// Column type codes in the file.
enum Code : std::uint8_t {
    cBoolean = 1,
    cByte = 2,
    cInteger = 3,
    cLong = 4,
    cCurrency = 5,
    cSingle = 6,
    cDouble = 7,
    cDateTime = 8,
    cBinary = 9,
    cText = 10,
    cOle = 11,
    cMemo = 12,
};

constexpr std::uint16_t sortOrderGeneral = 0x0409;
constexpr std::uint16_t codePage = 932;
constexpr std::uint32_t jet4TableMagic = 1625;
// 2000-01-01 00:00: creation date of every file and of its catalog rows,
// fixed so that the output depends on the input only.
constexpr double fixedDate = 36526.0;
// Memo values up to this many bytes stay inline in their row.
constexpr std::size_t maxInlineMemo = 64;

// ------------------------------------------------------------ byte helpers

using Bytes = std::vector<std::uint8_t>;

void put16(std::uint8_t *p, std::uint32_t v)
{
    p[0] = std::uint8_t(v);
    p[1] = std::uint8_t(v >> 8);
}

void put32(std::uint8_t *p, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

void put64(std::uint8_t *p, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        p[i] = std::uint8_t(v >> (8 * i));
}

void putDouble(std::uint8_t *p, double d)
{
    std::uint64_t v;
    std::memcpy(&v, &d, 8);
    put64(p, v);
}

void putFloat(std::uint8_t *p, float f)
{
    std::uint32_t v;
    std::memcpy(&v, &f, 4);
    put32(p, v);
}

void append16(Bytes &b, std::uint32_t v)
{
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}

void rc4(const std::uint8_t *key, std::size_t keyLen, std::uint8_t *data, std::size_t len)
{
    std::uint8_t s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = std::uint8_t(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + key[i % keyLen]) & 0xFF;
        std::swap(s[i], s[j]);
    }
    int i = 0, j = 0;
    for (std::size_t k = 0; k < len; ++k) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        data[k] ^= s[(s[i] + s[j]) & 0xFF];
    }
}

std::uint32_t pgRow(std::uint32_t page, int row)
{
    return (page << 8) | std::uint32_t(row);
}

// ------------------------------------------------------------------ model

struct ColumnDef
{
    std::string name;
    std::uint8_t code;
    int textSize = 0;        // Text: the most characters
    bool fixed = false;
    int fixedOffset = 0;     // in the fixed area
    int fixedBytes = 0;      // bytes in the fixed area (0 for Boolean)
    int varIndex = 0;        // variable columns: index; fixed: variables before it
    int length = 0;          // length field of the descriptor
    bool compressible = false;
};

struct TableDef
{
    std::string name;
    bool system = false;
    std::vector<ColumnDef> columns;
    int varCount = 0;
    int fixedSize = 0;
    const std::vector<std::vector<Value>> *rows = nullptr;
    // names in the file's encoding
    Bytes nameBytes;
    std::vector<Bytes> columnNameBytes;
    // pages
    std::uint32_t tdefPage = 0;
    std::vector<std::uint32_t> tdefPages;
    std::uint32_t mapPage = 0;
    std::vector<std::uint32_t> dataPages;
};

std::string quoted(const std::string &s)
{
    return "\"" + s + "\"";
}

// Where a fault lies, for messages: "table "T", row 3, column "C"".
struct Where
{
    const std::string *table;
    std::size_t row;          // from 1; 0 = no row
    const std::string *column; // may be null

    std::string str() const
    {
        std::string s = "table " + quoted(*table);
        if (row)
            s += ", row " + std::to_string(row);
        if (column)
            s += ", column " + quoted(*column);
        return s;
    }
};

[[noreturn]] void fail(const Where &where, const std::string &problem)
{
    throw WriteError(where.str() + ": " + problem, *where.table, where.row,
                     where.column ? *where.column : std::string());
}

// ---------------------------------------------------------------- writer

class Writer
{
public:
    explicit Writer(const Database &db)
        : db_(db), L_(db.format == Format::Jet4 ? jet4Layout : jet3Layout)
    {
    }

    Bytes run();

private:
    using Page = Bytes;

    std::uint32_t newPage()
    {
        pages_.emplace_back(std::size_t(L_.pageSize), std::uint8_t(0));
        return std::uint32_t(pages_.size() - 1);
    }
    std::uint8_t *page(std::uint32_t n) { return pages_[n].data(); }

    // names and text
    Bytes nameBytes(const std::string &name, const Where &where, const char *what);
    std::u32string decodeText(const std::string &utf8, const Where &where);
    Bytes textBytes(const std::string &utf8, const ColumnDef &col, const Where &where, bool memo);

    // definitions
    TableDef makeTable(const std::string &name, bool system,
                       const std::vector<std::pair<std::string, std::pair<std::uint8_t, int>>> &cols);
    TableDef makeUserTable(const Table &t);
    void finishColumns(TableDef &t);
    Bytes definition(const TableDef &t, std::size_t rowCount) const;
    int definitionPages(const TableDef &t) const;
    void writeDefinition(const TableDef &t, std::size_t rowCount);

    // rows
    Bytes encodeRow(const TableDef &t, const std::vector<Value> &row, std::size_t rowNumber);
    void writeTableData(TableDef &t, const std::vector<std::vector<Value>> &rows);
    std::uint32_t placeLval(const Bytes &value, std::uint8_t &flag);
    void writeUsageMaps(const TableDef &t);

    void writeHeader();
    void writeGlobalMap();

    const Database &db_;
    const Layout &L_;
    std::vector<Page> pages_;
    text::Cp932 cp932_;
    // LVAL page being filled for the table at hand
    std::optional<std::uint32_t> lvalPage_;
    int lvalRows_ = 0;
    int lvalUsed_ = 0;
};

// ------------------------------------------------------------------ names

std::u32string Writer::decodeText(const std::string &utf8, const Where &where)
{
    std::u32string chars;
    if (!text::decodeUtf8(utf8, chars))
        fail(where, "the text is not valid UTF-8");
    for (char32_t c : chars) {
        if (c == 0)
            fail(where, "the text holds a NUL character, which readers take as its end");
        if (L_.jet4 && c > 0xFFFF)
            fail(where, text::codePointName(c) + " (" + text::encodeUtf8(c)
                 + ") lies outside the Basic Multilingual Plane; Jet text is UCS-2");
    }
    return chars;
}

Bytes Writer::nameBytes(const std::string &name, const Where &where, const char *what)
{
    const std::u32string chars = decodeText(name, where);
    if (chars.empty())
        fail(where, std::string("the ") + what + " name is empty");
    if (chars.size() > 64)
        fail(where, std::string("the ") + what + " name is longer than 64 characters");
    if (L_.jet4) {
        std::u16string units(chars.begin(), chars.end());
        return text::ucs2(units);
    }
    std::string bytes;
    char32_t bad = 0;
    if (!cp932_.encode(chars, bytes, bad))
        fail(where, std::string("the ") + what + " name holds " + text::codePointName(bad) + " ("
             + text::encodeUtf8(bad) + "), which has no code page 932 form that reads back as itself");
    return Bytes(bytes.begin(), bytes.end());
}

// The stored bytes of a Text or Memo value.
Bytes Writer::textBytes(const std::string &utf8, const ColumnDef &col, const Where &where, bool memo)
{
    const std::u32string chars = decodeText(utf8, where);
    if (!memo && chars.size() > std::size_t(col.textSize))
        fail(where, "the text has " + std::to_string(chars.size())
             + " characters, more than the column's size of " + std::to_string(col.textSize));
    if (L_.jet4) {
        std::u16string units(chars.begin(), chars.end());
        // Access compresses memo text only up to 1024 characters.
        const bool compress = col.compressible && (!memo || units.size() <= 1024);
        Bytes out;
        if (!text::jet4Text(units, compress, out))
            fail(where, "a text starting with U+FEFF cannot be stored so that it reads back");
        return out;
    }
    std::string bytes;
    char32_t bad = 0;
    if (!cp932_.encode(chars, bytes, bad))
        fail(where, text::codePointName(bad) + " (" + text::encodeUtf8(bad)
             + ") has no code page 932 form that reads back as itself");
    if (!memo && bytes.size() > 255)
        fail(where, "the text takes " + std::to_string(bytes.size())
             + " bytes in code page 932, more than a Jet3 text column holds (255)");
    return Bytes(bytes.begin(), bytes.end());
}

// ------------------------------------------------------------ definitions

void Writer::finishColumns(TableDef &t)
{
    if (t.columns.empty())
        fail(Where{&t.name, 0, nullptr}, "a table needs at least one column");
    if (t.columns.size() > 255)
        fail(Where{&t.name, 0, nullptr}, "more than 255 columns");
    int fixedOffset = 0;
    int vars = 0;
    for (auto &c : t.columns) {
        switch (c.code) {
        case cBoolean: c.fixed = true; c.fixedBytes = 0; c.length = 1; break;
        case cByte: c.fixed = true; c.fixedBytes = c.length = 1; break;
        case cInteger: c.fixed = true; c.fixedBytes = c.length = 2; break;
        case cLong:
        case cSingle: c.fixed = true; c.fixedBytes = c.length = 4; break;
        case cCurrency:
        case cDouble:
        case cDateTime: c.fixed = true; c.fixedBytes = c.length = 8; break;
        case cText:
            c.length = L_.jet4 ? 2 * c.textSize : c.textSize;
            c.compressible = L_.jet4 && !t.system;
            break;
        case cMemo:
            c.length = 0;
            c.compressible = L_.jet4 && !t.system;
            break;
        case cBinary: c.length = 255; break;
        case cOle: c.length = 0; break;
        }
        if (c.fixed) {
            c.fixedOffset = fixedOffset;
            c.varIndex = vars;
            fixedOffset += c.fixedBytes;
        } else {
            c.varIndex = vars++;
        }
    }
    t.varCount = vars;
    t.fixedSize = fixedOffset;

    // names: unique, compared without case as Access does
    auto lower = [](std::string s) {
        for (char &ch : s)
            if (ch >= 'A' && ch <= 'Z')
                ch = char(ch - 'A' + 'a');
        return s;
    };
    std::map<std::string, int> seen;
    for (auto &c : t.columns) {
        const Where w{&t.name, 0, &c.name};
        t.columnNameBytes.push_back(nameBytes(c.name, w, "column"));
        if (!seen.emplace(lower(c.name), 1).second)
            fail(w, "the column name is used twice");
    }
    t.nameBytes = nameBytes(t.name, Where{&t.name, 0, nullptr}, "table");
}

TableDef Writer::makeTable(const std::string &name, bool system,
                           const std::vector<std::pair<std::string, std::pair<std::uint8_t, int>>> &cols)
{
    TableDef t;
    t.name = name;
    t.system = system;
    for (const auto &[n, ts] : cols) {
        ColumnDef c;
        c.name = n;
        c.code = ts.first;
        c.textSize = ts.second;
        t.columns.push_back(c);
    }
    finishColumns(t);
    return t;
}

TableDef Writer::makeUserTable(const Table &in)
{
    TableDef t;
    t.name = in.name;
    for (const Column &col : in.columns) {
        ColumnDef c;
        c.name = col.name;
        switch (col.type) {
        case ColumnType::Boolean: c.code = cBoolean; break;
        case ColumnType::Byte: c.code = cByte; break;
        case ColumnType::Integer: c.code = cInteger; break;
        case ColumnType::Long: c.code = cLong; break;
        case ColumnType::Currency: c.code = cCurrency; break;
        case ColumnType::Single: c.code = cSingle; break;
        case ColumnType::Double: c.code = cDouble; break;
        case ColumnType::DateTime: c.code = cDateTime; break;
        case ColumnType::Text: c.code = cText; break;
        case ColumnType::Memo: c.code = cMemo; break;
        default:
            fail(Where{&t.name, 0, &c.name}, "unknown column type");
        }
        if (c.code == cText) {
            if (col.size < 1 || col.size > 255)
                fail(Where{&t.name, 0, &c.name}, "a Text column's size must be 1 to 255, not "
                     + std::to_string(col.size));
            c.textSize = col.size;
        }
        t.columns.push_back(c);
    }
    finishColumns(t);
    return t;
}

// The definition as one run of bytes, as if it were one long page: the
// 8-byte page header (filled in per page later), the table block, the column
// descriptors, the column names and the end mark.
Bytes Writer::definition(const TableDef &t, std::size_t rowCount) const
{
    const int n = int(t.columns.size());
    Bytes b(std::size_t(L_.tdefHeader + n * L_.columnEntry), 0);
    std::uint8_t *p = b.data();
    p[0] = 0x02;
    p[1] = 0x01;
    const std::uint32_t mapRow = pgRow(t.mapPage, 0);
    const std::uint32_t freeMapRow = pgRow(t.mapPage, 1);
    if (L_.jet4) {
        put32(p + 12, jet4TableMagic);
        put32(p + 16, std::uint32_t(rowCount));
        p[24] = 1;
        p[40] = t.system ? 0x53 : 0x4E;
        put16(p + 41, n);
        put16(p + 43, t.varCount);
        put16(p + 45, n);
        put32(p + 55, mapRow);
        put32(p + 59, freeMapRow);
    } else {
        put32(p + 12, std::uint32_t(rowCount));
        p[20] = t.system ? 0x53 : 0x4E;
        put16(p + 21, n);
        put16(p + 23, t.varCount);
        put16(p + 25, n);
        put32(p + 35, mapRow);
        put32(p + 39, freeMapRow);
    }
    for (int i = 0; i < n; ++i) {
        const ColumnDef &c = t.columns[std::size_t(i)];
        std::uint8_t *d = p + L_.tdefHeader + i * L_.columnEntry;
        const bool textual = c.code == cText || c.code == cMemo;
        std::uint8_t flags = 0x02;
        if (c.fixed)
            flags |= 0x01;
        if (t.system)
            flags |= 0x10;
        d[0] = c.code;
        if (L_.jet4) {
            put32(d + 1, jet4TableMagic);
            put16(d + 5, i);
            put16(d + 7, c.varIndex);
            put16(d + 9, i);
            if (textual)
                put16(d + 11, sortOrderGeneral);
            d[15] = flags;
            d[16] = c.compressible ? 0x01 : 0x00;
            put16(d + 21, c.fixed ? c.fixedOffset : 0);
            put16(d + 23, c.length);
        } else {
            put16(d + 1, i);
            put16(d + 3, c.varIndex);
            put16(d + 5, i);
            put16(d + 7, 1);
            if (textual) {
                put16(d + 9, sortOrderGeneral);
                put16(d + 11, codePage);
            }
            d[13] = flags;
            put16(d + 14, c.fixed ? c.fixedOffset : 0);
            put16(d + 16, c.length);
        }
    }
    for (const Bytes &name : t.columnNameBytes) {
        if (L_.jet4)
            append16(b, std::uint32_t(name.size()));
        else
            b.push_back(std::uint8_t(name.size()));
        b.insert(b.end(), name.begin(), name.end());
    }
    // No indexes and no long-value usage maps: the list of long-value
    // columns is empty.
    b.push_back(0xFF);
    b.push_back(0xFF);
    put32(b.data() + 8, std::uint32_t(b.size()));
    return b;
}

int Writer::definitionPages(const TableDef &t) const
{
    const std::size_t len = definition(t, 0).size();
    if (len <= std::size_t(L_.pageSize))
        return 1;
    const std::size_t rest = len - std::size_t(L_.pageSize);
    const std::size_t per = std::size_t(L_.pageSize - 8);
    return 1 + int((rest + per - 1) / per);
}

// Spreads the definition over its pages: each further page has its own
// 8-byte header and carries on at byte 8.
void Writer::writeDefinition(const TableDef &t, std::size_t rowCount)
{
    const Bytes def = definition(t, rowCount);
    std::size_t pos = 0;
    for (std::size_t k = 0; k < t.tdefPages.size(); ++k) {
        std::uint8_t *p = page(t.tdefPages[k]);
        std::size_t start = 8;
        if (k == 0) {
            std::memcpy(p, def.data(), std::min(def.size(), std::size_t(L_.pageSize)));
            pos = std::min(def.size(), std::size_t(L_.pageSize));
            start = pos;
        } else {
            const std::size_t take = std::min(def.size() - pos, std::size_t(L_.pageSize - 8));
            std::memcpy(p + 8, def.data() + pos, take);
            pos += take;
            start = 8 + take;
        }
        p[0] = 0x02;
        p[1] = 0x01;
        if (L_.jet4) {
            put16(p + 2, std::uint32_t(L_.pageSize - int(start)));
        } else {
            p[2] = 'V';
            p[3] = 'C';
        }
        put32(p + 4, k + 1 < t.tdefPages.size() ? t.tdefPages[k + 1] : 0);
    }
}

// ---------------------------------------------------------------- numbers

// Why a decimal text could not become a Currency value.
enum class CurrencyFault { None, NotANumber, TooManyDecimals, OutOfRange };

// A decimal text ([-]digits[.digits][E[+-]digits]) as Currency's 64-bit
// count of ten-thousandths, exactly: the digits are never passed through a
// double, which from about 10^11 up would change the last decimals.
CurrencyFault currencyUnits(const std::string &s, std::int64_t &out)
{
    std::size_t i = 0;
    const bool negative = i < s.size() && s[i] == '-';
    if (negative)
        ++i;
    std::string digits;         // every digit, the point left out
    long long pointShift = 0;   // value = digits x 10^pointShift
    bool any = false;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
        digits += s[i++];
        any = true;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            digits += s[i++];
            --pointShift;
            any = true;
        }
    }
    if (!any)
        return CurrencyFault::NotANumber;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        const bool down = i < s.size() && s[i] == '-';
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        const std::size_t from = i;
        long long exponent = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9') {
            // Far beyond any digit count: the value's fate is already clear.
            exponent = std::min(exponent * 10 + (s[i] - '0'), 1000000000LL);
            ++i;
        }
        if (i == from)
            return CurrencyFault::NotANumber;
        pointShift += down ? -exponent : exponent;
    }
    if (i != s.size())
        return CurrencyFault::NotANumber;

    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++pointShift;
    }
    if (digits.empty()) {
        out = 0;
        return CurrencyFault::None;
    }
    const long long unitShift = pointShift + 4; // digits x 10^unitShift units
    if (unitShift < 0)
        return CurrencyFault::TooManyDecimals;
    if (static_cast<long long>(digits.size()) + unitShift > 19)
        return CurrencyFault::OutOfRange;
    unsigned __int128 units = 0;
    for (char d : digits)
        units = units * 10 + unsigned(d - '0');
    for (long long k = 0; k < unitShift; ++k)
        units *= 10;
    const unsigned __int128 limit = negative ? (unsigned __int128)(1) << 63
                                             : ((unsigned __int128)(1) << 63) - 1;
    if (units > limit)
        return CurrencyFault::OutOfRange;
    out = negative ? std::int64_t(0 - std::uint64_t(units)) : std::int64_t(std::uint64_t(units));
    return CurrencyFault::None;
}

// The shortest decimal text that reads back as x: what a caller who wrote
// 0.1 meant, rather than the binary fraction nearest to it.
std::string shortestText(double x)
{
    char buffer[64];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, x);
    return ec == std::errc() ? std::string(buffer, end) : std::string("nan");
}

// Why a number could not become a Single.
enum class SingleFault { None, NotANumber, TooLarge, TooSmall };

// A decimal text rounded once, straight to the nearest Single, so that the
// usual printed forms of its edges (3.4028235e38, 1.17549435e-38,
// 1.401298e-45) are taken; only what rounds to infinity or, not being zero,
// to zero is refused.
SingleFault singleFromText(const std::string &s, float &out)
{
    std::size_t i = 0;
    if (i < s.size() && s[i] == '-')
        ++i;
    // from_chars takes no "+", "inf", "nan" or hex here, as the text format.
    if (i >= s.size() || !((s[i] >= '0' && s[i] <= '9') || s[i] == '.'))
        return SingleFault::NotANumber;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out,
                                           std::chars_format::general);
    if (end != s.data() + s.size() || ec == std::errc::invalid_argument)
        return SingleFault::NotANumber;
    if (ec == std::errc::result_out_of_range)
        return std::fabs(std::strtod(s.c_str(), nullptr)) >= 1.0 ? SingleFault::TooLarge
                                                                  : SingleFault::TooSmall;
    return ec == std::errc() ? SingleFault::None : SingleFault::NotANumber;
}

SingleFault singleFromDouble(double x, float &out)
{
    out = float(x);
    if (std::isinf(out) && std::isfinite(x))
        return SingleFault::TooLarge;
    if (out == 0.0f && x != 0.0)
        return SingleFault::TooSmall;
    return SingleFault::None;
}

// ------------------------------------------------------------------- rows

std::string describe(const Value &v)
{
    switch (v.index()) {
    case 1: return "a boolean";
    case 2: return "a whole number";
    case 3: return "a number";
    case 4: return "a text";
    }
    return "NULL";
}

std::string typeName(std::uint8_t code)
{
    switch (code) {
    case cBoolean: return "Boolean";
    case cByte: return "Byte";
    case cInteger: return "Integer";
    case cLong: return "Long";
    case cCurrency: return "Currency";
    case cSingle: return "Single";
    case cDouble: return "Double";
    case cDateTime: return "DateTime";
    case cText: return "Text";
    case cMemo: return "Memo";
    case cBinary: return "Binary";
    case cOle: return "OLE";
    }
    return "?";
}

std::uint32_t Writer::placeLval(const Bytes &value, std::uint8_t &flag)
{
    const int capacity = L_.pageSize - L_.dataHeader - 2; // one row, one slot
    auto addRow = [&](const Bytes &row) -> std::uint32_t {
        const int need = int(row.size()) + 2;
        if (!lvalPage_ || lvalUsed_ + need > L_.pageSize - L_.dataHeader || lvalRows_ == 255) {
            lvalPage_ = newPage();
            lvalRows_ = 0;
            lvalUsed_ = 0;
            std::uint8_t *p = page(*lvalPage_);
            p[0] = 0x01;
            p[1] = 0x01;
            std::memcpy(p + 4, "LVAL", 4);
        }
        std::uint8_t *p = page(*lvalPage_);
        const int slot = L_.rowCountOffset + 2 + 2 * lvalRows_;
        const int prevStart = lvalRows_ == 0 ? L_.pageSize
                                             : int(p[slot - 2] | (p[slot - 1] << 8));
        const int start = prevStart - int(row.size());
        std::memcpy(p + start, row.data(), row.size());
        put16(p + slot, std::uint32_t(start));
        ++lvalRows_;
        lvalUsed_ += need;
        put16(p + L_.rowCountOffset, std::uint32_t(lvalRows_));
        put16(p + 2, std::uint32_t(L_.pageSize - L_.dataHeader - lvalUsed_));
        return pgRow(*lvalPage_, lvalRows_ - 1);
    };

    if (int(value.size()) <= capacity) {
        flag = 0x40; // the whole value is one row elsewhere
        return addRow(value);
    }
    // A chain of rows, each [next pg_row][piece], each on a page of its own
    // so that the next row's place is known before it is written.
    flag = 0x00;
    const std::size_t piece = std::size_t(capacity - 4);
    const std::size_t count = (value.size() + piece - 1) / piece;
    const std::uint32_t first = std::uint32_t(pages_.size());
    std::uint32_t head = 0;
    for (std::size_t k = 0; k < count; ++k) {
        lvalPage_.reset(); // a fresh page for every piece
        Bytes row(4, 0);
        const std::uint32_t next = k + 1 < count ? pgRow(first + std::uint32_t(k + 1), 0) : 0;
        put32(row.data(), next);
        const std::size_t from = k * piece;
        const std::size_t len = std::min(piece, value.size() - from);
        row.insert(row.end(), value.begin() + std::ptrdiff_t(from), value.begin() + std::ptrdiff_t(from + len));
        const std::uint32_t at = addRow(row);
        if (k == 0)
            head = at;
    }
    lvalPage_.reset();
    return head;
}

Bytes Writer::encodeRow(const TableDef &t, const std::vector<Value> &row, std::size_t rowNumber)
{
    const std::size_t n = t.columns.size();
    if (row.size() != n)
        fail(Where{&t.name, rowNumber, nullptr}, "the row has " + std::to_string(row.size())
             + " values for " + std::to_string(n) + " columns");
    Bytes fixedArea(std::size_t(t.fixedSize), 0);
    std::vector<std::optional<Bytes>> vars(std::size_t(t.varCount));
    Bytes mask((n + 7) / 8, 0);

    for (std::size_t i = 0; i < n; ++i) {
        const ColumnDef &c = t.columns[i];
        const Value &v = row[i];
        const Where where{&t.name, rowNumber, &c.name};
        auto mismatch = [&]() {
            fail(where, describe(v) + " does not fit a " + typeName(c.code) + " column");
        };
        if (std::holds_alternative<std::monostate>(v)) {
            if (c.code == cBoolean)
                fail(where, "a Boolean column cannot hold NULL (its value is its null bit)");
            continue; // null: the mask bit stays 0, fixed bytes stay 0
        }
        bool present = true;
        std::uint8_t *fx = c.fixed ? fixedArea.data() + c.fixedOffset : nullptr;
        switch (c.code) {
        case cBoolean:
            if (!std::holds_alternative<bool>(v))
                mismatch();
            present = std::get<bool>(v);
            break;
        case cByte:
        case cInteger:
        case cLong: {
            if (!std::holds_alternative<std::int64_t>(v))
                mismatch();
            const std::int64_t x = std::get<std::int64_t>(v);
            std::int64_t lo = 0, hi = 255;
            if (c.code == cInteger) {
                lo = -32768;
                hi = 32767;
            } else if (c.code == cLong) {
                lo = std::numeric_limits<std::int32_t>::min();
                hi = std::numeric_limits<std::int32_t>::max();
            }
            if (x < lo || x > hi)
                fail(where, std::to_string(x) + " is outside a " + typeName(c.code)
                     + " column's range " + std::to_string(lo) + " to " + std::to_string(hi));
            if (c.code == cByte)
                fx[0] = std::uint8_t(x);
            else if (c.code == cInteger)
                put16(fx, std::uint32_t(x));
            else
                put32(fx, std::uint32_t(x));
            break;
        }
        case cCurrency: {
            std::int64_t units = 0;
            std::string decimal;
            if (std::holds_alternative<std::int64_t>(v))
                decimal = std::to_string(std::get<std::int64_t>(v));
            else if (std::holds_alternative<double>(v))
                decimal = shortestText(std::get<double>(v));
            else if (std::holds_alternative<std::string>(v))
                decimal = std::get<std::string>(v);
            else
                mismatch();
            switch (currencyUnits(decimal, units)) {
            case CurrencyFault::None:
                break;
            case CurrencyFault::NotANumber:
                fail(where, "\"" + decimal + "\" is not a decimal number");
            case CurrencyFault::TooManyDecimals:
                fail(where, decimal + " has more than four decimals, which a Currency column "
                     "cannot keep");
            case CurrencyFault::OutOfRange:
                fail(where, decimal + " is outside a Currency column's range "
                     "-922337203685477.5808 to 922337203685477.5807");
            }
            put64(fx, std::uint64_t(units));
            break;
        }
        case cSingle:
        case cDouble:
        case cDateTime: {
            double x;
            if (std::holds_alternative<std::int64_t>(v)) {
                const std::int64_t w = std::get<std::int64_t>(v);
                x = double(w);
                if (c.code != cSingle && (x >= 9223372036854775808.0 || std::int64_t(x) != w))
                    fail(where, std::to_string(w) + " has no exact " + typeName(c.code)
                         + " form");
            } else if (std::holds_alternative<double>(v)) {
                x = std::get<double>(v);
            } else if (c.code == cSingle && std::holds_alternative<std::string>(v)) {
                x = 0; // rounded once, from the text, below
            } else {
                mismatch();
            }
            if (c.code == cSingle) {
                float f = 0;
                const bool fromText = std::holds_alternative<std::string>(v);
                const std::string shown = fromText ? std::get<std::string>(v) : shortestText(x);
                switch (fromText ? singleFromText(shown, f) : singleFromDouble(x, f)) {
                case SingleFault::None:
                    break;
                case SingleFault::NotANumber:
                    fail(where, "\"" + shown + "\" is not a decimal number");
                case SingleFault::TooLarge:
                    fail(where, shown + " is outside a Single column's range "
                         "(largest 3.4028235e38)");
                case SingleFault::TooSmall:
                    fail(where, shown + " is too small for a Single column, which would "
                         "keep 0 (smallest 1.4e-45)");
                }
                putFloat(fx, f);
            } else {
                if (c.code == cDateTime && !std::isfinite(x))
                    fail(where, "a DateTime must be a finite number of days");
                putDouble(fx, x);
            }
            break;
        }
        case cText:
        case cMemo: {
            if (!std::holds_alternative<std::string>(v))
                mismatch();
            const bool memo = c.code == cMemo;
            Bytes data = textBytes(std::get<std::string>(v), c, where, memo);
            if (!memo) {
                vars[std::size_t(c.varIndex)] = std::move(data);
                break;
            }
            // [length:3][flag:1][pg_row:4][0:4], then the value if inline
            if (data.size() >= (1u << 24))
                fail(where, "the memo is too long");
            Bytes field(12, 0);
            std::uint8_t flag = 0x80;
            if (data.size() > maxInlineMemo) {
                const std::uint32_t at = placeLval(data, flag);
                put32(field.data() + 4, at);
            } else {
                field.insert(field.end(), data.begin(), data.end());
            }
            field[0] = std::uint8_t(data.size());
            field[1] = std::uint8_t(data.size() >> 8);
            field[2] = std::uint8_t(data.size() >> 16);
            field[3] = flag;
            vars[std::size_t(c.varIndex)] = std::move(field);
            break;
        }
        default:
            fail(where, "a " + typeName(c.code) + " column can only hold NULL here");
        }
        if (present)
            mask[i / 8] |= std::uint8_t(1u << (i % 8));
    }

    Bytes out;
    if (L_.jet4)
        append16(out, std::uint32_t(n));
    else
        out.push_back(std::uint8_t(n));
    out.insert(out.end(), fixedArea.begin(), fixedArea.end());
    if (t.varCount == 0) {
        out.insert(out.end(), mask.begin(), mask.end());
    } else {
        // Variable values, then the end-of-data offset, the offsets in
        // reverse order, (Jet3) the jump table, the count and the mask.
        std::vector<std::size_t> offsets;
        for (const auto &vb : vars) {
            offsets.push_back(out.size());
            if (vb)
                out.insert(out.end(), vb->begin(), vb->end());
        }
        const std::size_t eod = out.size();
        offsets.push_back(eod); // index varCount: the end of the data
        const std::size_t nv = std::size_t(t.varCount);
        if (L_.jet4) {
            append16(out, std::uint32_t(eod));
            for (std::size_t i = nv; i-- > 0;)
                append16(out, std::uint32_t(offsets[i]));
            append16(out, std::uint32_t(nv));
        } else {
            // Offsets are single bytes; a jump table says at which offset
            // index each further 256 starts. One entry per 256 bytes of row
            // (less its last byte); entries lengthen the row, so iterate.
            const std::size_t base = eod + 1 + nv + 1 + mask.size();
            std::size_t jumps = 0;
            for (;;) {
                const std::size_t j = (base + jumps - 1) / 256;
                if (j == jumps)
                    break;
                jumps = j;
            }
            out.push_back(std::uint8_t(eod & 0xFF));
            for (std::size_t i = nv; i-- > 0;)
                out.push_back(std::uint8_t(offsets[i] & 0xFF));
            std::vector<std::uint8_t> table(jumps);
            for (std::size_t j = 0; j < jumps; ++j) {
                const std::size_t boundary = (j + 1) * 256;
                std::size_t k = 0;
                while (k <= nv && offsets[k] < boundary)
                    ++k;
                if (k <= nv) {
                    table[j] = std::uint8_t(k);
                } else if (j + 1 == jumps) {
                    table[j] = 0xFF; // nothing past this boundary: readers skip it
                } else {
                    fail(Where{&t.name, rowNumber, nullptr}, "the row's trailer is too long for a Jet3 row");
                }
            }
            for (std::size_t j = jumps; j-- > 0;)
                out.push_back(table[j]);
            out.push_back(std::uint8_t(nv));
        }
        out.insert(out.end(), mask.begin(), mask.end());
    }
    if (out.size() > std::size_t(L_.maxRowSize))
        fail(Where{&t.name, rowNumber, nullptr}, "the row takes " + std::to_string(out.size())
             + " bytes, more than the " + std::to_string(L_.maxRowSize) + " a row may take");
    return out;
}

void Writer::writeTableData(TableDef &t, const std::vector<std::vector<Value>> &rows)
{
    lvalPage_.reset();
    std::vector<Bytes> encoded;
    encoded.reserve(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
        encoded.push_back(encodeRow(t, rows[r], r + 1));
    lvalPage_.reset();

    // Pack rows in order, from the end of each page downwards.
    const int room = L_.pageSize - L_.dataHeader;
    std::size_t r = 0;
    while (r < encoded.size()) {
        const std::uint32_t pg = newPage();
        t.dataPages.push_back(pg);
        std::uint8_t *p = page(pg);
        p[0] = 0x01;
        p[1] = 0x01;
        put32(p + 4, t.tdefPage);
        int used = 0;
        int count = 0;
        int start = L_.pageSize;
        while (r < encoded.size() && count < 255
               && used + int(encoded[r].size()) + 2 <= room) {
            const Bytes &row = encoded[r];
            start -= int(row.size());
            std::memcpy(p + start, row.data(), row.size());
            put16(p + L_.rowCountOffset + 2 + 2 * count, std::uint32_t(start));
            used += int(row.size()) + 2;
            ++count;
            ++r;
        }
        put16(p + L_.rowCountOffset, std::uint32_t(count));
        put16(p + 2, std::uint32_t(room - used));
    }
}

// The table's map page: row 0 lists the data pages, row 1 is the (empty)
// free-space map. A table whose pages do not fit one inline bitmap gets a
// reference map: slot i names a bitmap page for pages i*N .. i*N+N-1.
void Writer::writeUsageMaps(const TableDef &t)
{
    const int mapRow = L_.mapRowSize;
    Bytes owned(std::size_t(mapRow), 0);
    Bytes freeMap(std::size_t(mapRow), 0);
    const std::uint32_t bits = std::uint32_t(mapRow - 5) * 8;
    const auto &pgs = t.dataPages;
    if (pgs.empty() || pgs.back() < bits) {
        for (std::uint32_t pg : pgs)
            owned[5 + pg / 8] |= std::uint8_t(1u << (pg % 8));
    } else if (pgs.back() - pgs.front() < bits) {
        put32(owned.data() + 1, pgs.front());
        for (std::uint32_t pg : pgs) {
            const std::uint32_t k = pg - pgs.front();
            owned[5 + k / 8] |= std::uint8_t(1u << (k % 8));
        }
    } else {
        owned[0] = 0x01;
        const std::uint32_t per = std::uint32_t(L_.pageSize - 4) * 8;
        const std::size_t slots = std::size_t(mapRow - 1) / 4;
        std::map<std::uint32_t, std::uint32_t> bitmapPage; // slot -> page
        for (std::uint32_t pg : pgs) {
            const std::uint32_t slot = pg / per;
            if (slot >= slots)
                fail(Where{&t.name, 0, nullptr}, "the file is too large for a usage map");
            auto it = bitmapPage.find(slot);
            if (it == bitmapPage.end()) {
                const std::uint32_t bp = newPage();
                std::uint8_t *b = page(bp);
                b[0] = 0x05;
                b[1] = 0x01;
                it = bitmapPage.emplace(slot, bp).first;
                put32(owned.data() + 1 + 4 * slot, bp);
            }
            const std::uint32_t k = pg % per;
            page(it->second)[4 + k / 8] |= std::uint8_t(1u << (k % 8));
        }
    }

    std::uint8_t *p = page(t.mapPage);
    p[0] = 0x01;
    p[1] = 0x01;
    // owner 0: this page belongs to no table's data
    const Bytes *rows[2] = {&owned, &freeMap};
    int start = L_.pageSize;
    for (int i = 0; i < 2; ++i) {
        start -= int(rows[i]->size());
        std::memcpy(p + start, rows[i]->data(), rows[i]->size());
        put16(p + L_.rowCountOffset + 2 + 2 * i, std::uint32_t(start));
    }
    put16(p + L_.rowCountOffset, 2);
    put16(p + 2, std::uint32_t(L_.pageSize - L_.dataHeader - 2 * (mapRow + 2)));
}

// ------------------------------------------------------------ header pages

void Writer::writeHeader()
{
    std::uint8_t *p = page(0);
    p[0] = 0x00;
    p[1] = 0x01;
    std::memcpy(p + 4, "Standard Jet DB", 16);
    put32(p + 0x14, L_.jet4 ? 1 : 0);
    static const std::uint8_t seen[24] = {0, 1, 0, 0, 1, 1, 0, 0, 2, 0, 0, 0,
                                          3, 0, 0, 0, 4, 0, 0, 0, 5, 0, 0, 0};
    std::memcpy(p + 0x18, seen, sizeof seen);
    put16(p + 0x3C, codePage);
    put32(p + 0x3E, 0); // database key 0: pages are not encrypted
    if (L_.jet4) {
        // The empty password is stored masked with the creation date.
        const std::int32_t mask = std::int32_t(std::floor(fixedDate));
        std::uint8_t m[4];
        put32(m, std::uint32_t(mask));
        for (int i = 0; i < 40; ++i)
            p[0x42 + i] = m[i % 4];
        put16(p + 0x6E, sortOrderGeneral);
        p[0x70] = 0;
        p[0x71] = 0;
        putDouble(p + 0x72, fixedDate);
    } else {
        put16(p + 0x3A, sortOrderGeneral);
    }
    static const std::uint8_t key[4] = {0xC7, 0xDA, 0x39, 0x6B};
    rc4(key, 4, p + 0x18, std::size_t(L_.encryptedHeader));
}

// Page 1 as Access keeps it: a page of owner 1 whose row 0 maps the free
// pages (none free inside the file) and row 1 is an empty map.
void Writer::writeGlobalMap()
{
    std::uint8_t *p = page(1);
    p[0] = 0x01;
    p[1] = 0x01;
    put32(p + 4, 1);
    const std::size_t bitmap = L_.jet4 ? 96 : 128;
    Bytes freeRow(5 + bitmap, 0);
    if (!L_.jet4) {
        // pages past the end of the file count as free
        for (std::size_t k = pages_.size(); k < bitmap * 8; ++k)
            freeRow[5 + k / 8] |= std::uint8_t(1u << (k % 8));
    }
    Bytes emptyRow(std::size_t(L_.mapRowSize), 0);
    const Bytes *rows[2] = {&freeRow, &emptyRow};
    int start = L_.pageSize;
    int used = 0;
    for (int i = 0; i < 2; ++i) {
        start -= int(rows[i]->size());
        std::memcpy(p + start, rows[i]->data(), rows[i]->size());
        put16(p + L_.rowCountOffset + 2 + 2 * i, std::uint32_t(start));
        used += int(rows[i]->size()) + 2;
    }
    put16(p + L_.rowCountOffset, 2);
    put16(p + 2, std::uint32_t(L_.pageSize - L_.dataHeader - used));
}

// -------------------------------------------------------------------- run

Bytes Writer::run()
{
    using Cols = std::vector<std::pair<std::string, std::pair<std::uint8_t, int>>>;
    const Cols objectsCols = {
        {"Id", {cLong, 0}},          {"ParentId", {cLong, 0}},   {"Name", {cText, 255}},
        {"Type", {cInteger, 0}},     {"DateCreate", {cDateTime, 0}},
        {"DateUpdate", {cDateTime, 0}}, {"Owner", {cBinary, 0}}, {"Flags", {cLong, 0}},
        {"Database", {cMemo, 0}},    {"Connect", {cMemo, 0}},    {"ForeignName", {cText, 255}},
        {"RmtInfoShort", {cBinary, 0}}, {"RmtInfoLong", {cOle, 0}}, {"Lv", {cOle, 0}},
        {"LvProp", {cOle, 0}},       {"LvModule", {cOle, 0}},    {"LvExtra", {cOle, 0}},
    };
    const Cols acesCols = {
        {"ACM", {cLong, 0}}, {"FInheritable", {cBoolean, 0}}, {"ObjectId", {cLong, 0}}, {"SID", {cBinary, 0}},
    };
    Cols queriesCols = {
        {"Attribute", {cByte, 0}}, {"Expression", {cMemo, 0}}, {"Flag", {cInteger, 0}},
    };
    if (L_.jet4)
        queriesCols.push_back({"LvExtra", {cOle, 0}});
    for (const auto &c : Cols{{"Name1", {cMemo, 0}}, {"Name2", {cMemo, 0}}, {"ObjectId", {cLong, 0}},
                              {"Order", {cBinary, 0}}})
        queriesCols.push_back(c);
    const Cols relationsCols = {
        {"ccolumn", {cLong, 0}},           {"grbit", {cLong, 0}},
        {"icolumn", {cLong, 0}},           {"szColumn", {cText, 64}},
        {"szObject", {cText, 64}},         {"szReferencedColumn", {cText, 64}},
        {"szReferencedObject", {cText, 64}}, {"szRelationship", {cText, 64}},
    };

    std::vector<TableDef> tables;
    tables.push_back(makeTable("MSysObjects", true, objectsCols));
    tables.push_back(makeTable("MSysACEs", true, acesCols));
    tables.push_back(makeTable("MSysQueries", true, queriesCols));
    tables.push_back(makeTable("MSysRelationships", true, relationsCols));
    const std::size_t firstUser = tables.size();
    std::map<std::string, int> seen;
    for (const Table &t : db_.tables) {
        tables.push_back(makeUserTable(t));
        tables.back().rows = &t.rows;
        std::string key = t.name;
        for (char &ch : key)
            if (ch >= 'A' && ch <= 'Z')
                ch = char(ch - 'A' + 'a');
        if (key.rfind("msys", 0) == 0)
            fail(Where{&t.name, 0, nullptr}, "names starting with \"MSys\" are kept for system tables");
        if (!seen.emplace(key, 1).second)
            fail(Where{&t.name, 0, nullptr}, "the table name is used twice");
    }

    // Pages 0, 1 and 2, then definitions and map pages.
    newPage();
    newPage();
    tables[0].tdefPage = newPage();
    tables[0].tdefPages.push_back(tables[0].tdefPage);
    for (std::size_t i = 0; i < tables.size(); ++i) {
        TableDef &t = tables[i];
        const int count = definitionPages(t);
        for (int k = i == 0 ? 1 : 0; k < count; ++k)
            t.tdefPages.push_back(newPage());
        t.tdefPage = t.tdefPages.front();
        t.mapPage = newPage();
    }

    // The catalog's rows: the three containers, the system tables, then the
    // user tables in the order given, which is the order readers list them.
    std::vector<std::vector<Value>> catalog;
    auto object = [&](std::int64_t id, std::int64_t parent, const std::string &name, std::int64_t type,
                      std::int64_t flags) {
        std::vector<Value> row(objectsCols.size());
        row[0] = id;
        row[1] = parent;
        row[2] = name;
        row[3] = type;
        row[4] = fixedDate;
        row[5] = fixedDate;
        row[7] = flags;
        catalog.push_back(std::move(row));
    };
    const std::int64_t containerFlags = std::int64_t(0x80000000u) - (std::int64_t(1) << 32);
    object(0x0F000001, 0x0F000000, "Tables", 3, containerFlags);
    object(0x0F000002, 0x0F000000, "Databases", 3, containerFlags);
    object(0x0F000003, 0x0F000000, "Relationships", 3, containerFlags);
    for (std::size_t i = 0; i < tables.size(); ++i)
        object(tables[i].tdefPage, 0x0F000001, tables[i].name, 1, i < firstUser ? containerFlags : 0);
    tables[0].rows = &catalog;

    for (TableDef &t : tables) {
        static const std::vector<std::vector<Value>> none;
        writeTableData(t, t.rows ? *t.rows : none);
    }
    for (TableDef &t : tables) {
        writeUsageMaps(t);
        writeDefinition(t, t.rows ? t.rows->size() : 0);
    }
    writeGlobalMap();
    writeHeader();

    Bytes out;
    out.reserve(pages_.size() * std::size_t(L_.pageSize));
    for (const Page &p : pages_)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace

std::vector<std::uint8_t> build(const Database &database)
{
    return Writer(database).run();
}

void write(const Database &database, const std::string &path)
{
    const std::vector<std::uint8_t> bytes = build(database);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f)
        throw WriteError("cannot open " + quoted(path) + " for writing");
    f.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    f.close();
    if (!f)
        throw WriteError("cannot write " + quoted(path));
}

} // namespace jet

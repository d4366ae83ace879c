#include "jettext.h"

#include <cerrno>
#include <cstdio>
#include <iconv.h>
#include <stdexcept>

namespace jet::text {

bool decodeUtf8(const std::string &utf8, std::u32string &out)
{
    out.clear();
    const auto *s = reinterpret_cast<const unsigned char *>(utf8.data());
    const std::size_t n = utf8.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        char32_t c;
        std::size_t len;
        char32_t min;
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            c = b & 0x1F; len = 2; min = 0x80;
        } else if ((b & 0xF0) == 0xE0) {
            c = b & 0x0F; len = 3; min = 0x800;
        } else if ((b & 0xF8) == 0xF0) {
            c = b & 0x07; len = 4; min = 0x10000;
        } else {
            return false;
        }
        if (i + len > n)
            return false;
        for (std::size_t k = 1; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (s[i + k] & 0x3F);
        }
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        out.push_back(c);
        i += len;
    }
    return true;
}

std::string encodeUtf8(char32_t c)
{
    std::string s;
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xF0 | (c >> 18));
        s += char(0x80 | ((c >> 12) & 0x3F));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}

std::string codePointName(char32_t c)
{
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", unsigned(c));
    return buf;
}

Cp932::Cp932()
{
    iconv_t to = iconv_open("CP932", "UTF-8");
    iconv_t from = iconv_open("UTF-8", "CP932");
    if (to == iconv_t(-1) || from == iconv_t(-1)) {
        if (to != iconv_t(-1))
            iconv_close(to);
        if (from != iconv_t(-1))
            iconv_close(from);
        throw std::runtime_error("iconv cannot convert between UTF-8 and CP932 on this system");
    }
    toCp932_ = to;
    fromCp932_ = from;
}

Cp932::~Cp932()
{
    iconv_close(static_cast<iconv_t>(toCp932_));
    iconv_close(static_cast<iconv_t>(fromCp932_));
}

namespace {

// One whole conversion; false if iconv refuses any of it.
bool convert(iconv_t cd, const std::string &in, std::string &out)
{
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    out.assign(in.size() * 4 + 8, '\0');
    char *inp = const_cast<char *>(in.data());
    std::size_t inLeft = in.size();
    char *outp = &out[0];
    std::size_t outLeft = out.size();
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == std::size_t(-1))
        return false;
    if (iconv(cd, nullptr, nullptr, &outp, &outLeft) == std::size_t(-1))
        return false;
    out.resize(out.size() - outLeft);
    return true;
}

} // namespace

bool Cp932::encodeOne(char32_t c, std::string &out)
{
    const std::string utf8 = encodeUtf8(c);
    std::string bytes, back;
    if (!convert(static_cast<iconv_t>(toCp932_), utf8, bytes) || bytes.empty())
        return false;
    if (!convert(static_cast<iconv_t>(fromCp932_), bytes, back) || back != utf8)
        return false;
    out += bytes;
    return true;
}

bool Cp932::encode(const std::u32string &chars, std::string &out, char32_t &bad)
{
    out.clear();
    for (char32_t c : chars) {
        if (c < 0x80) {
            // ASCII is itself in code page 932, "\" (0x5C) and "~" included.
            out += char(c);
            continue;
        }
        if (!encodeOne(c, out)) {
            bad = c;
            return false;
        }
    }
    return true;
}

std::vector<std::uint8_t> ucs2(const std::u16string &units)
{
    std::vector<std::uint8_t> out;
    out.reserve(units.size() * 2);
    for (char16_t u : units) {
        out.push_back(std::uint8_t(u & 0xFF));
        out.push_back(std::uint8_t(u >> 8));
    }
    return out;
}

bool jet4Text(const std::u16string &units, bool allowCompression, std::vector<std::uint8_t> &out)
{
    const bool startsLikeMark = !units.empty() && units[0] == 0xFEFF;
    const std::size_t n = units.size();

    // Cheapest compressed form by dynamic programming over the two modes:
    // mode 0 = one byte per unit (U+0001..U+00FF), mode 1 = two bytes per
    // unit (any unit whose low byte is not 0x00, since a 0x00 byte reads as
    // a toggle). A toggle costs one byte. Decoding starts in mode 0.
    bool compressible = allowCompression && n > 0;
    std::vector<std::uint8_t> modeOf;
    std::size_t compressedSize = 0;
    if (compressible) {
        constexpr std::size_t inf = std::size_t(-1) / 4;
        // from[i][m]: the mode before unit i when unit i is written in mode m
        std::vector<std::uint8_t> from(n * 2);
        std::size_t cost[2] = {0, 1};
        for (std::size_t i = 0; i < n && compressible; ++i) {
            const char16_t u = units[i];
            const bool can[2] = {u >= 0x01 && u <= 0xFF, (u & 0xFF) != 0};
            std::size_t next[2];
            for (int m = 0; m < 2; ++m) {
                if (!can[m]) {
                    next[m] = inf;
                    continue;
                }
                const std::size_t stay = cost[m];
                const std::size_t toggle = cost[1 - m] + 1;
                if (stay <= toggle) {
                    next[m] = stay + (m == 0 ? 1 : 2);
                    from[i * 2 + m] = std::uint8_t(m);
                } else {
                    next[m] = toggle + (m == 0 ? 1 : 2);
                    from[i * 2 + m] = std::uint8_t(1 - m);
                }
            }
            cost[0] = next[0];
            cost[1] = next[1];
            if (cost[0] >= inf && cost[1] >= inf)
                compressible = false;
        }
        if (compressible) {
            int m = cost[0] <= cost[1] ? 0 : 1;
            compressedSize = 2 + cost[m];
            modeOf.assign(n, 0);
            for (std::size_t i = n; i-- > 0;) {
                modeOf[i] = std::uint8_t(m);
                m = from[i * 2 + m];
            }
            // m is now the mode before the first unit; a leading toggle is
            // counted in cost when the first unit is in mode 1.
        }
    }

    if (compressible && (compressedSize < n * 2 || startsLikeMark)) {
        out.clear();
        out.reserve(compressedSize);
        out.push_back(0xFF);
        out.push_back(0xFE);
        int mode = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (modeOf[i] != mode) {
                out.push_back(0x00);
                mode = modeOf[i];
            }
            out.push_back(std::uint8_t(units[i] & 0xFF));
            if (mode == 1)
                out.push_back(std::uint8_t(units[i] >> 8));
        }
        return true;
    }
    if (startsLikeMark)
        return false;
    out = ucs2(units);
    return true;
}

} // namespace jet::text

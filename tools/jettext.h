#pragma once

// Text encodings the Jet writer needs: UTF-8 in, code page 932 bytes (Jet3)
// or UCS-2 with the Jet4 compression out. Internal to the writer.

#include <cstdint>
#include <string>
#include <vector>

namespace jet::text {

// The code points of a UTF-8 string. Returns false on malformed UTF-8
// (stray continuation bytes, overlong forms, surrogates, past U+10FFFF).
bool decodeUtf8(const std::string &utf8, std::u32string &out);

std::string encodeUtf8(char32_t c);

// "U+301C" style name of a code point, for messages.
std::string codePointName(char32_t c);

// Code page 932 through iconv, checked by decoding the bytes back: a
// character is accepted only if it reads back as itself (U+301C WAVE DASH,
// for one, encodes to 0x8160, which every reader returns as U+FF5E).
class Cp932
{
public:
    Cp932();
    ~Cp932();
    Cp932(const Cp932 &) = delete;
    Cp932 &operator=(const Cp932 &) = delete;

    // Encodes chars into out. On failure returns false and sets bad to the
    // first character that has no code page 932 form that reads back as
    // itself.
    bool encode(const std::u32string &chars, std::string &out, char32_t &bad);

private:
    bool encodeOne(char32_t c, std::string &out);
    void *toCp932_;
    void *fromCp932_;
};

// Jet4 text bytes: the "compressed" form (FF FE, then one-byte and two-byte
// runs separated by 0x00 toggles) when allowed and shorter, else UCS-2 LE.
// units must hold no U+0000. Returns false when the text cannot be stored
// so that readers get it back: plain UCS-2 starting with U+FEFF looks like
// the compression mark, so such a text must be compressed, which needs the
// column to allow it and no unit whose low byte is 0x00.
bool jet4Text(const std::u16string &units, bool allowCompression, std::vector<std::uint8_t> &out);

// UCS-2 LE bytes, never compressed (names, system tables).
std::vector<std::uint8_t> ucs2(const std::u16string &units);

} // namespace jet::text

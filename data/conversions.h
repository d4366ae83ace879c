#pragma once

#include "data/fieldvalue.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace suntab {

// A field value as the record load stores it: text as stored, a number in
// the general number-to-text form, null as empty text.
QString valueToText(const FieldValue &value);

// The general number-to-text form: 15 significant digits, no trailing zeros,
// an exponent from 1E15 and below 0.0001 (1E+15, 1E-05).
QString generalNumberText(double value);

// The number at the start of a text (blanks, tabs and line feeds ignored
// wherever they stand); a text with no number at its start reads as 0.
double leadingNumber(const QString &text);

// The number a whole text holds (optional blanks around a sign, digits, one
// decimal point and an exponent), or nothing.
std::optional<double> numberFromText(const QString &text);

// A value read as a signed 16-bit integer, halves to even; a text holding a
// number converts as that number. Nothing when the value is null, not a
// number, or out of range.
std::optional<std::int16_t> toInteger16(const FieldValue &value);

} // namespace suntab

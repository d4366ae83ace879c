#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace suntab {

// One field of one record, with the type the database gave it.
struct FieldValue
{
    enum class Type {
        Null,
        Text, // Text and Memo
        Boolean,
        Byte,
        Integer,
        Long,
        Single,
        Double,
        Currency, // integer in 1/10000 units
        Decimal,  // exact digits, as text
        DateTime, // days since 1899-12-30
        Binary,
    };

    Type type = Type::Null;
    QString text;           // Text; Decimal as its digits
    std::int64_t integer = 0; // Boolean (0/1), Byte, Integer, Long, Currency (1/10000)
    double number = 0;        // Single, Double, DateTime
    QByteArray bytes;         // Binary

    bool isNull() const { return type == Type::Null; }
};

} // namespace suntab

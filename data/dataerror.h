#pragma once

#include <QString>

#include <stdexcept>

namespace suntab {

// The one error of the data layer: the reference database could not be read
// as a sheet needs it. The message is for the user, in Japanese, and names
// the file and, where known, the table, record and field.
class DataError : public std::runtime_error
{
public:
    explicit DataError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Where a field value comes from, for messages: record from 1, field from 0
// (as the sheets address fields), the column's name when known.
struct FieldPlace
{
    QString database;
    QString table;
    int record = 0;
    int field = 0;
    QString fieldName;
};

// The messages of the data layer, one builder each, so that every sheet
// reports a failure in the same words.
DataError fileMissingError(const QString &database);
DataError fileUnreadableError(const QString &database);
DataError notADatabaseError(const QString &database);
DataError tableMissingError(const QString &database, const QString &table);
DataError tableDamagedError(const QString &database, const QString &table);
DataError recordDamagedError(const FieldPlace &place);
// The table holds no record, where a sheet needs at least one.
DataError tableEmptyError(const QString &database, const QString &table);
DataError noCurrentRecordError(const QString &database, const QString &table);
DataError fieldMissingError(const FieldPlace &place, int fieldCount);
// The field holds no value where a sheet needs one.
DataError fieldNullError(const FieldPlace &place);
// The field must hold a number (or a text holding one) and does not.
DataError fieldNotNumberError(const FieldPlace &place, const QString &value);
// The field's number does not fit a signed 16-bit integer.
DataError fieldOutOfRangeError(const FieldPlace &place, const QString &value);

} // namespace suntab

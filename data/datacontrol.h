#pragma once

#include "data/dataerror.h"
#include "data/fieldvalue.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace suntab {

// A sheet's Data1: its only link to the reference database. It opens the
// file read-only and never changes it. The operations are the ones a sheet
// uses, in their order of use: set the database path, set the table,
// refresh, move first, the end test, read a field, move next.
class DataControl
{
public:
    DataControl();
    ~DataControl();
    DataControl(const DataControl &) = delete;
    DataControl &operator=(const DataControl &) = delete;

    void setDatabaseName(const QString &path);
    const QString &databaseName() const { return m_databaseName; }
    void setRecordSource(const QString &table);
    const QString &recordSource() const { return m_recordSource; }

    // Opens the table's records; the first record, if any, becomes current.
    // The file is opened read-only, read whole and closed again at once.
    // Throws DataError when the file or the table cannot be read; the control
    // then holds no records.
    void refresh();

    void moveFirst();
    bool eof() const;
    void moveNext();

    // The current record's number, from 1 (for messages).
    int recordNumber() const;
    int fieldCount() const;

    // The column name of field i, or empty.
    QString fieldName(int i) const;

    // Field i of the current record. Throws DataError (naming file, table,
    // record and field) when there is no current record or no field i.
    const FieldValue &field(int i) const;
    // Field i as the record load shows it (valueToText).
    QString fieldText(int i) const;
    // Field i read as a signed 16-bit integer (toInteger16). Throws DataError
    // when it holds no value, no number, or one out of range.
    std::int16_t fieldInteger16(int i) const;

    // Field i of the current record as messages name it.
    FieldPlace place(int i) const;

private:
    QString m_databaseName;
    QString m_recordSource;
    QStringList m_fieldNames;
    std::vector<std::vector<FieldValue>> m_records;
    int m_fieldCount = 0;
    std::size_t m_current = 0;
};

} // namespace suntab

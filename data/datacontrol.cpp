#include "data/datacontrol.h"

#include "data/conversions.h"
#include "data/mdbtable.h"

namespace suntab {

DataControl::DataControl() = default;
DataControl::~DataControl() = default;

void DataControl::setDatabaseName(const QString &path)
{
    m_databaseName = path;
}

void DataControl::setRecordSource(const QString &table)
{
    m_recordSource = table;
}

void DataControl::refresh()
{
    // Drop the previous table's records first: a failed refresh leaves no
    // stale records behind.
    m_records.clear();
    m_fieldNames.clear();
    m_fieldCount = 0;
    m_current = 0;

    MdbTableContents contents = readMdbTable(m_databaseName, m_recordSource);
    m_fieldNames = std::move(contents.fieldNames);
    m_fieldCount = int(m_fieldNames.size());
    m_records = std::move(contents.records);
}

void DataControl::moveFirst()
{
    m_current = 0;
}

bool DataControl::eof() const
{
    return m_current >= m_records.size();
}

void DataControl::moveNext()
{
    if (m_current < m_records.size())
        ++m_current;
}

int DataControl::recordNumber() const
{
    return int(m_current) + 1;
}

int DataControl::fieldCount() const
{
    return m_fieldCount;
}

QString DataControl::fieldName(int i) const
{
    return m_fieldNames.value(i);
}

FieldPlace DataControl::place(int i) const
{
    return FieldPlace{m_databaseName, m_recordSource, recordNumber(), i, fieldName(i)};
}

const FieldValue &DataControl::field(int i) const
{
    if (eof())
        throw noCurrentRecordError(m_databaseName, m_recordSource);
    const std::vector<FieldValue> &record = m_records[m_current];
    if (i < 0 || std::size_t(i) >= record.size())
        throw fieldMissingError(place(i), int(record.size()));
    return record[std::size_t(i)];
}

QString DataControl::fieldText(int i) const
{
    return valueToText(field(i));
}

std::int16_t DataControl::fieldInteger16(int i) const
{
    const FieldValue &value = field(i);
    if (value.isNull())
        throw fieldNullError(place(i));
    if (auto integer = toInteger16(value))
        return *integer;
    const QString text = valueToText(value);
    switch (value.type) {
    case FieldValue::Type::Text:
    case FieldValue::Type::Decimal:
        if (numberFromText(value.text))
            throw fieldOutOfRangeError(place(i), text);
        throw fieldNotNumberError(place(i), text);
    case FieldValue::Type::Byte:
    case FieldValue::Type::Integer:
    case FieldValue::Type::Long:
    case FieldValue::Type::Currency:
    case FieldValue::Type::Single:
    case FieldValue::Type::Double:
        throw fieldOutOfRangeError(place(i), text);
    default:
        throw fieldNotNumberError(place(i), text);
    }
}

} // namespace suntab

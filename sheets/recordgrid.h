#pragma once

#include <QString>

#include <vector>

namespace suntab {

// A sheet's copy of its table as text: row r holds record r (from 1, in
// table order), field i its field i. Row 0 stays empty. A record load
// overwrites rows from 1 and leaves the rows above the new count as they
// were; no list entry reaches them.
//
// The grid is sized for the sheet's capacity but grows when a table holds
// more records, so a larger table is shown whole rather than cut short.
class RecordGrid
{
public:
    RecordGrid(int rows, int fields) : m_fields(fields), m_rows(rows, Row(fields)) {}

    int fields() const { return m_fields; }
    int rows() const { return int(m_rows.size()); }

    const QString &at(int row, int field) const { return m_rows.at(row).at(field); }

    void set(int row, int field, const QString &text)
    {
        if (row >= rows())
            m_rows.resize(row + 1, Row(m_fields));
        m_rows[row][field] = text;
    }

private:
    using Row = std::vector<QString>;
    int m_fields;
    std::vector<Row> m_rows;
};

} // namespace suntab

// How a table's read grows with its records: tables of 13 text fields, and
// tables of a number and a memo (long values: short ones in a row of their
// own, every twentieth a chain over pages), with growing record counts,
// written in both formats, each read whole through DataControl as a
// sheet's record load reads it. Prints microseconds per record for each
// size; a read that stays linear shows the same figure from the smallest
// table to the largest.
#include "data/datacontrol.h"
#include "tools/jetwriter.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

jet::Database database(jet::Format format, int records)
{
    jet::Table table;
    table.name = "T";
    for (int i = 0; i < 13; ++i)
        table.columns.push_back({"F" + std::to_string(i), jet::ColumnType::Text, 50});
    for (int r = 1; r <= records; ++r) {
        std::vector<jet::Value> row;
        for (int i = 0; i < 13; ++i)
            row.emplace_back(std::to_string(r) + "～" + std::to_string(i * 7 + 0.5));
        table.rows.push_back(std::move(row));
    }
    return {format, {table}};
}

jet::Database memoDatabase(jet::Format format, int records)
{
    jet::Table table{"T", {{"No", jet::ColumnType::Long}, {"Note", jet::ColumnType::Memo}}, {}};
    for (int r = 1; r <= records; ++r) {
        std::string note;
        for (int i = 0; i < (r % 20 == 0 ? 3000 : 150); ++i)
            note += i % 2 ? "寸" : "x";
        table.rows.push_back({std::int64_t(r), note});
    }
    return {format, {table}};
}

// The median of five reads, in microseconds.
double readMicros(const QString &path)
{
    std::vector<double> times;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer timer;
        timer.start();
        suntab::DataControl data;
        data.setDatabaseName(path);
        data.setRecordSource(QStringLiteral("T"));
        data.refresh();
        for (data.moveFirst(); !data.eof(); data.moveNext()) {
            for (int i = 0; i < data.fieldCount(); ++i)
                (void)data.fieldText(i);
        }
        times.push_back(timer.nsecsElapsed() / 1000.0);
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main()
{
    QTemporaryDir dir;
    std::printf("%-6s %-6s %8s %12s %14s\n", "table", "format", "records", "read ms", "us per record");
    for (const bool memos : {false, true}) {
        for (const auto format : {jet::Format::Jet3, jet::Format::Jet4}) {
            for (const int records : {100, 1000, 10000, 50000}) {
                const QString path = dir.filePath(QStringLiteral("t%1.mdb").arg(records));
                jet::write(memos ? memoDatabase(format, records) : database(format, records),
                           path.toStdString());
                const double us = readMicros(path);
                std::printf("%-6s %-6s %8d %12.2f %14.2f\n", memos ? "memo" : "text",
                            format == jet::Format::Jet3 ? "Jet3" : "Jet4", records, us / 1000.0,
                            us / records);
            }
        }
    }
    return 0;
}

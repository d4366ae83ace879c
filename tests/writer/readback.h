#pragma once

// Reads a Jet file back with two independent readers and compares what they
// return with the tables it was written from:
//   - libmdb, through mdbtools' mdb-tables and mdb-export (Jet3 text as
//     code page 932 through MDB_JET3_CHARSET);
//   - the npm package mdb-reader, through tests/readers/dump.mjs (folder in
//     the environment variable MDB_READERS, node on PATH).
// Neither reader is optional: a missing one is a failure, not a skip.

#include "tools/jetwriter.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

namespace readback {

// The text libmdb's mdb-export prints for a value (NULL and "" both print
// as nothing there).
QString libmdbText(const jet::Column &column, const jet::Value &value);

// The JSON value dump.mjs gives for a value.
QJsonValue mdbReaderValue(const jet::Column &column, const jet::Value &value);

// The mdb-reader type name of a column type, and the size it reports.
QString mdbReaderType(jet::ColumnType type);
int mdbReaderSize(jet::Format format, const jet::Column &column);

// libmdb: the user tables in catalog order.
QStringList libmdbTables(const QString &file, QString *error);

// libmdb: a table as mdb-export prints it, header first.
QList<QStringList> libmdbExport(const QString &file, const QString &table, QString *error);

// mdb-reader: the whole file (see dump.mjs).
QJsonObject mdbReaderDump(const QString &file, QString *error);

// Compares everything both readers return from file with database: table
// names and their order, column names, types and sizes, row counts, and
// every value. Returns the differences found (empty when none), each
// naming the reader, table, row and column.
QStringList compare(const QString &file, const jet::Database &database);

} // namespace readback

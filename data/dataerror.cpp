#include "data/dataerror.h"

namespace suntab {

// Every message is built with one multi-argument arg() per step, so a "%1"
// inside a path or a value is never taken for a place marker.
namespace {

QString inDatabase(const QString &database)
{
    return QStringLiteral("データベース「%1」").arg(database);
}

QString inTable(const QString &database, const QString &table)
{
    return QStringLiteral("%1のテーブル「%2」").arg(inDatabase(database), table);
}

QString atField(const FieldPlace &place)
{
    QString text = QStringLiteral("%1のレコード %2、フィールド %3")
                       .arg(inTable(place.database, place.table), QString::number(place.record),
                            QString::number(place.field));
    if (place.fieldName.isEmpty())
        text += u' ';
    else
        text += QStringLiteral("（%1）").arg(place.fieldName);
    return text;
}

} // namespace

DataError fileMissingError(const QString &database)
{
    return DataError(QStringLiteral("%1が見つかりません。").arg(inDatabase(database)));
}

DataError fileUnreadableError(const QString &database)
{
    return DataError(QStringLiteral("%1を開けません。").arg(inDatabase(database)));
}

DataError notADatabaseError(const QString &database)
{
    return DataError(QStringLiteral("%1を開けません。Access のデータベースではないか、壊れています。")
                         .arg(inDatabase(database)));
}

DataError tableMissingError(const QString &database, const QString &table)
{
    return DataError(
        QStringLiteral("%1にテーブル「%2」がありません。").arg(inDatabase(database), table));
}

DataError tableDamagedError(const QString &database, const QString &table)
{
    return DataError(
        QStringLiteral("%1を読めません。ファイルが壊れています。").arg(inTable(database, table)));
}

DataError recordDamagedError(const FieldPlace &place)
{
    return DataError(QStringLiteral("%1を読めません。ファイルが壊れています。").arg(atField(place)));
}

DataError tableEmptyError(const QString &database, const QString &table)
{
    return DataError(QStringLiteral("%1にレコードがありません。").arg(inTable(database, table)));
}

DataError noCurrentRecordError(const QString &database, const QString &table)
{
    return DataError(
        QStringLiteral("%1に現在のレコードがありません。").arg(inTable(database, table)));
}

DataError fieldMissingError(const FieldPlace &place, int fieldCount)
{
    return DataError(
        QStringLiteral("%1のレコード %2 にはフィールドが %3 個しかなく、フィールド %4 がありません。")
            .arg(inTable(place.database, place.table), QString::number(place.record),
                 QString::number(fieldCount), QString::number(place.field)));
}

DataError fieldNullError(const FieldPlace &place)
{
    return DataError(QStringLiteral("%1に値がありません。").arg(atField(place)));
}

DataError fieldNotNumberError(const FieldPlace &place, const QString &value)
{
    return DataError(
        QStringLiteral("%1の値「%2」は数値ではありません。").arg(atField(place), value));
}

DataError fieldOutOfRangeError(const FieldPlace &place, const QString &value)
{
    return DataError(
        QStringLiteral("%1の値「%2」は整数の範囲（-32768 ～ 32767）を外れています。")
            .arg(atField(place), value));
}

} // namespace suntab

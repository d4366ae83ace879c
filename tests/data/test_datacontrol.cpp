// DataControl against real Jet3 and Jet4 files made by the project's writer:
// values of every column type, nulls, Japanese text, record order, the
// errors a sheet can meet, and that reading leaves the file as it was.
#include "data/conversions.h"
#include "data/datacontrol.h"
#include "fixtures.h"
#include "testlocale.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

using namespace suntab;
using namespace fixtures;
using Type = FieldValue::Type;

Q_DECLARE_METATYPE(jet::Format)

namespace {

const char *const japanese = "～±φ①\\－ｱｲｳ表ソ能 全角　空白";

jet::Table typesTable()
{
    jet::Table t{"B1301",
                 {{"Flag", jet::ColumnType::Boolean},
                  {"Small", jet::ColumnType::Byte},
                  {"Int", jet::ColumnType::Integer},
                  {"Big", jet::ColumnType::Long},
                  {"Money", jet::ColumnType::Currency},
                  {"Float", jet::ColumnType::Single},
                  {"Real", jet::ColumnType::Double},
                  {"When", jet::ColumnType::DateTime},
                  {"Name", jet::ColumnType::Text, 50},
                  {"Note", jet::ColumnType::Memo}},
                 {}};
    t.rows.push_back({true, whole(255), whole(-32768), whole(2147483647), real(1.2345),
                      real(13.8), real(13.8 - 2 * 2.8), real(45000.5), text("M6"),
                      text("短いメモ")});
    t.rows.push_back({false, whole(0), whole(32767), whole(-2147483648LL), real(-0.5), real(0.1),
                      real(1e15), real(45000.0), text("1.20"), text("x")});
    t.rows.push_back({false, null(), null(), null(), null(), null(), null(), null(), null(), null()});
    t.rows.push_back({false, null(), null(), null(), null(), null(), null(), null(), text(""),
                      text("")});
    std::string oneRow, chain;
    for (int i = 0; i < 700; ++i)
        oneRow += "表";
    for (int i = 0; i < 3000; ++i)
        chain += i % 3 == 0 ? "①" : "a";
    t.rows.push_back({false, whole(1), whole(2), whole(3), real(4), real(1e-5), real(0.0001),
                      real(0.5), text(japanese), text(oneRow.c_str())});
    t.rows.push_back({true, null(), null(), null(), null(), null(), null(), null(), null(),
                      text(chain.c_str())});
    return t;
}

jet::Database database(jet::Format format, std::vector<jet::Table> tables)
{
    jet::Database db;
    db.format = format;
    db.tables = std::move(tables);
    return db;
}

QStringList texts(const DataControl &data)
{
    QStringList out;
    for (int i = 0; i < data.fieldCount(); ++i)
        out << data.fieldText(i);
    return out;
}

// Every record's texts, "|"-joined, one entry per record.
QStringList allTexts(DataControl &data)
{
    QStringList out;
    for (data.moveFirst(); !data.eof(); data.moveNext())
        out << texts(data).join(u'|');
    return out;
}

// Sets the database code page in the header. It lies in the region masked
// with a fixed RC4 key stream, so XOR the change into the stored bytes.
void setCodePage(QByteArray &bytes, std::uint16_t codePage)
{
    const std::uint16_t written = 932;
    bytes[0x3C] = char(bytes[0x3C] ^ (written & 0xFF) ^ (codePage & 0xFF));
    bytes[0x3D] = char(bytes[0x3D] ^ (written >> 8) ^ (codePage >> 8));
}

} // namespace

class TestDataControl : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void everyColumnType_data();
    void everyColumnType();
    void recordOrder_data();
    void recordOrder();
    void japaneseText_data();
    void japaneseText();
    void jet3CodePageFallback_data();
    void jet3CodePageFallback();
    void missingFileOrTable_data();
    void missingFileOrTable();
    void fieldErrors();
    void fileUnchangedAndClosed();
    void sameTextsUnderOtherLocales();

private:
    QTemporaryDir m_dir;
};

void TestDataControl::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

static void addFormats()
{
    QTest::addColumn<jet::Format>("format");
    QTest::newRow("Jet3") << jet::Format::Jet3;
    QTest::newRow("Jet4") << jet::Format::Jet4;
}

void TestDataControl::everyColumnType_data()
{
    addFormats();
}

void TestDataControl::everyColumnType()
{
    QFETCH(jet::Format, format);
    const QString path = write(database(format, {typesTable()}), m_dir.path(),
                               QString::fromLatin1(formatName(format)) + ".mdb");
    DataControl data;
    data.setDatabaseName(path);
    data.setRecordSource("B1301");
    data.refresh();

    QCOMPARE(data.fieldCount(), 10);
    QCOMPARE(data.fieldName(8), QStringLiteral("Name"));
    QVERIFY(!data.eof());
    QCOMPARE(data.recordNumber(), 1);
    const QList<Type> types{Type::Boolean, Type::Byte,   Type::Integer,  Type::Long,
                            Type::Currency, Type::Single, Type::Double, Type::DateTime,
                            Type::Text,     Type::Text};
    for (int i = 0; i < 10; ++i)
        QCOMPARE(int(data.field(i).type), int(types[i]));
    QCOMPARE(texts(data), QStringList({"True", "255", "-32768", "2147483647", "1.2345", "13.8",
                                       "8.2", "2023/03/15 12:00:00", "M6", "短いメモ"}));

    data.moveNext();
    QCOMPARE(texts(data), QStringList({"False", "0", "32767", "-2147483648", "-0.5", "0.1",
                                       "1E+15", "2023/03/15", "1.20", "x"}));

    // A record of nulls: every field but the boolean is null, shown empty.
    data.moveNext();
    for (int i = 1; i < 10; ++i)
        QVERIFY2(data.field(i).isNull(), qPrintable(QString::number(i)));
    QCOMPARE(texts(data), QStringList({"False", "", "", "", "", "", "", "", "", ""}));

    // Empty texts are texts, not nulls.
    data.moveNext();
    QCOMPARE(int(data.field(8).type), int(Type::Text));
    QCOMPARE(int(data.field(9).type), int(Type::Text));
    QCOMPARE(data.field(8).text, QString());
    QCOMPARE(data.field(7).isNull(), true);

    // Memos stored in one long-value row and in a chain of them.
    data.moveNext();
    QCOMPARE(texts(data).mid(1, 7), QStringList({"1", "2", "3", "4", "1E-05", "0.0001", "12:00:00"}));
    QCOMPARE(data.fieldText(8), QString::fromUtf8(japanese));
    QCOMPARE(data.fieldText(9), QString(700, QChar(0x8868)));
    data.moveNext();
    QString chain;
    for (int i = 0; i < 3000; ++i)
        chain += i % 3 == 0 ? QStringLiteral("①") : QStringLiteral("a");
    QCOMPARE(data.fieldText(9), chain);
    QCOMPARE(data.fieldText(0), QStringLiteral("True"));

    data.moveNext();
    QVERIFY(data.eof());
    data.moveNext(); // stays at the end
    QVERIFY(data.eof());
}

void TestDataControl::recordOrder_data()
{
    addFormats();
}

void TestDataControl::recordOrder()
{
    QFETCH(jet::Format, format);
    jet::Table empty = numberedTable("B2804_2", 0);
    const QString path = write(database(format, {numberedTable("B2804_1", 130), empty,
                                                 numberedTable("G3459", 3)}),
                               m_dir.path(), QStringLiteral("order%1.mdb").arg(int(format)));
    DataControl data;
    data.setDatabaseName(path);
    data.setRecordSource("B2804_1");
    data.refresh();
    for (int pass = 0; pass < 2; ++pass) {
        int n = 0;
        for (data.moveFirst(); !data.eof(); data.moveNext()) {
            ++n;
            QCOMPARE(data.recordNumber(), n);
            QCOMPARE(data.fieldText(0), QString::number(n));
            QCOMPARE(data.fieldText(1), QStringLiteral("M%1").arg(n));
            QCOMPARE(data.fieldText(2), generalNumberText(n * 0.1));
        }
        QCOMPARE(n, 130);
    }

    // Another table replaces the records; an empty one has none at all.
    data.setRecordSource("B2804_2");
    data.refresh();
    QVERIFY(data.eof());
    QVERIFY_THROWS_EXCEPTION(DataError, data.field(0));
    data.setRecordSource("g3459"); // names compare without regard to case
    data.refresh();
    QCOMPARE(allTexts(data), QStringList({"1|M1|0.1", "2|M2|0.2", "3|M3|0.3"}));
}

void TestDataControl::japaneseText_data()
{
    addFormats();
}

// Shift-JIS as glibc knows it would give ¥ for "\", 〜 for "～", − for "－"
// and ?@ for "①"; the file's code page is Microsoft's.
void TestDataControl::japaneseText()
{
    QFETCH(jet::Format, format);
    jet::Table t{"B1176", {{"Name", jet::ColumnType::Text, 40}, {"Note", jet::ColumnType::Memo}}, {}};
    t.rows.push_back({text(japanese), text(japanese)});
    t.rows.push_back({text("M6\\~"), text("φ12±0.1")});
    const QString path = write(database(format, {t}), m_dir.path(),
                               QStringLiteral("ja%1.mdb").arg(int(format)));
    DataControl data;
    data.setDatabaseName(path);
    data.setRecordSource("B1176");
    data.refresh();
    QCOMPARE(data.fieldText(0), QString::fromUtf8(japanese));
    QCOMPARE(data.fieldText(1), QString::fromUtf8(japanese));
    data.moveNext();
    QCOMPARE(data.fieldText(0), QStringLiteral("M6\\~"));
    QCOMPARE(data.fieldText(1), QStringLiteral("φ12±0.1"));
}

void TestDataControl::jet3CodePageFallback_data()
{
    QTest::addColumn<int>("codePage");
    QTest::newRow("no code page") << 0;
    QTest::newRow("code page iconv does not know") << 9999;
}

// A header code page that iconv cannot use must not turn every character
// into "?": the text is read as code page 932.
void TestDataControl::jet3CodePageFallback()
{
    QFETCH(int, codePage);
    jet::Table t{"B1176", {{"Name", jet::ColumnType::Text, 40}}, {{text(japanese)}}};
    QByteArray bytes = bytesOf(database(jet::Format::Jet3, {t}));
    setCodePage(bytes, std::uint16_t(codePage));
    const QString path = m_dir.filePath(QStringLiteral("cp%1.mdb").arg(codePage));
    writeBytes(path, bytes);
    DataControl data;
    data.setDatabaseName(path);
    data.setRecordSource("B1176");
    data.refresh();
    QCOMPARE(data.fieldText(0), QString::fromUtf8(japanese));
}

void TestDataControl::missingFileOrTable_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("inMessage");
    QTest::newRow("missing file") << "nothing/SUNTAB.mdb" << "B1301"
                                  << QStringList{"nothing/SUNTAB.mdb", "見つかりません"};
    QTest::newRow("folder, not a file") << "afolder" << "B1301" << QStringList{"afolder", "開けません"};
    QTest::newRow("empty file") << "empty.mdb" << "B1301" << QStringList{"empty.mdb", "開けません"};
    QTest::newRow("text file") << "text.mdb" << "B1301" << QStringList{"text.mdb", "開けません"};
    QTest::newRow("missing table") << "tables.mdb" << "B9999"
                                   << QStringList{"tables.mdb", "「B9999」がありません"};
    QTest::newRow("no table name") << "tables.mdb" << "" << QStringList{"tables.mdb", "「」がありません"};
}

void TestDataControl::missingFileOrTable()
{
    QFETCH(QString, file);
    QFETCH(QString, table);
    QFETCH(QStringList, inMessage);
    QDir(m_dir.path()).mkpath("afolder");
    writeBytes(m_dir.filePath("empty.mdb"), QByteArray());
    writeBytes(m_dir.filePath("text.mdb"), QByteArray("Standard Jet DB, but not really\n").repeated(200));
    write(database(jet::Format::Jet4, {numberedTable("B1301", 2)}), m_dir.path(), "tables.mdb");

    DataControl data;
    data.setDatabaseName(m_dir.filePath(file));
    data.setRecordSource(table);
    try {
        data.refresh();
        QFAIL("refresh did not fail");
    } catch (const DataError &error) {
        for (const QString &part : inMessage)
            QVERIFY2(error.message().contains(part), qPrintable(error.message()));
    }
    QVERIFY(data.eof());
}

void TestDataControl::fieldErrors()
{
    jet::Table t{"B0401",
                 {{"No", jet::ColumnType::Long},
                  {"SizeRange", jet::ColumnType::Text, 20},
                  {"Tol6", jet::ColumnType::Text, 10},
                  {"Tol7", jet::ColumnType::Double},
                  {"Tol8", jet::ColumnType::Long}},
                 {}};
    t.rows.push_back({whole(1), text("3以下"), text(" 2.5 "), real(3.5), whole(-32768)});
    t.rows.push_back({whole(2), text("3を超え6以下"), text("abc"), null(), whole(40000)});
    const QString path = write(database(jet::Format::Jet3, {t}), m_dir.path(), "B0401.mdb");
    DataControl data;
    data.setDatabaseName(path);
    data.setRecordSource("B0401");
    data.refresh();
    QCOMPARE(data.fieldInteger16(2), std::int16_t(2));
    QCOMPARE(data.fieldInteger16(3), std::int16_t(4));
    QCOMPARE(data.fieldInteger16(4), std::int16_t(-32768));

    data.moveNext();
    auto messageOf = [&](auto call) {
        try {
            call();
        } catch (const DataError &error) {
            return error.message();
        }
        return QStringLiteral("no error");
    };
    const QString where = QStringLiteral("データベース「%1」のテーブル「B0401」のレコード 2、").arg(path);
    QCOMPARE(messageOf([&] { data.fieldInteger16(2); }),
             where + QStringLiteral("フィールド 2（Tol6）の値「abc」は数値ではありません。"));
    QCOMPARE(messageOf([&] { data.fieldInteger16(3); }),
             where + QStringLiteral("フィールド 3（Tol7）に値がありません。"));
    QCOMPARE(messageOf([&] { data.fieldInteger16(4); }),
             where + QStringLiteral("フィールド 4（Tol8）の値「40000」は整数の範囲（-32768 ～ 32767）を外れています。"));
    QCOMPARE(messageOf([&] { data.field(5); }),
             QStringLiteral("データベース「%1」のテーブル「B0401」のレコード 2 にはフィールドが 5 個しかなく、フィールド 5 がありません。")
                 .arg(path));
    data.moveNext();
    QCOMPARE(messageOf([&] { data.field(0); }),
             QStringLiteral("データベース「%1」のテーブル「B0401」に現在のレコードがありません。").arg(path));

    // The builders the sheets use for texts of their record grids.
    QCOMPARE(fieldNotNumberError({"C:/x/%1%2.mdb", "G3459", 4, 5, {}}, "%1").message(),
             QStringLiteral("データベース「C:/x/%1%2.mdb」のテーブル「G3459」のレコード 4、フィールド 5 の値「%1」は数値ではありません。"));
}

static QByteArray sha(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The program never writes the database, and does not keep it open between
// reads.
void TestDataControl::fileUnchangedAndClosed()
{
    for (jet::Format format : {jet::Format::Jet3, jet::Format::Jet4}) {
        const QString path = write(database(format, {typesTable(), numberedTable("G3459", 130)}),
                                   m_dir.path(), QStringLiteral("same%1.mdb").arg(int(format)));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        const QByteArray before = sha(path);
        const QDateTime modified = QFileInfo(path).lastModified();
        DataControl data;
        data.setDatabaseName(path);
        for (const char *table : {"B1301", "G3459", "B1301"}) {
            data.setRecordSource(table);
            data.refresh();
            allTexts(data);
        }
        QCOMPARE(sha(path), before);
        QCOMPARE(QFileInfo(path).lastModified(), modified);

        const QDir fds("/proc/self/fd");
        if (fds.exists()) {
            const QString canonical = QFileInfo(path).canonicalFilePath();
            for (const QFileInfo &fd : fds.entryInfoList(QDir::AllEntries | QDir::System))
                QVERIFY2(fd.symLinkTarget() != canonical, "the file is still open");
        }
    }
}

// QApplication sets the C locale from the environment; a German locale
// writes "13,8" through printf, which libmdb's own strings follow.
void TestDataControl::sameTextsUnderOtherLocales()
{
    QStringList expected[2];
    QString paths[2];
    for (int f = 0; f < 2; ++f) {
        const jet::Format format = f ? jet::Format::Jet4 : jet::Format::Jet3;
        paths[f] = write(database(format, {typesTable()}), m_dir.path(),
                         QStringLiteral("locale%1.mdb").arg(f));
        DataControl data;
        data.setDatabaseName(paths[f]);
        data.setRecordSource("B1301");
        data.refresh();
        expected[f] = allTexts(data);
    }
    QVERIFY(expected[0].first().contains("|13.8|8.2|"));

    QTemporaryDir locales;
    for (const QByteArray &name : {QByteArray("de_DE.UTF-8"), QByteArray("ja_JP.UTF-8")}) {
        if (!testlocale::use(name, locales.path()))
            QSKIP(qPrintable("the locale " + name + " cannot be made on this machine"));
        for (int f = 0; f < 2; ++f) {
            DataControl data;
            data.setDatabaseName(paths[f]);
            data.setRecordSource("B1301");
            data.refresh();
            QCOMPARE(allTexts(data), expected[f]);
        }
    }
    testlocale::restore();
}

QTEST_GUILESS_MAIN(TestDataControl)
#include "test_datacontrol.moc"

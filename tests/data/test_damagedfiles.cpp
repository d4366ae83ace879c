// Damaged reference databases: truncated, random, a good header followed by
// garbage, single faults that libmdb 1.0 does not survive on its own, many
// randomly changed bytes, and many rows sharing one long value. Each must end in a DataError or in the
// file's true records, never in a crash or a hang (CTest stops this test
// after a short timeout).
#include "data/conversions.h"
#include "data/datacontrol.h"
#include "data/mdbtable.h"
#include "fixtures.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

#include <cstdio>
#include <map>
#include <optional>

using namespace suntab;
using namespace fixtures;

Q_DECLARE_METATYPE(jet::Format)

namespace {

jet::Database sample(jet::Format format)
{
    const jet::Table sizes = sizesWithNotes();
    jet::Database db;
    db.format = format;
    db.tables = {sizes, numberedTable("G3459", 20)};
    return db;
}

// libmdb reports trouble on stdout and stderr; thousands of damaged files
// would bury the test's own report, so it is silenced while they are read.
class Silence
{
public:
    Silence()
    {
        std::fflush(stdout);
        std::fflush(stderr);
        m_out = dup(1);
        m_err = dup(2);
        FILE *null = std::fopen("/dev/null", "w");
        if (null) {
            dup2(fileno(null), 1);
            dup2(fileno(null), 2);
            std::fclose(null);
        }
    }
    ~Silence()
    {
        std::fflush(stdout);
        std::fflush(stderr);
        dup2(m_out, 1);
        dup2(m_err, 2);
        close(m_out);
        close(m_err);
    }

private:
    int m_out;
    int m_err;
};

// Every record of the table as text, or nothing when reading failed with the
// data layer's error.
std::optional<QStringList> readTable(const QString &path, const QString &table)
{
    DataControl data;
    data.setDatabaseName(path);
    data.setRecordSource(table);
    try {
        data.refresh();
        QStringList records;
        for (data.moveFirst(); !data.eof(); data.moveNext()) {
            QStringList fields;
            for (int i = 0; i < data.fieldCount(); ++i)
                fields << valueToText(data.field(i));
            records << fields.join(u'|');
        }
        return records;
    } catch (const DataError &error) {
        if (error.message().isEmpty())
            return QStringList{QStringLiteral("an error without a message")};
        return std::nullopt;
    }
}

const QStringList tables{QStringLiteral("B1301"), QStringLiteral("G3459")};

std::uint32_t u32(const QByteArray &b, int at)
{
    return std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8 | std::uint8_t(b[at + 2]) << 16
           | std::uint32_t(std::uint8_t(b[at + 3])) << 24;
}

void put32(QByteArray &b, int at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (8 * i));
}

void put16(QByteArray &b, int at, std::uint16_t v)
{
    b[at] = char(v);
    b[at + 1] = char(v >> 8);
}

std::uint16_t u16(const QByteArray &b, int at)
{
    return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

// The definition page of the table that has a column "Note" (B1301).
int noteTableTdef(const QByteArray &b, int pageSize, bool jet4)
{
    const QByteArray name = jet4 ? QByteArray("N\0o\0t\0e\0", 8) : QByteArray("Note");
    for (int page = 3; page * pageSize < b.size(); ++page)
        if (b[page * pageSize] == 0x02 && b.mid(page * pageSize, pageSize).contains(name))
            return page;
    return -1;
}

// Where the parts of a writer-made file lie, for patching them.
struct Layout
{
    int page;        // page size
    bool jet4;
    int rowCount;    // data page: where the row count sits
    int tableType;   // definition: 0x4E user, 0x53 system
    int maxColumns;  // definition: the most columns the table's rows have
    int varColumns;  // definition: the number of variable columns
    int usageMap;    // definition: pg_row of the owned-pages map
    int freeMap;     // definition: pg_row of the free-space map
    int columns;     // definition: the first column descriptor
    int entry;       // size of a column descriptor
    int type, number, rowNumber, varSlot, fixedOffset, sortOrder; // within a descriptor

    explicit Layout(jet::Format format)
        : page(pageSize(format)), jet4(format == jet::Format::Jet4)
    {
        if (jet4) {
            rowCount = 0x0C; tableType = 40; maxColumns = 41; varColumns = 43;
            usageMap = 55; freeMap = 59; columns = 63; entry = 25;
            type = 0; number = 5; varSlot = 7; rowNumber = 9; sortOrder = 11; fixedOffset = 21;
        } else {
            rowCount = 0x08; tableType = 20; maxColumns = 21; varColumns = 23;
            usageMap = 35; freeMap = 39; columns = 43; entry = 18;
            type = 0; number = 1; varSlot = 3; rowNumber = 5; sortOrder = 9; fixedOffset = 14;
        }
    }

    // Byte offset of row `row` of the page holding pg_row `pgRow`.
    int rowAt(const QByteArray &b, std::uint32_t pgRow) const
    {
        const int at = int(pgRow >> 8) * page;
        return at + (u16(b, at + rowCount + 2 + 2 * int(pgRow & 0xFF)) & 0x1FFF);
    }

    // The definition pages of the two user tables: B1301 (with "Note"), G3459.
    std::pair<int, int> userTables(const QByteArray &b) const
    {
        const int b1301 = noteTableTdef(b, page, jet4);
        int g3459 = -1;
        for (int p = 3; p * page < b.size(); ++p)
            if (p != b1301 && b[p * page] == 0x02 && std::uint8_t(b[p * page + tableType]) == 0x4E)
                g3459 = p;
        return {b1301, g3459};
    }
};

// The catalog's Id of every row naming definition page `from` becomes `to`.
int repointCatalog(QByteArray &b, const Layout &l, std::uint32_t from, std::uint32_t to)
{
    int patched = 0;
    for (int p = 3; p * l.page < b.size(); ++p) {
        const int at = p * l.page;
        if (b[at] != 0x01 || u32(b, at + 4) != 2)
            continue;
        for (int r = 0; r < u16(b, at + l.rowCount); ++r) {
            const int row = at + (u16(b, at + l.rowCount + 2 + 2 * r) & 0x1FFF);
            const int id = row + (l.jet4 ? 2 : 1); // Id is the first fixed column
            if (u32(b, id) == from) {
                put32(b, id, to);
                ++patched;
            }
        }
    }
    return patched;
}

// "NOTES": "No" (Long) and "Note" (Memo), 400 rows whose notes together
// take most of the file: row 1's a chain over many pages, the others of
// every kind of storage (inline, one long-value row, a short chain).
jet::Table manyNotes()
{
    jet::Table notes{"NOTES", {{"No", jet::ColumnType::Long}, {"Note", jet::ColumnType::Memo}}, {}};
    auto note = [](int chars, int seed) {
        std::string s;
        for (int i = 0; i < chars; ++i)
            s += (i + seed) % 2 ? "表" : std::string(1, char('a' + (i + seed) % 26));
        return s;
    };
    notes.rows.push_back({whole(1), note(30000, 1)});
    for (int i = 2; i <= 400; ++i) {
        const int chars = i % 10 == 0 ? 20 : i % 25 == 0 ? 4000 : 300 + 37 * (i % 40);
        notes.rows.push_back({whole(i), note(chars, i)});
    }
    return notes;
}

// The byte offset of every row's "Note" field (its 12-byte header) in a
// writer-made file holding manyNotes(), by the row's "No".
std::map<std::uint32_t, int> noteFields(const QByteArray &b, const Layout &l, int tdef)
{
    std::map<std::uint32_t, int> fields;
    for (int p = 3; p * l.page < b.size(); ++p) {
        const int at = p * l.page;
        if (b[at] != 0x01 || u32(b, at + 4) != std::uint32_t(tdef))
            continue;
        for (int r = 0; r < u16(b, at + l.rowCount); ++r) {
            // [column count][No: 4 bytes][Note: the only variable column]
            const int row = at + (u16(b, at + l.rowCount + 2 + 2 * r) & 0x1FFF);
            const int no = row + (l.jet4 ? 2 : 1);
            fields[u32(b, no)] = no + 4;
        }
    }
    return fields;
}

} // namespace

class TestDamagedFiles : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void truncated_data();
    void truncated();
    void garbage_data();
    void garbage();
    void singleFaults_data();
    void singleFaults();
    void randomlyChangedBytes_data();
    void randomlyChangedBytes();
    void usageMapsOnALargeFile_data();
    void usageMapsOnALargeFile();
    void damagedDefinitions_data();
    void damagedDefinitions();
    void longValuesSharedByManyRows_data();
    void longValuesSharedByManyRows();

private:
    QTemporaryDir m_dir;
    QByteArray m_bytes[2];
    QList<QStringList> m_records[2]; // per table, from the intact file
};

static void addFormats()
{
    QTest::addColumn<jet::Format>("format");
    QTest::newRow("Jet3") << jet::Format::Jet3;
    QTest::newRow("Jet4") << jet::Format::Jet4;
}

void TestDamagedFiles::initTestCase()
{
    QVERIFY(m_dir.isValid());
    for (int f = 0; f < 2; ++f) {
        m_bytes[f] = bytesOf(sample(f ? jet::Format::Jet4 : jet::Format::Jet3));
        const QString path = m_dir.filePath(QStringLiteral("intact%1.mdb").arg(f));
        writeBytes(path, m_bytes[f]);
        for (const QString &table : tables) {
            auto records = readTable(path, table);
            QVERIFY(records);
            m_records[f] << *records;
        }
        QCOMPARE(m_records[f][0].size(), 40);
        QCOMPARE(m_records[f][1].size(), 20);
    }
}

void TestDamagedFiles::truncated_data()
{
    addFormats();
}

// Cut anywhere, a file gives the error or, when the table's pages all
// survive, its true records: never some of them.
void TestDamagedFiles::truncated()
{
    QFETCH(jet::Format, format);
    const int f = format == jet::Format::Jet4;
    const QByteArray &whole = m_bytes[f];
    const int page = pageSize(format);
    QList<int> cuts{0, 1, 0x18, 0x80, page - 1, page, 2 * page, 2 * page + 100, 3 * page};
    for (int p = 4; p * page < whole.size(); ++p)
        cuts << p * page;
    cuts << whole.size() / 2 << whole.size() - 1;

    const QString path = m_dir.filePath("truncated.mdb");
    int errors = 0;
    Silence silence;
    for (int cut : cuts) {
        writeBytes(path, whole.left(cut));
        for (int t = 0; t < tables.size(); ++t) {
            auto records = readTable(path, tables[t]);
            if (!records)
                ++errors;
            else if (*records != m_records[f][t])
                QFAIL(qPrintable(QStringLiteral("cut at %1: wrong records of %2").arg(cut).arg(tables[t])));
        }
    }
    // Most cuts lose something every table needs.
    QVERIFY(errors > cuts.size());
}

void TestDamagedFiles::garbage_data()
{
    addFormats();
}

void TestDamagedFiles::garbage()
{
    QFETCH(jet::Format, format);
    const int f = format == jet::Format::Jet4;
    const int page = pageSize(format);
    QRandomGenerator random(20240601u + unsigned(f));
    const QString path = m_dir.filePath("garbage.mdb");
    auto randomBytes = [&](int size) {
        QByteArray b(size, Qt::Uninitialized);
        for (char &c : b)
            c = char(random.bounded(256));
        return b;
    };
    QStringList failures;
    {
        Silence silence;
        for (int round = 0; round < 20; ++round) {
            const int pages = 3 + int(random.bounded(20));
            // Random bytes, then the same behind the file's own header page
            // (which libmdb accepts), then a zeroed body.
            QList<QByteArray> files{randomBytes(pages * page),
                                    m_bytes[f].left(page) + randomBytes(pages * page),
                                    m_bytes[f].left(page) + QByteArray(pages * page, '\0')};
            for (const QByteArray &file : files) {
                writeBytes(path, file);
                for (const QString &table : tables)
                    if (readTable(path, table))
                        failures << QStringLiteral("round %1: read %2").arg(round).arg(table);
            }
        }
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
}

void TestDamagedFiles::singleFaults_data()
{
    QTest::addColumn<jet::Format>("format");
    QTest::addColumn<QString>("fault");
    for (const char *fault : {"memo chain points to itself", "usage map row empty",
                              "usage map row missing", "table definition page not a definition",
                              "usage map of another table, record count cleared",
                              "row bytes zeroed"}) {
        QTest::addRow("Jet3: %s", fault) << jet::Format::Jet3 << fault;
        QTest::addRow("Jet4: %s", fault) << jet::Format::Jet4 << fault;
    }
}

// Faults that crash libmdb 1.0 or make it loop for ever when its results
// are trusted.
void TestDamagedFiles::singleFaults()
{
    QFETCH(jet::Format, format);
    QFETCH(QString, fault);
    const int f = format == jet::Format::Jet4;
    const int page = pageSize(format);
    const int rowCount = f ? 0x0C : 0x08;
    const int usageMapAt = f ? 55 : 35;
    QByteArray b = m_bytes[f];
    const int tdef = noteTableTdef(b, page, f);
    QVERIFY(tdef > 0);

    if (fault == "memo chain points to itself") {
        // Long-value pages carry "LVAL" as their owner; the chain's rows
        // start with the next row's page and row.
        int patched = 0;
        for (int p = 3; p * page < b.size(); ++p) {
            const int at = p * page;
            if (b[at] != 0x01 || b.mid(at + 4, 4) != "LVAL")
                continue;
            const int row = at + u16(b, at + rowCount + 2);
            if (u32(b, row) != 0) {
                put32(b, row, std::uint32_t(p) << 8);
                ++patched;
            }
        }
        QVERIFY(patched > 0);
    } else if (fault == "usage map row empty" || fault == "usage map row missing") {
        const std::uint32_t map = u32(b, tdef * page + usageMapAt);
        const int mapPage = int(map >> 8) * page;
        QCOMPARE(map & 0xFF, 0u);
        if (fault == "usage map row empty") {
            // Row 1 (the free-space map) made empty, and named as the map.
            put16(b, mapPage + rowCount + 4, u16(b, mapPage + rowCount + 2));
            put32(b, tdef * page + usageMapAt, map | 1);
        } else {
            put32(b, tdef * page + usageMapAt, map | 7);
        }
    } else if (fault == "row bytes zeroed") {
        // The table's first data page: owned by its definition.
        int at = -1;
        for (int p = 3; p * page < b.size() && at < 0; ++p)
            if (b[p * page] == 0x01 && u32(b, p * page + 4) == std::uint32_t(tdef))
                at = p * page;
        QVERIFY(at > 0);
        const int start = at + (u16(b, at + rowCount + 2 + 2 * 4) & 0x1FFF);  // row 4
        const int end = at + (u16(b, at + rowCount + 2 + 2 * 3) & 0x1FFF);    // where row 3 starts
        b.replace(start, end - start, QByteArray(end - start, '\0'));
    } else if (fault == "usage map of another table, record count cleared") {
        // A count of 0 checks nothing; the map itself names only pages
        // of the other table.
        const Layout l(format);
        const int other = l.userTables(b).second;
        const int mine = l.rowAt(b, u32(b, tdef * page + usageMapAt));
        const int theirs = l.rowAt(b, u32(b, other * page + usageMapAt));
        b.replace(mine, 5 + (f ? 64 : 128), b.mid(theirs, 5 + (f ? 64 : 128)));
        put32(b, tdef * page + (f ? 16 : 12), 0);
    } else {
        b[tdef * page] = 0x01;
    }
    const QString path = m_dir.filePath("fault.mdb");
    writeBytes(path, b);
    std::optional<QStringList> records;
    {
        Silence silence;
        records = readTable(path, "B1301");
    }
    QVERIFY2(!records, qPrintable(records ? records->join(u'\n').left(200) : QString()));
    // The other table is untouched and still reads.
    if (fault != "memo chain points to itself")
        return;
    Silence silence;
    QCOMPARE(readTable(path, "G3459"), std::optional<QStringList>(m_records[f][1]));
}

void TestDamagedFiles::randomlyChangedBytes_data()
{
    addFormats();
}

// A few bytes changed anywhere: reading may fail or even succeed with
// changed values, but only with the data layer's error.
void TestDamagedFiles::randomlyChangedBytes()
{
    QFETCH(jet::Format, format);
    const int f = format == jet::Format::Jet4;
    QRandomGenerator random(777u + unsigned(f));
    const QString path = m_dir.filePath("changed.mdb");
    int errors = 0;
    {
        Silence silence;
        for (int mutant = 0; mutant < 300; ++mutant) {
            QByteArray b = m_bytes[f];
            // Most changes go to the pages after the header, where libmdb
            // trusts the most.
            const int from = mutant % 10 == 0 ? 0 : pageSize(format);
            const int changes = 1 + int(random.bounded(8));
            for (int k = 0; k < changes; ++k)
                b[from + int(random.bounded(b.size() - from))] = char(random.bounded(256));
            writeBytes(path, b);
            for (const QString &table : tables)
                if (!readTable(path, table))
                    ++errors;
        }
    }
    QVERIFY(errors > 0);
}

void TestDamagedFiles::usageMapsOnALargeFile_data()
{
    QTest::addColumn<jet::Format>("format");
    QTest::addColumn<QString>("map");
    for (const char *map : {"intact", "of a type libmdb does not know", "naming a bitmap page past the end",
                            "starting past the end"}) {
        QTest::addRow("Jet3: %s", map) << jet::Format::Jet3 << map;
        QTest::addRow("Jet4: %s", map) << jet::Format::Jet4 << map;
    }
}

// A valid database followed by a long sparse tail (a legal file of 1.5 GB
// that costs no disk) and a usage map libmdb cannot follow, which would
// make it read every page of the file: refused at once, after reading
// only the pages of the catalog and the table. Intact, the table reads at
// the same cost.
void TestDamagedFiles::usageMapsOnALargeFile()
{
    QFETCH(jet::Format, format);
    QFETCH(QString, map);
    const int f = format == jet::Format::Jet4;
    const Layout l(format);
    QByteArray b = m_bytes[f];
    const int tdef = l.userTables(b).first;
    QVERIFY(tdef > 0);
    const int row = l.rowAt(b, u32(b, tdef * l.page + l.usageMap));
    QCOMPARE(int(b[row]), 0); // an inline map
    if (map == "of a type libmdb does not know") {
        b[row] = 2;
    } else if (map == "naming a bitmap page past the end") {
        b[row] = 1;
        put32(b, row + 1, 0x00FFFFF0);
    } else if (map == "starting past the end") {
        put32(b, row + 1, 0xFFFFFF00);
    }
    const QString path = m_dir.filePath("large.mdb");
    writeBytes(path, b);
    {
        QFile file(path);
        QVERIFY(file.resize(qint64(1536) * 1024 * 1024));
    }

    QElapsedTimer timer;
    timer.start();
    std::size_t pages = 0;
    std::optional<MdbTableContents> contents;
    {
        Silence silence;
        try {
            contents = readMdbTable(path, "B1301", &pages);
        } catch (const DataError &) {
        }
    }
    const qint64 elapsed = timer.elapsed();
    QFile::remove(path);
    QVERIFY2(pages > 0 && pages < 100, qPrintable(QString::number(pages)));
    QVERIFY2(elapsed < 1000, qPrintable(QString::number(elapsed)));
    if (map == "intact") {
        QVERIFY(contents);
        QCOMPARE(int(contents->records.size()), 40);
    } else {
        QVERIFY(!contents);
    }
}

void TestDamagedFiles::damagedDefinitions_data()
{
    QTest::addColumn<jet::Format>("format");
    QTest::addColumn<QString>("damage");
    QTest::addColumn<bool>("refused"); // B1301 is refused; otherwise it reads its true records
    const std::pair<const char *, bool> cases[] = {
        {"column type the format does not have", true},
        {"number column's type changed to Boolean", true},
        {"column number past the table's columns", true},
        {"two columns with one number", true},
        {"fixed column past the largest row", true},
        {"fixed column past the end of its rows", true},
        {"fixed column reaching into the variable data", true},
        {"fixed column of the wrong size", true},
        {"two fixed columns sharing bytes", true},
        {"fewer variable columns counted than there are", true},
        {"two variable columns in one slot", true},
        {"catalog entry naming another table's definition", true},
        {"catalog entry naming the catalog's definition", true},
        {"catalog entry naming a data page", true},
        // Parts of the definition the read does not use.
        {"free-space map garbled", false},
        {"sort order of a text column changed", false},
        {"other table's column type garbled", false},
    };
    for (const auto &[damage, refused] : cases) {
        QTest::addRow("Jet3: %s", damage) << jet::Format::Jet3 << damage << refused;
        QTest::addRow("Jet4: %s", damage) << jet::Format::Jet4 << damage << refused;
    }
}

// A table definition that cannot be valid is refused, not shown as wrong
// values (or as another table); damage where the read never looks does not
// stop it. The other table reads on unless the damage names it too.
void TestDamagedFiles::damagedDefinitions()
{
    QFETCH(jet::Format, format);
    QFETCH(QString, damage);
    QFETCH(bool, refused);
    const int f = format == jet::Format::Jet4;
    const Layout l(format);
    QByteArray b = m_bytes[f];
    const auto [b1301, g3459] = l.userTables(b);
    QVERIFY(b1301 > 0 && g3459 > 0);
    // B1301's columns: No (Long), Size (Text), Value (Double), Note (Memo).
    auto descriptor = [&](int tdef, int column) { return tdef * l.page + l.columns + column * l.entry; };
    const int value = descriptor(b1301, 2);
    QCOMPARE(int(b[value + l.type]), 7);
    bool otherStillReads = true;

    if (damage == "column type the format does not have") {
        b[value + l.type] = 0x0D;
    } else if (damage == "number column's type changed to Boolean") {
        b[value + l.type] = 0x01; // still said to take 8 bytes
    } else if (damage == "column number past the table's columns") {
        put16(b, value + l.number, 40);
        put16(b, value + l.rowNumber, 40);
    } else if (damage == "two columns with one number") {
        put16(b, value + l.number, 0);
        put16(b, value + l.rowNumber, 0);
    } else if (damage == "fixed column past the largest row") {
        put16(b, value + l.fixedOffset, 0x0FF0);
    } else if (damage == "fixed column past the end of its rows") {
        put16(b, value + l.fixedOffset, 200);
    } else if (damage == "fixed column reaching into the variable data") {
        put16(b, value + l.fixedOffset, 5); // the fixed area is 12 bytes
    } else if (damage == "fixed column of the wrong size") {
        put16(b, value + l.fixedOffset + 2, 4);
    } else if (damage == "two fixed columns sharing bytes") {
        put16(b, value + l.fixedOffset, 2); // into "No" (offset 0, 4 bytes)
    } else if (damage == "fewer variable columns counted than there are") {
        put16(b, b1301 * l.page + l.varColumns, 1);
    } else if (damage == "two variable columns in one slot") {
        put16(b, descriptor(b1301, 3) + l.varSlot, 0);
    } else if (damage == "catalog entry naming another table's definition") {
        QCOMPARE(repointCatalog(b, l, std::uint32_t(b1301), std::uint32_t(g3459)), 1);
        otherStillReads = false; // which of the two entries is wrong cannot be told
    } else if (damage == "catalog entry naming the catalog's definition") {
        QCOMPARE(repointCatalog(b, l, std::uint32_t(b1301), 2), 1);
    } else if (damage == "catalog entry naming a data page") {
        QCOMPARE(repointCatalog(b, l, std::uint32_t(b1301), u32(b, b1301 * l.page + l.usageMap) >> 8), 1);
    } else if (damage == "free-space map garbled") {
        const int row = l.rowAt(b, u32(b, b1301 * l.page + l.freeMap));
        for (int i = 0; i < 5; ++i)
            b[row + i] = char(0xEE);
    } else if (damage == "sort order of a text column changed") {
        put16(b, descriptor(b1301, 1) + l.sortOrder, 0x0411);
    } else if (damage == "other table's column type garbled") {
        b[descriptor(g3459, 2) + l.type] = 0x0D;
        otherStillReads = false;
    }

    const QString path = m_dir.filePath("definition.mdb");
    writeBytes(path, b);
    std::optional<QStringList> records, other;
    {
        Silence silence;
        records = readTable(path, "B1301");
        other = readTable(path, "G3459");
    }
    if (refused)
        QVERIFY2(!records, qPrintable(records ? records->join(u'\n').left(300) : QString()));
    else
        QCOMPARE(records, std::optional<QStringList>(m_records[f][0]));
    if (otherStillReads)
        QCOMPARE(other, std::optional<QStringList>(m_records[f][1]));
    else
        QVERIFY(!other);
    // The file is never changed.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(file.readAll() == b);
}

void TestDamagedFiles::longValuesSharedByManyRows_data()
{
    QTest::addColumn<jet::Format>("format");
    QTest::addColumn<bool>("shared");
    QTest::newRow("Jet3: intact") << jet::Format::Jet3 << false;
    QTest::newRow("Jet3: every note pointing at row 1's chain") << jet::Format::Jet3 << true;
    QTest::newRow("Jet4: intact") << jet::Format::Jet4 << false;
    QTest::newRow("Jet4: every note pointing at row 1's chain") << jet::Format::Jet4 << true;
}

// Every row's note made to point at one long chain: each costs the whole
// chain again, many times the file in all. The table is refused as damaged
// after reading a few times the file's pages, not the chain once per row.
// Intact, the same notes, which take most of the file, read in full.
void TestDamagedFiles::longValuesSharedByManyRows()
{
    QFETCH(jet::Format, format);
    QFETCH(bool, shared);
    const Layout l(format);
    jet::Database db;
    db.format = format;
    db.tables = {manyNotes(), numberedTable("G3459", 20)};
    QByteArray b = bytesOf(db);
    const int tdef = l.userTables(b).first;
    QVERIFY(tdef > 0);
    const auto fields = noteFields(b, l, tdef);
    QCOMPARE(int(fields.size()), 400);
    const QByteArray chain = b.mid(fields.at(1), 12);
    QCOMPARE(int(chain[3]), 0x00); // row 1's note is a chain
    // The notes' stored lengths: they fill most of the file.
    qint64 noteBytes = 0;
    for (const auto &[no, at] : fields)
        noteBytes += u32(b, at) & 0x00FFFFFF;
    QVERIFY2(noteBytes > b.size() * 2 / 3, qPrintable(QStringLiteral("%1 of %2").arg(noteBytes).arg(b.size())));
    if (shared)
        for (const auto &[no, at] : fields)
            b.replace(at, 12, chain);

    const QString path = m_dir.filePath("shared.mdb");
    writeBytes(path, b);
    QElapsedTimer timer;
    timer.start();
    std::size_t pages = 0;
    std::optional<MdbTableContents> contents;
    QString message;
    {
        Silence silence;
        try {
            contents = readMdbTable(path, "NOTES", &pages);
        } catch (const DataError &error) {
            message = error.message();
        }
    }
    const qint64 elapsed = timer.elapsed();
    const std::size_t filePages = std::size_t(b.size() / l.page);
    if (!shared) {
        QVERIFY2(contents, qPrintable(message));
        QCOMPARE(int(contents->records.size()), 400);
        for (int i = 0; i < 400; ++i)
            QCOMPARE(contents->records[std::size_t(i)][1].text,
                     QString::fromStdString(std::get<std::string>(db.tables[0].rows[std::size_t(i)][1])));
        return;
    }
    QVERIFY(!contents);
    QCOMPARE(message, tableDamagedError(path, "NOTES").message());
    // Row 1's chain alone is many pages: read once per row, it would cost
    // hundreds of times the file.
    QVERIFY2(pages < 6 * filePages, qPrintable(QStringLiteral("%1 pages of %2").arg(pages).arg(filePages)));
    QVERIFY2(elapsed < 1000, qPrintable(QString::number(elapsed)));
    // The other table does not share the damage.
    Silence silence;
    QCOMPARE(readTable(path, "G3459"), std::optional<QStringList>(m_records[format == jet::Format::Jet4][1]));
}

QTEST_GUILESS_MAIN(TestDamagedFiles)
#include "test_damagedfiles.moc"

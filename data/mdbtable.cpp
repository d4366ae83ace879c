#include "data/mdbtable.h"

#include "data/dataerror.h"

#include <QFile>
#include <QFileInfo>

// mdbtools.h includes glib inside extern "C"; glib must come first for C++.
#include <glib.h>
#include <mdbtools.h>

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <string>

// How the file is read, and why:
// - libmdb opens it read-only (MDB_NOFLAGS) and is closed again before
//   refresh() returns, so the file is never held open between reads.
// - The catalog is read here from MSysObjects (page 2) rather than through
//   mdb_read_catalog, whose parser of object properties can loop forever or
//   grow without bound on damaged files; only Id, Name, Type and Flags are
//   needed.
// - libmdb 1.0 trusts the file in places: a table definition whose usage map
//   cannot be found leaves usage_map NULL and the first fetch dereferences
//   it, and its memo reader follows a chain that points to itself forever.
//   Every pointer and count is checked before use, and long values are
//   followed here with a guard against cycles.
// - Long values are read against one budget for the whole table (see
//   LongValueBudget): rows of a damaged file that all point at one long
//   chain would otherwise cost the chain's size once per row.
// - The table's pages are walked here, from its usage map, rather than by
//   mdb_fetch_row: where libmdb cannot follow a map it falls back to reading
//   every page of the file, which on a large file freezes the window for
//   seconds. A map that cannot be followed, or that names a page the file
//   does not hold or one that holds no rows, is damage and refused before
//   any row is read, so a table's read costs no more than its own pages.
// - A table definition that cannot be valid (a column type the format does
//   not have, a column outside the row, counts that disagree, a catalog
//   entry naming another table's definition) is refused rather than shown
//   as wrong values.
// - Values are taken from the raw bytes, never from libmdb's bound strings,
//   which follow the process locale and print doubles with 16 digits.
// - Jet3 text is decoded with Microsoft's code page (CP932 for Japanese),
//   not glibc's SHIFT-JIS that libmdb picks, which maps 0x5C to the yen sign
//   and 0x8160 to the wave dash.

namespace suntab {

namespace {

constexpr unsigned MaxRows = 1000000;       // far beyond any reference table
constexpr unsigned MaxLongValuePieces = 65536;
constexpr int OffsetMask = 0x1fff;
// What a table's long values may cost together, in multiples of the file's
// size; see LongValueBudget.
constexpr std::uint64_t LongValueBudgetFactor = 4;

struct HandleCloser
{
    void operator()(MdbHandle *mdb) const { mdb_close(mdb); }
};
using Handle = std::unique_ptr<MdbHandle, HandleCloser>;

struct TableFreer
{
    void operator()(MdbTableDef *table) const { mdb_free_tabledef(table); }
};
using TableDef = std::unique_ptr<MdbTableDef, TableFreer>;

// Sets an environment variable for the life of the object (libmdb reads its
// converter settings from the environment), then puts the old value back.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const char *value) : m_name(name)
    {
        if (const char *old = std::getenv(name))
            m_old = std::string(old);
        setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }
    ScopedEnv(const ScopedEnv &) = delete;
    ScopedEnv &operator=(const ScopedEnv &) = delete;

private:
    const char *m_name;
    std::optional<std::string> m_old;
};

// A converter from a code page to UTF-8.
class CodePageDecoder
{
public:
    explicit CodePageDecoder(const std::string &charset)
        : m_charset(charset), m_cd(iconv_open("UTF-8", charset.c_str()))
    {
    }
    ~CodePageDecoder()
    {
        if (valid())
            iconv_close(m_cd);
    }
    CodePageDecoder(const CodePageDecoder &) = delete;
    CodePageDecoder &operator=(const CodePageDecoder &) = delete;

    bool valid() const { return m_cd != iconv_t(-1); }
    const std::string &charset() const { return m_charset; }

    // A byte sequence the code page does not define becomes U+FFFD.
    QString decode(const QByteArray &bytes) const
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        QByteArray out(bytes.size() * 3 + 16, Qt::Uninitialized);
        char *in = const_cast<char *>(bytes.constData());
        std::size_t inLeft = std::size_t(bytes.size());
        std::size_t used = 0;
        while (inLeft > 0) {
            char *outPtr = out.data() + used;
            std::size_t outLeft = std::size_t(out.size()) - used;
            std::size_t result = iconv(m_cd, &in, &inLeft, &outPtr, &outLeft);
            used = std::size_t(outPtr - out.data());
            if (result != std::size_t(-1))
                break;
            if (errno == E2BIG || std::size_t(out.size()) - used < 3) {
                out.resize(out.size() * 2);
                continue;
            }
            std::memcpy(out.data() + used, "\xEF\xBF\xBD", 3);
            used += 3;
            ++in;
            --inLeft;
        }
        out.truncate(int(used));
        return QString::fromUtf8(out);
    }

private:
    std::string m_charset;
    iconv_t m_cd;
};

// Text of either format: Jet4 is UCS-2, Jet3 bytes of the file's code page.
class TextDecoder
{
public:
    explicit TextDecoder(MdbHandle *mdb)
    {
        if (!IS_JET3(mdb))
            return;
        // Microsoft's code page of the file's header; a code page iconv does
        // not know would turn every character into "?" without complaint, so
        // fall back to Japanese Windows' own.
        if (mdb->f->code_page != 0) {
            m_codePage = std::make_unique<CodePageDecoder>("CP" + std::to_string(mdb->f->code_page));
            if (!m_codePage->valid())
                m_codePage.reset();
        }
        if (!m_codePage)
            m_codePage = std::make_unique<CodePageDecoder>("CP932");
    }

    // The charset libmdb should use for Jet3 names (empty for Jet4).
    std::string jet3Charset() const { return m_codePage ? m_codePage->charset() : std::string(); }

    QString decode(const QByteArray &bytes) const
    {
        return m_codePage ? m_codePage->decode(bytes) : decodeJet4Text(bytes);
    }

private:
    std::unique_ptr<CodePageDecoder> m_codePage;
};

std::uint32_t u32(const unsigned char *p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16
           | std::uint32_t(p[3]) << 24;
}

std::uint64_t u64(const unsigned char *p)
{
    return std::uint64_t(u32(p)) | std::uint64_t(u32(p + 4)) << 32;
}

double f64(const unsigned char *p)
{
    std::uint64_t bits = u64(p);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

float f32(const unsigned char *p)
{
    std::uint32_t bits = u32(p);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int pageSize(const MdbHandle *mdb)
{
    return int(std::min<ssize_t>(mdb->fmt->pg_size, MDB_PGSIZE));
}

bool withinPage(const MdbHandle *mdb, long start, long length)
{
    return start >= 0 && length >= 0 && start + length <= pageSize(mdb);
}

bool columnsSound(const MdbTableDef *table)
{
    if (!table->columns || table->columns->len != table->num_cols)
        return false;
    for (unsigned i = 0; i < table->num_cols; ++i)
        if (!g_ptr_array_index(table->columns, i))
            return false;
    return true;
}

MdbColumn *column(const MdbTableDef *table, unsigned i)
{
    return static_cast<MdbColumn *>(g_ptr_array_index(table->columns, i));
}

std::uint16_t u16(const unsigned char *p)
{
    return std::uint16_t(p[0] | p[1] << 8);
}

// The bytes a fixed-length column of the type takes in a row, or 0 when the
// type is not fixed-length (or, for Boolean, takes none).
int fixedSize(int type)
{
    switch (type) {
    case MDB_BYTE: return 1;
    case MDB_INT: return 2;
    case MDB_LONGINT: return 4;
    case MDB_MONEY: return 8;
    case MDB_FLOAT: return 4;
    case MDB_DOUBLE: return 8;
    case MDB_DATETIME: return 8;
    case MDB_REPID: return 16;
    case MDB_NUMERIC: return 17;
    default: return 0;
    }
}

bool knownType(int type)
{
    switch (type) {
    case MDB_BOOL: case MDB_BYTE: case MDB_INT: case MDB_LONGINT: case MDB_MONEY:
    case MDB_FLOAT: case MDB_DOUBLE: case MDB_DATETIME: case MDB_BINARY: case MDB_TEXT:
    case MDB_OLE: case MDB_MEMO: case MDB_REPID: case MDB_NUMERIC:
        return true;
    default:
        return false;
    }
}

// Whether the columns libmdb read can describe rows at all. Only what every
// read of the table relies on is checked: each column's type is one the
// format has, fixed columns lie inside the largest row, take their type's
// size and share no bytes, column numbers are distinct, and the variable
// columns are no more than the definition counts, each with its own slot.
bool definitionSound(const MdbHandle *mdb, const MdbTableDef *table, unsigned maxColumns)
{
    // Column numbers count every column the table ever had (deleted ones
    // leave gaps), up to the definition's own maximum.
    if (table->num_cols == 0 || table->num_cols > maxColumns)
        return false;
    const int maxRow = IS_JET3(mdb) ? 2012 : 4060;
    std::set<int> numbers;
    std::set<unsigned> varSlots;
    std::vector<std::pair<int, int>> fixedRanges; // [offset, end) of each fixed column
    unsigned varColumns = 0;
    for (unsigned i = 0; i < table->num_cols; ++i) {
        const MdbColumn *col = column(table, i);
        if (!knownType(col->col_type) || col->col_num < 0 || unsigned(col->col_num) >= maxColumns
            || !numbers.insert(col->col_num).second)
            return false;
        if (col->is_fixed) {
            int size = fixedSize(col->col_type);
            // A Boolean keeps its value in the null mask and takes no bytes
            // (its stated size is 1); a fixed-length text or binary column
            // takes its stated size.
            if (col->col_type == MDB_TEXT || col->col_type == MDB_BINARY)
                size = col->col_size;
            if (col->col_type == MDB_BOOL ? col->col_size > 1 : size <= 0 || col->col_size != size)
                return false;
            if (col->fixed_offset < 0 || col->fixed_offset + size > maxRow)
                return false;
            if (size > 0)
                fixedRanges.emplace_back(col->fixed_offset, col->fixed_offset + size);
        } else {
            if (fixedSize(col->col_type) != 0 || col->col_type == MDB_BOOL)
                return false; // a number kept as variable-length data
            if (!varSlots.insert(col->var_col_num).second)
                return false;
            ++varColumns;
        }
    }
    // The definition's count of variable columns includes deleted ones,
    // whose slots stay in every row's table of offsets: never fewer than
    // the columns, and every slot within it.
    if (varColumns > table->num_var_cols)
        return false;
    // Two fixed columns never share bytes of the row.
    std::sort(fixedRanges.begin(), fixedRanges.end());
    for (std::size_t i = 1; i < fixedRanges.size(); ++i)
        if (fixedRanges[i].first < fixedRanges[i - 1].second)
            return false;
    for (unsigned slot : varSlots)
        if (slot >= table->num_var_cols)
            return false;
    return true;
}

// Opens a table definition page as libmdb's table, with its columns; the
// entry must outlive the returned table. The page must be a definition of
// the kind expected (0x4E a user table, 0x53 a system table): an entry that
// names another kind of page, or the catalog's own definition for a user
// table, is damage, not a table to show.
TableDef openTable(MdbHandle *mdb, MdbCatalogEntry &entry, unsigned long page, const char *name,
                   std::uint64_t filePages, bool system)
{
    if (page < 2 || page >= filePages || mdb_read_pg(mdb, page) != mdb->fmt->pg_size
        || mdb->pg_buf[0] != MDB_PAGE_TABLE)
        return nullptr;
    const bool jet3 = IS_JET3(mdb);
    if (mdb->pg_buf[jet3 ? 20 : 40] != (system ? 0x53 : 0x4E))
        return nullptr;
    const unsigned maxColumns = u16(mdb->pg_buf + (jet3 ? 21 : 41));
    // libmdb reports a Boolean's size as 0 whatever the file says; a
    // Boolean said to take bytes is another column's type damaged. The
    // descriptors on the first page are looked at (the index entries
    // before them: 8 bytes each in Jet3, 12 in Jet4).
    {
        const int columns = u16(mdb->pg_buf + (jet3 ? 25 : 45));
        const long indexes = long(u32(mdb->pg_buf + (jet3 ? 31 : 51)));
        const long first = (jet3 ? 43 : 63) + indexes * (jet3 ? 8 : 12);
        const int entrySize = jet3 ? 18 : 25;
        for (int i = 0; i < columns; ++i) {
            const long at = first + long(i) * entrySize;
            if (indexes > 1000 || at + entrySize > pageSize(mdb))
                break;
            if (mdb->pg_buf[at] == MDB_BOOL && u16(mdb->pg_buf + at + entrySize - 2) > 1)
                return nullptr;
        }
    }

    std::memset(&entry, 0, sizeof entry);
    entry.mdb = mdb;
    entry.object_type = MDB_TABLE;
    entry.table_pg = page;
    std::snprintf(entry.object_name, sizeof entry.object_name, "%s", name);
    TableDef table(mdb_read_table(&entry));
    if (!table || !table->usage_map || table->map_sz < 1)
        return nullptr;
    if (!mdb_read_columns(table.get()) || !columnsSound(table.get())
        || !definitionSound(mdb, table.get(), maxColumns))
        return nullptr;
    return table;
}

// The pages a table's usage map names as its own, in the order libmdb would
// visit them; nothing when the map cannot be followed: a map type libmdb
// does not know (it would then read every page of the file), a reference
// to a bitmap page that is missing or not a bitmap, or a page past the end
// of the file (the table cannot own what the file does not hold).
std::optional<std::vector<std::uint32_t>> mapPages(MdbHandle *mdb, const MdbTableDef *table,
                                                   std::uint64_t filePages)
{
    const unsigned char *map = table->usage_map;
    const std::size_t size = table->map_sz;
    std::vector<std::uint32_t> pages;
    auto add = [&](std::uint64_t page) {
        if (page >= filePages)
            return false;
        pages.push_back(std::uint32_t(page));
        return true;
    };
    if (size < 1)
        return std::nullopt;
    if (map[0] == 0) {
        // Inline: a bitmap of the pages from the first one named.
        if (size < 5)
            return std::nullopt;
        const std::uint64_t first = u32(map + 1);
        for (std::size_t i = 0; i < (size - 5) * 8; ++i)
            if (map[5 + i / 8] & (1u << (i % 8)))
                if (first + i != 0 && !add(first + i)) // page 0 is the header; libmdb skips it
                    return std::nullopt;
        return pages;
    }
    if (map[0] != 1)
        return std::nullopt;
    // Reference: each slot names a bitmap page covering the next stretch
    // of (page size - 4) * 8 pages.
    const std::uint64_t perBitmap = std::uint64_t(pageSize(mdb) - 4) * 8;
    for (std::size_t slot = 0; slot < (size - 1) / 4; ++slot) {
        const std::uint32_t bitmapPage = u32(map + 1 + 4 * slot);
        if (bitmapPage == 0)
            continue;
        if (bitmapPage >= filePages || mdb_read_alt_pg(mdb, bitmapPage) != mdb->fmt->pg_size
            || mdb->alt_pg_buf[0] != MDB_PAGE_MAP)
            return std::nullopt;
        const unsigned char *bits = mdb->alt_pg_buf + 4;
        for (std::uint64_t i = 0; i < perBitmap; ++i)
            if (bits[i / 8] & (1u << (i % 8)))
                if (slot * perBitmap + i != 0 && !add(slot * perBitmap + i))
                    return std::nullopt;
    }
    return pages;
}

// Reads the table's rows page by page as mdb_fetch_row would, calling
// onRow(row number in the page) with the row read into the table's columns.
// Returns false when the table's pages are damaged: the map cannot be
// followed, a page it names holds no rows, or every page it names belongs
// to other tables (it is not this table's map). A stray page of another
// table is skipped, as libmdb does.
template<typename OnRow>
bool forEachRow(MdbHandle *mdb, MdbTableDef *table, std::uint64_t filePages, OnRow onRow)
{
    const auto pages = mapPages(mdb, table, filePages);
    if (!pages)
        return false;
    mdb_rewind_table(table);
    table->cur_pg_num = 1;
    bool own = false;
    for (std::uint32_t page : *pages) {
        if (mdb_read_pg(mdb, page) != mdb->fmt->pg_size || mdb->pg_buf[0] != MDB_PAGE_DATA)
            return false;
        if (u32(mdb->pg_buf + 4) != table->entry->table_pg)
            continue;
        own = true;
        table->cur_phys_pg = page;
        const unsigned rows = u16(mdb->pg_buf + mdb->fmt->row_count_offset);
        for (unsigned row = 0; row < rows; ++row) {
            table->cur_row = row + 1;
            if (mdb_read_row(table, row))
                onRow(row);
        }
    }
    return own || pages->empty();
}

// The number of columns a row (at start in pg_buf) was written with.
unsigned rowColumns(const MdbHandle *mdb, int start)
{
    return IS_JET3(mdb) ? mdb->pg_buf[start] : u16(mdb->pg_buf + start);
}

// The raw bytes of a column's value in the current row, when present.
std::optional<QByteArray> currentBytes(MdbHandle *mdb, const MdbColumn *col)
{
    if (col->cur_value_len <= 0 || !withinPage(mdb, col->cur_value_start, col->cur_value_len))
        return std::nullopt;
    return QByteArray(reinterpret_cast<const char *>(mdb->pg_buf) + col->cur_value_start,
                      col->cur_value_len);
}

// A table's entry in MSysObjects.
struct CatalogTable
{
    unsigned long page = 0; // its definition page
    bool system = false;
};

// The entry of the named table, from MSysObjects. Every entry is looked at:
// an entry whose definition page another table's entry names too is
// damaged, whichever of the two is wrong.
CatalogTable findTable(MdbHandle *mdb, const TextDecoder &text, const QString &path,
                       const QString &wanted, std::uint64_t filePages)
{
    MdbCatalogEntry entry;
    TableDef catalog = openTable(mdb, entry, 2, "MSysObjects", filePages, true);
    if (!catalog)
        throw notADatabaseError(path);

    int idCol = -1, nameCol = -1, typeCol = -1, flagsCol = -1;
    for (unsigned i = 0; i < catalog->num_cols; ++i) {
        const MdbColumn *col = column(catalog.get(), i);
        if (!g_ascii_strcasecmp(col->name, "Id") && col->col_type == MDB_LONGINT)
            idCol = int(i);
        else if (!g_ascii_strcasecmp(col->name, "Name") && col->col_type == MDB_TEXT)
            nameCol = int(i);
        else if (!g_ascii_strcasecmp(col->name, "Type") && col->col_type == MDB_INT)
            typeCol = int(i);
        else if (!g_ascii_strcasecmp(col->name, "Flags") && col->col_type == MDB_LONGINT)
            flagsCol = int(i);
    }
    if (idCol < 0 || nameCol < 0 || typeCol < 0)
        throw notADatabaseError(path);

    std::optional<CatalogTable> found;
    std::multiset<unsigned long> tablePages;
    unsigned rows = 0;
    const bool read = forEachRow(mdb, catalog.get(), filePages, [&](unsigned) {
        if (++rows > MaxRows)
            throw notADatabaseError(path);
        auto id = currentBytes(mdb, column(catalog.get(), unsigned(idCol)));
        auto name = currentBytes(mdb, column(catalog.get(), unsigned(nameCol)));
        auto type = currentBytes(mdb, column(catalog.get(), unsigned(typeCol)));
        if (!id || id->size() < 4 || !name || !type || type->size() < 2)
            return;
        const int objectType = static_cast<unsigned char>(type->at(0)) & 0x7F;
        if (objectType != MDB_TABLE)
            return;
        const unsigned long page = u32(reinterpret_cast<const unsigned char *>(id->constData()))
                                   & 0x00FFFFFF;
        tablePages.insert(page);
        if (found || text.decode(*name).compare(wanted, Qt::CaseInsensitive) != 0)
            return;
        CatalogTable table;
        table.page = page;
        if (flagsCol >= 0) {
            auto flags = currentBytes(mdb, column(catalog.get(), unsigned(flagsCol)));
            if (flags && flags->size() >= 4)
                table.system = u32(reinterpret_cast<const unsigned char *>(flags->constData()))
                               & 0x80000002u;
        }
        found = table;
    });
    if (!read)
        throw notADatabaseError(path);
    if (!found)
        throw tableMissingError(path, wanted);
    if (found->page == 0 || found->page >= filePages || tablePages.count(found->page) > 1)
        throw tableDamagedError(path, wanted);
    return *found;
}

// What one read of a table may spend on its long values (memo and OLE), all
// rows and columns together: a multiple of the file's size.
//
// A value inline in its row costs its bytes; a value elsewhere costs, for
// each long-value row it takes, that row's bytes and its 2-byte slot in the
// page's table of rows. In a sound file every long-value row belongs to one
// value and every inline value to one row, so a whole table's long values
// take distinct bytes of the file and cost at most once its size. A damaged
// file can make many rows point at one long chain, each of them costing the
// chain again (up to 16 MB a value, so a small file could cost gigabytes):
// such a read ends, as damage, at four times the file. The factor is slack
// for a layout not foreseen here, not a need of sound files; it still keeps
// the worst read of a damaged file linear in its size (four times its bytes
// read, about twice that held as text).
class LongValueBudget
{
public:
    explicit LongValueBudget(std::uint64_t fileSize) : m_left(fileSize * LongValueBudgetFactor) {}

    // False, and nothing more may be spent, when the bytes exceed what is left.
    bool spend(std::uint64_t bytes)
    {
        if (m_exhausted || bytes > m_left) {
            m_exhausted = true;
            return false;
        }
        m_left -= bytes;
        return true;
    }
    bool exhausted() const { return m_exhausted; }

private:
    std::uint64_t m_left;
    bool m_exhausted = false;
};

// One table read's long values: their budget, and the page last read into
// libmdb's second page buffer, which nothing else uses while the rows are
// read. The pieces of a value, and short values written one after another,
// mostly lie on one page, which is then read once for all of them.
struct LongValueReads
{
    explicit LongValueReads(std::uint64_t fileSize) : budget(fileSize) {}

    LongValueBudget budget;
    std::optional<std::uint32_t> bufferedPage;
};

// The row of a long-value page that pgRow names: the page (in libmdb's
// second buffer), the row's start in it and its length. Nothing when the
// page cannot be read or the row is not one of its rows.
const unsigned char *longValueRow(MdbHandle *mdb, std::uint32_t pgRow, LongValueReads &reads,
                                  int &start, std::size_t &length)
{
    const std::uint32_t page = pgRow >> 8;
    if (reads.bufferedPage != page) {
        reads.bufferedPage.reset();
        if (mdb_read_alt_pg(mdb, page) != mdb->fmt->pg_size)
            return nullptr;
        reads.bufferedPage = page;
    }
    // mdb_find_row looks at the first buffer; this is what mdb_find_pg_row
    // does after reading the page again every time.
    mdb_swap_pgbuf(mdb);
    const int found = mdb_find_row(mdb, int(pgRow & 0xFF), &start, &length);
    mdb_swap_pgbuf(mdb);
    if (found != 0)
        return nullptr;
    start &= OffsetMask;
    return mdb->alt_pg_buf;
}

// A memo or OLE value: 12 bytes in the row naming where the data lies,
// inline, in one long-value row, or in a chain of them. Nothing (as for
// damage) when the value would exceed the table's budget.
std::optional<QByteArray> readLongValue(MdbHandle *mdb, const unsigned char *field, int size,
                                        LongValueReads &reads)
{
    if (size < MDB_MEMO_OVERHEAD)
        return std::nullopt;
    const std::uint32_t header = u32(field);
    const std::uint32_t length = header & 0x00FFFFFF;
    const std::uint32_t flags = header & 0xFF000000;
    std::uint32_t pgRow = u32(field + 4);

    if (flags & 0x80000000) {
        const int available = size - MDB_MEMO_OVERHEAD;
        const int bytes = int(std::min<std::uint32_t>(length, std::uint32_t(available)));
        if (!reads.budget.spend(std::uint64_t(bytes)))
            return std::nullopt;
        return QByteArray(reinterpret_cast<const char *>(field) + MDB_MEMO_OVERHEAD, bytes);
    }

    QByteArray value;
    std::set<std::uint32_t> visited;
    const bool single = flags & 0x40000000;
    while (pgRow != 0) {
        if (!visited.insert(pgRow).second || visited.size() > MaxLongValuePieces)
            return std::nullopt; // a chain that comes back on itself
        int start = 0;
        std::size_t rowLength = 0;
        const unsigned char *page = longValueRow(mdb, pgRow, reads, start, rowLength);
        if (!page || page[0] != MDB_PAGE_DATA || !withinPage(mdb, start, long(rowLength)))
            return std::nullopt;
        const unsigned char *row = page + start;
        if (!reads.budget.spend(std::uint64_t(rowLength) + 2))
            return std::nullopt;
        if (single) {
            value.append(reinterpret_cast<const char *>(row), int(rowLength));
            break;
        }
        if (rowLength < 4)
            return std::nullopt;
        pgRow = u32(row);
        value.append(reinterpret_cast<const char *>(row) + 4, int(rowLength - 4));
        if (std::uint32_t(value.size()) >= length)
            break;
    }
    if (std::uint32_t(value.size()) > length)
        value.truncate(int(length));
    return value;
}

// One field of the current row (mdb->pg_buf), from what mdb_crack_row found.
std::optional<FieldValue> fieldValue(MdbHandle *mdb, const MdbColumn *col, const MdbField &field,
                                     const TextDecoder &text, LongValueReads &longValues)
{
    FieldValue value;
    if (col->col_type == MDB_BOOL) {
        // A boolean has no data: its null-mask bit is the value.
        value.type = FieldValue::Type::Boolean;
        value.integer = field.is_null ? 0 : 1;
        return value;
    }
    if (field.is_null)
        return value;
    if (!withinPage(mdb, field.start, field.siz))
        return std::nullopt;
    const unsigned char *p = mdb->pg_buf + field.start;
    const int size = field.siz;
    auto needs = [&](int bytes) { return size >= bytes; };

    switch (col->col_type) {
    case MDB_BYTE:
        if (!needs(1))
            return std::nullopt;
        value.type = FieldValue::Type::Byte;
        value.integer = p[0];
        return value;
    case MDB_INT:
        if (!needs(2))
            return std::nullopt;
        value.type = FieldValue::Type::Integer;
        value.integer = std::int16_t(std::uint16_t(p[0] | p[1] << 8));
        return value;
    case MDB_LONGINT:
        if (!needs(4))
            return std::nullopt;
        value.type = FieldValue::Type::Long;
        value.integer = std::int32_t(u32(p));
        return value;
    case MDB_MONEY:
        if (!needs(8))
            return std::nullopt;
        value.type = FieldValue::Type::Currency;
        value.integer = std::int64_t(u64(p));
        return value;
    case MDB_FLOAT:
        if (!needs(4))
            return std::nullopt;
        value.type = FieldValue::Type::Single;
        value.number = double(f32(p));
        return value;
    case MDB_DOUBLE:
        if (!needs(8))
            return std::nullopt;
        value.type = FieldValue::Type::Double;
        value.number = f64(p);
        return value;
    case MDB_DATETIME:
        if (!needs(8))
            return std::nullopt;
        value.type = FieldValue::Type::DateTime;
        value.number = f64(p);
        return value;
    case MDB_NUMERIC:
        if (!needs(17))
            return std::nullopt;
        value.type = FieldValue::Type::Decimal;
        // libmdb swaps the names: col_prec holds the scale.
        value.text = decimalText(p, col->col_prec);
        return value;
    case MDB_TEXT:
        value.type = FieldValue::Type::Text;
        value.text = text.decode(QByteArray(reinterpret_cast<const char *>(p), size));
        return value;
    case MDB_MEMO: {
        auto bytes = readLongValue(mdb, p, size, longValues);
        if (!bytes)
            return std::nullopt;
        value.type = FieldValue::Type::Text;
        value.text = text.decode(*bytes);
        return value;
    }
    case MDB_OLE: {
        auto bytes = readLongValue(mdb, p, size, longValues);
        if (!bytes)
            return std::nullopt;
        value.type = FieldValue::Type::Binary;
        value.bytes = *bytes;
        return value;
    }
    default: // Binary, replication id and anything newer: the bytes as stored
        value.type = FieldValue::Type::Binary;
        value.bytes = QByteArray(reinterpret_cast<const char *>(p), size);
        return value;
    }
}

} // namespace

QString decodeJet4Text(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const int n = bytes.size();
    std::u16string units;
    if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) {
        bool oneByte = true;
        for (int i = 2; i < n;) {
            if (p[i] == 0) {
                oneByte = !oneByte;
                ++i;
            } else if (oneByte) {
                units += char16_t(p[i++]);
            } else if (i + 1 < n) {
                units += char16_t(p[i] | p[i + 1] << 8);
                i += 2;
            } else {
                break;
            }
        }
    } else {
        for (int i = 0; i + 1 < n; i += 2)
            units += char16_t(p[i] | p[i + 1] << 8);
    }
    return QString::fromUtf16(units.data(), qsizetype(units.size()));
}

QString decimalText(const unsigned char bytes[17], int scale)
{
    unsigned __int128 magnitude = 0;
    for (int word = 0; word < 4; ++word)
        magnitude = magnitude << 32 | u32(bytes + 1 + 4 * word);
    std::string digits;
    do {
        digits.insert(digits.begin(), char('0' + int(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    if (scale < 0)
        scale = 0;
    if (digits.size() <= std::size_t(scale))
        digits.insert(0, std::size_t(scale) + 1 - digits.size(), '0');
    std::string whole = digits.substr(0, digits.size() - std::size_t(scale));
    std::string fraction = digits.substr(digits.size() - std::size_t(scale));
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    std::string out = whole;
    if (!fraction.empty())
        out += '.' + fraction;
    if (bytes[0] != 0 && out != "0")
        out.insert(0, 1, '-');
    return QString::fromLatin1(out.c_str());
}

MdbTableContents readMdbTable(const QString &databasePath, const QString &tableName,
                              std::size_t *pagesRead)
{
    if (pagesRead)
        *pagesRead = 0;
    const QFileInfo info(databasePath);
    if (databasePath.isEmpty() || !info.exists())
        throw fileMissingError(databasePath);
    if (!info.isFile() || !info.isReadable())
        throw fileUnreadableError(databasePath);
    {
        QFile probe(databasePath);
        if (!probe.open(QIODevice::ReadOnly))
            throw fileUnreadableError(databasePath);
    }

    Handle mdb;
    {
        // libmdb's converter writes UTF-8 whatever the user's environment says.
        ScopedEnv output("MDBICONV", "UTF-8");
        mdb.reset(mdb_open(QFile::encodeName(databasePath).constData(), MDB_NOFLAGS));
    }
    if (!mdb || !mdb->f || !mdb->fmt || mdb->fmt->pg_size <= 0 || mdb->fmt->pg_size > MDB_PGSIZE)
        throw notADatabaseError(databasePath);
    // A Jet file is made of whole pages; one that ends inside a page has
    // lost its end, and libmdb would silently stop at the missing pages.
    if (info.size() % mdb->fmt->pg_size != 0)
        throw notADatabaseError(databasePath);

    struct PageCount
    {
        MdbHandle *mdb;
        std::size_t *out;
        ~PageCount()
        {
            if (out && mdb->stats)
                *out = std::size_t(mdb->stats->pg_reads);
        }
    } pageCount{mdb.get(), pagesRead};
    if (pagesRead)
        mdb_stats_on(mdb.get());

    const TextDecoder text(mdb.get());
    if (IS_JET3(mdb.get())) {
        // Column names go through libmdb's own converter: give it the same
        // code page as the values.
        ScopedEnv output("MDBICONV", "UTF-8");
        ScopedEnv jet3("MDB_JET3_CHARSET", text.jet3Charset().c_str());
        mdb_iconv_close(mdb.get());
        mdb_iconv_init(mdb.get());
    }

    const std::uint64_t filePages = std::uint64_t(info.size()) / std::uint64_t(mdb->fmt->pg_size);
    const CatalogTable found = findTable(mdb.get(), text, databasePath, tableName, filePages);

    MdbCatalogEntry entry;
    TableDef table = openTable(mdb.get(), entry, found.page, tableName.toUtf8().constData(),
                               filePages, found.system);
    if (!table)
        throw tableDamagedError(databasePath, tableName);

    MdbTableContents contents;
    for (unsigned i = 0; i < table->num_cols; ++i)
        contents.fieldNames << QString::fromUtf8(column(table.get(), i)->name);

    std::vector<MdbField> fields(std::max(1u, table->num_cols));
    LongValueReads longValues(std::uint64_t(info.size()));
    const bool read = forEachRow(mdb.get(), table.get(), filePages, [&](unsigned row) {
        const int recordNumber = int(contents.records.size()) + 1;
        FieldPlace place{databasePath, tableName, recordNumber, 0, QString()};
        if (unsigned(recordNumber) > MaxRows)
            throw tableDamagedError(databasePath, tableName);
        // mdb_read_row has just read the row; crack it again to tell a
        // null from an empty text.
        int start = 0;
        std::size_t size = 0;
        if (mdb_find_row(mdb.get(), int(row), &start, &size) != 0)
            throw recordDamagedError(place);
        start &= OffsetMask;
        if (!withinPage(mdb.get(), start, long(size))
            || mdb_crack_row(table.get(), start, size, fields.data()) < 0)
            throw recordDamagedError(place);

        // The row's fixed area ends where its variable data begins (or, with
        // none, at its null mask): a fixed value reaching past it would be
        // read from the variable data.
        const unsigned columnsInRow = rowColumns(mdb.get(), start);
        // Every row is written with the columns its table had then, at
        // least one: a row of none is bytes that are not a row (zeros).
        if (columnsInRow == 0)
            throw recordDamagedError(place);
        long fixedEnd = long(start) + long(size) - long((columnsInRow + 7) / 8);
        for (unsigned i = 0; i < table->num_cols; ++i)
            if (!fields[i].is_fixed && fields[i].start > start)
                fixedEnd = std::min(fixedEnd, long(fields[i].start));

        std::vector<FieldValue> record;
        record.reserve(table->num_cols);
        for (unsigned i = 0; i < table->num_cols; ++i) {
            place.field = int(i);
            place.fieldName = contents.fieldNames.value(int(i));
            MdbField &field = fields[i];
            if (field.colnum != int(i))
                throw recordDamagedError(place);
            // A column added after the row was written lies past the row's
            // own columns: it is NULL (a Boolean false) there; libmdb would
            // read a bit beyond the row's null mask.
            const MdbColumn *col = column(table.get(), i);
            if (unsigned(col->col_num) >= columnsInRow)
                field.is_null = 1;
            // A value lies inside its own row; one outside it would be the
            // neighbouring row's bytes.
            if (col->col_type != MDB_BOOL && !field.is_null
                && (field.siz < 0 || field.start < start
                    || long(field.start) + field.siz > long(start) + long(size)
                    || (field.is_fixed && long(field.start) + field.siz > fixedEnd)))
                throw recordDamagedError(place);
            auto value = fieldValue(mdb.get(), col, field, text, longValues);
            // Past the budget the fault lies in the table, not in one field.
            if (!value && longValues.budget.exhausted())
                throw tableDamagedError(databasePath, tableName);
            if (!value)
                throw recordDamagedError(place);
            record.push_back(std::move(*value));
        }
        contents.records.push_back(std::move(record));
    });
    if (!read)
        throw tableDamagedError(databasePath, tableName);
    // The definition counts the table's records. Fewer or more means pages
    // are missing or damaged, and libmdb's reading stops or wanders without
    // saying so. A count of 0 is what Jet leaves after an unclean shutdown,
    // so it proves nothing.
    if (table->num_rows != 0 && table->num_rows != contents.records.size())
        throw tableDamagedError(databasePath, tableName);
    return contents;
}

} // namespace suntab

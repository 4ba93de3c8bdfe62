/*
 * Runs one SQL statement on a PostgreSQL connection through libpq and hands its rows out as the
 * platform's Cell values. The constructor decides whether the text only reads and whether it must
 * be prepared on the server. execute either declares a cursor for a read-only query, read in
 * batches that grow through nextBatch and takeBatch, or runs the statement whole. The columns are
 * described by the prepared statement or by the first rows; readKinds maps each column's type OID
 * to a Kind that readCell uses to convert the server's text. The connection shares the cursor's
 * life through openCursor, fetch, closeCursor and drainCursor, and reset lets the same statement
 * be bound and stepped again.
 */
#include "platform/db/postgresql/PgStatement.h"

#include "platform/core/Errors.h"
#include "platform/db/CellPacking.h"
#include "platform/db/PackedRow.h"
#include "platform/db/postgresql/PgConnection.h"
#include "platform/db/postgresql/PgDialect.h"

#include <QDateTime>
#include <QRegularExpression>

#include <libpq-fe.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace tavro::db {

namespace {

// Type OIDs of the server's catalog (pg_type), fixed since its first versions.
constexpr Oid kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25, kOid = 26,
              kFloat4 = 700, kFloat8 = 701, kBpchar = 1042, kVarchar = 1043, kDate = 1082,
              kTimestamp = 1114, kNumeric = 1700;

// A statement reads only when it is a query that holds no write and takes no row lock. A
// function it calls that writes is refused by the server while writes are refused.
bool readsOnly(const QString &sql)
{
    // The statement must start with a read keyword; a write word anywhere in the text, even inside
    // a literal, makes it not read-only.
    static const QRegularExpression query(QStringLiteral("^\\s*(SELECT|WITH|VALUES|SHOW|TABLE)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression
        writes(QStringLiteral(
                   "\\b(INSERT|UPDATE|DELETE|MERGE|NEXTVAL|SETVAL|FOR\\s+UPDATE|FOR\\s+SHARE)"
                   "\\b"),
               QRegularExpression::CaseInsensitiveOption);
    // Example: "WITH x AS (DELETE FROM t RETURNING *) SELECT * FROM x" starts with WITH but
    // contains DELETE, so it is not read-only.
    return query.match(sql).hasMatch() && !writes.match(sql).hasMatch();
}

// A query that takes no parameter and that a cursor can run: its first rows tell its
// columns, and preparing it first would cost an exchange of its own. A '$' anywhere (a
// parameter, or text the check does not read) keeps the statement prepared.
bool describedByItsRows(const QString &sql)
{
    static const QRegularExpression query(QStringLiteral("^\\s*(SELECT|WITH)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression into(QStringLiteral("\\bINTO\\b"),
                                         QRegularExpression::CaseInsensitiveOption);
    // A '$' or the word INTO anywhere keeps the statement prepared.
    return !sql.contains(u'$') && query.match(sql).hasMatch() && !into.match(sql).hasMatch();
}

// Oracle's words for a column's type: fields are typed alike on every engine.
QString oracleType(Oid type, int modifier)
{
    switch (type) {
    case kNumeric: {
        // A modifier below 4 means no precision was declared, as with a bare NUMERIC whose
        // modifier is -1.
        if (modifier < 4)
            return QStringLiteral("NUMBER");
        // The modifier is ((precision << 16) | scale) + 4. Example: NUMERIC(10,2) gives 655366;
        // minus 4 is 655362, whose high half is 10 and low half is 2, so "NUMBER(10,2)".
        const int precision = ((modifier - 4) >> 16) & 0xffff;
        const int scale = (modifier - 4) & 0xffff;
        return scale == 0 ? QStringLiteral("NUMBER(%1)").arg(precision)
                          : QStringLiteral("NUMBER(%1,%2)").arg(precision).arg(scale);
    }
    case kInt2:
        return QStringLiteral("NUMBER(5)");
    case kInt4:
    case kOid:
        return QStringLiteral("NUMBER(10)");
    case kInt8:
        return QStringLiteral("NUMBER(18)");
    // Matches readCell, which gives a boolean as the integer 1 or 0.
    case kBool:
        return QStringLiteral("NUMBER(1)");
    case kFloat4:
    case kFloat8:
        return QStringLiteral("FLOAT");
    case kVarchar:
        // The modifier is the length plus 4: VARCHAR(30) has 34 and gives "VARCHAR2(30)"; an
        // unbounded one has -1.
        return modifier >= 4 ? QStringLiteral("VARCHAR2(%1)").arg(modifier - 4)
                             : QStringLiteral("VARCHAR2");
    case kBpchar:
        return modifier >= 4 ? QStringLiteral("CHAR(%1)").arg(modifier - 4)
                             : QStringLiteral("CHAR");
    case kText:
        return QStringLiteral("VARCHAR2");
    case kDate:
    case kTimestamp:
        return QStringLiteral("DATE");
    case kBytea:
        return QStringLiteral("BLOB");
    // A type with no Oracle word gets an empty name.
    default:
        return QString();
    }
}

} // namespace

PgStatement::PgStatement(PgConnection &connection, QByteArray name, const QString &sql)
    : m_connection(connection)
    , m_name(std::move(name))
    , m_sql(sql.toUtf8())
    , m_readOnly(readsOnly(sql))
{
    // Skipped preparation leaves m_prepared false and m_values empty, so parameterCount is 0 and
    // the first execute or describedColumns learns the columns from the rows.
    if (m_readOnly && !m_connection.writesRefused() && describedByItsRows(sql))
        return;
    prepareOnServer();
}

void PgStatement::prepareOnServer()
{
    // In one exchange; inside a transaction a statement the server refuses takes back only
    // itself.
    std::vector<PgResult> prepared = m_connection.runTogether(
        {[&](PGconn *conn) {
             // Parameters are sent untyped (no type OIDs), so the server infers each one's type
             // from where it appears.
             return PQsendPrepare(conn, m_name.constData(), m_sql.constData(), 0, nullptr);
         },
         [&](PGconn *conn) { return PQsendDescribePrepared(conn, m_name.constData()); }});
    m_prepared = true;
    // The last result answers the describe, which carries the parameter count and the column
    // description.
    m_description = std::move(prepared.back());
    const int parameters = PQnparams(m_description.get());
    m_values.resize(size_t(parameters));
    // Every parameter starts unbound, which execute sends as NULL.
    m_bound.assign(size_t(parameters), false);
    m_binary.assign(size_t(parameters), 0);
    readKinds();
}

void PgStatement::readKinds()
{
    const PGresult *described = columns();
    const int columns = PQnfields(described);
    m_kinds.resize(size_t(columns));
    m_blobs.resize(size_t(columns));
    for (int c = 0; c < columns; ++c) {
        // Any type not listed here, dates and texts among them, is read as text.
        switch (PQftype(described, c)) {
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid:
            m_kinds[size_t(c)] = Kind::Integer;
            break;
        case kFloat4:
        case kFloat8:
            m_kinds[size_t(c)] = Kind::Float;
            break;
        case kNumeric:
            m_kinds[size_t(c)] = Kind::Numeric;
            break;
        case kBool:
            m_kinds[size_t(c)] = Kind::Boolean;
            break;
        case kBytea:
            m_kinds[size_t(c)] = Kind::Bytes;
            break;
        default:
            m_kinds[size_t(c)] = Kind::Text;
        }
    }
}

void PgStatement::takeColumnsOf(const PGresult *result)
{
    if (!m_description) {
        // An unprepared statement has no description yet; the first rows' attributes become it,
        // and the generation stays as it was.
        m_description.reset(PQcopyResult(result, PG_COPYRES_ATTRS));
        readKinds();
        return;
    }
    const PGresult *known = columns();
    const int count = PQnfields(result);
    bool same = count == PQnfields(known);
    for (int c = 0; same && c < count; ++c) {
        // Columns count as the same only if type, modifier, source table and name all match in
        // order.
        same = PQftype(result, c) == PQftype(known, c) && PQfmod(result, c) == PQfmod(known, c)
               && PQftable(result, c) == PQftable(known, c)
               && std::strcmp(PQfname(result, c), PQfname(known, c)) == 0;
    }
    if (same)
        return;
    m_columns.reset(PQcopyResult(result, PG_COPYRES_ATTRS));
    readKinds();
    // A new generation tells readers that column names, types or kinds learned earlier no longer
    // hold.
    ++m_columnsGeneration;
}

PgStatement::~PgStatement()
{
    try {
        // Closing an open cursor on the server may fail if the connection has gone.
        endCursor(true);
    } catch (const Error &) {
        // The connection went: the cursor went with it.
    }
    // The rows are released before the prepared statement is deallocated.
    m_result.reset();
    if (m_prepared)
        m_connection.deallocate(m_name);
}

int PgStatement::parameterCount() const
{
    return int(m_values.size());
}

void PgStatement::bind(int position, const QVariant &value)
{
    // Positions are 1-based: with 3 parameters, 1 to 3 are accepted.
    if (position < 1 || position > parameterCount())
        throw DatabaseError(QStringLiteral("parâmetro %1 fora do intervalo").arg(position));
    const size_t i = size_t(position - 1);
    // Cleared first so a position that last held bytes does not stay binary.
    m_binary[i] = 0;
    m_bound[i] = true;
    if (value.isNull() || !value.isValid()) {
        m_bound[i] = false;
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        m_values[i] = value.toBool() ? "1" : "0";
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        // Seventeen significant digits are enough for a double to read back as the same value.
        m_values[i] = QByteArray::number(value.toDouble(), 'g', 17);
        break;
    case QMetaType::QByteArray:
        m_values[i] = value.toByteArray();
        m_binary[i] = 1;
        break;
    case QMetaType::QDate:
        // A date is sent as a timestamp at midnight: 2024-03-05 becomes "2024-03-05 00:00:00".
        m_values[i] = value.toDate().toString(u"yyyy-MM-dd 00:00:00").toUtf8();
        break;
    case QMetaType::QDateTime:
        m_values[i] = value.toDateTime().toString(u"yyyy-MM-dd hh:mm:ss").toUtf8();
        break;
    default: {
        // Oracle stores an empty text as NULL; the module's SQL relies on it.
        const QString text = value.toString();
        // An empty text stays unbound and is sent as NULL.
        m_bound[i] = !text.isEmpty();
        m_values[i] = text.toUtf8();
    }
    }
}

bool PgStatement::step()
{
    if (!m_executed)
        execute();
    // Pulls batches until one has a row after m_row: with 64 rows at hand and m_row at 63, 64 >=
    // 64 asks for the next batch; an empty batch loops again until nextBatch returns false.
    while (!m_result || m_row + 1 >= PQntuples(m_result.get())) {
        if (!nextBatch())
            return false;
    }
    ++m_row;
    return true;
}

void PgStatement::execute()
{
    std::vector<const char *> values(m_values.size());
    std::vector<int> lengths(m_values.size());
    for (size_t i = 0; i < m_values.size(); ++i) {
        // A null pointer is libpq's way of sending NULL; its length is then not read.
        values[i] = m_bound[i] ? m_values[i].constData() : nullptr;
        lengths[i] = int(m_values[i].size());
    }
    m_result.reset();
    m_row = -1;
    m_rowsAffected = 0;
    // While writes are refused a statement runs in a (sub)transaction undone at once, which
    // a cursor would not outlive: the rows are read whole then.
    if (m_readOnly && (!m_kinds.empty() || !m_description) && !m_connection.writesRefused()) {
        declareCursor(values, lengths);
        m_executed = true;
        return;
    }
    if (!m_readOnly)
        m_connection.leaveReaderTransaction();
    m_result = m_connection.run(
        [&](PGconn *conn) {
            if (!m_prepared)
                return PQsendQueryParams(conn,
                                         m_sql.constData(),
                                         0,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         nullptr,
                                         0);
            return PQsendQueryPrepared(conn,
                                       m_name.constData(),
                                       int(values.size()),
                                       values.data(),
                                       lengths.data(),
                                       m_binary.data(),
                                       0);
        },
        PgConnection::Run::Statement);
    m_executed = true;
    // PQcmdTuples gives an empty string for a command with no count, which atoll reads as 0.
    m_rowsAffected = std::atoll(PQcmdTuples(m_result.get()));
    // Only a result with rows carries columns to compare.
    if (PQresultStatus(m_result.get()) == PGRES_TUPLES_OK)
        takeColumnsOf(m_result.get());
}

void PgStatement::declareCursor(const std::vector<const char *> &values,
                                const std::vector<int> &lengths)
{
    // The parameters keep the types the server gave them when the statement was prepared.
    std::vector<Oid> types(values.size());
    // For an unprepared statement values is empty, so its missing description is never asked for
    // parameter types.
    for (size_t i = 0; i < types.size(); ++i)
        types[i] = PQparamtype(m_description.get(), int(i));
    const QByteArray cursor = m_connection.newCursorName();
    const QByteArray sql = "DECLARE " + cursor + " NO SCROLL CURSOR FOR " + m_sql;
    m_batch = kFirstBatch;
    PgResult first = m_connection.openCursor(
        *this,
        cursor,
        [&](PGconn *conn) {
            // The DECLARE statement itself carries the parameters, so the cursor's query is
            // planned with the values bound.
            return PQsendQueryParams(conn,
                                     sql.constData(),
                                     int(values.size()),
                                     types.data(),
                                     values.data(),
                                     lengths.data(),
                                     m_binary.data(),
                                     0);
        },
        m_batch);
    // Set only after openCursor returns, so a failed open leaves no cursor for endCursor to close.
    m_cursor = cursor;
    // The cursor runs the statement's text anew: after a schema change its rows may have
    // other columns than the statement was prepared with.
    takeColumnsOf(first.get());
    takeBatch(std::move(first));
}

bool PgStatement::nextBatch()
{
    // Batches read ahead come before a stored failure, so the rows read before the failure are
    // stepped first.
    if (!m_drained.empty()) {
        m_result = std::move(m_drained.front());
        m_drained.pop_front();
        m_row = -1;
        return true;
    }
    // std::exchange clears the failure, so it is thrown once only.
    if (m_failure)
        std::rethrow_exception(std::exchange(m_failure, nullptr));
    if (m_cursor.isEmpty())
        return false;
    PgResult batch;
    try {
        batch = m_connection.fetch(m_cursor, m_batch);
    } catch (...) {
        // After a failed fetch the cursor is forgotten without a close sent to the server.
        endCursor(false);
        throw;
    }
    takeBatch(std::move(batch));
    return true;
}

void PgStatement::takeBatch(PgResult batch)
{
    // Compared with the size just asked for: asking for 128 and getting 50 means no rows remain.
    const bool last = PQntuples(batch.get()) < m_batch;
    // The batch size doubles after each fetch: 64, 128, 256 and on up to 8192, which the eighth
    // fetch and every later one ask for.
    m_batch = std::min(m_batch * 2, kLargestBatch);
    m_result = std::move(batch);
    m_row = -1;
    if (last)
        endCursor(true);
}

void PgStatement::drainCursor()
{
    if (m_cursor.isEmpty())
        return;
    try {
        // The rows are queued in m_drained, where nextBatch takes them before fetching anything
        // else.
        m_drained.push_back(m_connection.fetch(m_cursor, 0));
    } catch (const Error &) {
        // Whoever reads this statement on meets the failure where the rows end.
        m_failure = std::current_exception();
        endCursor(false);
        return;
    }
    endCursor(true);
}

void PgStatement::endCursor(bool closeOnServer)
{
    if (m_cursor.isEmpty())
        return;
    // m_cursor is emptied before closeCursor runs, so if closing throws the cursor is not closed a
    // second time.
    const QByteArray cursor = std::exchange(m_cursor, QByteArray());
    m_connection.closeCursor(*this, cursor, closeOnServer);
}

void PgStatement::reset()
{
    // Keeps the prepared statement, its description and m_values; only the bindings are cleared,
    // so every parameter reads NULL until bound again.
    endCursor(true);
    m_drained.clear();
    m_failure = nullptr;
    m_result.reset();
    m_executed = false;
    m_row = -1;
    m_bound.assign(m_bound.size(), false);
    m_binary.assign(m_binary.size(), 0);
}

const PGresult *PgStatement::describedColumns() const
{
    if (!m_description) {
        // The values are bound by now: the first step finds its rows already read.
        auto &self = const_cast<PgStatement &>(*this);
        // An unprepared statement runs here, as execute takes the first rows' columns into
        // m_description; const_cast lets const readers of the columns trigger this.
        if (!m_executed)
            self.execute();
    }
    return columns();
}

int PgStatement::columnCount() const
{
    describedColumns();
    return int(m_kinds.size());
}

QString PgStatement::columnName(int column) const
{
    return PgDialect::swapCase(QString::fromUtf8(PQfname(describedColumns(), column)));
}

QString PgStatement::declaredType(int column) const
{
    // Only a table's column has a declared type; an expression is typed by its values.
    const PGresult *described = describedColumns();
    // PQftable gives InvalidOid for an expression, which then has no declared type.
    if (PQftable(described, column) == InvalidOid)
        return QString();
    return oracleType(PQftype(described, column), PQfmod(described, column));
}

void PgStatement::readCell(int column, Cell &cell) const
{
    const PGresult *result = m_result.get();
    // A cell read before the first step or after the rows end is NULL.
    if (!result || m_row < 0 || PQgetisnull(result, m_row, column)) {
        cell.kind = Cell::Kind::Null;
        return;
    }
    const char *text = PQgetvalue(result, m_row, column);
    const int length = PQgetlength(result, m_row, column);
    switch (m_kinds[size_t(column)]) {
    case Kind::Integer:
        cell.kind = Cell::Kind::Integer;
        cell.integer = std::strtoll(text, nullptr, 10);
        return;
    case Kind::Boolean:
        cell.kind = Cell::Kind::Integer;
        // The server writes a boolean as 't' or 'f' in text results.
        cell.integer = text[0] == 't' ? 1 : 0;
        return;
    case Kind::Numeric: {
        // A whole NUMBER is an integer, as the embedded engine gives it.
        bool whole = length <= 18;
        for (int i = 0; whole && i < length; ++i)
            whole = (text[i] >= '0' && text[i] <= '9') || (i == 0 && text[i] == '-');
        if (whole) {
            cell.kind = Cell::Kind::Integer;
            cell.integer = std::strtoll(text, nullptr, 10);
            return;
        }
        [[fallthrough]];
    }
    case Kind::Float:
        cell.kind = Cell::Kind::Float;
        cell.real = std::strtod(text, nullptr);
        return;
    case Kind::Bytes: {
        size_t size = 0;
        // Bytes come escaped in text format; they are unescaped into m_blobs so cell.data stays
        // valid until the same column is read again.
        unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &size);
        QByteArray &blob = m_blobs[size_t(column)];
        blob = QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(size));
        PQfreemem(bytes);
        cell.kind = Cell::Kind::Blob;
        cell.data = blob.constData();
        cell.size = blob.size();
        return;
    }
    case Kind::Text:
        cell.kind = Cell::Kind::Text;
        // Points into the result itself, valid while m_result holds this batch.
        cell.data = text;
        cell.size = length;
        return;
    }
}

Cell PgStatement::cell(int column) const
{
    Cell cell;
    readCell(column, cell);
    return cell;
}

void PgStatement::readCells(Cell *cells, int count) const
{
    // count must not exceed columnCount, since readCell indexes m_kinds by column.
    for (int column = 0; column < count; ++column)
        readCell(column, cells[column]);
}

void PgStatement::packCells(PackedRowBuilder &builder, FieldType *types, int count) const
{
    for (int column = 0; column < count; ++column) {
        Cell cell;
        readCell(column, cell);
        // Each cell is packed with the field type given for its column.
        packCell(builder, cell, types[column]);
    }
}

QVariant PgStatement::value(int column) const
{
    return cellValue(cell(column));
}

} // namespace tavro::db

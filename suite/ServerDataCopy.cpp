#include "suite/ServerDataCopy.h"

#include "suite/SuiteDatabase.h"

#include "platform/db/Connection.h"
#include "platform/db/sqlite/SqliteConnection.h"

#include <QElapsedTimer>
#include <QStringList>

#include <vector>

using namespace Qt::StringLiterals;

namespace tavro::suite::detail {

namespace {

// The server takes at most 65,535 parameters in one statement; a few thousand values a
// statement already make the round trips a small part of the work.
constexpr int kValuesPerStatement = 8000;
constexpr int kMaxRowsPerStatement = 1000;

// The embedded image's tables with the server's name of each: the main file's (DUAL) go
// to TAVRO.
std::vector<std::pair<QString, QString>> imageTables(db::SqliteConnection &image)
{
    std::vector<std::pair<QString, QString>> tables;
    QStringList sources = {u"main"_s};
    sources << schemas();
    for (const QString &source : sources) {
        auto query = image.prepare(u"SELECT name FROM \"%1\".sqlite_master WHERE type = 'table' "
                                   "AND name NOT LIKE 'sqlite_%' AND name <> 'ORA_SEQUENCE' "
                                   "AND name <> 'TAVRO_SESSION_ROW' ORDER BY name"_s.arg(source));
        while (query->step()) {
            const QString table = query->value(0).toString();
            const QString schema = source == u"main" ? u"TAVRO"_s : source;
            tables.emplace_back(u"\"%1\".\"%2\""_s.arg(source, table), schema + u'.' + table);
        }
    }
    return tables;
}

QString insertText(const QString &table, const QStringList &columns, int rows, bool skipExisting)
{
    QString sql = u"INSERT INTO %1 (%2) VALUES "_s.arg(table, columns.join(u", "));
    int parameter = 0;
    for (int row = 0; row < rows; ++row) {
        sql += row == 0 ? u"("_s : u", ("_s;
        for (int column = 0; column < columns.size(); ++column)
            sql += (column == 0 ? u"$"_s : u", $"_s) + QString::number(++parameter);
        sql += u')';
    }
    if (skipExisting)
        sql += u" ON CONFLICT DO NOTHING"_s;
    return sql;
}

qlonglong copyTable(db::SqliteConnection &image,
                    const QString &source,
                    db::Connection &server,
                    const QString &target,
                    bool skipExisting)
{
    auto rows = image.prepare(u"SELECT * FROM %1"_s.arg(source));
    QStringList columns;
    for (int c = 0; c < rows->columnCount(); ++c)
        columns << rows->columnName(c);
    const int perStatement = qMax(1,
                                  qMin(kMaxRowsPerStatement,
                                       kValuesPerStatement
                                           / int(qMax<qsizetype>(1, columns.size()))));
    std::unique_ptr<db::Statement> full;
    std::vector<QVariant> values;
    values.reserve(size_t(perStatement * columns.size()));
    qlonglong copied = 0;
    auto flush = [&] {
        const int count = int(values.size() / size_t(columns.size()));
        if (count == 0)
            return;
        std::unique_ptr<db::Statement> partial;
        db::Statement *insert = nullptr;
        if (count == perStatement) {
            if (!full)
                full = server.prepare(insertText(target, columns, perStatement, skipExisting));
            insert = full.get();
        } else {
            partial = server.prepare(insertText(target, columns, count, skipExisting));
            insert = partial.get();
        }
        insert->reset();
        for (size_t i = 0; i < values.size(); ++i)
            insert->bind(int(i + 1), values[i]);
        insert->step();
        copied += insert->rowsAffected();
        values.clear();
    };
    while (rows->step()) {
        for (int c = 0; c < columns.size(); ++c)
            values.push_back(rows->value(c));
        if (values.size() == size_t(perStatement * columns.size()))
            flush();
    }
    flush();
    return copied;
}

bool hasKey(db::Connection &server, const QString &table)
{
    auto key = server.prepare(
        u"SELECT 1 FROM PG_INDEX WHERE INDRELID = $1::REGCLASS AND INDISUNIQUE"_s);
    key->bind(1, table);
    return key->step();
}

} // namespace

void copyTables(db::SqliteConnection &image,
                db::Connection &server,
                bool skipExisting,
                const std::function<void(const TableCopy &)> &progress)
{
    for (const auto &[source, target] : imageTables(image)) {
        if (skipExisting && !hasKey(server, target))
            continue; // nothing would tell its rows from the ones there
        QElapsedTimer timer;
        timer.start();
        const qlonglong rows = copyTable(image, source, server, target, skipExisting);
        if (progress)
            progress({target, rows, timer.elapsed()});
    }
}

} // namespace tavro::suite::detail

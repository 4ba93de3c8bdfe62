#include "host/DatabaseSummary.h"

#include "platform/db/sqlite/SqliteConnection.h"
#include "suite/SuiteDatabase.h"

#include <QTextStream>

QString describeDatabase(const QString &location)
{
    auto connection = tavro::suite::openDatabase(location);
    QString text;
    QTextStream out(&text);
    out << "Banco de dados: " << location << '\n';
    for (const QString &schema : connection->schemas()) {
        auto tables = connection->prepare(
            QStringLiteral("SELECT name FROM \"%1\".sqlite_master WHERE type = 'table' "
                           "AND name NOT LIKE 'sqlite_%' ORDER BY name")
                .arg(schema));
        while (tables->step()) {
            const QString table = tables->value(0).toString();
            auto count = connection->prepare(
                QStringLiteral("SELECT COUNT(*) FROM \"%1\".\"%2\"").arg(schema, table));
            count->step();
            const qlonglong rows = count->value(0).toLongLong();
            out << "  " << schema << '.' << table << ": " << rows
                << (rows == 1 ? " linha\n" : " linhas\n");
        }
    }
    return text;
}

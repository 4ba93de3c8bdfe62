// Feeds arbitrary text to the Oracle-SQL translator, as a criterion typed in the filter
// dialog reaches it. Besides crashes and undefined behaviour it stops on broken promises:
// a failure that is not a database error, a translation (kept by a long-lived dialect) that
// differs from a fresh dialect's, or parameters in the translation that the parameter
// reader did not report.

#include "platform/core/Errors.h"
#include "platform/db/OracleDialect.h"
#include "platform/db/sqlite/SqliteDialect.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void addRoutines(tavro::db::SqliteDialect &dialect)
{
    dialect.addRoutine(QStringLiteral("TAVRO.PKG_TAVRO.GET_EMPRESA"));
    dialect.addRoutine(QStringLiteral("TAVRO.PKG_TAVRO.SET_EMPRESA"));
    dialect.addRoutine(QStringLiteral("TAVRO.SET_NLS_PARAMETERS"));
}

// The dialect of a long session: it keeps the translations of recent texts.
const tavro::db::SqliteDialect &dialect()
{
    static const tavro::db::SqliteDialect *const instance = [] {
        auto *d = new tavro::db::SqliteDialect;
        addRoutines(*d);
        return d;
    }();
    return *instance;
}

// A translation by a dialect that has seen no text before, so a kept translation that
// differs from a fresh one is found.
tavro::db::Translation freshTranslation(const QString &sql)
{
    tavro::db::SqliteDialect fresh;
    addRoutines(fresh);
    return fresh.translate(sql);
}

bool sameTranslation(const tavro::db::Translation &a, const tavro::db::Translation &b)
{
    if (a.statements.size() != b.statements.size())
        return false;
    for (size_t i = 0; i < a.statements.size(); ++i) {
        const auto &x = a.statements[i];
        const auto &y = b.statements[i];
        if (x.kind != y.kind || x.sql != y.sql || x.parameters != y.parameters)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 1)
        return 0;
    // The first byte picks how the text is wrapped: alone, or as the filter wraps a
    // criterion around a base statement.
    const std::uint8_t selector = data[0];
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data + 1),
                                           qsizetype(size - 1));
    QString sql = text;
    if (selector & 1)
        sql = QStringLiteral("SELECT * FROM ( SELECT * FROM TAVRO_FIS.EMPRESA) X where (") + text
              + QStringLiteral(") and 1 = 0");

    QStringList names;
    try {
        names = tavro::db::parameterNames(sql);
    } catch (const tavro::Error &) {
    }

    tavro::db::Translation first;
    try {
        first = dialect().translate(sql);
    } catch (const tavro::Error &) {
        return 0;
    }
    require(sameTranslation(first, freshTranslation(sql)));
    for (const auto &statement : first.statements) {
        for (const QString &parameter : statement.parameters)
            require(names.contains(parameter, Qt::CaseInsensitive));
    }
    return 0;
}

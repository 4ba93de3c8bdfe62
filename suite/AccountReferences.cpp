// The account references of generated companies, drawn from the one chart each company
// may use, so that every one of them passes the save rules as it is.

#include "suite/SuiteDatabase.h"

#include "platform/db/sqlite/SqliteConnection.h"

#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace tavro::suite {

namespace {

struct Account
{
    qlonglong key;
    qlonglong number;
    bool costCentre;
    bool costObjects; // cost objects of its own, which bind the Fundersul one
};

// The accounts a company's references may point at, by owner: active, visible to finance
// and of the last level, lowest key first.
QHash<qlonglong, std::vector<Account>> usableAccounts(db::SqliteConnection &connection)
{
    QSet<qlonglong> parents;
    QSet<qlonglong> withCostObjects;
    auto keys = connection.prepare(
        QStringLiteral("SELECT CODIGO_CONTA_CONTABIL_PAI FROM TAVRO_FIS.CONTA_CONTABIL"
                       " WHERE CODIGO_CONTA_CONTABIL_PAI IS NOT NULL"));
    while (keys->step())
        parents.insert(keys->value(0).toLongLong());
    keys = connection.prepare(
        QStringLiteral("SELECT CODIGO_CONTA_CONTABIL FROM TAVRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO"));
    while (keys->step())
        withCostObjects.insert(keys->value(0).toLongLong());

    QHash<qlonglong, std::vector<Account>> charts;
    auto accounts = connection.prepare(
        QStringLiteral("SELECT CODIGO_EMPRESA, CODIGO_CONTA_CONTABIL, CONTA, POSSUI_CENTRO_CUSTO"
                       " FROM TAVRO_FIS.CONTA_CONTABIL WHERE ATIVA = 1 AND VISIVEL_FINANCEIRO = 1"
                       " ORDER BY CODIGO_CONTA_CONTABIL"));
    while (accounts->step()) {
        const qlonglong key = accounts->value(1).toLongLong();
        if (parents.contains(key))
            continue;
        charts[accounts->value(0).toLongLong()].push_back({key,
                                                           accounts->value(2).toLongLong(),
                                                           accounts->value(3).toInt() == 1,
                                                           withCostObjects.contains(key)});
    }
    return charts;
}

// An account for company code: taken in turn, with a stride so that neighbouring columns
// of one company do not all point to the same account.
template<typename T>
const T &pick(const std::vector<T> &rows, qlonglong code, int stride)
{
    return rows[std::size_t((code * (2 * stride + 1) + stride) % qlonglong(rows.size()))];
}

const QStringList kAccountColumns = {"CODIGO_MULTA",
                                     "CODIGO_MORA_DIARIA",
                                     "CODIGO_DESCONTO",
                                     "CODIGO_ABATIMENTO",
                                     "CODIGO_DESPESA",
                                     "PAGAMENTO_ACRESCIMO1",
                                     "PAGAMENTO_ACRESCIMO2",
                                     "PAGAMENTO_DESCONTO1",
                                     "PAGAMENTO_DESCONTO2",
                                     "RECEBIMENTO_ACRESCIMO1",
                                     "RECEBIMENTO_ACRESCIMO2",
                                     "RECEBIMENTO_DESCONTO1",
                                     "RECEBIMENTO_DESCONTO2",
                                     "INSS",
                                     "PIS",
                                     "IRRF",
                                     "CONFINS",
                                     "ICMS",
                                     "FUNRURAL",
                                     "CONTA_CONTABIL_FUNDERSUL",
                                     "OBJETO_CUSTO_FUNDERSUL"};
// The payment and receipt columns hold account numbers, not keys.
constexpr int kFirstNumberColumn = 5;
constexpr int kNumberColumnEnd = 13;
constexpr int kFundersulColumn = 19;

} // namespace

void drawAccountReferences(db::SqliteConnection &connection, qlonglong first)
{
    const QHash<qlonglong, std::vector<Account>> charts = usableAccounts(connection);
    std::vector<QVariant> costObjects;
    auto objects = connection.prepare(QStringLiteral(
        "SELECT CODIGO_OBJETO_CUSTO FROM TAVRO_GER.OBJETO_CUSTO WHERE ATIVO = 1 ORDER BY 1"));
    while (objects->step())
        costObjects.push_back(objects->value(0));

    QStringList assignments;
    for (int i = 0; i < kAccountColumns.size(); ++i)
        assignments << QStringLiteral("%1 = ?%2").arg(kAccountColumns.at(i)).arg(i + 1);
    auto update = connection.prepare(
        QStringLiteral("UPDATE TAVRO_FIS.EMPRESA SET %1 WHERE CODIGO_EMPRESA = ?%2")
            .arg(assignments.join(u','))
            .arg(kAccountColumns.size() + 1));
    // The company's own chart when it has one, otherwise its head office's: the accounts
    // the save accepts, the company's own winning over its head office's.
    auto companies = connection.prepare(QStringLiteral(
        "SELECT e.CODIGO_EMPRESA, (SELECT MIN(f.CODIGO_EMPRESA) FROM TAVRO_FIS.FILIAL f"
        " WHERE f.CODIGO_EMPRESA_FILIAL = e.CODIGO_EMPRESA) FROM TAVRO_FIS.EMPRESA e"
        " WHERE e.CODIGO_EMPRESA >= ?1 ORDER BY 1"));
    companies->bind(1, first);
    while (companies->step()) {
        const qlonglong code = companies->value(0).toLongLong();
        auto chart = charts.constFind(code);
        if (chart == charts.cend())
            chart = charts.constFind(companies->value(1).toLongLong());
        QVariantList values;
        std::vector<Account> costCentres;
        std::vector<Account> plain;
        if (chart != charts.cend()) {
            for (int column = 0; column < kFundersulColumn; ++column) {
                const Account &account = pick(*chart, code, column);
                const bool number = column >= kFirstNumberColumn && column < kNumberColumnEnd;
                values << (number ? account.number : account.key);
            }
            for (const Account &account : *chart) {
                if (!account.costObjects)
                    (account.costCentre ? costCentres : plain).push_back(account);
            }
        }
        while (values.size() < kFundersulColumn)
            values << QVariant();
        // A Fundersul account with a cost centre keeps its cost object; one without a cost
        // centre has none.
        if (!costCentres.empty() && !costObjects.empty())
            values << pick(costCentres, code, 0).key << pick(costObjects, code, 0);
        else if (!plain.empty())
            values << pick(plain, code, 0).key << QVariant();
        else
            values << QVariant() << QVariant();
        update->reset();
        for (int i = 0; i < values.size(); ++i)
            update->bind(i + 1, values.at(i));
        update->bind(int(values.size()) + 1, code);
        update->step();
    }
}

} // namespace tavro::suite

// The reference tables at the size of a real installation, generated from row numbers so
// that every run gives the same rows.

#include "suite/LargeDemo.h"
#include "suite/Scripts.h"
#include "suite/SuiteDatabase.h"

#include "platform/core/Errors.h"
#include "platform/db/TransactionGuard.h"
#include "platform/db/sqlite/SqliteConnection.h"

#include <QElapsedTimer>
#include <QStringList>

#include <algorithm>
#include <array>

namespace tavro::suite {

namespace {

qlonglong count(db::SqliteConnection &connection, const QString &sql)
{
    auto query = connection.prepare(sql);
    return query->step() ? query->value(0).toLongLong() : 0;
}

// An SQL CASE that picks words[expression % size], so that no row needs a join.
QString pick(const QString &expression, const QStringList &words)
{
    QString sql = QStringLiteral("CASE (%1) % %2").arg(expression).arg(words.size());
    for (int i = 0; i < words.size(); ++i)
        sql += QStringLiteral(" WHEN %1 THEN '%2'")
                   .arg(i)
                   .arg(QString(words.at(i)).replace(u'\'', QStringLiteral("''")));
    return sql + QStringLiteral(" END");
}

// Codes from 01000-000 upwards, skipping those already there; the street, district and
// city follow from the code's number, a thousand codes to a city in turn. Every fiftieth
// code is a city's general code, with neither street nor district, as for small towns.
void addPostalCodes(db::SqliteConnection &connection, qlonglong existing, qlonglong missing)
{
    if (missing <= 0)
        return;
    QStringList cities;
    auto query = connection.prepare(
        QStringLiteral("SELECT ID_CIDADE FROM TAVRO_FIN.CIDADE ORDER BY 1"));
    while (query->step())
        cities << query->value(0).toString();
    if (cities.isEmpty())
        throw Error(QStringLiteral("Sem cidades para gerar CEPs; carregue antes os dados de "
                                   "demonstração."));
    const QStringList kinds = {QStringLiteral("Rua"),
                               QStringLiteral("Avenida"),
                               QStringLiteral("Travessa"),
                               QStringLiteral("Alameda"),
                               QStringLiteral("Rua"),
                               QStringLiteral("Praça"),
                               QStringLiteral("Rua")};
    const QStringList names = {QStringLiteral("das Flores"),
                               QStringLiteral("Sete de Setembro"),
                               QStringLiteral("Dom Pedro II"),
                               QStringLiteral("Marechal Rondon"),
                               QStringLiteral("dos Ipês"),
                               QStringLiteral("Tiradentes"),
                               QStringLiteral("São Benedito"),
                               QStringLiteral("Barão do Rio Branco"),
                               QStringLiteral("Santos Dumont"),
                               QStringLiteral("das Palmeiras"),
                               QStringLiteral("Quinze de Novembro"),
                               QStringLiteral("Castro Alves"),
                               QStringLiteral("Rui Barbosa")};
    const QStringList districts = {QStringLiteral("Centro"),
                                   QStringLiteral("Vila Nova"),
                                   QStringLiteral("Jardim América"),
                                   QStringLiteral("Santa Fé"),
                                   QStringLiteral("Bela Vista"),
                                   QStringLiteral("São Francisco"),
                                   QStringLiteral("Jardim dos Estados"),
                                   QStringLiteral("Parque Industrial"),
                                   QStringLiteral("Monte Castelo"),
                                   QStringLiteral("Vila Operária"),
                                   QStringLiteral("Cruzeiro")};
    QString city = QStringLiteral("CASE (v / 1000) % %1").arg(cities.size());
    for (int i = 0; i < cities.size(); ++i)
        city += QStringLiteral(" WHEN %1 THEN %2").arg(i).arg(cities.at(i));
    city += QStringLiteral(" END");
    // Concatenated rather than QString::arg, which would take printf's %03d for its own.
    const QString code = QStringLiteral("printf('%05d-%03d', v / 1000, v % 1000)");
    auto insert = connection.prepare(
        QStringLiteral(
            "WITH RECURSIVE n(v) AS (SELECT 1000000 UNION ALL SELECT v + 1 FROM n WHERE v < ?1)"
            " INSERT INTO TAVRO_FIN.CEP (CEP, LOGRADOURO, BAIRRO, CODIGO_CIDADE) SELECT ")
        + code + QStringLiteral(", CASE WHEN v % 50 = 0 THEN NULL ELSE ")
        + pick(QStringLiteral("v"), kinds) + QStringLiteral(" || ' ' || ")
        + pick(QStringLiteral("v / 7"), names)
        + QStringLiteral(" || ' ' || (v / 91 % 400 + 1) END, CASE WHEN v % 50 = 0 THEN NULL ELSE ")
        + pick(QStringLiteral("v / 3"), districts)
        + QStringLiteral(" || ' ' || (v / 7 % 60 + 1) END, ") + city
        + QStringLiteral(" FROM n WHERE NOT EXISTS (SELECT 1 FROM TAVRO_FIN.CEP c WHERE c.CEP = ")
        + code + QStringLiteral(") LIMIT ?2"));
    // Each code already there is skipped at most once.
    insert->bind(1, 1000000 + existing + missing);
    insert->bind(2, missing);
    insert->step();
}

// One position of the chart every generated company gets: four groups, two subgroups
// in each, two synthetic accounts in each subgroup, then the last-level accounts taken in
// turn from the sixteen synthetic ones.
struct ChartAccount
{
    int level;
    QString classification;
    int parent; // position of the parent; -1 for a group
    QString description;
    bool active;
    bool visibleToFinance;
    bool costCentre;
};

const std::array kGroups = {"ATIVO", "PASSIVO", "RECEITAS", "CUSTOS E DESPESAS"};
const std::array kSubgroups = {"CIRCULANTE", "NÃO CIRCULANTE"};
const std::array kSynthetic = {"DISPONÍVEL", "DIREITOS E OBRIGAÇÕES"};
const std::array kAnalytic = {"Caixa",
                              "Banco",
                              "Clientes",
                              "Fornecedores",
                              "Impostos",
                              "Juros",
                              "Multas",
                              "Descontos",
                              "Tarifas",
                              "Adiantamentos"};

constexpr int kGroupCount = 4;
constexpr int kSubgroupEnd = kGroupCount + 8;
constexpr int kSyntheticEnd = kSubgroupEnd + 16;
constexpr int kMaxChart = kSyntheticEnd + 16 * 999;
// A synthetic account no longer used, closed with the accounts under it.
constexpr int kClosedSynthetic = 15;

ChartAccount chartAccount(int position)
{
    if (position < kGroupCount)
        return {1,
                QString::number(position + 1),
                -1,
                QString::fromUtf8(kGroups[position]),
                true,
                false,
                false};
    if (position < kSubgroupEnd) {
        const int index = position - kGroupCount;
        return {2,
                QStringLiteral("%1.%2").arg(index / 2 + 1).arg(index % 2 + 1),
                index / 2,
                QStringLiteral("%1 %2").arg(QString::fromUtf8(kGroups[index / 2]),
                                            QString::fromUtf8(kSubgroups[index % 2])),
                true,
                false,
                false};
    }
    if (position < kSyntheticEnd) {
        const int index = position - kSubgroupEnd;
        const int subgroup = index % 8;
        const ChartAccount parent = chartAccount(kGroupCount + subgroup);
        return {3,
                QStringLiteral("%1.%2")
                    .arg(parent.classification)
                    .arg(index / 8 + 1, 2, 10, QLatin1Char('0')),
                kGroupCount + subgroup,
                QString::fromUtf8(kSynthetic[index / 8]),
                index != kClosedSynthetic,
                false,
                false};
    }
    const int index = position - kSyntheticEnd;
    const int number = index / 16 + 1;
    const ChartAccount parent = chartAccount(kSubgroupEnd + index % 16);
    return {4,
            QStringLiteral("%1.%2").arg(parent.classification).arg(number, 3, 10, QLatin1Char('0')),
            kSubgroupEnd + index % 16,
            QStringLiteral("%1 %2")
                .arg(QString::fromUtf8(kAnalytic[index % kAnalytic.size()]))
                .arg(number),
            index % 16 != kClosedSynthetic && number % 9 != 0,
            true,
            number % 5 == 0};
}

// Charts for the companies that have none, in order of code, each of the same shape so
// that parents always come before their children.
void addAccounts(db::SqliteConnection &connection, qlonglong missing)
{
    if (missing <= 0)
        return;
    QList<qlonglong> owners;
    auto companies = connection.prepare(QStringLiteral(
        "SELECT CODIGO_EMPRESA FROM TAVRO_FIS.EMPRESA e WHERE NOT EXISTS (SELECT 1 FROM "
        "TAVRO_FIS.CONTA_CONTABIL c WHERE c.CODIGO_EMPRESA = e.CODIGO_EMPRESA) ORDER BY 1"));
    while (companies->step())
        owners << companies->value(0).toLongLong();
    const qlonglong ownerCount = std::max<qlonglong>(1, owners.size());
    const qlonglong chartSize = std::max<qlonglong>(60, (missing + ownerCount - 1) / ownerCount);
    if (owners.isEmpty() || chartSize > kMaxChart)
        throw Error(QStringLiteral("Empresas sem plano de contas insuficientes para gerar %1 "
                                   "contas.")
                        .arg(missing));
    const int size = int(chartSize);
    std::vector<ChartAccount> chart;
    chart.reserve(std::size_t(size));
    for (int position = 0; position < size; ++position)
        chart.push_back(chartAccount(position));

    const qlonglong first = count(
        connection,
        QStringLiteral(
            "SELECT COALESCE(MAX(CODIGO_CONTA_CONTABIL), 0) + 1 FROM TAVRO_FIS.CONTA_CONTABIL"));
    auto insert = connection.prepare(QStringLiteral(
        "INSERT INTO TAVRO_FIS.CONTA_CONTABIL (CODIGO_CONTA_CONTABIL, CODIGO_EMPRESA, CONTA, "
        "CLASSIFICACAO, DESCRICAO, NIVEL, CODIGO_CONTA_CONTABIL_PAI, ATIVA, VISIVEL_FINANCEIRO,"
        " POSSUI_CENTRO_CUSTO) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)"));
    for (qlonglong n = 0; n < missing; ++n) {
        const qlonglong chartStart = n - n % size;
        const ChartAccount &account = chart[std::size_t(n % size)];
        insert->reset();
        insert->bind(1, first + n);
        insert->bind(2, owners.at(n / size));
        insert->bind(3, QString(account.classification).remove(u'.').toLongLong());
        insert->bind(4, account.classification);
        insert->bind(5, account.description);
        insert->bind(6, account.level);
        insert->bind(7,
                     account.parent < 0 ? QVariant()
                                        : QVariant(first + chartStart + account.parent));
        insert->bind(8, account.active ? 1 : 0);
        insert->bind(9, account.visibleToFinance ? 1 : 0);
        insert->bind(10, account.costCentre ? 1 : 0);
        insert->step();
    }
}

} // namespace

void addLargeDemoData(db::SqliteConnection &connection, const LargeDemoSizes &sizes)
{
    addLargeDemoData(connection, sizes, {});
}

void addLargeDemoData(db::SqliteConnection &connection,
                      const LargeDemoSizes &sizes,
                      const LargeDemoProgress &progress)
{
    db::SavepointGuard savepoint(connection, QStringLiteral("suite_large_demo"));
    // Each table: rows before, the work, rows after, told to whoever watches.
    const auto grow = [&](const QString &table, const std::function<void(qlonglong)> &add) {
        const QString counting = QStringLiteral("SELECT COUNT(*) FROM ") + table;
        QElapsedTimer clock;
        clock.start();
        LargeDemoStep step;
        step.table = table;
        step.before = count(connection, counting);
        add(step.before);
        step.after = count(connection, counting);
        step.milliseconds = clock.elapsed();
        if (progress)
            progress(step);
    };
    // Companies first: they take their addresses from the postal codes, and the charts
    // go to the companies without one.
    const qlonglong firstSynthetic
        = count(connection,
                QStringLiteral(
                    "SELECT COALESCE(MAX(CODIGO_EMPRESA), 0) + 1 FROM TAVRO_FIS.EMPRESA"));
    grow(QStringLiteral("TAVRO_FIS.EMPRESA"), [&](qlonglong existing) {
        addSyntheticCompanies(connection, int(sizes.companies - existing));
    });
    grow(QStringLiteral("TAVRO_FIS.CONTA_CONTABIL"), [&](qlonglong existing) {
        addAccounts(connection, sizes.accounts - existing);
        // The companies that got a chart of their own now draw their accounts from it.
        if (sizes.accounts > existing)
            drawAccountReferences(connection, firstSynthetic);
    });
    grow(QStringLiteral("TAVRO_FIN.CEP"), [&](qlonglong existing) {
        addPostalCodes(connection, existing, sizes.postalCodes - existing);
    });
    // A database made before the indexes of today's statements gets them here.
    detail::addPlanSupport(connection);
    savepoint.release();
}

} // namespace tavro::suite

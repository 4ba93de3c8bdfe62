/*
 * Checks the demonstration data of the suite database: every company must appear in the company
 * list, and each company column that names a row of another table must point at an existing row.
 * It also checks taxpayer numbers for valid check digits, the chart of accounts for a consistent
 * level tree, and the reference tables for enough rows. The references() table drives a
 * data-driven test and the loops over the synthetic and the large generated data. The large data
 * must come out the same every time and be added only once. Demo creation must never overwrite
 * user changes or foreign files.
 */
#include "tests/common/ScopedEnv.h"
#include "tests/suite/SuiteSqlHelpers.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

using namespace suitetest;

namespace {

// One link from a column of TAVRO_FIS.EMPRESA to the key column of a schema-qualified table. The
// three strings are pasted into SQL text, so they must be plain identifiers.
struct Reference
{
    const char *column;
    const char *table;
    const char *key;
};

// Every company column that names a row of another table, with that table's key.
const std::vector<Reference> &references()
{
    // Built on the first call and then reused; function-local static initialization runs once. The
    // order of entries only sets the order of the data rows.
    static const std::vector<Reference> list = [] {
        std::vector<Reference> all;
        // These twelve columns hold the account's internal key, not its account number.
        for (const char *account : {"CODIGO_MULTA",
                                    "CODIGO_MORA_DIARIA",
                                    "CODIGO_DESCONTO",
                                    "CODIGO_ABATIMENTO",
                                    "CODIGO_DESPESA",
                                    "INSS",
                                    "PIS",
                                    "IRRF",
                                    "CONFINS",
                                    "ICMS",
                                    "FUNRURAL",
                                    "CONTA_CONTABIL_FUNDERSUL"})
            all.push_back({account, "TAVRO_FIS.CONTA_CONTABIL", "CODIGO_CONTA_CONTABIL"});
        // The payment and receipt accounts are held by number, as their dialog stores them.
        for (const char *account : {"PAGAMENTO_ACRESCIMO1",
                                    "PAGAMENTO_ACRESCIMO2",
                                    "PAGAMENTO_DESCONTO1",
                                    "PAGAMENTO_DESCONTO2",
                                    "RECEBIMENTO_ACRESCIMO1",
                                    "RECEBIMENTO_ACRESCIMO2",
                                    "RECEBIMENTO_DESCONTO1",
                                    "RECEBIMENTO_DESCONTO2"})
            all.push_back({account, "TAVRO_FIS.CONTA_CONTABIL", "CONTA"});
        // All four nature columns point at the same table and key.
        for (const char *nature : {"NATUREZA_DENTRO_ESTADO",
                                   "NATUREZA_FORA_ESTADO",
                                   "NATUREZA_EXPORTACAO",
                                   "CODIGO_NATUREZA_FATURA"})
            all.push_back({nature, "TAVRO_MAT.NATUREZA_OPERACAO", "CODIGO_NATUREZA_OPERACAO"});
        // The remaining links. Several targets are shared by two columns: bank history, tax type,
        // and cost object.
        const std::vector<Reference> others
            = {{"UF", "TAVRO_MAT.ESTADO", "UF"},
               {"ID_PAIS", "TAVRO_FIS.PAIS", "ID_PAIS"},
               {"CEP", "TAVRO_FIN.CEP", "CEP"},
               {"CODIGO_HISTORICO", "TAVRO_FIN.HISTORICO_BANCARIO", "CODIGO_HISTORICO_BANCARIO"},
               {"CODIGO_HISTORICO_RECEBIMENTO",
                "TAVRO_FIN.HISTORICO_BANCARIO",
                "CODIGO_HISTORICO_BANCARIO"},
               {"CODIGO_INDICE", "TAVRO_FIN.INDICE", "CODIGO_INDICE"},
               {"CODIGO_BANCO", "TAVRO_FIN.BANCO", "CODIGO_BANCO"},
               {"CODIGO_TIPO_BAIXA_DEVOLUCAO", "TAVRO_FIN.TIPO_BAIXA", "CODIGO_TIPO_BAIXA"},
               {"EMPENHO_FATURA", "TAVRO_GER.EMPENHO", "CODIGO_EMPENHO"},
               {"CODIGO_TIPO_IMPOSTO_ISS", "TAVRO_FIS.TIPO_IMPOSTO", "CODIGO_TIPO_IMPOSTO"},
               {"CODIGO_TIPO_IMPOSTO_ISS_RETIDO", "TAVRO_FIS.TIPO_IMPOSTO", "CODIGO_TIPO_IMPOSTO"},
               {"EMPRESA_LOCAL_FUNDERSUL", "TAVRO_FIS.EMPRESA", "CODIGO_EMPRESA"},
               {"ESPECIE_FUNDERSUL", "TAVRO_FIN.ESPECIE_TITULO", "SEQUENCIAL_ESPECIE_TITULO"},
               {"FORNECEDOR_FUNDERSUL", "TAVRO_MAT.FORNECEDOR", "CODIGO_FORNECEDOR"},
               {"OBJETO_CUSTO_FUNDERSUL", "TAVRO_GER.OBJETO_CUSTO", "CODIGO_OBJETO_CUSTO"},
               {"CODIGO_OBJETO_CUSTO", "TAVRO_GER.OBJETO_CUSTO", "CODIGO_OBJETO_CUSTO"},
               {"NATUREZA_OPERACAO_PEFIN", "TAVRO_FIN.NATUREZA_PEFIN", "CODIGO"},
               {"ID_HISTORICO_ICMS", "TAVRO_FIS.HISTORICO_ICMS", "ID_HISTORICO_ICMS"},
               {"CODIGO_AJUSTE_PIS_COFINS", "TAVRO_FIS.AJUSTE_PIS_COFINS", "CODIGO_AJUSTE"},
               {"METODO_AJUS_TIPO_CREDITO", "TAVRO_FIS.TIPO_CREDITO_PIS_COFINS", "CODIGO_CREDITO"}};
        // Twelve account keys, eight account numbers, four natures and twenty others make 44
        // links.
        all.insert(all.end(), others.begin(), others.end());
        return all;
    }();
    return list;
}

// Companies whose column names a row that does not exist.
QList<QVariantList> dangling(Connection &connection, const Reference &reference)
{
    // NULL columns are skipped, so an unset link is never counted as dangling. The multi-argument
    // arg() replaces both uses of %1. The result holds one single-column row per offending
    // company, and an empty list means the link holds everywhere.
    return rows(connection,
                QStringLiteral("SELECT e.CODIGO_EMPRESA FROM TAVRO_FIS.EMPRESA e "
                               "WHERE e.%1 IS NOT NULL AND NOT EXISTS (SELECT 1 "
                               "FROM %2 t WHERE t.%3 = e.%1)")
                    .arg(QLatin1String(reference.column),
                         QLatin1String(reference.table),
                         QLatin1String(reference.key)));
}

// The inner joins drop any company whose UF or ID_PAIS is NULL or unmatched. Comparing this count
// with companies() therefore shows whether any company would vanish from the list.
int listedCompanies(Connection &connection)
{
    // The two joins of the company list that are not outer.
    return scalar(connection,
                  QStringLiteral("SELECT COUNT(*) FROM TAVRO_FIS.EMPRESA e "
                                 "JOIN TAVRO_MAT.ESTADO s ON s.UF = e.UF "
                                 "JOIN TAVRO_FIS.PAIS p ON p.ID_PAIS = e.ID_PAIS"))
        .toInt();
}

int companies(Connection &connection)
{
    // COUNT(*) always returns one row, so scalar() never returns an invalid value here.
    return scalar(connection, QStringLiteral("SELECT COUNT(*) FROM TAVRO_FIS.EMPRESA")).toInt();
}

// Modulo-11 check of the last two digits. Each check digit is weighted over all the digits before
// it. If the sum modulo 11 is 0 or 1 the digit must be 0; otherwise it must be 11 minus the
// remainder. For example, a sum of 100 leaves 1 and requires 0, and a sum of 101 leaves 2 and
// requires 9.
bool checkDigitsHold(const QString &digits, int length, int firstWeight, bool cycles)
{
    // A wrong length or any non-digit fails before any arithmetic, so punctuated numbers such as
    // ones with dots or a slash are rejected.
    if (digits.size() != length
        || !QRegularExpression(QStringLiteral("^\\d+$")).match(digits).hasMatch())
        return false;
    for (int checked = length - 2; checked < length; ++checked) {
        int sum = 0;
        // The second check digit covers one more digit, so its weights start one higher.
        int weight = firstWeight + (checked - (length - 2));
        for (int i = 0; i < checked; ++i) {
            sum += digits.at(i).digitValue() * weight;
            // With cycling, the weight wraps from 2 back to 9 instead of falling to 1. For 14
            // digits the first check therefore weighs 5,4,3,2,9,8,7,6,5,4,3,2.
            weight = (cycles && weight == 2) ? 9 : weight - 1;
        }
        const int rest = sum % 11;
        // Remainders 0 and 1 both demand a check digit of 0.
        if (digits.at(checked).digitValue() != (rest < 2 ? 0 : 11 - rest))
            return false;
    }
    return true;
}

bool validCnpj(const QString &digits)
{
    // Fourteen digits, first weight 5, weights cycling.
    return checkDigitsHold(digits, 14, 5, true);
}
bool validCpf(const QString &digits)
{
    // Eleven digits, weights falling without a wrap: 10 down to 2 for the first check and 11 down
    // to 2 for the second.
    return checkDigitsHold(digits, 11, 10, false);
}

} // namespace

class TestSuiteDemo : public QObject
{
    Q_OBJECT

private slots:
    void everyCompanyIsListed()
    {
        auto connection = suiteDatabase();
        // At least the seven demo companies exist, and the join test below shows none of them is
        // dropped from the list.
        QVERIFY(companies(*connection) >= 7);
        QCOMPARE(listedCompanies(*connection), companies(*connection));
        // Groups the branch table by head company. Exactly two groups means the demo has two head
        // companies with branches.
        const auto heads = rows(*connection,
                                QStringLiteral("SELECT CODIGO_EMPRESA, COUNT(*) "
                                               "FROM TAVRO_FIS.FILIAL GROUP BY 1"));
        QCOMPARE(heads.size(), 2);
    }

    void referencesOfTheCompaniesExist_data()
    {
        QTest::addColumn<int>("index");
        // Each row is named after its column, so a failure names the broken link.
        for (std::size_t i = 0; i < references().size(); ++i)
            QTest::newRow(references()[i].column) << int(i);
    }

    void referencesOfTheCompaniesExist()
    {
        QFETCH(int, index);
        // A fresh database for every row keeps the rows independent.
        auto connection = suiteDatabase();
        const Reference &reference = references()[std::size_t(index)];
        // An empty list means no company names a row that does not exist.
        QCOMPARE(dangling(*connection, reference), QList<QVariantList>());
        // Every reference is shown by at least one demo company.
        QVERIFY(scalar(*connection,
                       QStringLiteral("SELECT COUNT(%1) FROM TAVRO_FIS.EMPRESA")
                           .arg(QLatin1String(reference.column)))
                    .toInt()
                > 0);
    }

    void taxpayerNumbersHaveValidCheckDigits()
    {
        auto connection = suiteDatabase();
        for (const QVariantList &row :
             rows(*connection,
                  QStringLiteral("SELECT CODIGO_EMPRESA, TIPO_PESSOA, CGC "
                                 "FROM TAVRO_FIS.EMPRESA"))) {
            const QString number = row.at(2).toString();
            // Person type F is checked as a CPF. Any other value, including NULL, is checked as a
            // CNPJ.
            const bool valid = row.at(1) == QStringLiteral("F") ? validCpf(number)
                                                                : validCnpj(number);
            // On failure the message shows the company code and the stored number.
            QVERIFY2(valid, qPrintable(row.at(0).toString() + u' ' + number));
        }
        QVERIFY(!validCnpj(QStringLiteral("03456781000112"))); // the checker checks
    }

    void chartOfAccountsHasLevels()
    {
        auto connection = suiteDatabase();
        // Groups accounts by active flag and by whether the children function returns more than
        // zero.
        const QString kinds = QStringLiteral(
            "SELECT c.ATIVA, TAVRO_FIS__PKG_CONTA_CONTABIL__POSSUI_FILHOS("
            "c.CODIGO_CONTA_CONTABIL) > 0, COUNT(*) FROM TAVRO_FIS.CONTA_CONTABIL c "
            "GROUP BY 1, 2 ORDER BY 1, 2");
        const auto found = rows(*connection, kinds);
        QCOMPARE(found.size(), 4); // active and inactive, with and without children
        // Counts accounts that break the tree. An account must be at level 1 exactly when it has
        // no parent, sit one level below its parent, and share its parent's company. For example,
        // a level-3 account whose parent is at level 1 fails the middle test, since 1 differs from
        // 2.
        QCOMPARE(scalar(*connection,
                        QStringLiteral(
                            "SELECT COUNT(*) FROM TAVRO_FIS.CONTA_CONTABIL c LEFT JOIN "
                            "TAVRO_FIS.CONTA_CONTABIL p ON p.CODIGO_CONTA_CONTABIL = "
                            "c.CODIGO_CONTA_CONTABIL_PAI WHERE (c.NIVEL = 1) <> (p.NIVEL IS NULL) "
                            "OR p.NIVEL <> c.NIVEL - 1 OR p.CODIGO_EMPRESA <> c.CODIGO_EMPRESA"))
                     .toInt(),
                 0);
    }

    // The active-account check of the save rules, for a branch and its head's chart.
    void branchesUseTheChartOfTheirHead_data()
    {
        QTest::addColumn<int>("company");
        QTest::addColumn<int>("account");
        QTest::addColumn<bool>("accepted");
        // The account number belongs to the head's chart, and the branch reaches it through the
        // FILIAL subquery.
        QTest::newRow("head's account") << 2 << 2102007 << true;
        QTest::newRow("own chart") << 10 << 2102009 << true;
        // A company outside the account's group is refused even though the account is active and
        // at the last level.
        QTest::newRow("another group's account") << 2 << 2102009 << false;
        QTest::newRow("inactive") << 1 << 2102008 << false;
        // Account 2102 has children, so the children-count condition rejects it.
        QTest::newRow("not last level") << 1 << 2102 << false;
    }

    void branchesUseTheChartOfTheirHead()
    {
        QFETCH(int, company);
        QFETCH(int, account);
        QFETCH(bool, accepted);
        auto connection = suiteDatabase();
        // Copies the save rule's query. ?1 appears twice but is bound once, because rows() binds
        // parameter i+1 from list position i: 1 gets the company and 2 gets the account.
        const auto found = rows(
            *connection,
            QStringLiteral(
                "SELECT Ativa FROM TAVRO_FIS.Conta_Contabil WHERE ((codigo_empresa = ?1) "
                "OR (codigo_empresa IN (SELECT e.codigo_empresa FROM tavro_fis.filial e "
                "WHERE e.codigo_empresa_filial = ?1))) AND Ativa = 1 AND conta = ?2 "
                "AND TAVRO_FIS__PKG_CONTA_CONTABIL__POSSUI_FILHOS(codigo_conta_contabil) = 0"),
            {company, account});
        // The account is accepted exactly when at least one row matches.
        QCOMPARE(!found.isEmpty(), accepted);
    }

    void referenceTablesAreFilled_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("atLeast");
        QTest::addColumn<int>("atMost");
        // Each row is a COUNT(*) over a FROM clause pasted after the fixed prefix, with inclusive
        // bounds.
        const auto count = [](const char *name, const char *from, int least, int most) {
            QTest::newRow(name) << QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(from)
                                << least << most;
        };
        count("states", "TAVRO_MAT.ESTADO", 27, 27);
        count("countries", "TAVRO_FIS.PAIS WHERE CODIGO_PAIS = 1058", 1, 1);
        // Exactly one configuration row must have an http-scheme fiscal web service address and a
        // block K start date.
        count("one configuration",
              "TAVRO.CONFIG_TAVRO WHERE URL_BASE_WEBSERVICE_FISCAL LIKE "
              "'http://%' AND DATA_VIGENCIA_BLOCO_K IS NOT NULL",
              1,
              1);
        count("entry natures", "TAVRO_MAT.NATUREZA_OPERACAO WHERE OPERACAO = 'E'", 3, 100);
        count("exit natures", "TAVRO_MAT.NATUREZA_OPERACAO WHERE OPERACAO = 'S'", 3, 100);
        // Bank histories are typed through their movement kind: C for credit and D for debit.
        count("credit histories",
              "TAVRO_FIN.HISTORICO_BANCARIO h JOIN "
              "TAVRO_FIN.ESPECIE_MOVIMENTO m USING "
              "(CODIGO_ESPECIE_MOVIMENTO) WHERE m.TIPO = 'C'",
              3,
              100);
        count("debit histories",
              "TAVRO_FIN.HISTORICO_BANCARIO h JOIN "
              "TAVRO_FIN.ESPECIE_MOVIMENTO m USING "
              "(CODIGO_ESPECIE_MOVIMENTO) WHERE m.TIPO = 'D'",
              2,
              100);
        count("new row's PEFIN nature", "TAVRO_FIN.NATUREZA_PEFIN WHERE CODIGO = 'NF'", 1, 1);
        count("finance commitments on last-level accounts",
              "TAVRO_GER.EMPENHO e JOIN TAVRO_FIS.CONTA_CONTABIL c ON c.CONTA = "
              "e.CODIGO_EMPENHO WHERE e.ATIVO = 1 AND e.TIPO_EMPENHO_FINANCEIRO = 1 AND "
              "TAVRO_FIS__PKG_CONTA_CONTABIL__POSSUI_FILHOS(c.CODIGO_CONTA_CONTABIL) = 0",
              1,
              100);
        count("inactive commitments", "TAVRO_GER.EMPENHO WHERE ATIVO = 0", 1, 100);
        // The grouped subquery acts as the FROM clause, so COUNT(*) counts accounts rather than
        // cost-object links.
        count("accounts with one cost object",
              "(SELECT 1 FROM TAVRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO GROUP BY "
              "CODIGO_CONTA_CONTABIL HAVING COUNT(*) = 1)",
              1,
              100);
        count("accounts with several cost objects",
              "(SELECT 1 FROM TAVRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO GROUP BY "
              "CODIGO_CONTA_CONTABIL HAVING COUNT(*) > 1)",
              1,
              100);
        count("CEPs with their city",
              "TAVRO_FIN.CEP c JOIN TAVRO_FIN.CIDADE d ON "
              "d.ID_CIDADE = c.CODIGO_CIDADE",
              5,
              100);
        count("tax situations", "TAVRO_FIS.SITUACAO_TRIBUTARIA", 5, 100);
        count("PIS/COFINS adjustment codes", "TAVRO_FIS.AJUSTE_PIS_COFINS", 3, 100);
        count("PIS/COFINS credit types", "TAVRO_FIS.TIPO_CREDITO_PIS_COFINS", 3, 100);
        count("companies at the point of sale", "TAVRO_PDV.PARAMETRO_EMPRESA", 1, 100);
        count("a company without point of sale",
              "TAVRO_FIS.EMPRESA e WHERE NOT EXISTS "
              "(SELECT 1 FROM TAVRO_PDV.PARAMETRO_EMPRESA "
              "p WHERE p.CODIGO_EMPRESA = e.CODIGO_EMPRESA)",
              1,
              100);
        // Joining the four child tables on the company counts combinations. At least one row means
        // some company has rows in all four lists, and the upper bound caps the product.
        count("each child list",
              "(SELECT 1 FROM TAVRO_FIS.SUBSTITUTO_TRIBUTARIO "
              "JOIN TAVRO_FIS.CFOP_ICMSST_SUBSTITUIDO USING (CODIGO_EMPRESA) "
              "JOIN TAVRO_FIS.EMPRESA_HISTORICO_BANCARIO_EFD USING "
              "(CODIGO_EMPRESA) JOIN TAVRO_FIS.EMPRESA_BENEFICIO_ICMS "
              "USING (CODIGO_EMPRESA))",
              1,
              1000);
        count("benefit codes of the service", "TAVRO_FIS.BENEFICIO_ICMS_WS", 1, 100);
    }

    void referenceTablesAreFilled()
    {
        QFETCH(QString, sql);
        QFETCH(int, atLeast);
        QFETCH(int, atMost);
        auto connection = suiteDatabase();
        const int found = scalar(*connection, sql).toInt();
        // On failure the message shows the count that was found.
        QVERIFY2(found >= atLeast && found <= atMost, qPrintable(QString::number(found)));
    }

    void logosAreBitmaps()
    {
        auto connection = suiteDatabase();
        // At least two companies must carry a logo.
        const auto logos = rows(*connection,
                                QStringLiteral("SELECT LOGOTIPO FROM "
                                               "TAVRO_FIS.EMPRESA WHERE "
                                               "LOGOTIPO IS NOT NULL"));
        QVERIFY(logos.size() >= 2);
        for (const QVariantList &logo : logos) {
            // Forcing the BMP decoder makes blobs in any other format come back as a null image.
            const QImage image = QImage::fromData(logo.first().toByteArray(), "BMP");
            QVERIFY(!image.isNull());
            // Logos are wider than they are tall.
            QVERIFY(image.width() > image.height());
        }
    }

    void syntheticCompaniesHaveEveryReference()
    {
        auto connection = suiteDatabase();
        const int before = companies(*connection);
        // Adds 250 companies to the seven of the demo.
        tavro::suite::addSyntheticCompanies(*connection, 250);
        QCOMPARE(companies(*connection), before + 250);
        // Every synthetic company survives the list's inner joins.
        QCOMPARE(listedCompanies(*connection), before + 250);
        for (const Reference &reference : references()) {
            QCOMPARE(dangling(*connection, reference), QList<QVariantList>());
            // These columns are still checked for dangling values but may stay NULL, as they are
            // options rather than links the list joins.
            if (QByteArray(reference.column).startsWith("CODIGO_AJUSTE")
                || QByteArray(reference.column).startsWith("METODO_")
                || QByteArray(reference.column) == "CODIGO_OBJETO_CUSTO")
                continue; // options, not references the list joins
            // Companies above code 30 are taken as the synthetic ones, and each must fill every
            // remaining link column.
            QCOMPARE(scalar(*connection,
                            QStringLiteral("SELECT COUNT(*) FROM TAVRO_FIS.EMPRESA "
                                           "WHERE CODIGO_EMPRESA > 30 AND %1 IS "
                                           "NULL")
                                .arg(QLatin1String(reference.column)))
                         .toInt(),
                     0);
        }
        // Every synthetic taxpayer number must be a valid CNPJ, whatever its person type.
        for (const QVariantList &row :
             rows(*connection,
                  QStringLiteral("SELECT CGC FROM TAVRO_FIS.EMPRESA WHERE "
                                 "CODIGO_EMPRESA > 30")))
            QVERIFY2(validCnpj(row.first().toString()), qPrintable(row.first().toString()));
    }

    void largeDemoSizesAreThoseOfARealInstallation()
    {
        // Default sizes, used when the caller gives none.
        const tavro::suite::LargeDemoSizes sizes;
        QCOMPARE(sizes.postalCodes, 1000000);
        QCOMPARE(sizes.accounts, 200000);
        QCOMPARE(sizes.companies, 10000);
    }

    void largeDemoDataIsCompleteRepeatableAndAddedOnce()
    {
        // Small sizes keep the test fast. The counts below equal them exactly, so the sizes are
        // table totals after generation, not amounts added.
        const tavro::suite::LargeDemoSizes sizes{20000, 3000, 90};
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("demo"));
        // Built in a folder on disk. The repeatability check later compares it with an in-memory
        // database.
        tavro::suite::createDemoDatabase(folder);
        auto connection = tavro::suite::openDatabase(folder);
        tavro::suite::addLargeDemoData(*connection, sizes);
        // One row of three totals, compared as a single-row list.
        const auto counts = [&] {
            return rows(*connection,
                        QStringLiteral("SELECT (SELECT COUNT(*) FROM TAVRO_FIN.CEP), "
                                       "(SELECT COUNT(*) FROM TAVRO_FIS.CONTA_CONTABIL), "
                                       "(SELECT COUNT(*) FROM TAVRO_FIS.EMPRESA)"));
        };
        const QList<QVariantList> expected = {{20000, 3000, 90}};
        QCOMPARE(counts(), expected);
        // All 90 companies must survive the list's inner joins.
        QCOMPARE(listedCompanies(*connection), 90);

        for (const Reference &reference : references())
            QCOMPARE(dangling(*connection, reference), QList<QVariantList>());
        QCOMPARE(
            scalar(*connection,
                   QStringLiteral(
                       "SELECT COUNT(*) FROM TAVRO_FIS.CONTA_CONTABIL c LEFT JOIN "
                       "TAVRO_FIS.CONTA_CONTABIL p ON p.CODIGO_CONTA_CONTABIL = "
                       "c.CODIGO_CONTA_CONTABIL_PAI WHERE (c.NIVEL = 1) <> (p.NIVEL IS NULL) "
                       "OR p.NIVEL <> c.NIVEL - 1 OR p.CODIGO_EMPRESA <> c.CODIGO_EMPRESA "
                       "OR p.CLASSIFICACAO <> rtrim(rtrim(c.CLASSIFICACAO, '0123456789'), '.') "
                       "OR (c.ATIVA = 1 AND p.ATIVA = 0)"))
                .toInt(),
            0);
        // Active and inactive accounts, with and without children, as in the small demo.
        QCOMPARE(rows(*connection,
                      QStringLiteral(
                          "SELECT DISTINCT c.ATIVA, EXISTS (SELECT 1 FROM "
                          "TAVRO_FIS.CONTA_CONTABIL f WHERE f.CODIGO_CONTA_CONTABIL_PAI = "
                          "c.CODIGO_CONTA_CONTABIL) FROM TAVRO_FIS.CONTA_CONTABIL c"))
                     .size(),
                 4);
        // Every postal code must have its city and follow the pattern of five digits, a dash and
        // three digits.
        QCOMPARE(
            scalar(*connection,
                   QStringLiteral(
                       "SELECT COUNT(*) FROM TAVRO_FIN.CEP c WHERE NOT EXISTS (SELECT 1 FROM "
                       "TAVRO_FIN.CIDADE ci WHERE ci.ID_CIDADE = c.CODIGO_CIDADE) OR c.CEP NOT "
                       "GLOB '[0-9][0-9][0-9][0-9][0-9]-[0-9][0-9][0-9]'"))
                .toInt(),
            0);

        // A sample of every table, the same in a database made apart.
        const auto sample = [](Connection &on) {
            // Samples every 97th postal code by rowid, the accounts whose key is a multiple of 37,
            // and a few columns of all companies. Each sample is ordered, so comparing the lists
            // does not depend on storage order.
            return rows(on,
                        QStringLiteral("SELECT * FROM TAVRO_FIN.CEP WHERE rowid % 97 = 0 "
                                       "ORDER BY CEP"))
                   + rows(on,
                          QStringLiteral("SELECT * FROM TAVRO_FIS.CONTA_CONTABIL WHERE "
                                         "CODIGO_CONTA_CONTABIL % 37 = 0 ORDER BY 1"))
                   + rows(on,
                          QStringLiteral("SELECT CODIGO_EMPRESA, RAZAO_SOCIAL, CEP, "
                                         "CODIGO_MULTA FROM TAVRO_FIS.EMPRESA ORDER BY 1"));
        };
        const auto first = sample(*connection);
        {
            // An in-memory database given the same sizes must yield identical samples, so
            // generation is deterministic.
            auto apart = suiteDatabase();
            tavro::suite::addLargeDemoData(*apart, sizes);
            QCOMPARE(sample(*apart), first);
        }

        // A second call must change neither the totals nor the sample.
        tavro::suite::addLargeDemoData(*connection, sizes);
        QCOMPARE(counts(), expected);
        QCOMPARE(sample(*connection), first);
    }

    void demoDatabaseIsCreatedOnceAndNeverOverwritten()
    {
        QTemporaryDir root;
        // The nested folder does not exist yet when the database is created.
        const QString folder = root.filePath(QStringLiteral("dados/demo"));
        QVERIFY(!tavro::suite::isCreated(folder));
        tavro::suite::createDemoDatabase(folder);
        QVERIFY(tavro::suite::isCreated(folder));
        {
            auto connection = tavro::suite::openDatabase(folder);
            // A fresh demo lists its seven companies.
            QCOMPARE(listedCompanies(*connection), 7);
            // rows() runs the UPDATE; its step yields no rows.
            rows(*connection,
                 QStringLiteral("UPDATE TAVRO_FIS.EMPRESA SET RAZAO_SOCIAL = "
                                "'Alterado pelo usuário' WHERE CODIGO_EMPRESA = 30"));
        }
        // Runs the creation again on a folder that already holds the demo; the user's change must
        // survive it.
        tavro::suite::createDemoDatabase(folder);
        auto connection = tavro::suite::openDatabase(folder);
        QCOMPARE(scalar(*connection,
                        QStringLiteral("SELECT RAZAO_SOCIAL FROM TAVRO_FIS.EMPRESA "
                                       "WHERE CODIGO_EMPRESA = 30")),
                 QVariant(QStringLiteral("Alterado pelo usuário")));
        // Nothing is left of the work folder beside it.
        QCOMPARE(QDir(root.filePath(QStringLiteral("dados")))
                     .entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("demo")});
    }

    void otherFilesInTheFolderAreLeftAlone()
    {
        QTemporaryDir root;
        // A foreign file under a name the suite might use.
        QFile foreign(root.filePath(QStringLiteral("session.db")));
        QVERIFY(foreign.open(QIODevice::WriteOnly));
        foreign.write("não é uma base da suíte");
        foreign.close();
        // The foreign file is not taken for a created database.
        QVERIFY(!tavro::suite::isCreated(root.path()));
        // Creation refuses the folder by throwing, and the checks below show it leaves the file's
        // content and the folder listing unchanged.
        QVERIFY_THROWS_EXCEPTION(tavro::Error, tavro::suite::createDemoDatabase(root.path()));
        QVERIFY(foreign.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(foreign.readAll()), QStringLiteral("não é uma base da suíte"));
        QCOMPARE(QDir(root.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("session.db")});
    }

    void anEmptyFolderReceivesTheDemo()
    {
        QTemporaryDir root;
        // An empty text file does not stop creation, and it is kept.
        QFile notes(root.filePath(QStringLiteral("LEIA-ME.txt")));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.close();
        tavro::suite::createDemoDatabase(root.path());
        QVERIFY(tavro::suite::isCreated(root.path()));
        QVERIFY(notes.exists());
    }

    void defaultLocationFollowsTheSettings()
    {
        tavro::test::ScopedEnv env;
        // An explicit TAVRO_DATABASE is returned as given.
        env.set("TAVRO_DATABASE", "/srv/tavro/base");
        QCOMPARE(tavro::suite::defaultDemoLocation(), QStringLiteral("/srv/tavro/base"));
        env.unset("TAVRO_DATABASE");
        // Without TAVRO_DATABASE, the location becomes tavro/demo under XDG_DATA_HOME.
        env.set("XDG_DATA_HOME", "/tmp/dados-do-usuario");
        QCOMPARE(tavro::suite::defaultDemoLocation(),
                 QStringLiteral("/tmp/dados-do-usuario/tavro/demo"));
    }
};

QTEST_GUILESS_MAIN(TestSuiteDemo)
#include "tst_suite_demo.moc"

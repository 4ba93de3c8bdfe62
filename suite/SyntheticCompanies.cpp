// Many companies at once, each with every reference of the company list filled, for
// measures over a realistic number of rows.

#include "suite/SuiteDatabase.h"

#include "platform/core/Errors.h"
#include "platform/db/TransactionGuard.h"
#include "platform/db/sqlite/SqliteConnection.h"

#include <QStringList>
#include <QVariantList>

#include <array>

namespace tavro::suite {

namespace {

using Rows = std::vector<QVariantList>;

// Runs sql and keeps every column of every row, in the order the query gives them. It throws with
// the query text when nothing comes back, so each list used below has at least one row. That keeps
// the modulo in pick and the indexing of addresses and countries off an empty list.
Rows rowsOf(db::SqliteConnection &connection, const QString &sql)
{
    auto query = connection.prepare(sql);
    Rows rows;
    while (query->step()) {
        QVariantList row;
        for (int column = 0; column < query->columnCount(); ++column)
            row << query->value(column);
        rows.push_back(row);
    }
    if (rows.empty())
        throw Error(QStringLiteral("Dados de referência ausentes para gerar empresas (%1); "
                                   "carregue antes os dados de demonstração.")
                        .arg(sql));
    return rows;
}

// A reference for company n: rows taken in turn, with a stride so that neighbouring
// columns of one company do not all point to the same row.
const QVariant &pick(const Rows &rows, qlonglong n, int stride)
{
    // Only column 0 of the chosen row is returned, as a reference into rows. Worked example with
    // four rows and n = 5: stride 0 gives 5 % 4 = 1, stride 1 gives 16 % 4 = 0, stride 2 gives 27
    // % 4 = 3, and stride 3 gives 38 % 4 = 2.
    return rows[std::size_t((n * (2 * stride + 1) + stride) % qlonglong(rows.size()))][0];
}

// Builds a 14-digit number: the last eight digits of root, then "0001", then two mod-11 check
// digits. The first check digit is computed over 12 digits with weights 5,4,3,2,9,8,7,6,5,4,3,2.
// The second is computed over those 12 plus the new digit, with weights starting at 6 and cycling
// the same way.
QString cnpj(qlonglong root)
{
    // Taking root modulo 100000000 and padding to eight digits keeps the string at exactly 12
    // digits before the check loop, which reads positions up to length - 1.
    QString digits = QStringLiteral("%1").arg(root % 100000000, 8, 10, QLatin1Char('0'))
                     + QStringLiteral("0001");
    for (const int length : {12, 13}) {
        int sum = 0;
        int weight = length - 7;
        for (int i = 0; i < length; ++i) {
            sum += digits.at(i).digitValue() * weight;
            weight = weight == 2 ? 9 : weight - 1;
        }
        // A remainder of 0 or 1 gives the digit 0. Otherwise the digit is 11 minus the remainder:
        // a sum of 107 leaves 107 % 11 = 8 and appends 3.
        const int rest = sum % 11;
        digits += QString::number(rest < 2 ? 0 : 11 - rest);
    }
    return digits;
}

// The kind and name tables are indexed by code modulo their sizes (8 and 11), so the pair of words
// repeats only every 88 codes.
const std::array kKinds = {"Comercial",
                           "Distribuidora",
                           "Indústria",
                           "Agropecuária",
                           "Transportes",
                           "Laticínios",
                           "Cerealista",
                           "Atacadista"};
const std::array kNames = {"Santa Clara",
                           "Boa Esperança",
                           "São Jorge",
                           "Rio Claro",
                           "Vale Verde",
                           "Horizonte",
                           "Serra Azul",
                           "Bom Jesus",
                           "Primavera",
                           "Nova Aliança",
                           "Três Marias"};
// kForms is indexed with code % 3, which matches its three entries.
const std::array kForms = {"Ltda", "S.A.", "Ltda - ME"};

} // namespace

void addSyntheticCompanies(db::SqliteConnection &connection, int count)
{
    // Returns before any query, so asking for no companies never throws, even on a database
    // without the demonstration data.
    if (count <= 0)
        return;
    // Columns by index: 0 CEP, 1 street, 2 district, 3 city name, 4 state. Ordering by CEP makes
    // the same database hand out the same addresses.
    const Rows addresses = rowsOf(connection,
                                  QStringLiteral(
                                      "SELECT c.CEP, c.LOGRADOURO, c.BAIRRO, ci.DESCRICAO, ci.UF"
                                      " FROM TAVRO_FIN.CEP c JOIN TAVRO_FIN.CIDADE ci"
                                      " ON ci.ID_CIDADE = c.CODIGO_CIDADE ORDER BY c.CEP"));
    // The comparison sorts the row whose CODIGO_PAIS is 1058 ahead of the rest. Only front() is
    // used, so every synthetic company gets that country when it exists.
    const Rows countries
        = rowsOf(connection,
                 QStringLiteral(
                     "SELECT ID_PAIS FROM TAVRO_FIS.PAIS ORDER BY CODIGO_PAIS = 1058 DESC"));
    // Only natures with OPERACAO = 'S' are used. The loop below picks four of them with strides 0
    // to 3 for the four nature columns.
    const Rows natures
        = rowsOf(connection,
                 QStringLiteral("SELECT CODIGO_NATUREZA_OPERACAO FROM TAVRO_MAT.NATUREZA_OPERACAO"
                                " WHERE OPERACAO = 'S' ORDER BY 1"));
    // Table and key names are pasted into the SQL text rather than bound. ORDER BY 1 fixes the row
    // order, so pick gives repeatable results.
    const auto keys = [&](const char *table, const char *key) {
        return rowsOf(connection,
                      QStringLiteral("SELECT %2 FROM %1 ORDER BY 1")
                          .arg(QLatin1String(table), QLatin1String(key)));
    };
    const Rows histories = keys("TAVRO_FIN.HISTORICO_BANCARIO", "CODIGO_HISTORICO_BANCARIO");
    const Rows indices = keys("TAVRO_FIN.INDICE", "CODIGO_INDICE");
    const Rows banks = keys("TAVRO_FIN.BANCO", "CODIGO_BANCO");
    const Rows writeOffs = keys("TAVRO_FIN.TIPO_BAIXA", "CODIGO_TIPO_BAIXA");
    // Commitments a billing title may use: active, of finance, named by an account of the
    // last level.
    const Rows commitments
        = rowsOf(connection,
                 QStringLiteral(
                     "SELECT e.CODIGO_EMPENHO FROM TAVRO_GER.EMPENHO e WHERE e.ATIVO = 1"
                     " AND e.TIPO_EMPENHO_FINANCEIRO = 1 AND EXISTS (SELECT 1 FROM"
                     " TAVRO_FIS.CONTA_CONTABIL c WHERE c.CONTA = e.CODIGO_EMPENHO AND NOT"
                     " EXISTS (SELECT 1 FROM TAVRO_FIS.CONTA_CONTABIL f WHERE"
                     " f.CODIGO_CONTA_CONTABIL_PAI = c.CODIGO_CONTA_CONTABIL)) ORDER BY 1"));
    const Rows taxTypes = keys("TAVRO_FIS.TIPO_IMPOSTO", "CODIGO_TIPO_IMPOSTO");
    const Rows species = keys("TAVRO_FIN.ESPECIE_TITULO", "SEQUENCIAL_ESPECIE_TITULO");
    const Rows suppliers = keys("TAVRO_MAT.FORNECEDOR", "CODIGO_FORNECEDOR");
    const Rows pefin = keys("TAVRO_FIN.NATUREZA_PEFIN", "CODIGO");
    const Rows icmsHistories = keys("TAVRO_FIS.HISTORICO_ICMS", "ID_HISTORICO_ICMS");
    // Read before any insert, so this list holds only existing companies. It also feeds
    // EMPRESA_LOCAL_FUNDERSUL, so that column never points at a company this call creates.
    const Rows companies = keys("TAVRO_FIS.EMPRESA", "CODIGO_EMPRESA");
    // rowsOf guarantees at least one row, so back() is valid. The new codes start just above the
    // highest existing code.
    const qlonglong first = companies.back()[0].toLongLong() + 1;
    // Each company is a branch of a company whose chart offers every account it needs (a
    // Fundersul account with a cost centre among them), so that it has a chart to draw from
    // until it gets one of its own.
    const Rows headOffices
        = rowsOf(connection,
                 QStringLiteral(
                     "SELECT e.CODIGO_EMPRESA FROM TAVRO_FIS.EMPRESA e WHERE EXISTS (SELECT"
                     " 1 FROM TAVRO_FIS.CONTA_CONTABIL c WHERE c.CODIGO_EMPRESA ="
                     " e.CODIGO_EMPRESA AND c.ATIVA = 1 AND c.VISIVEL_FINANCEIRO = 1"
                     " AND c.POSSUI_CENTRO_CUSTO = 1 AND NOT EXISTS (SELECT 1 FROM"
                     " TAVRO_FIS.CONTA_CONTABIL f WHERE f.CODIGO_CONTA_CONTABIL_PAI ="
                     " c.CODIGO_CONTA_CONTABIL) AND NOT EXISTS (SELECT 1 FROM"
                     " TAVRO_FIS.CONTA_CONTABIL_OBJETO_CUSTO o WHERE"
                     " o.CODIGO_CONTA_CONTABIL = c.CODIGO_CONTA_CONTABIL)) ORDER BY 1"));

    // The order here must match the order in which the loop appends values. That is 16 identity
    // columns, 4 natures, 13 references and 13 fixed settings, 46 in all.
    const QStringList columns = {"CODIGO_EMPRESA",
                                 "RAZAO_SOCIAL",
                                 "NOME_FANTASIA",
                                 "SIGLA",
                                 "ENDERECO",
                                 "NUMERO",
                                 "BAIRRO",
                                 "CIDADE",
                                 "UF",
                                 "CEP",
                                 "ID_PAIS",
                                 "FONE",
                                 "E_MAIL",
                                 "TIPO_PESSOA",
                                 "CGC",
                                 "INSCRICAO_ESTADUAL",
                                 // operation natures
                                 "NATUREZA_DENTRO_ESTADO",
                                 "NATUREZA_FORA_ESTADO",
                                 "NATUREZA_EXPORTACAO",
                                 "CODIGO_NATUREZA_FATURA",
                                 // other references
                                 "CODIGO_HISTORICO",
                                 "CODIGO_HISTORICO_RECEBIMENTO",
                                 "CODIGO_INDICE",
                                 "CODIGO_BANCO",
                                 "CODIGO_TIPO_BAIXA_DEVOLUCAO",
                                 "EMPENHO_FATURA",
                                 "CODIGO_TIPO_IMPOSTO_ISS",
                                 "CODIGO_TIPO_IMPOSTO_ISS_RETIDO",
                                 "EMPRESA_LOCAL_FUNDERSUL",
                                 "ESPECIE_FUNDERSUL",
                                 "FORNECEDOR_FUNDERSUL",
                                 "NATUREZA_OPERACAO_PEFIN",
                                 "ID_HISTORICO_ICMS",
                                 // what a new company gets
                                 "PARTICIPA_CREDITO_COBRANCA",
                                 "PERIODICIDADE_REMESSA_SERASA",
                                 "PUBLICACAO_CONCILIA_SERASA",
                                 "DIAS_CONCILIA_SERASA",
                                 "INCIDENCIA_TRIB_PIS_COFINS",
                                 "GERA_BLOCO_1010_EFD_FISCAL",
                                 "GERA_REGISTRO_E116_DIFAL",
                                 "OUTROS_CREDITOS_DIFAL",
                                 "GRAVAR_SENHA_AUTENTICACAO",
                                 "GRAVAR_SENHA_FINANC",
                                 "GRAVAR_SENHA_FATURAMENTO",
                                 "GRAVAR_SENHA_PDV",
                                 "UTILIZA_PROXY"};
    // Numbered placeholders ?1..?46 line up with bind(i + 1) below.
    QStringList parameters;
    for (int i = 1; i <= columns.size(); ++i)
        parameters << QStringLiteral("?%1").arg(i);

    // The inserts and the account drawing all run inside this savepoint. It is released only after
    // both have finished.
    db::SavepointGuard savepoint(connection, QStringLiteral("suite_synthetic"));
    auto insert = connection.prepare(QStringLiteral("INSERT INTO TAVRO_FIS.EMPRESA (%1) "
                                                    "VALUES (%2)")
                                         .arg(columns.join(u','), parameters.join(u',')));
    auto branch = connection.prepare(QStringLiteral(
        "INSERT INTO TAVRO_FIS.FILIAL (CODIGO_EMPRESA, CODIGO_EMPRESA_FILIAL) VALUES (?1, ?2)"));
    // Codes run from first to first + count - 1. For example, with a highest code of 300 and count
    // 3, the codes are 301, 302 and 303.
    for (qlonglong code = first; code < first + count; ++code) {
        // Addresses are reused cyclically by code, so companies can share an address when count
        // exceeds the number of postal codes.
        const QVariantList &address = addresses[std::size_t(code) % addresses.size()];
        const QString name = QStringLiteral("%1 %2")
                                 .arg(QString::fromUtf8(kKinds[code % kKinds.size()]),
                                      QString::fromUtf8(kNames[code % kNames.size()]));
        // A postal code without a street gets the text "Zona Rural", so ENDERECO is never bound to
        // null.
        const QVariant street = address[1].isNull() ? QVariant(QStringLiteral("Zona Rural"))
                                                    : address[1];
        // For code 1234 this gives SIGLA "E1234", NUMERO "1244" (10 + 1234 % 2000), phone "(67)
        // 3001234", and a number built from root 20001234. That number starts "200012340001",
        // followed by its two check digits.
        QVariantList values
            = {code,
               QStringLiteral("%1 %2").arg(name, QString::fromUtf8(kForms[code % 3])),
               name,
               QStringLiteral("E%1").arg(code),
               street,
               QString::number(10 + code % 2000),
               address[2],
               address[3],
               address[4],
               address[0],
               countries.front()[0],
               QStringLiteral("(67) 3%1").arg(code % 1000000, 6, 10, QLatin1Char('0')),
               QStringLiteral("empresa%1@exemplo.com.br").arg(code),
               QStringLiteral("J"),
               cnpj(20000000 + code),
               QStringLiteral("ISENTO")};
        // Different strides make the four nature columns of one company land on different rows
        // where the list is long enough.
        for (int stride = 0; stride < 4; ++stride)
            values << pick(natures, code, stride);
        // Histories and tax types are each picked twice, with strides 0 and 1. This keeps the
        // paired columns (payment/receipt history, ISS/retained ISS) from always taking the same
        // row.
        values << pick(histories, code, 0) << pick(histories, code, 1) << pick(indices, code, 0)
               << pick(banks, code, 0) << pick(writeOffs, code, 0) << pick(commitments, code, 0)
               << pick(taxTypes, code, 0) << pick(taxTypes, code, 1) << pick(companies, code, 0)
               << pick(species, code, 0) << pick(suppliers, code, 0) << pick(pefin, code, 0)
               << pick(icmsHistories, code, 0);
        // These are the thirteen fixed settings, in the order of the last thirteen names in
        // columns.
        values << 1 << QStringLiteral("M") << 2 << 10 << 1 << 1 << 1 << QStringLiteral("D") << 1
               << 1 << 1 << 0 << 1;
        // The same prepared statement is reused for every company, so it is reset before its
        // parameters are bound again.
        insert->reset();
        for (int i = 0; i < values.size(); ++i)
            insert->bind(i + 1, values.at(i));
        insert->step();
        branch->reset();
        // Each new company is recorded as a branch of a head office chosen by code.
        // drawAccountReferences relies on this to find a chart when the company has none of its
        // own.
        branch->bind(1, pick(headOffices, code, 0));
        branch->bind(2, code);
        branch->step();
    }
    // Must run after the loop, because it points the account references of every company from
    // first on at a chart. That chart is reached through the FILIAL rows inserted above.
    drawAccountReferences(connection, first);
    savepoint.release();
}

} // namespace tavro::suite

/*
 * Builds the SELECT that fills the company list, one SQL line per string. It returns every stored
 * column of TAVRO_FIS.EMPRESA together with the numbers and descriptions of the records those
 * columns point to by key. Several columns are exposed under derived names, for example
 * NUMERO_CONTA_MULTA, CONTA_INSS, CODIGO_ESPECIE and CONTA_FUNDERSUL. The save rules turn these
 * typed numbers back into the keys stored in EMPRESA, such as CODIGO_MULTA, INSS,
 * ESPECIE_FUNDERSUL and CONTA_CONTABIL_FUNDERSUL. The eight payment and receipt columns are
 * instead described through paymentAccountKeySql, which the payment dialog shares.
 */
#include "company/EmpresaListSql.h"

namespace tavro::company {

namespace {

// The eight payment and receipt columns hold an account number, as the payment dialog
// stores it. A number is not unique across companies' charts, so the description comes
// from one account only (the active one with that number, lowest key first) and a
// company is never listed twice.
QString paymentAccountDescription(const QString &column, const QString &alias)
{
    // The result is a complete select item with its own trailing comma, so it can stand anywhere
    // in the list except last. Given "PAGAMENTO_ACRESCIMO1", the inner key expression becomes
    // "(SELECT MIN(m.CODIGO_CONTA_CONTABIL) … WHERE m.CONTA = EMPRESA.PAGAMENTO_ACRESCIMO1 AND
    // m.ATIVA = 1)". When no active account has that number, the MIN is null, so the description
    // is null while the company row stays in the list.
    return QStringLiteral("       (SELECT c.DESCRICAO FROM TAVRO_FIS.CONTA_CONTABIL c"
                          " WHERE c.CODIGO_CONTA_CONTABIL = %1) %2,")
        .arg(paymentAccountKeySql(QStringLiteral("EMPRESA.") + column), alias);
}

} // namespace

// number is pasted into the SQL text, not bound as a parameter, so callers pass a column
// expression such as "EMPRESA.PAGAMENTO_DESCONTO1". The alias m keeps the subquery apart from the
// alias c of the statement that embeds it.
QString paymentAccountKeySql(const QString &number)
{
    // Inactive accounts are never chosen. Example: accounts numbered 1101 with keys 3 (inactive),
    // 7 (active) and 12 (active) give 7; if only key 3 existed, the result would be null.
    return QStringLiteral("(SELECT MIN(m.CODIGO_CONTA_CONTABIL) FROM TAVRO_FIS.CONTA_CONTABIL m"
                          " WHERE m.CONTA = %1 AND m.ATIVA = 1)")
        .arg(number);
}

// The result is meant to be given to a query as its SQL lines. It has no parameters.
QStringList empresaListSql()
{
    // EMPRESA.* comes first, so every stored column precedes the derived ones. Tables used more
    // than once are joined under distinct aliases: CONTA_CONTABIL for each tax or financial
    // account, NATUREZA_OPERACAO four times, HISTORICO_BANCARIO and TIPO_IMPOSTO twice, and
    // EMPRESA itself as ELF. Those joins compare a key, unlike the payment columns, which match an
    // account number. The country code is read through ID_PAIS from PAIS, which is why the save
    // fills ID_PAIS from the code typed. The bank name uses a quoted alias, so its spaces and case
    // are kept. The last select item has no comma because FROM follows it.
    return {
        QStringLiteral("SELECT /*PRG #3611*/ EMPRESA.*,"),
        QStringLiteral("       CONTA_MULTA.CONTA NUMERO_CONTA_MULTA,"
                       " CONTA_MULTA.DESCRICAO DESCRICAO_MULTA,"),
        QStringLiteral("       CONTA_DESCONTO.CONTA NUMERO_CONTA_DESCONTO,"
                       " CONTA_DESCONTO.DESCRICAO DESCRICAO_DESCONTO,"),
        QStringLiteral("       CONTA_ABATIMENTO.CONTA NUMERO_CONTA_ABATIMENTO,"
                       " CONTA_ABATIMENTO.DESCRICAO DESCRICAO_ABATIMENTO,"),
        QStringLiteral("       CONTA_MORA.CONTA NUMERO_CONTA_MORA,"
                       " CONTA_MORA.DESCRICAO DESCRICAO_MORA,"),
        paymentAccountDescription(QStringLiteral("PAGAMENTO_ACRESCIMO1"),
                                  QStringLiteral("DESCRICAO_PGTO_ACRES1")),
        paymentAccountDescription(QStringLiteral("PAGAMENTO_ACRESCIMO2"),
                                  QStringLiteral("DESCRICAO_PGTO_ACRES2")),
        paymentAccountDescription(QStringLiteral("PAGAMENTO_DESCONTO1"),
                                  QStringLiteral("DESCRICAO_PGTO_DESC1")),
        paymentAccountDescription(QStringLiteral("PAGAMENTO_DESCONTO2"),
                                  QStringLiteral("DESCRICAO_PGTO_DESC2")),
        paymentAccountDescription(QStringLiteral("RECEBIMENTO_ACRESCIMO1"),
                                  QStringLiteral("DESCRICAO_REC_ACRES1")),
        paymentAccountDescription(QStringLiteral("RECEBIMENTO_ACRESCIMO2"),
                                  QStringLiteral("DESCRICAO_REC_ACRES2")),
        paymentAccountDescription(QStringLiteral("RECEBIMENTO_DESCONTO1"),
                                  QStringLiteral("DESCRICAO_REC_DESC1")),
        paymentAccountDescription(QStringLiteral("RECEBIMENTO_DESCONTO2"),
                                  QStringLiteral("DESCRICAO_REC_DESC2")),
        QStringLiteral("       CONTA_INSS.CONTA CONTA_INSS, CONTA_INSS.DESCRICAO DESCRICAO_INSS,"),
        QStringLiteral("       CONTA_PIS.CONTA CONTA_PIS, CONTA_PIS.DESCRICAO DESCRICAO_PIS,"),
        QStringLiteral("       CONTA_IRRF.CONTA CONTA_IRRF, CONTA_IRRF.DESCRICAO DESCRICAO_IRRF,"),
        QStringLiteral("       CONTA_CONFINS.CONTA CONTA_CONFINS,"
                       " CONTA_CONFINS.DESCRICAO DESCRICAO_CONFINS,"),
        QStringLiteral("       CONTA_ICMS.CONTA CONTA_ICMS, CONTA_ICMS.DESCRICAO DESCRICAO_ICMS,"),
        QStringLiteral("       CONTA_FUNRURAL.CONTA CONTA_FUNRURAL,"
                       " CONTA_FUNRURAL.DESCRICAO DESCRICAO_FUNRURAL,"),
        QStringLiteral("       CONTA_DESPESA.CONTA NUMERO_CONTA_DESPESA,"
                       " CONTA_DESPESA.DESCRICAO DESCRICAO_DESPESA,"),
        QStringLiteral("       NATUREZA_DENTRO_EST.NOME DESCRICAO_DENTRO_ESTADO,"
                       " NATUREZA_FORA_EST.NOME DESCRICAO_FORA_ESTADO,"),
        QStringLiteral("       NATUREZA_EXP.NOME DESCRICAO_EXPORTACAO,"
                       " NATUREZA_FATURA.NOME DESCRICAO_FATURA,"),
        QStringLiteral("       HISTORICO_PGTO.DESCRICAO DESCRICAO_HIST_PGTO,"
                       " HISTORICO_REC.DESCRICAO DESCRICAO_HIST_REC,"),
        QStringLiteral("       ESTADO.NOME DESCRICAO_UF, TIPO_BAIXA.DESCRICAO DESCRICAO_BAIXA,"),
        QStringLiteral("       INDICE.DESCRICAO DESCRICAO_INDICE,"
                       " EMPENHO.DESCRICAO DESCRICAO_EMPENHO,"),
        QStringLiteral("       b.nome \"Nome do Banco\", PAIS.CODIGO_PAIS,"
                       " PAIS.DESCRICAO NOME_PAIS,"),
        QStringLiteral("       TIPO_IMPOSTO_ISS.DESCRICAO DESC_TIPO_IMPOSTO_ISS,"),
        QStringLiteral("       TIPO_IMPOSTO_ISS_RETIDO.DESCRICAO DESC_TIPO_IMPOSTO_ISS_RETIDO,"),
        QStringLiteral("       ELF.RAZAO_SOCIAL RAZAO_EMPRESA_LOCAL_FUNDERSUL,"),
        QStringLiteral("       ETF.DESCRICAO DESC_ESPECIE_FUNDERSUL, ETF.CODIGO_ESPECIE,"),
        QStringLiteral("       FF.RAZAO_SOCIAL RAZAO_FORNECEDOR_FUNDERSUL,"),
        QStringLiteral("       CCF.CONTA CONTA_FUNDERSUL,"
                       " CCF.DESCRICAO DESC_CONTA_CONTABIL_FUNDERSUL,"),
        QStringLiteral("       OCF.DESCRICAO DESC_OBJETO_FUNDERSUL,"),
        QStringLiteral("       PF.CODIGO CODIGO_NATUREZA_PEFIN,"
                       " PF.DESCRICAO DESCRICAO_NATUREZA_PEFIN,"),
        QStringLiteral("       HICMS.DESCRICAO_FUNDAMENTACAO_LEGAL DESC_HICMS"),
        QStringLiteral("FROM TAVRO_FIS.EMPRESA"),
        QStringLiteral("     INNER JOIN TAVRO_MAT.ESTADO ON EMPRESA.UF = ESTADO.UF"),
        QStringLiteral("     INNER JOIN TAVRO_FIS.PAIS ON PAIS.ID_PAIS = EMPRESA.ID_PAIS"),
        QStringLiteral("     LEFT JOIN TAVRO_FIS.CONTA_CONTABIL CONTA_MULTA"
                       " ON EMPRESA.CODIGO_MULTA = CONTA_MULTA.CODIGO_CONTA_CONTABIL"),
        QStringLiteral("     LEFT JOIN TAVRO_FIS.CONTA_CONTABIL CONTA_DESCONTO"
                       " ON EMPRESA.CODIGO_DESCONTO = CONTA_DESCONTO.CODIGO_CONTA_CONTABIL"),
        QStringLiteral("     LEFT JOIN TAVRO_FIS.CONTA_CONTABIL CONTA_ABATIMENTO"
                       " ON EMPRESA.CODIGO_ABATIMENTO = CONTA_ABATIMENTO.CODIGO_CONTA_CONTABIL"),
        QStringLiteral("     LEFT JOIN TAVRO_FIS.CONTA_CONTABIL CONTA_MORA"
                       " ON EMPRESA.CODIGO_MORA_DIARIA = CONTA_MORA.CODIGO_CONTA_CONTABIL"),
        QStringLiteral("     LEFT JOIN TAVRO_FIS.CONTA_CONTABIL CONTA_INSS"
                       " ON EMPRESA.INSS = CONTA_INSS.CODIGO_CONTA_CONTABIL"),
        QStringLiteral("     LEFT JOIN TAVRO_FIS.CONTA_CONTABIL CONTA_PIS"
                       " ON EMPRESA.PIS = CONTA_PIS.CODIGO_CONTA_CONTABIL"),
        QStringLiteral("     LEFT JOIN TAVRO_FIS.CONTA_CONTABIL CONTA_IRRF"
                       " ON EMPRESA.IRRF = CONTA_IRRF.CODIGO_CONTA_CONTABIL"),
        QStringLiteral("     LEFT JOIN TAVRO_FIS.CONTA_CONTABIL CONTA_CONFINS"
                       " ON EMPRESA.CONFINS = CONTA_CONFINS.CODIGO_CONTA_CONTABIL"),
        QStringLiteral("     LEFT JOIN TAVRO_FIS.CONTA_CONTABIL CONTA_ICMS"
                       " ON EMPRESA.ICMS = CONTA_ICMS.CODIGO_CONTA_CONTABIL"),
        QStringLiteral("     LEFT JOIN TAVRO_FIS.CONTA_CONTABIL CONTA_FUNRURAL"
                       " ON EMPRESA.FUNRURAL = CONTA_FUNRURAL.CODIGO_CONTA_CONTABIL"),
        QStringLiteral("     LEFT JOIN TAVRO_FIS.CONTA_CONTABIL CONTA_DESPESA"
                       " ON EMPRESA.CODIGO_DESPESA = CONTA_DESPESA.CODIGO_CONTA_CONTABIL"),
        QStringLiteral("     LEFT JOIN TAVRO_MAT.NATUREZA_OPERACAO NATUREZA_DENTRO_EST"
                       " ON NATUREZA_DENTRO_EST.CODIGO_NATUREZA_OPERACAO ="
                       " EMPRESA.NATUREZA_DENTRO_ESTADO"),
        QStringLiteral("     LEFT JOIN TAVRO_MAT.NATUREZA_OPERACAO NATUREZA_FORA_EST"
                       " ON NATUREZA_FORA_EST.CODIGO_NATUREZA_OPERACAO ="
                       " EMPRESA.NATUREZA_FORA_ESTADO"),
        QStringLiteral("     LEFT JOIN TAVRO_MAT.NATUREZA_OPERACAO NATUREZA_EXP"
                       " ON NATUREZA_EXP.CODIGO_NATUREZA_OPERACAO = EMPRESA.NATUREZA_EXPORTACAO"),
        QStringLiteral("     LEFT JOIN TAVRO_MAT.NATUREZA_OPERACAO NATUREZA_FATURA"
                       " ON NATUREZA_FATURA.CODIGO_NATUREZA_OPERACAO ="
                       " EMPRESA.CODIGO_NATUREZA_FATURA"),
        QStringLiteral("     LEFT JOIN TAVRO_FIN.HISTORICO_BANCARIO HISTORICO_PGTO"
                       " ON HISTORICO_PGTO.CODIGO_HISTORICO_BANCARIO = EMPRESA.CODIGO_HISTORICO"),
        QStringLiteral("     LEFT JOIN TAVRO_FIN.HISTORICO_BANCARIO HISTORICO_REC"
                       " ON HISTORICO_REC.CODIGO_HISTORICO_BANCARIO ="
                       " EMPRESA.CODIGO_HISTORICO_RECEBIMENTO"),
        QStringLiteral("     LEFT JOIN TAVRO_FIN.TIPO_BAIXA"
                       " ON EMPRESA.CODIGO_TIPO_BAIXA_DEVOLUCAO = TIPO_BAIXA.CODIGO_TIPO_BAIXA"),
        QStringLiteral("     LEFT JOIN TAVRO_FIN.INDICE"
                       " ON EMPRESA.CODIGO_INDICE = INDICE.CODIGO_INDICE"),
        QStringLiteral("     LEFT JOIN TAVRO_GER.EMPENHO"
                       " ON EMPRESA.EMPENHO_FATURA = EMPENHO.CODIGO_EMPENHO"),
        QStringLiteral("     LEFT JOIN TAVRO_FIN.BANCO b"
                       " ON EMPRESA.CODIGO_BANCO = b.codigo_banco"),
        QStringLiteral("     LEFT JOIN TAVRO_FIS.TIPO_IMPOSTO TIPO_IMPOSTO_ISS"
                       " ON TIPO_IMPOSTO_ISS.CODIGO_TIPO_IMPOSTO ="
                       " EMPRESA.CODIGO_TIPO_IMPOSTO_ISS"),
        QStringLiteral("     LEFT JOIN TAVRO_FIS.TIPO_IMPOSTO TIPO_IMPOSTO_ISS_RETIDO"
                       " ON TIPO_IMPOSTO_ISS_RETIDO.CODIGO_TIPO_IMPOSTO ="
                       " EMPRESA.CODIGO_TIPO_IMPOSTO_ISS_RETIDO"),
        QStringLiteral("     LEFT JOIN TAVRO_FIS.EMPRESA ELF"
                       " ON EMPRESA.EMPRESA_LOCAL_FUNDERSUL = ELF.CODIGO_EMPRESA"),
        QStringLiteral("     LEFT JOIN TAVRO_FIN.ESPECIE_TITULO ETF"
                       " ON EMPRESA.ESPECIE_FUNDERSUL = ETF.SEQUENCIAL_ESPECIE_TITULO"),
        QStringLiteral("     LEFT JOIN TAVRO_MAT.FORNECEDOR FF"
                       " ON EMPRESA.FORNECEDOR_FUNDERSUL = FF.CODIGO_FORNECEDOR"),
        QStringLiteral("     LEFT JOIN TAVRO_FIS.CONTA_CONTABIL CCF"
                       " ON EMPRESA.CONTA_CONTABIL_FUNDERSUL = CCF.CODIGO_CONTA_CONTABIL"),
        QStringLiteral("     LEFT JOIN TAVRO_GER.OBJETO_CUSTO OCF"
                       " ON EMPRESA.OBJETO_CUSTO_FUNDERSUL = OCF.CODIGO_OBJETO_CUSTO"),
        QStringLiteral("     LEFT JOIN TAVRO_FIN.NATUREZA_PEFIN PF"
                       " ON EMPRESA.NATUREZA_OPERACAO_PEFIN = PF.CODIGO"),
        QStringLiteral("     LEFT JOIN TAVRO_FIS.HISTORICO_ICMS HICMS"
                       " ON EMPRESA.ID_HISTORICO_ICMS = HICMS.ID_HISTORICO_ICMS"),
        QStringLiteral(" ORDER BY EMPRESA.CODIGO_EMPRESA"),
    };
}

} // namespace tavro::company

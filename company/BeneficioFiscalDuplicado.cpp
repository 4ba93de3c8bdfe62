#include "company/BeneficioFiscalDuplicado.h"

#include "platform/db/Query.h"
#include "platform/ui/Refusal.h"

namespace {

const QString kAmbas = QStringLiteral("A");
const QString kInterna = QStringLiteral("I");
const QString kInterestadual = QStringLiteral("F");

// A stored or typed operation as the rule compares it: null or blank is "A".
QString normalised(const QString &operacao)
{
    const QString trimmed = operacao.trimmed();
    return trimmed.isEmpty() ? kAmbas : trimmed;
}

QString operationWord(const QString &operacao)
{
    if (operacao == kAmbas)
        return QStringLiteral("Ambas");
    if (operacao == kInterna)
        return QStringLiteral("Interna");
    return QStringLiteral("Interestadual");
}

// The operations of the company's other benefit rows of the CST. The key is compared
// before it is tested for NULL: a server that types a parameter by its first use cannot
// type it by IS NULL alone.
QStringList otherOperations(const QString &cst, const QVariant &id, double empresa)
{
    tavro::db::Query query;
    query.setDatabaseName(QStringLiteral("Data_Base"));
    query.setSql({QStringLiteral("SELECT operacao"),
                  QStringLiteral("  FROM tavro_fis.empresa_beneficio_icms"),
                  QStringLiteral(" WHERE codigo_situacao_tributaria = :cst"),
                  QStringLiteral("   AND codigo_empresa = :empresa"),
                  QStringLiteral("   AND (id_empresa_beneficio_icms <> :id OR :id IS NULL)")});
    query.paramByName(QStringLiteral("cst")).setAsString(cst);
    query.paramByName(QStringLiteral("empresa")).setAsFloat(empresa);
    tavro::db::Param &idParam = query.paramByName(QStringLiteral("id"));
    if (id.isNull())
        idParam.dataType = tavro::db::FieldType::Float;
    else
        idParam.setAsFloat(id.toDouble());
    query.open();
    QStringList operations;
    for (query.first(); !query.eof(); query.next())
        operations << normalised(query.fieldByName(QStringLiteral("operacao")).asString());
    return operations;
}

QString refusal(const QString &cst, const QString &separator, const QString &word)
{
    return QStringLiteral("Já existe um Benefício Fiscal para o CST ") + cst + separator
           + QStringLiteral("e Operação ") + word + u'.';
}

} // namespace

std::optional<QString> mensagemBeneficioFiscalDuplicado(const QString &cst,
                                                        const QString &operacao,
                                                        const QVariant &id,
                                                        double empresa)
{
    const QString operation = normalised(operacao);
    const QStringList others = otherOperations(cst, id, empresa);

    // The same operation twice.
    if (others.contains(operation))
        return refusal(cst, QStringLiteral("  "), operationWord(operation));

    // Both operations beside a row for one of them (a row for both was refused above):
    // the word names the operation of the rows already there.
    const bool hasInternal = others.contains(kInterna);
    if (operation == kAmbas && (hasInternal || others.contains(kInterestadual)))
        return refusal(cst,
                       QStringLiteral(" "),
                       operationWord(hasInternal ? kInterna : kInterestadual));
    // One operation beside a row for both.
    if ((operation == kInterna || operation == kInterestadual) && others.contains(kAmbas))
        return refusal(cst, QStringLiteral(" "), operationWord(kAmbas));
    return std::nullopt;
}

void verifica_beneficio_fiscal_duplicado(const QString &cst,
                                         const QString &operacao,
                                         const QVariant &id,
                                         double empresa)
{
    const std::optional<QString> message = mensagemBeneficioFiscalDuplicado(cst,
                                                                            operacao,
                                                                            id,
                                                                            empresa);
    if (!message)
        return;
    tavro::ui::refuse(*message, tavro::ui::MessageIcon::Warning);
}

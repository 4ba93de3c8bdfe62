/*
 * Turns the fiscal service's JSON answer into a list of benefit codes, checking every member
 * before any code is kept. lerBeneficiosJson walks "result" as an array of arrays of objects and
 * gives each object to a Leitor. The Leitor reads one member at a time and throws
 * BeneficioJsonError through defeito at the first fault, naming the member, the object and the
 * element. Text members pass through texto, then through codigo for the ASCII and length checks or
 * through data for dates. DataHoraJson reads dates by position and maps "null" to the zero date
 * that dataZeroJson gives.
 */
#include "company/dialogs/BeneficioFiscalJson.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace {

// A fault in one object: the member, the object and the element are named, counted
// from 1 as a person reading the answer counts them.
[[noreturn]] void defeito(const QString &membro,
                          qsizetype objeto,
                          qsizetype elemento,
                          const QString &motivo)
{
    // The indexes come from zero-based loops, so the third object of the first element is reported
    // as "objeto 3 do elemento 1".
    throw BeneficioJsonError(QStringLiteral("Resposta do serviço fiscal: o membro \"%1\" do "
                                            "objeto %2 do elemento %3 de \"result\" %4.")
                                 .arg(membro)
                                 .arg(objeto + 1)
                                 .arg(elemento + 1)
                                 .arg(motivo));
}

// Accepts only printable ASCII, 0x20 to 0x7e, so a tab, a newline or an accented letter fails.
// Empty text passes.
bool ascii(const QString &text)
{
    for (QChar c : text) {
        if (c.unicode() > 0x7e || c.unicode() < 0x20)
            return false;
    }
    return true;
}

// Holds a reference to the object, so it must not outlive it; lerBeneficiosJson builds one per
// object inside the same loop pass. indice and elemento are zero-based and go to defeito as they
// are.
struct Leitor
{
    const QJsonObject &objeto;
    qsizetype indice;
    qsizetype elemento;

    // A member as text: a string, or null (an empty string counts as null).
    QString texto(const QString &membro) const
    {
        // A missing member is a fault, while a member present with null is accepted.
        if (!objeto.contains(membro))
            defeito(membro, indice, elemento, QStringLiteral("está ausente"));
        const QJsonValue value = objeto.value(membro);
        // Null and empty text both come back as the text "null", so a string member that holds
        // "null" reads the same as a real null.
        if (value.isNull())
            return QStringLiteral("null");
        if (!value.isString())
            defeito(membro, indice, elemento, QStringLiteral("não é texto"));
        const QString text = value.toString();
        return text.isEmpty() ? QStringLiteral("null") : text;
    }

    // A code of the cache: ASCII, at most `tamanho` characters; null only where allowed.
    QString codigo(const QString &membro, int tamanho, bool aceitaNulo) const
    {
        const QString text = texto(membro);
        // The "null" marker from texto becomes an empty QString when null is allowed, and a fault
        // otherwise.
        if (text == u"null") {
            if (!aceitaNulo)
                defeito(membro, indice, elemento, QStringLiteral("está vazio"));
            return {};
        }
        if (!ascii(text))
            defeito(membro, indice, elemento, QStringLiteral("tem caracteres fora do ASCII"));
        // Measured after the ASCII check, so the count is in plain characters. For example, "uf" =
        // "SPX" has 3 characters, more than 2, and fails.
        if (text.size() > tamanho)
            defeito(membro, indice, elemento, QStringLiteral("passa de %1 caracteres").arg(tamanho));
        return text;
    }

    QDateTime data(const QString &membro) const
    {
        // A null or empty member reaches DataHoraJson as "null" and gives the zero date, which is
        // valid. A null date therefore passes here, and only fim_vigencia later turns it into "no
        // end".
        const QDateTime result = DataHoraJson(texto(membro));
        if (!result.isValid())
            defeito(membro, indice, elemento, QStringLiteral("não é uma data válida"));
        return result;
    }
};

} // namespace

QDateTime dataZeroJson()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

QDateTime DataHoraJson(const QString &texto)
{
    // Only the exact text "null" maps to the zero date. Empty text is already "null" when it comes
    // from Leitor::texto.
    if (texto == u"null")
        return dataZeroJson();
    // Positions counted from 1: year 1-4, month 6-7, day 9-10, hour 12-13, minute
    // 15-16, second 18-19.
    const auto number = [&texto](qsizetype from, qsizetype length, bool *ok) {
        // mid returns fewer characters on short text, so the size test fails. For example, a
        // 16-character text with no seconds gives an empty part at position 18, and ok becomes
        // false.
        const QString part = texto.mid(from - 1, length);
        bool digits = part.size() == length;
        for (QChar c : part)
            digits = digits && c >= u'0' && c <= u'9';
        *ok = *ok && digits;
        return digits ? part.toInt() : 0;
    };
    bool ok = true;
    const QDate date(number(1, 4, &ok), number(6, 2, &ok), number(9, 2, &ok));
    const QTime time(number(12, 2, &ok), number(15, 2, &ok), number(18, 2, &ok));
    // Also rejects digits that form no real date or time, such as a month of 13 or an hour of 25.
    if (!ok || !date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

BeneficiosFiscaisWS lerBeneficiosJson(const QByteArray &corpo, const QString &ufEmpresa)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(corpo, &parseError);
    // A body that is not well-formed JSON is refused before any structure is looked at. The
    // message gives the parser's text and its byte offset.
    if (parseError.error != QJsonParseError::NoError) {
        throw BeneficioJsonError(QStringLiteral("Resposta do serviço fiscal: não é JSON (%1, "
                                                "posição %2).")
                                     .arg(parseError.errorString())
                                     .arg(parseError.offset));
    }
    const QJsonValue result = document.object().value(QStringLiteral("result"));
    // The top level must be an object whose "result" member is an array. Anything else throws, and
    // nothing is read.
    if (!document.isObject() || !result.isArray()) {
        throw BeneficioJsonError(QStringLiteral(
            "Resposta do serviço fiscal: falta o membro \"result\" com a lista de códigos."));
    }

    BeneficiosFiscaisWS lidos;
    const QJsonArray elementos = result.toArray();
    for (qsizetype e = 0; e < elementos.size(); ++e) {
        // Not a fault: the reading stops here, and the codes from earlier elements stay in lidos.
        if (!elementos.at(e).isArray()) {
            lidos.interrompida = true;
            break;
        }
        const QJsonArray objetos = elementos.at(e).toArray();
        for (qsizetype o = 0; o < objetos.size(); ++o) {
            // Unlike a bad element, a bad item throws, so every code read so far is lost.
            if (!objetos.at(o).isObject()) {
                throw BeneficioJsonError(QStringLiteral("Resposta do serviço fiscal: o item %1 "
                                                        "do elemento %2 de \"result\" não é "
                                                        "um objeto.")
                                             .arg(o + 1)
                                             .arg(e + 1));
            }
            const QJsonObject objeto = objetos.at(o).toObject();
            const Leitor leitor{objeto, o, e};
            BeneficioFiscalWS codigo;
            codigo.codigo_beneficio = leitor.codigo(QStringLiteral("codigo_beneficio"), 30, false);
            // Both sides are compared in upper case, so "sp" from the service matches a company
            // state of "SP".
            codigo.uf = leitor.codigo(QStringLiteral("uf"), 2, false).toUpper();
            if (codigo.uf != ufEmpresa.toUpper())
                defeito(QStringLiteral("uf"),
                        o,
                        e,
                        QStringLiteral("não é a UF da empresa (%1)").arg(ufEmpresa.toUpper()));
            codigo.cst = leitor.codigo(QStringLiteral("cst"), 3, false);
            // The only member that may be null; a null operation is stored as an empty string.
            codigo.operacao = leitor.codigo(QStringLiteral("operacao"), 1, true);
            codigo.inicio_vigencia = leitor.data(QStringLiteral("inicio_vigencia"));
            codigo.fim_vigencia = leitor.data(QStringLiteral("fim_vigencia"));
            // Not later than the zero date: no end of validity.
            if (codigo.fim_vigencia <= dataZeroJson())
                codigo.fim_vigencia = QDateTime();
            codigo.data_ultima_atualizacao = leitor.data(QStringLiteral("data_ultima_atualizacao"));
            // Codes keep the order of the answer, so codigos.first() is the first object of the
            // first array element.
            lidos.codigos.append(codigo);
        }
    }
    return lidos;
}

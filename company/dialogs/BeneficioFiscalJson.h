#pragma once

#include "platform/core/Errors.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// The fiscal web service's answer for one state, read and checked before any of it is
// written to the cache TAVRO_FIS.BENEFICIO_ICMS_WS.

// One benefit code as the cache stores it.
struct BeneficioFiscalWS
{
    QString codigo_beneficio;
    QString uf; // upper case
    QString cst;
    QString operacao; // "I", "F", anything else both; empty for null
    QDateTime inicio_vigencia;
    QDateTime fim_vigencia; // null: no end of validity
    QDateTime data_ultima_atualizacao;
};

struct BeneficiosFiscaisWS
{
    QList<BeneficioFiscalWS> codigos;
    // An element of "result" was not an array: the reading stopped there, with the codes
    // of the elements before it.
    bool interrompida = false;
};

// A part of the answer that cannot be stored; the message names the member and the
// object at fault.
class BeneficioJsonError : public tavro::Error
{
public:
    using Error::Error;
};

// The zero date, 30 December 1899 00:00:00: what "null" reads as.
QDateTime dataZeroJson();

// Reads "yyyy-mm-dd hh:nn:ss" by character positions (the separators are not looked at);
// "null" gives the zero date. An invalid QDateTime when the text holds no real date.
QDateTime DataHoraJson(const QString &texto);

// The body, as UTF-8: an object whose "result" is an array of arrays of objects with
// the seven members. Every object is checked (members text or null, within their
// column's length, codes in ASCII, "uf" the company's state in any case, real dates);
// the first fault throws BeneficioJsonError.
BeneficiosFiscaisWS lerBeneficiosJson(const QByteArray &corpo, const QString &ufEmpresa);

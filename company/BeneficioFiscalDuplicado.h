#pragma once

#include <QString>
#include <QVariant>

#include <optional>

// One company may have, per ICMS tax situation (CST), either one fiscal benefit for both
// operations ("A") or at most one internal ("I") and one interstate ("F") benefit. An
// operation that is null or blank counts as "A", as the benefit list shows it ("Ambas").
//
// The rule reads the company's other benefit rows of that CST from
// tavro_fis.empresa_beneficio_icms on Data_Base; the row being stored, id, is left out (a
// null id leaves none out). The values are bound, never written into the statement.

// The refusal message for storing the benefit (cst, operacao) of company empresa, or none
// when it may be stored.
std::optional<QString> mensagemBeneficioFiscalDuplicado(const QString &cst,
                                                        const QString &operacao,
                                                        const QVariant &id,
                                                        double empresa);

// The rule as the forms run it before posting a benefit row: a refusal is shown as a
// warning and then aborts silently (tavro::Abort), which cancels the post.
void verifica_beneficio_fiscal_duplicado(const QString &cst,
                                         const QString &operacao,
                                         const QVariant &id,
                                         double empresa);

#pragma once

#include "company/MailPasswordCipher.h"

#include <QStringList>

class TF_Empresa;
class TF_EmpresaDetalhe;

namespace tavro::db {
class Field;
class Query;
} // namespace tavro::db

// The rules a company row passes before it is posted, run in a fixed order. They turn
// the typed account numbers, country and title-kind codes into the keys the table
// stores, and refuse a row that breaks a rule: the message, then the offending page of
// the record form in front, then a silent abort that leaves the row in edit with what
// the user typed. Every key is recomputed from the typed columns, so saving again gives
// the same result; the mailbox passwords are encrypted last, so a refused save leaves
// them as typed and each stored value is encrypted once.
namespace tavro::company {

// The ORDER BY lines of a query of accounts aliased c, with the parameter
// :codigo_empresa. Several accounts may carry one number (each company has its chart);
// the first row is the one the checks accept: active and of the last level first, the
// company's own before its head office's, then any other company's, lowest key first.
QStringList accountOrder();

} // namespace tavro::company

class EmpresaSaveRules
{
public:
    EmpresaSaveRules(TF_Empresa &list, TF_EmpresaDetalhe &form);

    // Throws tavro::Abort after showing the message of the first rule that fails.
    void run();

private:
    void financialAccounts();
    void pisCofinsRegime();
    void taxAccounts();
    void state();
    void country();
    void fundersulTitleKind();
    void billingCommitment();
    void fundersulAccount();
    void fundersulAccountOwnChart();
    void fundersulPayableTitle();
    void presumedCreditMethods();
    void rateDifferentialE110();
    void cat66Codes();
    void record1601();
    void passwords();
    // The value of a mailbox password column as it is to be stored.
    static tavro::company::MailPasswordResult storedPassword(tavro::db::Field &password);

    // Shows message in an error box; once it is closed, brings page (or the page holding
    // that control) to the front and puts the focus in edit, when given.
    [[noreturn]] void refuse(const QString &message,
                             const QString &page = {},
                             const QString &edit = {});

    tavro::db::Field &column(const char *name) const;
    // A column read as a number, empty being 0.
    double number(const char *name) const;
    // Empty, or only blanks.
    bool missing(const char *name) const;

    TF_Empresa &m_list;
    TF_EmpresaDetalhe &m_form;
    tavro::db::Query &m_row;
};

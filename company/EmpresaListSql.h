#pragma once

#include <QStringList>

namespace tavro::company {

// The company list statement: every column of the company and the descriptions of
// the codes it refers to. Written with ANSI joins (which Oracle runs too): the two
// inner joins drop companies whose state or country does not resolve; every other
// reference is an outer join.
QStringList empresaListSql();

// The key of the account a payment or receipt column's number names, as a subquery: the
// active account with that number, lowest key first. The list and the payment dialog
// describe the number through it, so they never disagree.
QString paymentAccountKeySql(const QString &number);

} // namespace tavro::company

#pragma once

#include <QString>

// The statement a list opens for a criterion on its statement's rows, aliased X.
//
// With the list's unique key column given, the criterion picks the keys on a statement of
// their own and the list's statement reads a row only for a key picked: the engine
// evaluates the criterion on the few columns it names and never joins a row it does not
// return, and an order given later (by a title click, say) walks the order's index
// instead of sorting every joined row that matches. The rows and their order are those of
// the plain form, the list's statement filtered by the criterion; the key must identify
// one row of the list.
//
// Without a key (or a criterion), the plain form: the list's statement wrapped as X with
// the condition after it.
QString filteredStatement(const QString &listSql, const QString &criterion, const QString &keyField);

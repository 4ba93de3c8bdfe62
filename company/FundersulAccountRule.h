#pragma once

#include <QString>

// The one rule for the Fundersul account of a company: the account found for a typed
// number, the check on leaving its edit and the check at save all follow it, so the key
// stored is always an account the checks accepted.
namespace tavro::company {

// The condition on an account of tavro_fis.conta_contabil aliased alias, for the company
// bound as :codigo_empresa: active, visible to finance, of the last level, and the
// company's own or its head office's.
QString fundersulAccountCondition(const QString &alias);

// The ORDER BY items that put the company's own account before its head office's (then
// the lowest key first), for the same alias and parameter.
QString fundersulAccountOrder(const QString &alias);

} // namespace tavro::company

#pragma once

#include <QString>
#include <QVariant>

#include <vector>

namespace tavro::suite {

// An accounting inconsistency found during the session and not yet stored.
struct PendingInconsistency
{
    QVariant codigoEmpresa;
    QVariant data;
    QVariant chave;
    QVariant especie;
    QVariant documento;
    QVariant descricaoErro;
};

// The package variables of one database session: what PKG_TAVRO and
// PKG_INCONSISTENCIA_CONTABIL keep between calls. One per connection.
struct SessionState
{
    QVariant empresa; // current company: null, qlonglong or double
    QString usuario;  // session user, as the host set it
    std::vector<PendingInconsistency> pendentes;
};

} // namespace tavro::suite

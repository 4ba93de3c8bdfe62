#pragma once

#include <QString>
#include <QtGlobal>

// The engine a test of the module runs on: the embedded one, or the test cluster's server
// when TAVRO_TEST_ENGINE is "postgresql" (CTest registers such tests a second time so).
namespace tavro::test {

inline bool onServer()
{
    if (qEnvironmentVariable("TAVRO_TEST_ENGINE") != QStringLiteral("postgresql"))
        return false;
    // A server test without a server would pass by testing nothing.
    if (qEnvironmentVariableIsEmpty("TAVRO_TEST_PG_URI"))
        qFatal("TAVRO_TEST_ENGINE=postgresql sem TAVRO_TEST_PG_URI: inicie o cluster de teste"
               " (scripts/pg-cluster.sh) ou rode só o motor embutido (ctest -LE postgresql)");
    return true;
}

// The database holding the suite that each server test's database is copied from; the
// test run makes it once (suite_template) and drops it at the end.
inline QString suiteTemplateName()
{
    return QStringLiteral("tavro_template");
}

} // namespace tavro::test

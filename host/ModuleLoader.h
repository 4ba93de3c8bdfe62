#pragma once

#include <QString>

// The module, loaded by file name, and its three exports. Each call turns a failure the
// module reports into std::runtime_error.
class ModuleLoader
{
public:
    explicit ModuleLoader(const QString &fileName);
    ~ModuleLoader();
    ModuleLoader(const ModuleLoader &) = delete;
    ModuleLoader &operator=(const ModuleLoader &) = delete;

    void dbSync(void *sessionHandle);
    void exEmpresa(bool modal);
    void libExit();

private:
    void check() const;

    void *m_library = nullptr;
    void (*m_dbSync)(void *, void *, void *) = nullptr;
    void (*m_exEmpresa)(void *, int) = nullptr;
    void (*m_libExit)() = nullptr;
    const char *(*m_lastError)() = nullptr;
};

/*
 * Loads a shared library with dlopen and resolves four C exports into function pointers; after
 * each call, LastError is read and a non-empty message becomes std::runtime_error.
 */
#include "host/ModuleLoader.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace {

template<typename T>
T symbol(void *library, const char *name)
{
    void *address = dlsym(library, name);
    if (!address)
        throw std::runtime_error(std::string("o módulo não exporta ") + name);
    return reinterpret_cast<T>(address);
}

} // namespace

ModuleLoader::ModuleLoader(const QString &fileName)
{
    // RTLD_NOW binds all the module's symbols at once, so unresolved ones fail here rather than
    // during a later call.
    m_library = dlopen(fileName.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!m_library)
        throw std::runtime_error(std::string("não foi possível carregar o módulo: ") + dlerror());
    try {
        m_dbSync = symbol<decltype(m_dbSync)>(m_library, "DBSync");
        m_exEmpresa = symbol<decltype(m_exEmpresa)>(m_library, "ex_empresa");
        m_libExit = symbol<decltype(m_libExit)>(m_library, "LibExit");
        m_lastError = symbol<decltype(m_lastError)>(m_library, "LastError");
        check(); // the load routine
    } catch (...) {
        dlclose(m_library);
        throw;
    }
}

ModuleLoader::~ModuleLoader()
{
    if (m_library)
        dlclose(m_library);
}

void ModuleLoader::check() const
{
    const char *error = m_lastError();
    // Null and empty text both mean success.
    if (error && *error)
        throw std::runtime_error(error);
}

void ModuleLoader::dbSync(void *sessionHandle)
{
    m_dbSync(nullptr, sessionHandle, nullptr);
    check();
}

void ModuleLoader::exEmpresa(bool modal)
{
    m_exEmpresa(nullptr, modal ? 1 : 0);
    check();
}

void ModuleLoader::libExit()
{
    m_libExit();
    check();
}

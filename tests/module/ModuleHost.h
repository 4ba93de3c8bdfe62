#pragma once

#include "hostapi/tavro_session.h"
#include "suite/SuiteDatabase.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>

// The built module as a host holds it: loaded by file name over a demo database of its own,
// reached only through its exports and the host C interface.
class ModuleHost
{
public:
    ModuleHost() = default;
    ModuleHost(const ModuleHost &) = delete;
    ModuleHost &operator=(const ModuleHost &) = delete;

    ~ModuleHost()
    {
        if (m_module)
            dlclose(m_module);
        if (m_session)
            tavro_session_close(m_session);
    }

    // Creates the database, opens the session and loads the module; failures are recorded
    // as the calling test's.
    void load()
    {
        tavro::suite::install();
        tavro::suite::createDemoDatabase(m_dir.path());
        m_session = tavro_session_open(m_dir.path().toUtf8().constData());
        QVERIFY2(m_session, tavro_last_error());
        const QByteArray path = qgetenv("TAVRO_BIN_DIR") + "/libempresa.so";
        m_module = dlopen(path.constData(), RTLD_NOW | RTLD_LOCAL);
        QVERIFY2(m_module, dlerror());
        DBSync = reinterpret_cast<decltype(DBSync)>(dlsym(m_module, "DBSync"));
        ex_empresa = reinterpret_cast<decltype(ex_empresa)>(dlsym(m_module, "ex_empresa"));
        LibExit = reinterpret_cast<decltype(LibExit)>(dlsym(m_module, "LibExit"));
        LastError = reinterpret_cast<decltype(LastError)>(dlsym(m_module, "LastError"));
        QVERIFY(DBSync && ex_empresa && LibExit && LastError);
        QCOMPARE(LastError(), ""); // the load routine
    }

    // Hands the host's session to the module, as a host does before opening any window.
    void sync() { DBSync(nullptr, tavro_session_handle(m_session), nullptr); }

    QString folder() const { return m_dir.path(); }
    TavroSession *session() const { return m_session; }

    static QWidget *companyWindow()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->objectName() == u"F_Empresa" && widget->isVisible())
                return widget;
        }
        return nullptr;
    }

    void (*DBSync)(void *, void *, void *) = nullptr;
    void (*ex_empresa)(void *, int) = nullptr;
    void (*LibExit)() = nullptr;
    const char *(*LastError)() = nullptr;

private:
    QTemporaryDir m_dir;
    TavroSession *m_session = nullptr;
    void *m_module = nullptr;
};

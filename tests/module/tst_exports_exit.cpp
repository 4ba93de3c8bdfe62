// The module's end through LibExit, in a process of its own: once ended, the module is not
// loaded again while the library stays open.

#include "tests/module/ModuleHost.h"

class TestExportsExit : public QObject
{
    Q_OBJECT

private:
    ModuleHost m_host;

private slots:
    void initTestCase() { m_host.load(); }

    void nonModalWindowOutlivesLibExit()
    {
        m_host.sync();
        QCOMPARE(m_host.LastError(), "");
        m_host.ex_empresa(nullptr, 0x100);
        QCOMPARE(m_host.LastError(), "");
        QWidget *window = ModuleHost::companyWindow();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("Empresa"));
        m_host.LibExit();
        QCOMPARE(m_host.LastError(), "");
        QCOMPARE(ModuleHost::companyWindow(), window);
        window->close();
    }
};

QTEST_MAIN(TestExportsExit)
#include "tst_exports_exit.moc"

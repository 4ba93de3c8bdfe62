#include "tests/company/SubDialogTestCase.h"

#include "company/TF_EmpresaDetalhe.h"
#include "company/dialogs/TF_EmpresaDetalheSubstitutoTributario.h"
#include "module/core/DataRoutines.h"
#include "platform/db/Field.h"
#include "platform/widgets/DBText.h"

using namespace Qt::StringLiterals;

// The dialog of the company's registrations as tax substitute, one per state, driven
// through its named controls over the record form's list.
class TestEmpresaSubstituto : public SubDialogTestCase
{
    Q_OBJECT

private:
    // A company without registrations.
    static constexpr int kCompany = 2;

    TF_EmpresaDetalheSubstitutoTributario *dialog()
    {
        return m_fx->recordForm()->F_EmpresaDetalheSubstitutoTributario;
    }
    tavro::db::Query &substitutes() { return *m_fx->recordForm()->Q_Substituto; }

    void onCompany(int company)
    {
        showListAt(company);
        m_fx->recordForm()->reopenSubstitutes();
    }

    // The new row of the list, with act run while the dialog is open.
    void newSubstitute(const std::function<void()> &act)
    {
        whileOpen(
            dialog(), [this] { dialog()->NovoRegistro(&substitutes()); }, act);
    }

    // The company's registrations as "UF|number", by state.
    static QStringList stored(int company = kCompany)
    {
        return rowsRead(u"SELECT uf, inscricao_estadual FROM tavro_fis.substituto_tributario"
                        " WHERE codigo_empresa = %1 ORDER BY uf"_s.arg(company));
    }

    void setFlag(const QString &flag)
    {
        m_fx->db.exec(u"UPDATE TAVRO.CONFIG_TAVRO SET VALIDAR_INSCRICAO_ESTADUAL = %1"_s.arg(flag));
    }

    // The checker of the build, or one that cannot be loaded: a registration that reaches
    // it then fails with the loading error.
    static void useChecker(bool real)
    {
        setInscricaoLibraryFileName(real ? qEnvironmentVariable("TAVRO_BIN_DIR")
                                               + u"/libDllInscE32.so"_s
                                         : u"libNaoExiste.so"_s);
    }

    void save() { control<QToolButton>(dialog(), u"B_Grava"_s)->click(); }

private slots:
    void init()
    {
        setUpSubDialogTest();
        useChecker(true);
    }
    void cleanup()
    {
        setInscricaoLibraryFileName(u"libDllInscE32.so"_s);
        tearDownSubDialogTest();
    }

    void opensOnStateField()
    {
        onCompany(kCompany);
        newSubstitute([this] {
            QCOMPARE(dialog()->windowTitle(), u"Detalhe Substituto Tributário"_s);
            QCOMPARE(dialog()->focusWidget(), control<QWidget>(dialog(), u"DBEdit1"_s));
            // The new row has its id and the company.
            QCOMPARE(substitutes().fieldByName(u"ID_SUBSTITUTO_TRIBUTARIO"_s).asInteger(), 5);
            QCOMPARE(substitutes().fieldByName(u"CODIGO_EMPRESA"_s).asInteger(), kCompany);
        });
    }

    // The registration number is checked on leaving its field, and again at save, only
    // where the configuration asks for it; a refused number keeps the focus and the row.
    void registration_data()
    {
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("checker");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("refused");

        const QString valid = u"110.042.490.114"_s;
        const QString invalid = u"110.042.490.115"_s;
        // With the check off the checker is never loaded: one that cannot be would fail.
        QTest::newRow("flag null, valid") << u"NULL"_s << false << valid << false;
        QTest::newRow("flag null, invalid") << u"NULL"_s << false << invalid << false;
        QTest::newRow("flag 0, valid") << u"0"_s << false << valid << false;
        QTest::newRow("flag 0, invalid") << u"0"_s << false << invalid << false;
        QTest::newRow("flag 2 is off") << u"2"_s << false << invalid << false;
        QTest::newRow("flag 1, valid") << u"1"_s << true << valid << false;
        QTest::newRow("flag 1, invalid") << u"1"_s << true << invalid << true;
        QTest::newRow("ISENTO, checker not loaded") << u"1"_s << false << u"ISENTO"_s << false;
        QTest::newRow("isento goes to the checker") << u"1"_s << true << u"isento"_s << true;
    }

    void registration()
    {
        QFETCH(QString, flag);
        QFETCH(bool, checker);
        QFETCH(QString, number);
        QFETCH(bool, refused);
        setFlag(flag);
        useChecker(checker);
        onCompany(kCompany);
        bool leftRefused = false;
        bool openAfterSave = false;
        QWidget *focused = nullptr;
        newSubstitute([&] {
            QVERIFY(!typeAndLeave(dialog(), u"DBEdit1"_s, u"SP"_s));
            leftRefused = typeAndLeave(dialog(), u"DBEdit2"_s, number);
            focused = dialog()->focusWidget();
            save();
            openAfterSave = dialog()->isVisible();
        });
        QCOMPARE(leftRefused, refused);
        QCOMPARE(openAfterSave, refused);
        const QString message = u"A Inscrição Estadual não é válida !"_s;
        // Refused on leaving and again at save.
        QCOMPARE(m_messages, refused ? QStringList({message, message}) : QStringList());
        if (refused) {
            QCOMPARE(m_icons.first(), tavro::ui::MessageIcon::Error);
            QCOMPARE(focused, control<QWidget>(dialog(), u"DBEdit2"_s));
        }
        QCOMPARE(stored(), refused ? QStringList() : QStringList{u"SP|"_s + number});
    }

    // The two failures of loading the checker reach the error window.
    void checkerFailures_data()
    {
        QTest::addColumn<QString>("library");
        QTest::addColumn<QString>("error");
        QTest::newRow("not loaded")
            << u"libNaoExiste.so"_s
            << u"DllInscE32.Dll Checagem Inscrição Estadual não carregada"_s;
        QTest::newRow("no entry point")
            << u"libsqlite3.so.0"_s
            << u"Entrypoint Download não encontrado em DllInscE32.Dll Checagem Inscrição"
               " Estadual"_s;
    }

    void checkerFailures()
    {
        QFETCH(QString, library);
        QFETCH(QString, error);
        setFlag(u"1"_s);
        setInscricaoLibraryFileName(library);
        onCompany(kCompany);
        newSubstitute([&] {
            QVERIFY(!typeAndLeave(dialog(), u"DBEdit1"_s, u"SP"_s));
            auto *number = control<tavro::widgets::DBEdit>(dialog(), u"DBEdit2"_s);
            number->setFocus();
            QTest::keyClicks(number, u"110042490114"_s);
            // Left as the guard of every handler runs it: the error goes to the error window.
            tavro::ui::runGuarded([number] { number->runExitHandler(); });
        });
        QCOMPARE(m_errors.value(0), error);
        m_errors.clear();
    }

    // A state changed after its number is checked again when the row is stored.
    void stateChangedAfterNumber()
    {
        setFlag(u"1"_s);
        onCompany(kCompany);
        QWidget *focused = nullptr;
        bool open = false;
        newSubstitute([&] {
            QVERIFY(!typeAndLeave(dialog(), u"DBEdit1"_s, u"SP"_s));
            QVERIFY(!typeAndLeave(dialog(), u"DBEdit2"_s, u"110.042.490.114"_s));
            QVERIFY(!typeAndLeave(dialog(), u"DBEdit1"_s, u"MT"_s));
            save();
            open = dialog()->isVisible();
            focused = dialog()->focusWidget();
            QVERIFY(substitutes().isEditing());
        });
        QVERIFY(open);
        QCOMPARE(m_messages, QStringList{u"A Inscrição Estadual não é válida !"_s});
        QCOMPARE(focused, control<QWidget>(dialog(), u"DBEdit2"_s));
        QCOMPARE(stored(), QStringList());
    }

    // Leaving the state field names the state; a state that does not exist has no name,
    // is stored as typed, stays listed and can be deleted.
    void stateName_data()
    {
        QTest::addColumn<QString>("uf");
        QTest::addColumn<QString>("name");
        QTest::newRow("known") << u"MT"_s << u"Mato Grosso"_s;
        QTest::newRow("unknown") << u"XX"_s << QString();
    }

    void stateName()
    {
        QFETCH(QString, uf);
        QFETCH(QString, name);
        setFlag(u"0"_s);
        onCompany(kCompany);
        QString shown;
        newSubstitute([&] {
            QVERIFY(!typeAndLeave(dialog(), u"DBEdit1"_s, uf));
            shown = control<tavro::widgets::DBText>(dialog(), u"DBText1"_s)->text();
            QVERIFY(!typeAndLeave(dialog(), u"DBEdit2"_s, u"123"_s));
            save();
        });
        QCOMPARE(shown, name);
        QCOMPARE(stored(), QStringList{uf + u"|123"_s});
        m_fx->recordForm()->reopenSubstitutes();
        QCOMPARE(substitutes().recordCount(), 1);
        QCOMPARE(substitutes().fieldByName(u"UF"_s).asString(), uf);
        QCOMPARE(substitutes().fieldByName(u"DESCRICAO_UF"_s).asString(), name);
        dialog()->ExcluiRegistro(&substitutes());
        QCOMPARE(m_messages, QStringList{u"Deseja excluir registro?"_s});
        QCOMPARE(stored(), QStringList());
    }

    // The lookup, by F3 in the state field, fills the state and its name.
    void lookupFillsState()
    {
        onCompany(kCompany);
        QString code;
        QString shown;
        ModalAnswers lookup;
        lookup.add(u"F_PesquisaGlobal2"_s,
                   [](QWidget *window) { chooseInLookup(window, u"GROSSO DO SUL"_s); });
        newSubstitute([&] {
            QTest::keyClick(control<QWidget>(dialog(), u"DBEdit1"_s), Qt::Key_F3);
            code = substitutes().fieldByName(u"UF"_s).asString();
            shown = control<tavro::widgets::DBText>(dialog(), u"DBText1"_s)->text();
        });
        QVERIFY(lookup.allAnswered());
        QCOMPARE(code, u"MS"_s);
        QCOMPARE(shown, u"Mato Grosso do Sul"_s);
    }

    // The company's second registration for a state is refused by the table: the
    // database's words reach the error window and the row stays on the dialog, to be
    // corrected and stored.
    void duplicateState()
    {
        setFlag(u"0"_s);
        onCompany(1);
        const QStringList before = stored(1);
        bool open = false;
        QStringList errors;
        newSubstitute([&] {
            QVERIFY(!typeAndLeave(dialog(), u"DBEdit1"_s, u"SP"_s));
            QVERIFY(!typeAndLeave(dialog(), u"DBEdit2"_s, u"123"_s));
            save();
            open = dialog()->isVisible();
            errors = m_errors;
            m_errors.clear();
            QVERIFY(substitutes().isEditing());
            QCOMPARE(substitutes().fieldByName(u"UF"_s).asString(), u"SP"_s);
            QVERIFY(!typeAndLeave(dialog(), u"DBEdit1"_s, u"RS"_s));
            save();
        });
        QVERIFY(open);
        QCOMPARE(errors.size(), 1);
        QStringList expected = QStringList(before) << u"RS|123"_s;
        expected.sort();
        QCOMPARE(stored(1), expected);
    }
};

QTEST_MAIN(TestEmpresaSubstituto)
#include "tst_empresa_substituto.moc"

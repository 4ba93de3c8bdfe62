/*
 * Tests CodeFieldLookup on a small record form: a state code edit, its lookup button, a read-only
 * description edit and another edit. Pressing F3 in the code edit or clicking the button opens a
 * modal search. The tests check that choosing a row writes the code and description, that
 * cancelling writes nothing, that leaving the edit after typing looks the description up, and that
 * F3 can be switched off. init gives each test a fresh LookupFixture, a PESQ_REGISTRO table with
 * one SP row, and a new global F_PesquisaGlobal2; cleanup deletes both. Dialog steps are queued
 * with whenModal before the key or click that opens the dialog.
 */
#include "tests/lookup/LookupFixture.h"

#include "lookup/CodeFieldLookup.h"
#include "lookup/TF_PesquisaGlobal2.h"
#include "module/core/Globals.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/widgets/DBEdit.h"

#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A record form in small: the state code edit with its lookup button and description,
// and another edit to leave it for.
struct RecordForm
{
    // The record query reads the one row init created: code SP with a stale description.
    RecordForm()
    {
        record.setDatabaseName(u"Data_Base"_s);
        // With cached updates on and edit() called, field changes stay in the record buffer that
        // value() reads.
        record.setCachedUpdates(true);
        // The setSql argument is a braced list of lines, here just one.
        record.setSql({u"select CODIGO, UF, DESCRICAO_UF from TAVRO.PESQ_REGISTRO"_s});
        source.setDataSet(&record);
        auto *layout = new QVBoxLayout(&window);
        uf = new tavro::widgets::DBEdit(&window);
        uf->setObjectName(u"DBEdit1"_s);
        uf->setDataSource(&source);
        uf->setDataField(u"UF"_s);
        button = new QToolButton(&window);
        button->setObjectName(u"b_uf"_s);
        description = new tavro::widgets::DBEdit(&window);
        description->setReadOnly(true);
        description->setDataSource(&source);
        description->setDataField(u"DESCRICAO_UF"_s);
        other = new QLineEdit(&window);
        layout->addWidget(uf);
        layout->addWidget(button);
        layout->addWidget(description);
        layout->addWidget(other);
        // Per the tests below, the description for a code comes from NOME of TAVRO.PESQ_ESTADO
        // where UF matches, and is written to DESCRICAO_UF.
        lookup
            = new CodeFieldLookup(uf,
                                  button,
                                  CodeLookup{[] {
                                                 return u"Select UF \"Código\", NOME \"Descrição\" "
                                                        "from TAVRO.PESQ_ESTADO order by UF"_s;
                                             },
                                             1,
                                             2},
                                  CodeDescription{u"TAVRO.PESQ_ESTADO"_s,
                                                  u"NOME"_s,
                                                  u"UF"_s,
                                                  {},
                                                  u"DESCRICAO_UF"_s,
                                                  false});
        // Opened and put in edit mode before the window shows, so a chosen code can be written
        // into the field.
        record.open();
        record.edit();
        window.show();
        window.activateWindow();
        // F3 and typed keys go to the code edit.
        uf->setFocus();
    }

    tavro::db::Query record;
    tavro::db::DataSource source;
    QWidget window;
    tavro::widgets::DBEdit *uf = nullptr;
    QToolButton *button = nullptr;
    tavro::widgets::DBEdit *description = nullptr;
    QLineEdit *other = nullptr;
    CodeFieldLookup *lookup = nullptr;

    // Reads the current record's buffer, not the edit's text.
    QString value(const QString &field) { return record.fieldByName(field).asString(); }
};

} // namespace

class TestCodeFieldLookup : public QObject
{
    Q_OBJECT

private:
    // Rebuilt in init and destroyed in cleanup, so each test starts with its own database and
    // error list.
    std::unique_ptr<LookupFixture> m_fixture;

private slots:
    void init()
    {
        m_fixture = std::make_unique<LookupFixture>();
        m_fixture->execute(
            u"CREATE TABLE TAVRO.PESQ_REGISTRO (CODIGO NUMBER(4), UF VARCHAR2(2), "
            "DESCRICAO_UF VARCHAR2(40));"
            "INSERT INTO TAVRO.PESQ_REGISTRO VALUES (1, 'SP', 'Descrição antiga');"_s);
        // A new global search dialog for each test.
        F_PesquisaGlobal2 = new TF_PesquisaGlobal2(nullptr);
    }

    void cleanup()
    {
        // Deleted and nulled before the fixture goes.
        delete F_PesquisaGlobal2;
        F_PesquisaGlobal2 = nullptr;
        m_fixture.reset();
    }

    void f3ChoosesTheCodeAndFillsTheDescription()
    {
        RecordForm form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        // The first Enter runs the search for janeiro. The Enter on the grid then picks its row,
        // RJ.
        whenModal([](QDialog *dialog) {
            auto *line = dialog->findChild<QLineEdit *>(u"Word_Search"_s);
            QTest::keyClicks(line, u"janeiro"_s);
            QTest::keyClick(line, Qt::Key_Return);
            QTest::keyClick(dialog->findChild<QWidget *>(u"DBGrid1"_s), Qt::Key_Return);
        });
        // Returns only after the modal search has closed, with the queued steps run inside it.
        QTest::keyClick(form.uf, Qt::Key_F3);
        // No error reached the message sink.
        QCOMPARE(m_fixture->errors, QStringList());
        QCOMPARE(form.value(u"UF"_s), u"RJ"_s);
        QCOMPARE(form.value(u"DESCRICAO_UF"_s), u"Rio de Janeiro"_s);
        QCOMPARE(form.uf->text(), u"RJ"_s);
        QCOMPARE(form.description->text(), u"Rio de Janeiro"_s);
    }

    void cancelChangesNothing_data()
    {
        QTest::addColumn<bool>("emptyResult");
        // Both rows end the search without a choice: Esc on the grid, or OK when the search found
        // no rows.
        QTest::newRow("cancel") << false;
        QTest::newRow("OK on no rows") << true;
    }

    void cancelChangesNothing()
    {
        QFETCH(bool, emptyResult);
        RecordForm form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        whenModal([&](QDialog *dialog) {
            auto *grid = dialog->findChild<QWidget *>(u"DBGrid1"_s);
            if (!emptyResult) {
                // Esc on the grid cancels the search.
                QTest::keyClick(grid, Qt::Key_Escape);
                return;
            }
            auto *line = dialog->findChild<QLineEdit *>(u"Word_Search"_s);
            // No state matches nenhum, so Enter on the grid confirms an empty result.
            QTest::keyClicks(line, u"nenhum"_s);
            QTest::keyClick(line, Qt::Key_Return);
            QTest::keyClick(grid, Qt::Key_Return);
        });
        // The button opens the same search as F3.
        QTest::mouseClick(form.button, Qt::LeftButton);
        // The exit did not run: the stale description stays.
        QCOMPARE(form.value(u"UF"_s), u"SP"_s);
        QCOMPARE(form.value(u"DESCRICAO_UF"_s), u"Descrição antiga"_s);
    }

    void leavingATypedCodeFillsTheDescription_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("description");
        QTest::newRow("known code") << u"MG"_s << QVariant(u"Minas Gerais"_s);
        // An unknown code leaves a null value, not an empty string.
        QTest::newRow("unknown code empties it") << u"ZZ"_s << QVariant();
        // A code made of SQL text gets no description and raises no error.
        QTest::newRow("hostile code") << u"' OR 1=1 --"_s << QVariant();
    }

    void leavingATypedCodeFillsTheDescription()
    {
        QFETCH(QString, typed);
        QFETCH(QVariant, description);
        RecordForm form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        // Selected first so the typed code replaces SP.
        form.uf->selectAll();
        QTest::keyClicks(form.uf, typed);
        // Moving the focus away is what runs the lookup for the typed code.
        form.other->setFocus();
        QCOMPARE(m_fixture->errors, QStringList());
        QCOMPARE(form.record.fieldByName(u"DESCRICAO_UF"_s).value(), description);
    }

    void f3CanBeSwitchedOff()
    {
        RecordForm form;
        QVERIFY(QTest::qWaitForWindowActive(&form.window));
        form.lookup->setF3Enabled(false);
        bool opened = false;
        // If F3 opened a dialog, this timer would fire inside its loop, see it and reject it.
        QTimer::singleShot(0, [&] {
            opened = QApplication::activeModalWidget() != nullptr;
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        QTest::keyClick(form.uf, Qt::Key_F3);
        // Gives the timer time to fire when no modal loop started.
        QTest::qWait(20);
        QVERIFY(!opened);
    }
};

QTEST_MAIN(TestCodeFieldLookup)
#include "tst_codefieldlookup.moc"

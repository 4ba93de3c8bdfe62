/*
 * Tests the record-form base by driving a small derived form over the item table. Each test opens
 * the form modally through NovoRegistro, AlteraRegistro, ConsultaRegistro or ExcluiRegistro. While
 * that call blocks, queued ModalAnswers act on the form and on each message box it raises. Caller
 * wires the items query, its cached-update object and its data source to the form, records posts
 * and commits, and can refuse either. init builds a fresh database, user and caller for each test
 * and sends reported exceptions into m_errors. The same executable, started with --save-and-wait,
 * becomes a child that saves a row and waits to be killed.
 */
#include "tests/framework/ItemTable.h"
#include "tests/framework/ModalAnswers.h"

#include "framework/TF_DetailGrid2.h"
#include "platform/core/Errors.h"
#include "platform/db/DataSource.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/LanguageDispatcher.h"
#include "platform/widgets/DBEdit.h"
#include "platform/widgets/DBGrid.h"
#include "suite/SuiteDatabase.h"

#include <QAction>
#include <QApplication>
#include <QLayout>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QToolBar>
#include <QToolButton>

#include <cstdio>

using namespace tavro;
using namespace Qt::StringLiterals;

namespace {

// Ordered by code, so the list reads 1, 2, 3, 10. With item 2 gone, the row after it is 3 Carla,
// which the "deleted" row of saveRefusedForAnotherUsersChange expects.
const QString kItems = u"SELECT CODIGO, NOME, VALOR FROM TAVRO.ITEM_TESTE ORDER BY CODIGO"_s;

// The smallest record form a module would derive: three edits on the caller's data
// source, a grid of child rows, and a button of its own that starts disabled.
class ItemForm : public TF_DetailGrid2
{
public:
    // Parentless. The three edits share the caller's data source, so typing into them changes the
    // current row of the caller's query.
    explicit ItemForm(db::DataSource *source)
        : TF_DetailGrid2(nullptr)
    {
        setObjectName(u"F_ItemDetalhe"_s);
        // Walks pointers to the members, so each edit is created, laid out in the client area and
        // bound to the source in one place. Object names and fields are set after the loop.
        for (widgets::DBEdit **edit : {&E_CODIGO, &E_NOME, &E_VALOR}) {
            *edit = new widgets::DBEdit;
            clientArea()->layout()->addWidget(*edit);
            (*edit)->setDataSource(source);
        }
        E_CODIGO->setObjectName(u"E_CODIGO"_s);
        E_CODIGO->setDataField(u"CODIGO"_s);
        E_NOME->setObjectName(u"E_NOME"_s);
        E_NOME->setDataField(u"NOME"_s);
        E_VALOR->setObjectName(u"E_VALOR"_s);
        E_VALOR->setDataField(u"VALOR"_s);
        // An editable grid beside a grid that starts read-only: viewOnly checks that restoring
        // brings back each grid's own state, writable for G_Filhos and still read-only for G_Fixa.
        G_Filhos = new widgets::DBGrid;
        G_Filhos->setObjectName(u"G_Filhos"_s);
        clientArea()->layout()->addWidget(G_Filhos);
        G_Fixa = new widgets::DBGrid;
        G_Fixa->setObjectName(u"G_Fixa"_s);
        G_Fixa->setReadOnly(true);
        clientArea()->layout()->addWidget(G_Fixa);
        // Starts disabled so that viewOnly can check that the new-row opening restores it to
        // disabled, its state before view-only mode, rather than enabling it.
        B_Extra = new QToolButton;
        B_Extra->setObjectName(u"B_Extra"_s);
        B_Extra->setText(u"E&xtra"_s);
        B_Extra->setEnabled(false);
        addToolButton(B_Extra);
        // The code edit of a derived form: looks the name up when the user leaves it.
        E_NOME->setExitHandler([this] {
            // Logs the name field as the handler sees it. exitHandlerOnce expects "exit bruno!",
            // so the typed "!" must already be in the field. Without a MainTable only "exit " is
            // logged.
            log << u"exit "_s
                       + (MainTable ? MainTable->fieldByName(u"NOME"_s).asString() : QString());
            // Set by the "exit handler refuses" row of failedSave: the throw must stop the save
            // before anything is written.
            if (refuseExit) {
                throw tavro::Error(u"Nome inválido"_s);
            }
        });
    }

    // FirstTabField is set before the base's FormShow, which gives it the focus; saveNewRow and
    // novoButton check that the focus lands on E_CODIGO.
    void FormShow() override
    {
        FirstTabField = E_CODIGO;
        TF_DetailGrid2::FormShow();
        // Counted after the base has shown the form. novoButton expects 2 after a successful
        // "&Novo", because the form is shown again for the next row.
        ++shows;
    }

    // QStringList::filter matches substrings, so every entry that contains "exit" counts.
    int exits() const { return int(log.filter(u"exit"_s).size()); }

    widgets::DBEdit *E_CODIGO = nullptr;
    widgets::DBEdit *E_NOME = nullptr;
    widgets::DBEdit *E_VALOR = nullptr;
    widgets::DBGrid *G_Filhos = nullptr;
    widgets::DBGrid *G_Fixa = nullptr;
    QToolButton *B_Extra = nullptr;
    // Exit-handler and beforePost entries in the order they happened, so tests can check that the
    // handler ran once and before the post.
    QStringList log;
    int shows = 0;
    bool refuseExit = false;
};

// The caller's side: the items query with its data source and the record form on it.
struct Caller
{
    // The query gets its update object and is opened before the source binds to it. The hooks are
    // set after the form exists, because both lambdas reach it through form.
    Caller()
    {
        prepareItemQuery(query, update, kItems);
        query.open();
        source.setDataSet(&query);
        form = std::make_unique<ItemForm>(&source);
        form->FormCreate();
        // Logs "post" into the form's log, so the order against the exit handler shows. With
        // refusePost set, the post is refused with the message failedSave looks for.
        query.events.beforePost = [this](db::Query &) {
            form->log << u"post"_s;
            if (refusePost)
                throw tavro::Error(u"Valor obrigatório"_s);
        };
        // exclusao is true for a deletion: saveNewRow expects {false} and a confirmed delete
        // expects {true}. refuseCommit throws after the write, and failedSave still expects no row
        // stored and no open transaction afterwards.
        form->OnCommit = [this](bool exclusao) {
            commits << exclusao;
            if (refuseCommit)
                throw tavro::DatabaseError(u"ORA-20001: fechamento bloqueado"_s);
        };
    }

    // locate also moves the current row. An absent code gives an empty name: the discarded new
    // item 60 in closing expects just that.
    QString storedName(int codigo)
    {
        return query.locate(u"CODIGO"_s, {codigo}) ? query.fieldByName(u"NOME"_s).asString()
                                                   : QString();
    }

    // Members are destroyed in reverse order, so the form goes before the source and the query it
    // points to.
    db::Query query;
    db::UpdateSql update;
    db::DataSource source;
    std::unique_ptr<ItemForm> form;
    QList<bool> commits;
    bool refusePost = false;
    bool refuseCommit = false;
};

// Focusing first makes the previous edit lose focus, which fires its exit handler as a user moving
// between fields would. keyClicks alone sends keys without moving the focus.
void type(QWidget *edit, const QString &text)
{
    edit->setFocus();
    QTest::keyClicks(edit, text);
}

// QVERIFY inside a void lambda fails the test and returns without clicking when the window is not
// a message box.
ModalAnswers::Answer press(QMessageBox::StandardButton which)
{
    return [which](QWidget *window) {
        auto *box = qobject_cast<QMessageBox *>(window);
        QVERIFY(box);
        box->button(which)->click();
    };
}

// Anything but "Yes" or "No" maps to Cancel, so "Cancel" in the data rows gives
// QMessageBox::Cancel.
QMessageBox::StandardButton buttonNamed(const QString &name)
{
    return name == u"Yes"_s  ? QMessageBox::Yes
           : name == u"No"_s ? QMessageBox::No
                             : QMessageBox::Cancel;
}

// Once every expected window was answered, a message box nobody expected is noted and
// answered No, so that the test ends and says so instead of waiting.
class Unexpected
{
public:
    // Holds a reference to answers, so it must be declared after the ModalAnswers it watches. It
    // acts only once every expected answer is used up.
    explicit Unexpected(const ModalAnswers &answers)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this, &answers] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            // No box, answers still pending or a hidden box: the wait starts over, so a later box
            // needs two ticks of its own.
            if (!box || !answers.allAnswered() || !box->isVisible()) {
                m_waiting = nullptr;
                return;
            }
            // The last expected answer may still be on its way to this box.
            if (m_waiting != box) {
                m_waiting = box;
                return;
            }
            // Noted so the test's comparison with an empty list fails and shows the text.
            seen << box->text();
            // No if the box has it, else Ok, so the modal call returns and the test ends.
            box->button(box->button(QMessageBox::No) ? QMessageBox::No : QMessageBox::Ok)->click();
        });
        m_timer.start(20);
    }

    QStringList seen;

private:
    QTimer m_timer;
    QPointer<QMessageBox> m_waiting;
};

// The child process of the interrupted save: saves item 50 through the record form in
// the database in folder and, at the point named by stage, says so and waits to be
// killed.
int saveAndWait(const QString &folder, const QString &stage)
{
    // Runs in the child process. It opens the folder the parent prepared and hands that session to
    // the data module's connection before the Caller's query opens.
    suite::install();
    db::Session session;
    session.connection = suite::openDatabase(folder);
    TDataModule_Library dataModule(nullptr, QString());
    dataModule.Database1->setHandle(&session);
    Caller caller;
    // Flushes so the parent's waitForReadyRead sees the line through the pipe, then sleeps
    // forever, so the kill lands exactly at that stage.
    const auto report = [](const char *line) {
        std::fputs(line, stdout);
        std::fflush(stdout);
        for (;;)
            QThread::sleep(1);
    };
    // Replaces the Caller's hook. Under "applied" the child stops inside the commit hook, after
    // the row is applied. The parent then expects no row.
    caller.form->OnCommit = [&](bool) {
        if (stage == u"applied"_s)
            report("applied\n");
    };
    // Queued before NovoRegistro and run from the event loop the modal form enters. It fills the
    // insert row directly on the query and saves with "&Grava".
    QTimer::singleShot(0, caller.form.get(), [&caller] {
        caller.query.fieldByName(u"CODIGO"_s).setValue(50);
        caller.query.fieldByName(u"NOME"_s).setValue(u"Inteiro"_s);
        caller.query.fieldByName(u"VALOR"_s).setValue(7.5);
        caller.form->B_Grava()->click();
    });
    caller.form->NovoRegistro(&caller.query);
    // Reached only after NovoRegistro returned, with the row saved and the form closed.
    report("committed\n");
    return 0;
}

} // namespace

class TestDetailGrid2 : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ItemDatabase> m_db;
    std::unique_ptr<Caller> m_caller;
    // Messages handed to the exception sink in init: the tests count them and search them for the
    // expected error.
    QStringList m_errors;

    ItemForm *form() { return m_caller->form.get(); }

    // The condition is appended as written: "1 = 1" counts every row, 4 seeded plus one saved
    // gives 5.
    qint64 stored(const QString &where)
    {
        return m_db->scalar(u"SELECT COUNT(*) FROM TAVRO.ITEM_TESTE WHERE "_s + where).toLongLong();
    }

private slots:
    // The database comes first, because the Caller's query opens over its connection. The sink is
    // set before any form can report an error.
    void init()
    {
        m_db = std::make_unique<ItemDatabase>();
        m_db->setUser(u"ADMIN"_s);
        m_errors.clear();
        ui::setExceptionSink([this](const QString &message) { m_errors << message; });
        m_caller = std::make_unique<Caller>();
    }

    // The caller goes before the database whose handle its query uses. The sink is cleared because
    // it captures this.
    void cleanup()
    {
        m_caller.reset();
        m_db.reset();
        ui::setExceptionSink({});
    }

    void stripAndMenus()
    {
        // The base alone, without ItemForm, so only the base's own strip and menus are seen.
        TF_DetailGrid2 base(nullptr);
        QCOMPARE(base.objectName(), u"F_DetailGrid2"_s);
        const QList<std::tuple<QToolButton *, QString, QString>>
            buttons{{base.B_Novo(), u"&Novo"_s, u"Grava e insere um novo registro"_s},
                    {base.B_Grava(), u"&Grava"_s, u"Grava e fecha a tela"_s},
                    {base.B_Sair(), u"&Sair"_s, u"Fechar a tela"_s}};
        for (const auto &[button, caption, hint] : buttons) {
            QCOMPARE(button->text(), caption);
            QCOMPARE(button->toolTip(), hint);
            QCOMPARE(button->width(), 76);
            QCOMPARE(button->parentWidget(), base.ToolBar1());
        }
        QStringList menu;
        for (QAction *entry : base.PopupMenu1()->actions())
            menu << entry->objectName() + u' ' + entry->shortcut().toString();
        // N1 is the separator: no shortcut, hence the trailing blank in "N1 ".
        QCOMPARE(menu, (QStringList{u"Novo1 Ins"_s, u"Grava1 Ctrl+S"_s, u"N1 "_s, u"Sair1 Esc"_s}));
        QVERIFY(base.N1()->isSeparator());
        menu.clear();
        for (QAction *entry : base.PopupMenu2()->actions())
            menu << entry->text() + u' ' + entry->shortcut().toString();
        QCOMPARE(menu,
                 (QStringList{u"&Adiciona Ins"_s, u"&Modifica Alt+Return"_s, u"&Exclui Ctrl+Del"_s}));
        // The child-row entries are the derived form's to attach: the form's own keys stay.
        QVERIFY(!base.actions().contains(base.Adiciona1()));
        QVERIFY(base.actions().contains(base.Novo1()));
    }

    // 1, 2 and 3 select Portuguese, Spanish and English. "&Grava" and "&Modifica" stay the same in
    // all three.
    void captionsFollowTheLanguage_data()
    {
        QTest::addColumn<int>("language");
        // Adiciona1 Exclui1 Grava1 Modifica1 Novo1 Sair1
        QTest::addColumn<QStringList>("captions");
        QTest::newRow("Portuguese") << 1
                                    << QStringList{u"&Adiciona"_s,
                                                   u"&Exclui"_s,
                                                   u"&Grava"_s,
                                                   u"&Modifica"_s,
                                                   u"&Novo"_s,
                                                   u"&Sair"_s};
        QTest::newRow("Spanish") << 2
                                 << QStringList{u"&Añade"_s,
                                                u"&Borra"_s,
                                                u"&Grava"_s,
                                                u"&Modifica"_s,
                                                u"&Nuevo"_s,
                                                u"&Salir"_s};
        QTest::newRow("English") << 3
                                 << QStringList{u"&Adds"_s,
                                                u"&Delete"_s,
                                                u"&Grava"_s,
                                                u"&Modifica"_s,
                                                u"&New"_s,
                                                u"E&xit"_s};
    }

    // The menu entries follow the dispatcher; the prompts stay Portuguese.
    void captionsFollowTheLanguage()
    {
        QFETCH(int, language);
        QFETCH(QStringList, captions);
        // The dispatcher belongs to the data module that ItemDatabase creates.
        ui::LanguageDispatcher *dispatcher = m_db->dataModule->siLangDispatcher_Main;
        dispatcher->setActiveLanguage(language);
        const QStringList seen{form()->Adiciona1()->text(),
                               form()->Exclui1()->text(),
                               form()->Grava1()->text(),
                               form()->Modifica1()->text(),
                               form()->Novo1()->text(),
                               form()->Sair1()->text()};
        QCOMPARE(seen, captions);

        QMessageBox::StandardButton answer = QMessageBox::NoButton;
        QString prompt;
        ModalAnswers answers;
        // Answers No to the delete prompt. The prompt is expected in Portuguese whatever language
        // is active.
        answers.add(u"MessageBox"_s, [&](QWidget *window) {
            prompt = qobject_cast<QMessageBox *>(window)->text();
            qobject_cast<QMessageBox *>(window)->button(QMessageBox::No)->click();
            answer = QMessageBox::No;
        });
        QVERIFY(m_caller->query.locate(u"CODIGO"_s, {2}));
        form()->ExcluiRegistro(&m_caller->query);
        QCOMPARE(prompt, u"Deseja excluir registro?"_s);
        QCOMPARE(answer, QMessageBox::No);
        // Back to Portuguese so the captions of later tests are the first row's.
        dispatcher->setActiveLanguage(1);
    }

    // A new row typed and saved with "&Grava": one transaction, the hook told it is no
    // deletion, the form closed, the cache emptied.
    void saveNewRow()
    {
        // Read when the form first becomes the active modal window, before anything is typed.
        bool focusedFirst = false;
        ModalAnswers answers;
        answers.add(u"F_ItemDetalhe"_s, [&](QWidget *) {
            focusedFirst = QApplication::focusWidget() == form()->E_CODIGO;
            // Plain keyClicks: the focus is expected on E_CODIGO already.
            QTest::keyClicks(form()->E_CODIGO, u"20"_s);
            type(form()->E_NOME, u"Novo"_s);
            type(form()->E_VALOR, u"12"_s);
            form()->B_Grava()->click();
        });
        // Blocks in the form's modal loop until the answer's "&Grava" closes it.
        form()->NovoRegistro(&m_caller->query);
        QVERIFY(answers.allAnswered());
        QVERIFY(focusedFirst);
        QVERIFY(m_errors.isEmpty());
        QCOMPARE(stored(u"CODIGO = 20 AND NOME = 'Novo' AND VALOR = 12"_s), 1);
        QCOMPARE(m_caller->commits, QList<bool>{false});
        QVERIFY(!form()->isVisible());
        QCOMPARE(m_caller->query.state(), db::DataSetState::Browse);
        QVERIFY(!m_caller->query.updatesPending());
        QVERIFY(!m_caller->query.database()->inTransaction());
        // One exit entry only: E_NOME's handler ran when the focus moved on to E_VALOR with "Novo"
        // in it. Saving from E_VALOR does not run it again.
        QCOMPARE(form()->log, (QStringList{u"exit Novo"_s, u"post"_s}));
    }

    // An untouched new row closes without a prompt. A default VALOR of 0 set on insert counts as a
    // change and prompts. Cancel keeps the form open, "Ana" plus "x" still shown, and a second Esc
    // asks again. Yes stores "Anax". User CONSULTA closes without a prompt and keeps "Ana".
    void closing_data()
    {
        QTest::addColumn<bool>("newRow");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("defaultValue"); // the row gets a value on insert
        QTest::addColumn<QString>("typed");     // into the name
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("storedName"); // item 1, or the new item 60
        QTest::addColumn<QString>("listedName");

        QTest::newRow("new row left empty")
            << true << u"ADMIN"_s << false << QString() << QStringList() << QString() << QString();
        QTest::newRow("new row with a default") << true << u"ADMIN"_s << true << QString()
                                                << QStringList{u"No"_s} << QString() << QString();
        QTest::newRow("typed, No") << false << u"ADMIN"_s << false << u"x"_s << QStringList{u"No"_s}
                                   << u"Ana"_s << u"Ana"_s;
        QTest::newRow("typed, Cancel, then No")
            << false << u"ADMIN"_s << false << u"x"_s << QStringList{u"Cancel"_s, u"No"_s}
            << u"Ana"_s << u"Ana"_s;
        QTest::newRow("typed, Yes") << false << u"ADMIN"_s << false << u"x"_s
                                    << QStringList{u"Yes"_s} << u"Anax"_s << u"Anax"_s;
        QTest::newRow("view only")
            << false << u"CONSULTA"_s << false << u"x"_s << QStringList() << u"Ana"_s << u"Ana"_s;
    }

    // Esc after changes asks before closing; whatever is left unsaved is gone afterwards.
    void closing()
    {
        QFETCH(bool, newRow);
        QFETCH(QString, user);
        QFETCH(bool, defaultValue);
        QFETCH(QString, typed);
        QFETCH(QStringList, answers);
        QFETCH(QString, storedName);
        QFETCH(QString, listedName);
        m_db->setUser(user);
        if (defaultValue) {
            m_caller->query.events.afterInsert = [](db::Query &query) {
                query.fieldByName(u"VALOR"_s).setValue(0);
            };
        }
        // The new row gets code 60, unused by the seed rows. An existing row is item 1, "Ana".
        const int code = newRow ? 60 : 1;

        QString prompt;
        QString keptWhileOpen;
        ModalAnswers modal;
        modal.add(u"F_ItemDetalhe"_s, [&](QWidget *window) {
            // A new row gets its code only when a name is typed too. The "new row with a default"
            // row types nothing at all.
            if (newRow && !typed.isEmpty())
                QTest::keyClicks(form()->E_CODIGO, QString::number(code));
            if (!typed.isEmpty())
                type(form()->E_NOME, typed);
            QTest::keyClick(window, Qt::Key_Escape);
        });
        // Answers are queued in the order the windows come. After a Cancel the form becomes the
        // active modal window again and needs an answer of its own to press Esc.
        for (const QString &answer : answers) {
            // answer is captured by value because the loop variable is gone by the time the timer
            // runs the lambda.
            modal.add(u"MessageBox"_s, [&prompt, answer](QWidget *window) {
                prompt = qobject_cast<QMessageBox *>(window)->text();
                press(buttonNamed(answer))(window);
            });
            if (answer == u"Cancel"_s) {
                modal.add(u"F_ItemDetalhe"_s, [&](QWidget *window) {
                    keptWhileOpen = form()->E_NOME->text();
                    QTest::keyClick(window, Qt::Key_Escape);
                });
            }
        }
        Unexpected unexpected(modal);
        if (newRow)
            form()->NovoRegistro(&m_caller->query);
        else {
            QVERIFY(m_caller->query.locate(u"CODIGO"_s, {code}));
            form()->AlteraRegistro(&m_caller->query);
        }

        QVERIFY(modal.allAnswered());
        QCOMPARE(unexpected.seen, QStringList());
        QCOMPARE(prompt,
                 answers.isEmpty() ? QString() : u"Dados alterados. Deseja gravar o registro?"_s);
        if (answers.contains(u"Cancel"_s))
            QCOMPARE(keptWhileOpen, u"Ana"_s + typed);
        QVERIFY(!form()->isVisible());
        QCOMPARE(m_caller->query.state(), db::DataSetState::Browse);
        QVERIFY(!m_caller->query.updatesPending());
        QCOMPARE(m_db->scalar(u"SELECT NOME FROM TAVRO.ITEM_TESTE WHERE CODIGO = %1"_s.arg(code))
                     .toString(),
                 storedName);
        QCOMPARE(m_caller->storedName(code), listedName);
        // Still the four seeded rows: a discarded new row leaves the list too.
        QCOMPARE(m_caller->query.recordCount(), 4);
    }

    // A value of -1 breaks the table's CHECK (VALOR >= 0). 5 passes, so the other rows fail only
    // through the switch their failure turns on.
    void failedSave_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("valor");
        QTest::addColumn<QString>("error");
        QTest::newRow("save rule refuses the post")
            << u"post"_s << u"5"_s << u"Valor obrigatório"_s;
        // In each engine's words, as Oracle's: "check constraint (...) violated".
        QTest::newRow("database rejects the row")
            << u"database"_s << u"-1"_s << u"check constraint"_s;
        QTest::newRow("commit hook fails after the write")
            << u"hook"_s << u"5"_s << u"ORA-20001: fechamento bloqueado"_s;
        QTest::newRow("exit handler refuses") << u"exit"_s << u"5"_s << u"Nome inválido"_s;
    }

    // A failed save writes nothing, keeps the form open on the row in edit with what the
    // user typed, and saves whole once the cause is gone.
    void failedSave()
    {
        QFETCH(QString, failure);
        QFETCH(QString, valor);
        QFETCH(QString, error);
        // Only one cause is switched on per row. The second answer clears all three before saving
        // again.
        m_caller->refusePost = failure == u"post"_s;
        m_caller->refuseCommit = failure == u"hook"_s;
        form()->refuseExit = failure == u"exit"_s;

        bool editing = false;
        QString nameShown;
        bool openAfterFailure = false;
        qint64 storedAfterFailure = -1;
        bool transactionAfterFailure = true;
        ModalAnswers modal;
        // The name is typed last so the focus stays in E_NOME. Ctrl+S then saves with the exit
        // handler still to run, which the "exit" row needs.
        modal.add(u"F_ItemDetalhe"_s, [&](QWidget *) {
            QTest::keyClicks(form()->E_CODIGO, u"30"_s);
            type(form()->E_VALOR, valor);
            type(form()->E_NOME, u"Trinta"_s);
            QTest::keyClick(form()->E_NOME, Qt::Key_S, Qt::ControlModifier);
        });
        // The failure went to the sink and the form stayed open, so it becomes the active modal
        // window again. This answer takes its snapshot there.
        modal.add(u"F_ItemDetalhe"_s, [&](QWidget *) {
            openAfterFailure = form()->isVisible();
            const db::DataSetState state = m_caller->query.state();
            editing = state == db::DataSetState::Edit || state == db::DataSetState::Insert;
            nameShown = form()->E_NOME->text();
            storedAfterFailure = stored(u"CODIGO = 30"_s);
            transactionAfterFailure = m_caller->query.database()->inTransaction();
            // The cause goes away and the same row is saved.
            m_caller->refusePost = m_caller->refuseCommit = form()->refuseExit = false;
            // Replaces the -1 with 5. Moving the focus to E_NOME leaves the value edit as a user
            // would before saving.
            if (failure == u"database"_s) {
                form()->E_VALOR->setFocus();
                form()->E_VALOR->selectAll();
                QTest::keyClicks(form()->E_VALOR, u"5"_s);
                form()->E_NOME->setFocus();
            }
            form()->B_Grava()->click();
        });
        Unexpected unexpected(modal);
        form()->NovoRegistro(&m_caller->query);

        QVERIFY(modal.allAnswered());
        QCOMPARE(unexpected.seen, QStringList());
        // One error only: the retry after the cause is gone reports nothing.
        QCOMPARE(m_errors.size(), 1);
        QVERIFY2(m_errors.first().contains(error, Qt::CaseInsensitive),
                 qPrintable(m_errors.first()));
        QVERIFY(openAfterFailure);
        QCOMPARE(storedAfterFailure, 0);
        QVERIFY(!transactionAfterFailure);
        QVERIFY(editing);
        QCOMPARE(nameShown, u"Trinta"_s);
        QCOMPARE(stored(u"CODIGO = 30 AND NOME = 'Trinta' AND VALOR = 5"_s), 1);
        // Four seeded items plus item 30.
        QCOMPARE(stored(u"1 = 1"_s), 5);
        QVERIFY(!form()->isVisible());
    }

    void saveRefusedForAnotherUsersChange_data()
    {
        QTest::addColumn<QString>("otherUser"); // what a second session does to item 2
        QTest::addColumn<QString>("listed");    // the list's row after the form closes
        QTest::addColumn<QString>("stored");    // item 2's name in the database
        QTest::newRow("changed") << u"UPDATE TAVRO.ITEM_TESTE SET NOME = 'Outro' WHERE CODIGO = 2"_s
                                 << u"2 Outro"_s << u"Outro"_s;
        QTest::newRow("deleted") << u"DELETE FROM TAVRO.ITEM_TESTE WHERE CODIGO = 2"_s
                                 << u"3 Carla"_s << QString();
    }

    // Another user changed or deleted the row while the form was open: the save is
    // refused, and once the form closes the list shows the row as stored, not as it was.
    void saveRefusedForAnotherUsersChange()
    {
        QFETCH(QString, otherUser);
        QFETCH(QString, listed);
        QFETCH(QString, stored);
        // A database in its own folder, so a second connection opened on it acts as another user's
        // session over the same rows.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        db::Session session;
        {
            auto connection = suite::openDatabase(folder.path());
            suite::createSchema(*connection);
            connection->executeScript(itemTableScript());
            session.connection = std::move(connection);
        }
        const auto other = suite::openDatabase(folder.path());
        db::Database &database = *m_db->dataModule->Database1;
        db::Query &list = m_caller->query;
        // Closed before the handle changes and reopened on the new session below.
        list.close();
        database.setHandle(&session);
        // Runs on every way out, failed checks included, so cleanup finds the query closed and the
        // suite handle back in place.
        const auto restore = qScopeGuard([&] {
            list.close();
            database.setHandle(m_db->suite.handle());
        });
        m_db->setUser(u"ADMIN"_s);
        // Keyed on CODIGO, so applying the change compares item 2 with the database and detects
        // the other session's update or delete.
        m_caller->update.setConcurrencyCheck(u"TAVRO.ITEM_TESTE"_s, {u"CODIGO"_s});
        list.open();
        QVERIFY(list.locate(u"CODIGO"_s, {2}));

        ModalAnswers modal;
        // The other session changes item 2 while the form is open, then "x" is typed and saved.
        // The refused save leaves the form open for the second answer.
        modal.add(u"F_ItemDetalhe"_s, [&](QWidget *) {
            other->executeScript(otherUser);
            type(form()->E_NOME, u"x"_s);
            form()->B_Grava()->click();
        });
        modal.add(u"F_ItemDetalhe"_s, [&](QWidget *) { form()->B_Sair()->click(); });
        modal.add(u"MessageBox"_s, press(QMessageBox::No)); // what was typed is dropped
        Unexpected unexpected(modal);
        form()->AlteraRegistro(&list);

        QVERIFY(modal.allAnswered());
        QCOMPARE(unexpected.seen, QStringList());
        QCOMPARE(m_errors.size(), 1);
        QVERIFY2(m_errors.first().contains(u"por outro usuário"_s), qPrintable(m_errors.first()));
        // Shows the list row after the form closed: the other user's name, or item 3 when item 2
        // is gone.
        QCOMPARE(list.fieldByName(u"CODIGO"_s).asString() + u' '
                     + list.fieldByName(u"NOME"_s).asString(),
                 listed);
        auto name = other->prepare(u"SELECT NOME FROM TAVRO.ITEM_TESTE WHERE CODIGO = 2"_s);
        // No row found gives an empty name, which the "deleted" row expects.
        QCOMPARE(name->step() ? name->value(0).toString() : QString(), stored);
    }

    // -3 breaks the CHECK on VALOR, so the second row's save fails.
    void novoButton_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::addColumn<bool>("saved");
        QTest::newRow("saves and starts the next row") << u"8"_s << true;
        QTest::newRow("row that fails stays") << u"-3"_s << false;
    }

    // "&Novo" saves the row and starts the next one as the opening did; a row that fails
    // stays on screen in edit.
    void novoButton()
    {
        QFETCH(QString, valor);
        QFETCH(bool, saved);
        db::DataSetState after = db::DataSetState::Inactive;
        QString nameAfter;
        int showsAfter = 0;
        bool focusAfter = false;
        ModalAnswers modal;
        modal.add(u"F_ItemDetalhe"_s, [&](QWidget *) {
            QTest::keyClicks(form()->E_CODIGO, u"40"_s);
            type(form()->E_NOME, u"Quarenta"_s);
            type(form()->E_VALOR, valor);
            // On success the form starts the next row: Insert state, an empty name, a second
            // FormShow and the focus on E_CODIGO. On failure the row stays in Edit with
            // "Quarenta".
            form()->B_Novo()->click();
            after = m_caller->query.state();
            nameAfter = form()->E_NOME->text();
            showsAfter = form()->shows;
            focusAfter = QApplication::focusWidget() == form()->E_CODIGO;
            // After a success the fresh empty row closes without a prompt. After a failure the
            // unsaved row prompts and is answered No.
            QTest::keyClick(form(), Qt::Key_Escape);
        });
        // The failing row is still unsaved when the form closes.
        if (!saved)
            modal.add(u"MessageBox"_s, press(QMessageBox::No));
        Unexpected unexpected(modal);
        form()->NovoRegistro(&m_caller->query);

        QVERIFY(modal.allAnswered());
        QCOMPARE(unexpected.seen, QStringList());
        QCOMPARE(m_errors.size(), saved ? 0 : 1);
        QCOMPARE(after, saved ? db::DataSetState::Insert : db::DataSetState::Edit);
        QCOMPARE(nameAfter, saved ? QString() : u"Quarenta"_s);
        QCOMPARE(showsAfter, saved ? 2 : 1);
        QCOMPARE(focusAfter, saved);
        QCOMPARE(stored(u"CODIGO = 40"_s), saved ? 1 : 0);
        QCOMPARE(m_caller->query.recordCount(), saved ? 5 : 4);
    }

    void deletion_data()
    {
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("gone");
        QTest::newRow("confirmed") << 2 << u"Yes"_s << true;
        QTest::newRow("declined") << 2 << u"No"_s << false;
        // Item 3 has a child row in ITEM_TESTE_FILHO, so the database refuses its delete.
        QTest::newRow("rejected by the database") << 3 << u"Yes"_s << false;
    }

    // A delete the database rejects reaches the error window and the row stays listed, the
    // current one still.
    void deletion()
    {
        QFETCH(int, codigo);
        QFETCH(QString, answer);
        QFETCH(bool, gone);
        QVERIFY(m_caller->query.locate(u"CODIGO"_s, {codigo}));
        ModalAnswers modal;
        modal.add(u"MessageBox"_s, press(buttonNamed(answer)));
        // As the list's "&Exclui" calls it: inside its handler's guard.
        ui::runGuarded([&] { form()->ExcluiRegistro(&m_caller->query); });

        QVERIFY(modal.allAnswered());
        const bool rejected = codigo == 3;
        QCOMPARE(m_errors.size(), rejected ? 1 : 0);
        QCOMPARE(stored(u"CODIGO = %1"_s.arg(codigo)), gone ? 0 : 1);
        if (!gone)
            QCOMPARE(m_caller->query.fieldByName(u"CODIGO"_s).asInteger(), codigo);
        QCOMPARE(m_caller->query.locate(u"CODIGO"_s, {codigo}), !gone);
        // Three rows when one is gone, otherwise all four.
        QCOMPARE(m_caller->query.recordCount(), gone ? 3 : 4);
        QVERIFY(!m_caller->query.updatesPending());
        QVERIFY(!m_caller->query.database()->inTransaction());
        // Only a delete that went through reaches the hook, flagged true.
        QCOMPARE(m_caller->commits, gone ? QList<bool>{true} : QList<bool>());
    }

    void viewOnly_data()
    {
        QTest::addColumn<int>("openings");
        QTest::newRow("one view-only opening") << 1;
        QTest::newRow("two view-only openings") << 2;
    }

    // View-only mode disables saving until the next new-row opening, which brings back
    // the states from before view-only mode began.
    void viewOnly()
    {
        QFETCH(int, openings);
        // A snapshot of the enabled and read-only states while the form is shown.
        struct Seen
        {
            bool grava, novo, grava1, novo1, extra, sair, sair1, filhosReadOnly;
            int showsBefore;
        };
        const auto look = [this](int showsBefore) {
            return Seen{form()->B_Grava()->isEnabled(),
                        form()->B_Novo()->isEnabled(),
                        form()->Grava1()->isEnabled(),
                        form()->Novo1()->isEnabled(),
                        form()->B_Extra->isEnabled(),
                        form()->B_Sair()->isEnabled(),
                        form()->Sair1()->isEnabled(),
                        form()->G_Filhos->isReadOnly(),
                        showsBefore};
        };
        QList<Seen> seen;
        m_db->setUser(u"CONSULTA"_s);
        QVERIFY(m_caller->query.locate(u"CODIGO"_s, {1}));
        for (int i = 0; i < openings; ++i) {
            ModalAnswers modal;
            modal.add(u"F_ItemDetalhe"_s, [&](QWidget *window) {
                // shows already counts this showing, so after two openings the last snapshot holds
                // 2.
                seen << look(form()->shows);
                QTest::keyClick(window, Qt::Key_Escape);
            });
            form()->AlteraRegistro(&m_caller->query);
            QVERIFY(modal.allAnswered());
        }
        for (const Seen &s : seen) {
            QVERIFY(!s.grava && !s.novo && !s.grava1 && !s.novo1 && !s.extra);
            QVERIFY(s.sair && s.sair1);
            QVERIFY(s.filhosReadOnly);
        }
        QCOMPARE(seen.last().showsBefore, openings);

        // ADMIN and a new-row opening bring back the states from before view-only mode: saving
        // enabled, B_Extra still disabled, G_Filhos writable and G_Fixa read-only.
        m_db->setUser(u"ADMIN"_s);
        ModalAnswers modal;
        modal.add(u"F_ItemDetalhe"_s, [&](QWidget *window) {
            seen << look(form()->shows);
            QTest::keyClick(window, Qt::Key_Escape);
        });
        form()->NovoRegistro(&m_caller->query);
        QVERIFY(modal.allAnswered());
        const Seen &restored = seen.last();
        QVERIFY(restored.grava && restored.novo && restored.grava1 && restored.novo1);
        QVERIFY(!restored.extra);
        QVERIFY(!restored.filhosReadOnly);
        QVERIFY(form()->G_Fixa->isReadOnly());
        QCOMPARE(form()->shows, openings + 1);
        // Nothing saved is left behind after the restore, whether one or two view-only openings
        // came before it.
        QCOMPARE(form()->SavedObjectsCount(), 0);
    }

    // Consulting disables saving while shown and gives it back afterwards.
    void consult()
    {
        bool savingOff = false;
        ModalAnswers modal;
        modal.add(u"F_ItemDetalhe"_s, [&](QWidget *window) {
            savingOff = !form()->B_Grava()->isEnabled() && !form()->B_Novo()->isEnabled()
                        && !form()->Grava1()->isEnabled() && !form()->Novo1()->isEnabled();
            QTest::keyClick(window, Qt::Key_Escape);
        });
        form()->ConsultaRegistro(&m_caller->query);
        QVERIFY(modal.allAnswered());
        QVERIFY(savingOff);
        // Checked after the form closed: saving is back.
        QVERIFY(form()->B_Grava()->isEnabled() && form()->Novo1()->isEnabled());
    }

    void exitHandlerOnce_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Ctrl+S") << u"shortcut"_s;
        QTest::newRow("button") << u"button"_s;
    }

    // Saving with the focus in an edit runs its exit handler once, with the typed text
    // already in the field, before the post.
    void exitHandlerOnce()
    {
        QFETCH(QString, how);
        QVERIFY(m_caller->query.locate(u"CODIGO"_s, {2}));
        ModalAnswers modal;
        modal.add(u"F_ItemDetalhe"_s, [&](QWidget *) {
            // Item 2's name is "bruno", so the field reads "bruno!" when its exit handler runs.
            type(form()->E_NOME, u"!"_s);
            if (how == u"shortcut"_s)
                QTest::keyClick(form()->E_NOME, Qt::Key_S, Qt::ControlModifier);
            else
                form()->B_Grava()->click();
        });
        form()->AlteraRegistro(&m_caller->query);
        QVERIFY(modal.allAnswered());
        QCOMPARE(form()->log, (QStringList{u"exit bruno!"_s, u"post"_s}));
        QCOMPARE(stored(u"CODIGO = 2 AND NOME = 'bruno!'"_s), 1);
    }

    void killedInTheMiddleOfASave_data()
    {
        QTest::addColumn<QString>("stage");
        QTest::addColumn<qint64>("rows");
        // "applied" stops inside the commit hook, before the commit, so no row may survive.
        // "committed" stops after NovoRegistro returned, so the row is kept.
        QTest::newRow("between apply and commit") << u"applied"_s << qint64(0);
        QTest::newRow("after the commit") << u"committed"_s << qint64(1);
    }

    // The process dies with the row written but not committed, or committed: the
    // database then holds the whole row or none of it.
    void killedInTheMiddleOfASave()
    {
        if (test::onServer())
            QSKIP("a database folder of the embedded engine; the server keeps its own log");
        QFETCH(QString, stage);
        QFETCH(qint64, rows);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        {
            auto connection = suite::openDatabase(folder.path());
            suite::createSchema(*connection);
            connection->executeScript(itemTableScript());
        }
        QProcess child;
        // The same executable; main sees the flag and runs saveAndWait instead of the tests.
        child.start(QCoreApplication::applicationFilePath(),
                    {u"--save-and-wait"_s, folder.path(), stage});
        QVERIFY(child.waitForStarted());
        QByteArray said;
        // Reads until a whole line arrives or a 20-second wait brings nothing.
        while (!said.contains('\n') && child.waitForReadyRead(20000))
            said += child.readAllStandardOutput();
        QCOMPARE(said.trimmed(), stage.toLatin1());
        // Killed only once it has said it reached the stage.
        child.kill();
        QVERIFY(child.waitForFinished());

        auto connection = suite::openDatabase(folder.path());
        auto count = connection->prepare(
            u"SELECT COUNT(*) FROM TAVRO.ITEM_TESTE WHERE CODIGO = 50"_s);
        QVERIFY(count->step());
        QCOMPARE(count->value(0).toLongLong(), rows);
        // Counting with every field must give the same number: one complete row, or none at all.
        auto whole = connection->prepare(u"SELECT COUNT(*) FROM TAVRO.ITEM_TESTE"
                                         " WHERE CODIGO = 50 AND NOME = 'Inteiro'"
                                         " AND VALOR = 7.5"_s);
        QVERIFY(whole->step());
        QCOMPARE(whole->value(0).toLongLong(), rows);
    }
};

int main(int argc, char *argv[])
{
    // Created before the branch, because the child process uses widgets and timers as much as the
    // tests do.
    QApplication app(argc, argv);
    // Program name, flag, folder and stage make four arguments.
    if (argc == 4 && qstrcmp(argv[1], "--save-and-wait") == 0)
        return saveAndWait(QString::fromLocal8Bit(argv[2]), QString::fromLatin1(argv[3]));
    TestDetailGrid2 test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_detailgrid2.moc"

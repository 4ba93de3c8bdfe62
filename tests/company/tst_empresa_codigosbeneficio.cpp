// The fiscal benefit code table: the refresh of the cache from the fiscal web service (a
// local service on 127.0.0.1), the divergence list, the code checks, the marks and the
// corrections written to the company's benefit rows.

#include "tests/common/ScopedEnv.h"
#include "tests/company/EmpresaTestCase.h"

#include "company/dialogs/TF_EmpresaDetalheBeneficioFiscal.h"
#include "host/FiscalServiceDemo.h"
#include "lookup/TF_PesquisaGlobal5.h"
#include "platform/db/Query.h"
#include "platform/net/LoopbackHttpServer.h"
#include "platform/ui/BusyWindow.h"
#include "platform/widgets/CxGridDBBandedTableView.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

using namespace std::chrono_literals;
using tavro::net::HttpServerAnswer;
using tavro::net::HttpServerRequest;
using tavro::net::LoopbackHttpServer;
using tavro::ui::MessageIcon;

namespace {

// The user and password the server demands, put in the environment by init; the refresh test
// checks that neither the password nor its encoded form appears in any box, error or log line.
const QByteArray kUser = "fiscal";
const QByteArray kPassword = "s3nha-Do-Servico";
// The path the dialog must request for the MS codes when the path variable is unset; the redirect
// cases answer 302 only at this path.
const QByteArray kPath = "/datasnap/rest/TServicoFiscal/BeneficioICMS/MS";

// The value of an HTTP Basic Authorization header: "Basic " followed by the Base64 of
// "user:password".
QByteArray basic(const QByteArray &user, const QByteArray &password)
{
    return "Basic " + (user + ':' + password).toBase64();
}

// One benefit code as the service writes it; a null QJsonValue() is JSON null.
QJsonObject codigo(const char *codigo,
                   const char *cst,
                   QJsonValue inicio,
                   QJsonValue fim,
                   QJsonValue operacao,
                   const char *uf = "MS")
{
    // Keys are the service's names, and every code carries the same last-update stamp.
    return {{"codigo_beneficio", codigo},
            {"uf", uf},
            {"cst", cst},
            {"inicio_vigencia", inicio},
            {"fim_vigencia", fim},
            {"data_ultima_atualizacao", "2024-07-01T09:00:00"},
            {"operacao", operacao}};
}

// A code with a start of validity and a null end, so it is current.
QJsonObject valido(const char *code, const char *cst, const char *operacao)
{
    return codigo(code, cst, "2020-01-01T00:00:00", QJsonValue(), operacao);
}

// {"result": [elements...]}: each element is an array of codes, or a faulty value.
QByteArray result(std::initializer_list<QJsonValue> elementos)
{
    // Elements are appended as given, so a test can put a string where an array is expected.
    QJsonArray array;
    for (const QJsonValue &elemento : elementos)
        array.append(elemento);
    return QJsonDocument(QJsonObject{{"result", array}}).toJson();
}

// The service's codes for MS: 040's current code of company 1 expired, 051 with two
// codes, 060 new; MS810099 would make 040 "Ambas" beside company 1's interstate code.
QByteArray respostaValida()
{
    // All seven codes sit in one array element, and the cache must come out as kCacheValido.
    return result(
        {QJsonArray{valido("MS800001", "020", "A"),
                    codigo("MS810003", "040", "2019-04-01T00:00:00", "2023-12-31T00:00:00", "I"),
                    valido("MS810004", "040", "F"),
                    valido("MS810099", "040", "A"),
                    valido("MS820001", "051", "A"),
                    valido("MS820002", "051", "I"),
                    valido("MS860001", "060", "A")}});
}

// Formatted as cache() reads the table: code, CST, state, start, end or "-", operation or "-",
// ordered by code.
const QStringList kCacheValido{"MS800001 020 MS 2020-01-01 - A",
                               "MS810003 040 MS 2019-04-01 2023-12-31 I",
                               "MS810004 040 MS 2020-01-01 - F",
                               "MS810099 040 MS 2020-01-01 - A",
                               "MS820001 051 MS 2020-01-01 - A",
                               "MS820002 051 MS 2020-01-01 - I",
                               "MS860001 060 MS 2020-01-01 - A"};
// Formatted as rows() reads the list, "CST action": 020 is absent because company 1's code for it
// is current, 040 is to be updated because that code expired, and 051 and 060, where company 1 has
// no row, are to be included.
const QStringList kListaValida{"040 Atualizar", "051 Incluir", "060 Incluir"};
// What the demo's cache gives company 1.
const QStringList kListaDemo{"040 Atualizar", "051 Incluir", "090 Incluir"};

// One message box as the hook saw it, kept in order in m_boxes.
struct Box
{
    MessageIcon icon;
    QString text;
};

} // namespace

class tst_EmpresaCodigosBeneficio : public EmpresaTestCase
{
    Q_OBJECT

    std::unique_ptr<LoopbackHttpServer> m_server;
    // The global lookup window the dialog opens, installed by init and removed by cleanup.
    std::unique_ptr<TF_PesquisaGlobal5> m_lookup;
    QList<Box> m_boxes;
    QList<tavro::ui::MessageAnswer> m_answers; // to questions, in order; Yes when none left
    // Every Qt log message of the test, gathered by collectLog.
    QStringList m_logs;
    // Puts back the variables it changed, in cleanup.
    tavro::test::ScopedEnv m_env;

    // Static because qInstallMessageHandler takes a plain function; null outside a test, when
    // messages are dropped.
    static QStringList *s_logs;
    static void collectLog(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        if (s_logs)
            *s_logs << message;
    }

    // The first column of every row of a statement run on the suite's connection.
    QStringList strings(const QString &sql)
    {
        QStringList out;
        auto statement = m_fx->db.suite.query(sql);
        while (statement->step())
            out << statement->value(0).toString();
        return out;
    }

    // One string per code with nulls shown as "-", ordered by that string, which starts with the
    // code.
    QStringList cache()
    {
        return strings("SELECT CODIGO_BENEFICIO || ' ' || CST || ' ' || UF || ' ' ||"
                       " NVL(TO_CHAR(INICIO_VIGENCIA, 'YYYY-MM-DD'), '-') || ' ' ||"
                       " NVL(TO_CHAR(FIM_VIGENCIA, 'YYYY-MM-DD'), '-') || ' ' || NVL(OPERACAO, '-')"
                       " FROM TAVRO_FIS.BENEFICIO_ICMS_WS ORDER BY 1");
    }

    // One string per benefit row of the company, "id CST code operation", ordered by id.
    QStringList beneficiosEmpresa(int empresa)
    {
        return strings(QStringLiteral("SELECT ID_EMPRESA_BENEFICIO_ICMS || ' ' ||"
                                      " CODIGO_SITUACAO_TRIBUTARIA || ' ' || CODIGO_BENEFICIO"
                                      " || ' ' || NVL(OPERACAO, '-')"
                                      " FROM TAVRO_FIS.EMPRESA_BENEFICIO_ICMS"
                                      " WHERE CODIGO_EMPRESA = %1 ORDER BY 1")
                           .arg(empresa));
    }

    // Reads every row through valueAt by field position rather than by moving through the query.
    static QStringList rows(tavro::db::Query &list)
    {
        QStringList out;
        const int cst = list.fieldByName("CST").index();
        const int operacao = list.fieldByName("OPERACAO").index();
        for (int row = 0; row < list.recordCount(); ++row)
            out << list.valueAt(row, cst).toString() + u' '
                       + list.valueAt(row, operacao).toString();
        return out;
    }

    QStringList boxTexts() const
    {
        QStringList out;
        for (const Box &box : m_boxes)
            out << box.text;
        return out;
    }

    // Replaces the server's responder; the last call wins, so refresh can override serveBody's
    // answer for some kinds.
    void serve(std::function<HttpServerAnswer(const HttpServerRequest &)> answer)
    {
        m_server->setResponder(std::move(answer));
    }

    // The service answers body to the right credentials, 401 to any other.
    void serveBody(const QByteArray &body)
    {
        serve([body](const HttpServerRequest &request) -> HttpServerAnswer {
            // The 401 body is the text the dialog shows, as the wrong credentials row expects.
            if (request.headers.value("authorization") != basic(kUser, kPassword))
                return {401, "Unauthorized", "Usuário ou senha inválidos.", {}};
            return {200, "OK", body, {{"Content-Type", "application/json"}}};
        });
    }

    // The dialog opened on a company, once its first refresh has built the list.
    std::unique_ptr<TF_EmpresaDetalheBeneficioFiscal> open(int empresa)
    {
        // FormCreate runs before the company is set; showing the dialog starts its first refresh,
        // which ends with the list open.
        auto dialog = std::make_unique<TF_EmpresaDetalheBeneficioFiscal>(nullptr);
        dialog->FormCreate();
        dialog->codigo_empresa = empresa;
        // Keeps the held-reply cases short.
        dialog->setTempoLimiteServico(500ms);
        dialog->show();
        dialog->activateWindow();
        // Waits up to ten seconds for the list, whatever the service answered.
        const bool listed
            = QTest::qWaitFor([&] { return dialog->Q_BeneficioFiscal_Divergente->isActive(); },
                              10000);
        // QVERIFY returns from the function it sits in, and this one must return a dialog, so it
        // sits in a lambda; a failed wait is recorded and the dialog is still returned.
        [&] { QVERIFY2(listed, "the list was never opened"); }();
        return dialog;
    }

    void editRow(TF_EmpresaDetalheBeneficioFiscal &dialog, const QString &cst)
    {
        tavro::db::Query &list = *dialog.Q_BeneficioFiscal_Divergente;
        // Fails the test when no row of that CST is listed.
        QVERIFY(list.locate("CST", {cst}));
        list.edit();
    }

    // The row of that CST marked, with a suggested code when one is given.
    void mark(TF_EmpresaDetalheBeneficioFiscal &dialog, const QString &cst, const QString &code)
    {
        tavro::db::Query &list = *dialog.Q_BeneficioFiscal_Divergente;
        editRow(dialog, cst);
        // Without a code the row is marked as it stands, which applyRefused uses for a marked row
        // without a suggestion.
        if (!code.isEmpty())
            list.fieldByName("CODIGO_BENEFICIO_SUGERIDO").setAsString(code);
        list.fieldByName("APLICAR").setAsString("1");
        list.post();
    }

private slots:
    void init()
    {
        setUpCompanyTest();
        // The state collected per test starts empty.
        m_boxes.clear();
        m_answers.clear();
        m_logs.clear();
        // Records every box; a question takes the next queued answer, or Yes when none is queued,
        // and a plain message gets a default reply.
        tavro::ui::MessageService::setHook([this](const tavro::ui::MessageRequest &request) {
            m_boxes << Box{request.icon, request.text};
            tavro::ui::MessageReply reply;
            if (request.kind != tavro::ui::MessageRequest::Kind::Message)
                reply.answer = m_answers.isEmpty() ? tavro::ui::MessageAnswer::Yes
                                                   : m_answers.takeFirst();
            return reply;
        });
        // s_logs points at this test's list before the handler that writes to it is installed.
        s_logs = &m_logs;
        qInstallMessageHandler(collectLog);
        // A new loopback server per test, whose base address the configuration then names.
        m_server = std::make_unique<LoopbackHttpServer>(nullptr);
        QVERIFY(m_server->listen());
        m_fx->db.exec(QStringLiteral("UPDATE TAVRO.CONFIG_TAVRO SET URL_BASE_WEBSERVICE_FISCAL"
                                     " = '%1'")
                          .arg(QString::fromLatin1(m_server->baseUrl())));
        // The dialog reads its credentials from the environment; with the path variable unset it
        // asks for kPath.
        m_env.set("TAVRO_FISCAL_WS_USER", kUser);
        m_env.set("TAVRO_FISCAL_WS_PASSWORD", kPassword);
        m_env.unset("TAVRO_FISCAL_WS_PATH");
        m_lookup = std::make_unique<TF_PesquisaGlobal5>(nullptr);
        // The dialog reaches the lookup through this global.
        F_PesquisaGlobal5 = m_lookup.get();
    }

    void cleanup()
    {
        // The global is cleared before the window it points at is destroyed.
        F_PesquisaGlobal5 = nullptr;
        m_lookup.reset();
        m_server.reset();
        // The handler is removed before s_logs is cleared.
        qInstallMessageHandler(nullptr);
        s_logs = nullptr;
        m_env.restore();
        tearDownCompanyTest();
    }

    // --- the refresh, over the service's answers

    void refresh_data()
    {
        // Picks how the server behaves.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("body");
        // The one box expected, or empty for none.
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("icon");
        // A part of the one expected error text, or empty for no error.
        QTest::addColumn<QString>("error");
        QTest::addColumn<QStringList>("cache"); // empty: the demo's cache, intact
        QTest::addColumn<QStringList>("list");
        // How many requests the server must have received.
        QTest::addColumn<int>("requests");

        // Icons go into the table as ints.
        const int none = int(MessageIcon::None);
        const int warning = int(MessageIcon::Warning);
        const int information = int(MessageIcon::Information);
        QTest::newRow("valid") << "body" << respostaValida() << "" << none << "" << kCacheValido
                               << kListaValida << 1;
        // Without a base address nothing is requested, and the list is built from the cache as it
        // was.
        QTest::newRow("no base address")
            << "no url" << QByteArray() << "É necessário parametrizar a URL Base no Config."
            << warning << "" << QStringList() << kListaDemo << 0;
        // The password in the environment is changed below, so the server answers 401 and the box
        // shows its body; the cache is kept.
        QTest::newRow("wrong credentials, 401")
            << "wrong password" << respostaValida() << "Usuário ou senha inválidos." << warning
            << "" << QStringList() << kListaDemo << 1;
        // An empty end and a null end are both stored as "-", and a null start is stored as the
        // fixed value listed.
        QTest::newRow("null dates")
            << "body"
            << result({QJsonArray{valido("MS800001", "020", "A"),
                                  codigo("MS820001", "051", "2020-01-01T00:00:00", "", "A"),
                                  codigo("MS860001", "060", QJsonValue(), QJsonValue(), "A")}})
            << "" << none << ""
            << QStringList{"MS800001 020 MS 2020-01-01 - A",
                           "MS820001 051 MS 2020-01-01 - A",
                           "MS860001 060 MS 1899-12-30 - A"}
            << QStringList{"051 Incluir", "060 Incluir"} << 1;
        // Reading stops at the string: the codes before it are stored and the array after it is
        // not, so 060 is neither cached nor listed.
        QTest::newRow("an element not an array")
            << "body"
            << result(
                   {QJsonArray{
                        codigo("MS820001", "051", "2020-01-01T00:00:00", QJsonValue(), QJsonValue())},
                    "nada",
                    QJsonArray{valido("MS860001", "060", "A")}})
            << "Não encontramos Código de Benfício Fiscal divergente para a UF MS!" << information
            << "" << QStringList{"MS820001 051 MS 2020-01-01 - -"} << QStringList{"051 Incluir"}
            << 1;
        // A truncated body leaves the cache untouched and reports why in the error.
        QTest::newRow("broken JSON")
            << "body" << QByteArray("{\"result\": [[{\"codigo_beneficio\": ")
            << "Erro ao ler o arquivo json." << warning << "não é JSON" << QStringList()
            << kListaDemo << 1;
        // Valid JSON without a "result" member is refused the same way.
        QTest::newRow("no result")
            << "body" << QByteArray("{\"resultado\": [[]]}") << "Erro ao ler o arquivo json."
            << warning << "falta o membro \"result\"" << QStringList() << kListaDemo << 1;
        // One code of another state refuses the whole answer, so not even the MS code is stored;
        // the error counts objects and elements from 1.
        QTest::newRow("another state's code")
            << "body"
            << result({QJsonArray{
                   valido("MS820001", "051", "A"),
                   codigo("SP700001", "051", "2020-01-01T00:00:00", QJsonValue(), "A", "SP")}})
            << "Erro ao ler o arquivo json." << warning
            << "o membro \"uf\" do objeto 2 do elemento 1" << QStringList() << kListaDemo << 1;
        // With no body the box shows the status with the dialog's own reason text.
        QTest::newRow("403 with an empty body")
            << "403" << QByteArray() << "403 : Permissão negada" << warning << "" << QStringList()
            << kListaDemo << 1;
        // A body is shown as it came.
        QTest::newRow("500 with a text") << "500" << QByteArray("Falha interna no serviço fiscal")
                                         << "Falha interna no serviço fiscal" << warning << ""
                                         << QStringList() << kListaDemo << 1;
        // Without a body the status and the server's reason phrase are shown.
        QTest::newRow("500 with an empty body")
            << "500" << QByteArray() << "500 : Internal Server Error" << warning << ""
            << QStringList() << kListaDemo << 1;
        // A redirect to the same origin is followed: two requests, both with the credentials, and
        // the cache filled.
        QTest::newRow("302 to the same origin") << "302 same" << respostaValida() << "" << none
                                                << "" << kCacheValido << kListaValida << 2;
        // A redirect to the other server is refused without being followed, so that server gets no
        // request.
        QTest::newRow("302 to another port")
            << "302 other" << respostaValida()
            << "Redirecionamento recusado: o serviço indicou outro endereço." << warning << ""
            << QStringList() << kListaDemo << 1;
        // The server never answers; the 500 ms limit set in open ends the wait.
        QTest::newRow("reply held past the timeout")
            << "hold" << QByteArray() << "O serviço não respondeu no tempo limite." << warning << ""
            << QStringList() << kListaDemo << 1;
    }

    void refresh()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        QFETCH(int, icon);
        QFETCH(QString, error);
        QFETCH(QStringList, cache);
        QFETCH(QStringList, list);
        QFETCH(int, requests);

        // The cache as the demo left it, for the rows that must keep it.
        const QStringList before = this->cache();
        // The password the requests must carry, changed only for the wrong credentials row.
        QByteArray password = kPassword;
        // A second server, the redirect target of one row, which must receive no request in any
        // row.
        LoopbackHttpServer other(nullptr);
        QVERIFY(other.listen());
        // The default answer, replaced below for the kinds that need another.
        serveBody(body);
        if (kind == u"no url") {
            m_fx->db.exec("UPDATE TAVRO.CONFIG_TAVRO SET URL_BASE_WEBSERVICE_FISCAL = NULL");
        } else if (kind == u"wrong password") {
            password = "outra-senha";
            m_env.set("TAVRO_FISCAL_WS_PASSWORD", password);
        } else if (kind == u"403" || kind == u"500") {
            // The kind is the status itself.
            const int status = kind.toInt();
            serve([status, body](const HttpServerRequest &) {
                return HttpServerAnswer{status,
                                        status == 403 ? "Forbidden" : "Internal Server Error",
                                        body,
                                        {}};
            });
        } else if (kind == u"302 same" || kind == u"302 other") {
            const QByteArray base = kind == u"302 same" ? m_server->baseUrl() : other.baseUrl();
            serve([base, body](const HttpServerRequest &request) -> HttpServerAnswer {
                // Only the first path is redirected; the request at the new path must still carry
                // the credentials.
                if (request.path == kPath)
                    return {302, "Found", {}, {{"Location", base + "/novo/MS"}}};
                if (request.headers.value("authorization") != basic(kUser, kPassword))
                    return {401, "Unauthorized", "Usuário ou senha inválidos.", {}};
                return {200, "OK", body, {}};
            });
        } else if (kind == u"hold") {
            serve([](const HttpServerRequest &) {
                HttpServerAnswer answer;
                // A held answer is never sent.
                answer.hold = true;
                return answer;
            });
        }

        auto dialog = open(1);
        QVERIFY(dialog);
        QCOMPARE(boxTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty())
            QCOMPARE(int(m_boxes.first().icon), icon);
        if (error.isEmpty()) {
            QCOMPARE(m_errors, QStringList());
        } else {
            QCOMPARE(m_errors.size(), 1);
            QVERIFY2(m_errors.first().contains(error), qPrintable(m_errors.first()));
            m_errors.clear();
        }
        // An empty expected cache stands for the contents from before.
        QCOMPARE(this->cache(), cache.isEmpty() ? before : cache);
        QCOMPARE(rows(*dialog->Q_BeneficioFiscal_Divergente), list);

        QCOMPARE(m_server->requests().size(), requests);
        // Every request, the redirected one included, is a GET carrying the credentials in use.
        for (const HttpServerRequest &request : m_server->requests()) {
            QCOMPARE(request.method, QByteArray("GET"));
            QCOMPARE(request.headers.value("authorization"), basic(kUser, password));
        }
        // A redirected GET goes without a content type, as HTTP clients send it.
        if (requests > 0) {
            // The first request went to the default path and announced JSON.
            QCOMPARE(m_server->requests().first().path, kPath);
            QCOMPARE(m_server->requests().first().headers.value("content-type"),
                     QByteArray("application/json"));
        }
        // The credentials went nowhere else: not to another origin, not into a message,
        // an error or a log line.
        QCOMPARE(other.requests().size(), 0);
        // Boxes, errors and log lines are searched for the password and for its encoded header
        // form.
        const QStringList said = boxTexts() + m_errors + m_logs;
        for (const QString &text : said) {
            QVERIFY2(!text.contains(QString::fromLatin1(password)), qPrintable(text));
            QVERIFY2(!text.contains(QString::fromLatin1((kUser + ':' + password).toBase64())),
                     qPrintable(text));
        }
    }

    // The cache already holding what came (the same date and count) is not written.
    void refreshOfWhatTheCacheHoldsWritesNothing()
    {
        // The demo's MS codes are served, so the answer matches what the cache holds.
        serveBody(FiscalServiceDemo::codesOf(QStringLiteral("MS")));
        // One cached start of validity is changed; it survives the refresh only if nothing is
        // written.
        m_fx->db.exec("UPDATE TAVRO_FIS.BENEFICIO_ICMS_WS SET INICIO_VIGENCIA = '2001-01-01'"
                      " WHERE CODIGO_BENEFICIO = 'MS890001'");
        const QStringList before = cache();
        auto dialog = open(1);
        // The refresh did ask the service.
        QCOMPARE(m_server->requests().size(), 1);
        QCOMPARE(cache(), before);
        QCOMPARE(boxTexts(), QStringList());
    }

    // The demo's service answers the demo's codes to its credentials only.
    void demoService()
    {
        // The demo serves under this path prefix and accepts only these credentials.
        FiscalServiceDemo demo(QStringLiteral("/datasnap/rest/TServicoFiscal/BeneficioICMS/"),
                               QString::fromLatin1(kUser),
                               QString::fromLatin1(kPassword));
        // Port 0 lets the system choose a free port.
        QVERIFY(demo.listen(0));
        m_fx->db.exec(QStringLiteral("UPDATE TAVRO.CONFIG_TAVRO SET URL_BASE_WEBSERVICE_FISCAL"
                                     " = '%1'")
                          .arg(QString::fromLatin1(demo.server().baseUrl())));
        // The cache is emptied, so its seven rows afterwards come from the demo.
        m_fx->db.exec("DELETE FROM TAVRO_FIS.BENEFICIO_ICMS_WS");
        {
            // Each dialog lives in its own block, so it is destroyed before the next opening.
            auto dialog = open(1);
            QCOMPARE(boxTexts(), QStringList());
            QCOMPARE(cache().size(), 7);
            QCOMPARE(rows(*dialog->Q_BeneficioFiscal_Divergente), kListaDemo);
        }
        // The wrong password is refused with the service's message, and the cache keeps its seven
        // rows.
        m_env.set("TAVRO_FISCAL_WS_PASSWORD", "errada");
        {
            auto dialog = open(1);
            QCOMPARE(boxTexts(), QStringList{"Usuário ou senha inválidos."});
            QCOMPARE(cache().size(), 7);
        }
    }

    // A cancel in the busy window is a failure without a message.
    void cancelledCallShowsNothing()
    {
        // A held reply keeps the busy window up until its cancel button is pressed.
        serve([](const HttpServerRequest &) {
            HttpServerAnswer answer;
            answer.hold = true;
            return answer;
        });
        const QStringList before = cache();
        ModalAnswers answers;
        // Clicks the busy window's cancel button when it appears.
        answers.add(QString::fromLatin1(tavro::ui::BusyWindow::objectNameOf), [](QWidget *window) {
            window->findChild<QPushButton *>("btnCancelar")->click();
        });
        auto dialog = std::make_unique<TF_EmpresaDetalheBeneficioFiscal>(nullptr);
        dialog->FormCreate();
        dialog->codigo_empresa = 1;
        dialog->show();
        dialog->activateWindow();
        // The list still opens, from the cache the demo left.
        QTRY_VERIFY_WITH_TIMEOUT(dialog->Q_BeneficioFiscal_Divergente->isActive(), 10000);
        QVERIFY(answers.allAnswered());
        QCOMPARE(boxTexts(), QStringList());
        QCOMPARE(cache(), before);
        QCOMPARE(rows(*dialog->Q_BeneficioFiscal_Divergente), kListaDemo);
    }

    // Boxes, lookups and other windows that re-activate the dialog fetch nothing; a new
    // opening fetches again.
    void oneRequestPerOpening()
    {
        serveBody(respostaValida());
        auto dialog = open(1);
        QCOMPARE(m_server->requests().size(), 1);

        // A box closing over the dialog activates it again.
        QEvent activate(QEvent::WindowActivate);
        // sendEvent delivers the activation at once, as a closing box would.
        QApplication::sendEvent(dialog.get(), &activate);
        ModalAnswers answers;
        // The lookup is closed without a choice; opening and closing it activates the dialog
        // again.
        answers.add("F_PesquisaGlobal5", [](QWidget *window) { window->close(); });
        editRow(*dialog, "051");
        dialog->grdBeneficioFiscalDivergenteDBBandedTBCodigoSugeridoPropertiesButtonClick();
        QVERIFY(answers.allAnswered());
        QApplication::sendEvent(dialog.get(), &activate);
        // Gives any late request time to arrive before counting.
        QTest::qWait(50);
        QCOMPARE(m_server->requests().size(), 1);

        // Opened again, modally as the record form opens it: a new refresh.
        dialog->Q_BeneficioFiscal_Divergente->cancel();
        dialog->hide();
        int requests = 0;
        // Runs inside the dialog's own modal loop: waits for the second request, leaves time for a
        // third, counts, then closes the dialog.
        answers.add("F_EmpresaDetalheBeneficioFiscal", [&](QWidget *window) {
            QTest::qWaitFor([&] { return m_server->requests().size() == 2; }, 10000);
            QTest::qWait(50);
            requests = int(m_server->requests().size());
            window->close();
        });
        // Blocks until the answer above closes the window.
        dialog->exec();
        QVERIFY(answers.allAnswered());
        QCOMPARE(requests, 2);
        QCOMPARE(m_server->requests().size(), 2);
    }

    // --- the list

    void listReadsOnlyTheCompanysState()
    {
        // A failing service leaves the list to the cache.
        serve([](const HttpServerRequest &) { return HttpServerAnswer{500, "Error", "x", {}}; });
        // Another user's refresh left codes of GO: a CST only GO has, and company 1's
        // current 040 code expired in GO.
        m_fx->db.exec("INSERT INTO TAVRO_FIS.BENEFICIO_ICMS_WS VALUES"
                      " ('GO870001', 'GO', '070', '2020-01-01', NULL, '2024-01-01', 'A'),"
                      " ('GO840001', 'GO', '040', '2020-01-01', NULL, '2024-01-01', 'A'),"
                      " ('MS810004', 'GO', '040', '2020-01-01', '2021-01-01', '2024-01-01', 'F')");
        auto dialog = open(1);
        // Nothing of GO changes company 1's list.
        QCOMPARE(rows(*dialog->Q_BeneficioFiscal_Divergente), kListaDemo);

        // The lookup offers the company's state's valid codes of the row's CST only.
        int offered = -1;
        ModalAnswers answers;
        answers.add("F_PesquisaGlobal5", [&](QWidget *window) {
            // The lookup's query is read while it is open, before the close.
            offered = m_lookup->Query()->recordCount();
            window->close();
        });
        editRow(*dialog, "040");
        dialog->grdBeneficioFiscalDivergenteDBBandedTBCodigoSugeridoPropertiesButtonClick();
        QVERIFY(answers.allAnswered());
        QCOMPARE(offered, 2); // MS810007 and MS810004 of MS
    }

    void expiredRowsAreRed()
    {
        serveBody(respostaValida());
        auto dialog = open(1);
        // The colour is asked per row index; the other row is drawn black.
        QCOMPARE(dialog->grdBeneficioFiscalDivergenteDBBandedTBCustomDrawCell(0),
                 QColor(Qt::red)); // 040 Atualizar
        QCOMPARE(dialog->grdBeneficioFiscalDivergenteDBBandedTBCustomDrawCell(1), QColor(Qt::black));
    }

    // --- choosing and typing a code

    void chosenCodeFillsTheRow()
    {
        serveBody(respostaValida());
        auto dialog = open(1);
        ModalAnswers answers;
        answers.add("F_PesquisaGlobal5", [&](QWidget *) {
            // The code is located by the lookup's column caption, then accepted with B_OK.
            QVERIFY(m_lookup->Query()->locate("Código Benefício", {"MS820002"}));
            m_lookup->findChild<QToolButton *>("B_OK")->click();
        });
        editRow(*dialog, "051");
        // Clicked from browse; the choice still leaves the row posted with the code.
        dialog->Q_BeneficioFiscal_Divergente->cancel();
        dialog->grdBeneficioFiscalDivergenteDBBandedTBCodigoSugeridoPropertiesButtonClick();
        QVERIFY(answers.allAnswered());
        tavro::db::Query &list = *dialog->Q_BeneficioFiscal_Divergente;
        // The choice is posted, with the row marked and the code's operation filled.
        QCOMPARE(list.state(), tavro::db::DataSetState::Browse);
        QCOMPARE(list.fieldByName("CST").asString(), "051");
        QCOMPARE(list.fieldByName("CODIGO_BENEFICIO_SUGERIDO").asString(), "MS820002");
        QCOMPARE(list.fieldByName("APLICAR").asInteger(), 1);
        QCOMPARE(list.fieldByName("OPERACAO_BENEFICIO_SUGERIDO").asString(), "I");
        QCOMPARE(list.fieldByName("DESC_OPERACAO_BENEF_SUGERIDO").asString(), "Interna");
    }

    void codeChecks_data()
    {
        QTest::addColumn<QString>("cst");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::addColumn<QString>("operation");

        // Refusal for a code past its validity.
        const QString expired = "Não é possível gravar porque o Código Benefício Fiscal escolhido "
                                "esta com vigência expirada! Por favor, efetue a correção para "
                                "prosseguir.";
        // Refusal for a code the table does not hold for that CST and state.
        const QString missing = "Não é possível gravar porque o Código Benefício Fiscal informado "
                                "não existe na tabela de Benefício ICMS! Por favor, efetue a "
                                "correção para prosseguir.";
        // Blanks around a code are trimmed before it is checked and stored.
        QTest::newRow("valid, typed with blanks") << "051"
                                                  << "  MS820001  "
                                                  << ""
                                                  << "A Ambas";
        QTest::newRow("valid, internal") << "051"
                                         << "MS820002"
                                         << ""
                                         << "I Interna";
        // MS890001 of CST 090 has no operation, which comes out as "A" with "Ambas".
        QTest::newRow("null operation counts as both") << "090"
                                                       << "MS890001"
                                                       << ""
                                                       << "A Ambas";
        QTest::newRow("expired") << "040"
                                 << "MS810003" << expired << "";
        QTest::newRow("unknown") << "051"
                                 << "MS999999" << missing << "";
        // A code of CST 020 is unknown for 051.
        QTest::newRow("another CST's code") << "051"
                                            << "MS800001" << missing << "";
        // The GO code inserted by the test has CST 051 but another state.
        QTest::newRow("another state's code") << "051"
                                              << "GO821001" << missing << "";
    }

    void codeChecks()
    {
        QFETCH(QString, cst);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, operation);

        // The refresh fails, so the checks run over the demo's cache plus the rows inserted below.
        serve([](const HttpServerRequest &) { return HttpServerAnswer{500, "Error", "x", {}}; });
        // Adds a 051 code of GO and an internal 051 code of MS.
        m_fx->db.exec("INSERT INTO TAVRO_FIS.BENEFICIO_ICMS_WS VALUES"
                      " ('GO821001', 'GO', '051', '2020-01-01', NULL, '2024-01-01', 'A'),"
                      " ('MS820002', 'MS', '051', '2020-01-01', NULL, '2024-06-03', 'I')");
        auto dialog = open(1);
        // Drops the box of the failed refresh.
        m_boxes.clear();
        tavro::db::Query &list = *dialog->Q_BeneficioFiscal_Divergente;
        editRow(*dialog, cst);
        list.fieldByName("CODIGO_BENEFICIO_SUGERIDO").setAsString(typed);
        bool refused = false;
        // A refused post throws tavro::Abort after showing its box.
        try {
            list.post();
        } catch (const tavro::Abort &) {
            refused = true;
        }
        QCOMPARE(refused, !message.isEmpty());
        QCOMPARE(boxTexts(), message.isEmpty() ? QStringList() : QStringList{message});
        if (refused) {
            // A refused row stays in edit, to be corrected.
            QVERIFY(list.isEditing());
            return;
        }
        QCOMPARE(list.fieldByName("CODIGO_BENEFICIO_SUGERIDO").asString(), typed.trimmed());
        // The operation letter and its description, joined.
        QCOMPARE(list.fieldByName("OPERACAO_BENEFICIO_SUGERIDO").asString() + u' '
                     + list.fieldByName("DESC_OPERACAO_BENEF_SUGERIDO").asString().trimmed(),
                 operation);
    }

    // --- marks

    void marksWalkEveryRow()
    {
        serve([](const HttpServerRequest &) { return HttpServerAnswer{500, "Error", "x", {}}; });
        // Company 1's expired 040 code, listed once per operation: two rows of one CST.
        m_fx->db.exec("INSERT INTO TAVRO_FIS.BENEFICIO_ICMS_WS VALUES ('MS810003', 'MS', '040',"
                      " '2019-04-01', '2023-12-31', '2024-06-03', 'F')");
        auto dialog = open(1);
        m_boxes.clear();
        tavro::db::Query &list = *dialog->Q_BeneficioFiscal_Divergente;
        QCOMPARE(rows(list),
                 (QStringList{"040 Atualizar", "040 Atualizar", "051 Incluir", "090 Incluir"}));
        // One mark per row, in row order.
        const auto marks = [&] {
            QString out;
            const int aplicar = list.fieldByName("APLICAR").index();
            for (int row = 0; row < list.recordCount(); ++row)
                out += list.valueAt(row, aplicar).toString();
            return out;
        };
        // Marks the 051 row only, "0010", which the inversion turns into "1101".
        list.setCurrentRow(2);
        list.edit();
        list.fieldByName("APLICAR").setAsString("1");
        list.post();
        dialog->findChild<QToolButton *>("b_InverterSelecaoEtqOV")->click();
        QCOMPARE(marks(), "1101");
        dialog->findChild<QToolButton *>("b_SelecionarTodosEtqOV")->click();
        QCOMPARE(marks(), "1111");
        dialog->findChild<QToolButton *>("b_InverterSelecaoEtqOV")->click();
        QCOMPARE(marks(), "0000");
        // After the walks the progress bar is back at zero and the waiting panel hidden.
        QCOMPARE(dialog->ProgressBar1()->value(), 0);
        QVERIFY(dialog->findChild<QWidget *>("pnlAguarde")->isHidden());
        // Marking shows no box.
        QCOMPARE(boxTexts(), QStringList());
    }

    // --- applying

    void applyRefused_data()
    {
        // "CST=code"; nothing after "=" marks the row without a code.
        QTest::addColumn<QStringList>("marks"); // CST=suggested code
        QTest::addColumn<int>("answer");
        // The boxes expected after the confirmation question.
        QTest::addColumn<QStringList>("messages"); // after the question
        // Whether 051 keeps its suggested code after the refusal.
        QTest::addColumn<bool>("listKept");

        const int yes = int(tavro::ui::MessageAnswer::Yes);
        // 060 is marked without a code: two warnings follow and nothing is written, not even 051.
        QTest::newRow("a marked row without a code")
            << QStringList{"051=MS820001", "060="} << yes
            << QStringList{"Não é possível aplicar a correção se o Código Sugerido não for "
                           "informado!",
                           "Erro ao efetuar correções! Aguarde uns Minutos para Atualização "
                           "dos Dados"}
            << true;
        // Updating company 1's expired internal 040 row to the "Ambas" code clashes with its
        // interstate row.
        QTest::newRow("an update breaking the benefit rule")
            << QStringList{"051=MS820001", "040=MS810099"} << yes
            << QStringList{"Já existe um Benefício Fiscal para o CST 040 e Operação "
                           "Interestadual."}
            << true;
        // Answering No writes nothing, and the 051 row then has no suggested code.
        QTest::newRow("answered No") << QStringList{"051=MS820001"}
                                     << int(tavro::ui::MessageAnswer::No) << QStringList() << false;
    }

    // Nothing is written unless every marked row can be.
    void applyRefused()
    {
        QFETCH(QStringList, marks);
        QFETCH(int, answer);
        QFETCH(QStringList, messages);
        QFETCH(bool, listKept);

        serveBody(respostaValida());
        auto dialog = open(1);
        const QStringList before = beneficiosEmpresa(1);
        // Splits each entry at the first "=".
        for (const QString &mark : marks)
            this->mark(*dialog, mark.section(u'=', 0, 0), mark.section(u'=', 1));
        m_boxes.clear();
        // The answer to the confirmation question.
        m_answers << tavro::ui::MessageAnswer(answer);
        dialog->btnAtualizar()->click();
        // The question comes first, then the expected boxes.
        QCOMPARE(boxTexts(),
                 QStringList{"Deseja aplicar a correção do Benefício Fiscal no Cadastro de "
                             "Empresa para todos os Códigos selecionados?"}
                     + messages);
        // Every box after the question is a warning.
        for (const Box &box : m_boxes.mid(1))
            QCOMPARE(int(box.icon), int(MessageIcon::Warning));
        // Nothing was written to the company's rows.
        QCOMPARE(beneficiosEmpresa(1), before);
        // A refusal keeps the user's codes and marks, to be mended.
        tavro::db::Query &list = *dialog->Q_BeneficioFiscal_Divergente;
        QVERIFY(list.locate("CST", {"051"}));
        QCOMPARE(list.fieldByName("CODIGO_BENEFICIO_SUGERIDO").asString().trimmed(),
                 listKept ? "MS820001" : "");
    }

    void applyWritesTheMarkedRows()
    {
        // MS810003 expired, and MS810007 is an internal 040 code that is current.
        serveBody(result(
            {QJsonArray{codigo("MS810003", "040", "2019-04-01T00:00:00", "2023-12-31T00:00:00", "I"),
                        valido("MS810007", "040", "I"),
                        valido("MS810004", "040", "F"),
                        valido("MS820001", "051", "A"),
                        valido("MS860001", "060", "A")}}));
        // A second company row holding the expired code in another CST stays as it is.
        m_fx->db.exec("INSERT INTO TAVRO_FIS.EMPRESA_BENEFICIO_ICMS VALUES"
                      " (90, 1, '041', 'MS810003', 'I')");
        auto dialog = open(1);
        tavro::db::Query &list = *dialog->Q_BeneficioFiscal_Divergente;
        QCOMPARE(rows(list), kListaValida);
        mark(*dialog, "040", "MS810007");
        mark(*dialog, "051", "MS820001");
        // 060 marked nothing: left alone.
        m_boxes.clear();
        // The id the inserted 051 row takes: the sequence's last value plus one.
        const double next = m_fx->db.suite.sequenceLastValue("TAVRO_FIS.SQ_EMPRESA_BENEFICIO_ICMS")
                                .toDouble()
                            + 1;
        dialog->btnAtualizar()->click();
        // The first box is the question, answered Yes by the hook; the second reports success.
        QCOMPARE(boxTexts().value(1), "Processo de atualização concluído com sucesso!");
        QCOMPARE(int(m_boxes.at(1).icon), int(MessageIcon::Information));
        // Row 2 keeps its id and gets the new code, 051 is inserted with the next id, and rows 1,
        // 3 and 90 are untouched.
        QCOMPARE(beneficiosEmpresa(1),
                 (QStringList{"1 020 MS800001 A",
                              "2 040 MS810007 I",
                              "3 040 MS810004 F",
                              QStringLiteral("%1 051 MS820001 A").arg(next),
                              "90 041 MS810003 I"}));
        // Applied rows leave the list; the unmarked 060 stays.
        QCOMPARE(rows(list), QStringList{"060 Incluir"});
    }
};

// Null until init points it at the test's log list.
QStringList *tst_EmpresaCodigosBeneficio::s_logs = nullptr;

QTEST_MAIN(tst_EmpresaCodigosBeneficio)
#include "tst_empresa_codigosbeneficio.moc"

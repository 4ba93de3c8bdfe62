/*
 * Turns the host's command line into a HostOptions value with QCommandLineParser. Every option is
 * registered, the arguments are parsed, and the values are copied out with number checks; a parse
 * error and --help are both reported by throwing std::runtime_error carrying the text to print, so
 * the caller decides how to show it.
 */
#include "host/HostOptions.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

#include <stdexcept>

HostOptions parseHostOptions(const QStringList &arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Abre a manutenção de empresas sobre um banco de dados do Tavro."));
    parser.addHelpOption();
    // No default here, so database stays empty when absent and main falls back to the settings or
    // the demo location.
    const QCommandLineOption database({QStringLiteral("d"), QStringLiteral("database")},
                                      QStringLiteral("Pasta do banco de dados, ou URI "
                                                     "postgresql://servidor/banco."),
                                      QStringLiteral("pasta|URI"));
    const QCommandLineOption user({QStringLiteral("u"), QStringLiteral("user")},
                                  QStringLiteral("Usuário da sessão."),
                                  QStringLiteral("nome"),
                                  QStringLiteral("DEMO"));
    const QCommandLineOption company({QStringLiteral("c"), QStringLiteral("company")},
                                     QStringLiteral("Empresa corrente da sessão."),
                                     QStringLiteral("código"),
                                     QStringLiteral("1"));
    const QCommandLineOption language({QStringLiteral("l"), QStringLiteral("language")},
                                      QStringLiteral("Idioma: 1 português, 2 espanhol, 3 inglês."),
                                      QStringLiteral("número"),
                                      QStringLiteral("1"));
    const QCommandLineOption nonModal(QStringLiteral("non-modal"),
                                      QStringLiteral("Abre a janela sem modo exclusivo."));
    const QCommandLineOption module(QStringLiteral("module"),
                                    QStringLiteral("Arquivo do módulo a carregar."),
                                    QStringLiteral("arquivo"));
    const QCommandLineOption list(QStringLiteral("list"),
                                  QStringLiteral("Mostra as tabelas do banco e sai."));
    const QCommandLineOption
        largeDemo(QStringLiteral("large-demo"),
                  QStringLiteral("Amplia o banco a 1.000.000 de CEPs, 200.000 contas contábeis e "
                                 "10.000 empresas (uma vez; leva alguns segundos)."));
    const QCommandLineOption fiscalServiceDemo(
        QStringLiteral("fiscal-service-demo"),
        QStringLiteral("Atende como o serviço fiscal de demonstração em http://127.0.0.1:8089 "
                       "enquanto a janela estiver aberta."));
    // --list is registered so that the parser accepts it, though nothing of it is copied into
    // HostOptions.
    parser.addOptions(
        {database, user, company, language, nonModal, module, list, largeDemo, fiscalServiceDemo});
    // parse, unlike process, neither prints nor exits; the first argument is taken as the program
    // name, as QCoreApplication::arguments supplies it.
    if (!parser.parse(arguments))
        throw std::runtime_error((parser.errorText() + u'\n' + parser.helpText()).toStdString());
    // Looked up by name because addHelpOption's option object is not kept; help ends the run
    // through the same exception path as an error.
    if (parser.isSet(QStringLiteral("help")))
        throw std::runtime_error(parser.helpText().toStdString());

    HostOptions options;
    options.database = parser.value(database);
    options.user = parser.value(user);
    bool ok = false;
    // The defaults are the text "1", so ok stays true unless the user gives something like
    // --company abc, which throws.
    options.company = parser.value(company).toInt(&ok);
    if (!ok)
        throw std::runtime_error("--company espera um número");
    options.language = parser.value(language).toInt(&ok);
    if (!ok)
        throw std::runtime_error("--language espera um número");
    options.modal = !parser.isSet(nonModal);
    options.largeDemo = parser.isSet(largeDemo);
    options.fiscalServiceDemo = parser.isSet(fiscalServiceDemo);
    // Without --module, libempresa.so is looked for next to the executable, not in the working
    // directory.
    options.module = parser.isSet(module) ? parser.value(module)
                                          : QDir(QCoreApplication::applicationDirPath())
                                                .filePath(QStringLiteral("libempresa.so"));
    return options;
}

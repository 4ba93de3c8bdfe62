/*
 * Maps each kind of engine failure to a fixed Portuguese sentence for the user, through one switch
 * with a case for every enumerator of DatabaseFailure. Each kind except Other returns its own
 * text, and the sentences for the storage kinds say whether anything was written or what to do
 * next. The engine's message is never read here, so the wording is the same whichever engine
 * reported the failure.
 */
#include "platform/db/FailureWording.h"

namespace tavro::db {

QString failureWording(DatabaseFailure failure)
{
    switch (failure) {
    case DatabaseFailure::Other:
        // Other gets the empty string, so a caller can tell from isEmpty() that the kind has no
        // wording of its own.
        return {};
    case DatabaseFailure::Busy:
        return QStringLiteral(
            "O banco de dados está ocupado por outra sessão; tente gravar novamente.");
    case DatabaseFailure::Locked:
        return QStringLiteral("Uma tabela do banco de dados está em uso por outra operação "
                              "desta sessão; tente novamente.");
    case DatabaseFailure::Full:
        return QStringLiteral("Não há espaço livre no disco do banco de dados; nada foi "
                              "gravado. Libere espaço e tente novamente.");
    case DatabaseFailure::ReadOnly:
        return QStringLiteral("O banco de dados está aberto somente para consulta (a pasta ou "
                              "os arquivos não permitem gravação); nada foi gravado.");
    case DatabaseFailure::NotADatabase:
        return QStringLiteral("Um arquivo da pasta do banco de dados não é um banco de dados "
                              "válido. Verifique a pasta configurada.");
    case DatabaseFailure::Corrupt:
        return QStringLiteral("O banco de dados está danificado e não pode ser lido. Avise o "
                              "suporte técnico.");
    case DatabaseFailure::InputOutput:
        return QStringLiteral("Erro de leitura ou gravação no disco do banco de dados.");
    case DatabaseFailure::Unique:
        return QStringLiteral("Registro já cadastrado: já existe um registro com esta chave.");
    case DatabaseFailure::ForeignKey:
        return QStringLiteral("Operação não permitida: o registro depende de um cadastro "
                              "inexistente ou é usado por outros cadastros.");
    case DatabaseFailure::NotNull:
        return QStringLiteral("Um campo obrigatório não foi informado.");
    case DatabaseFailure::Check:
        return QStringLiteral("O valor informado não é permitido para o campo.");
    case DatabaseFailure::TooBig:
        return QStringLiteral("O valor informado é grande demais para ser gravado.");
    case DatabaseFailure::Overflow:
        return QStringLiteral(
            "O número informado está fora dos limites que o banco de dados aceita.");
    case DatabaseFailure::BadToken:
        return QStringLiteral("A instrução contém um texto que o banco de dados não reconhece "
                              "(aspas ou símbolos sem par).");
    case DatabaseFailure::Interrupted:
        return QStringLiteral("A operação foi cancelada.");
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer, since
    // each listed kind returns inside the switch; such a value then reads like Other.
    return {};
}

} // namespace tavro::db

/*
 * Gathers the database helpers the forms call: each builds a TemporaryQuery on the Data_Base
 * connection, opens or executes it and reads one value, so the query is freed when the routine
 * returns or throws. comparableText turns values into one text form, used both for the bound value
 * of GetValorCampo and for the comparisons in RegistroAlterado. ValidaInscricaoEstadual loads the
 * state-registration checker by the file name held in libraryFileName and unloads it after each
 * check. ImportaParametrosSessao reads the session rows marked *BDE* and then deletes them.
 */
#include "module/core/DataRoutines.h"

#include "platform/core/Errors.h"
#include "platform/db/Query.h"

#include <dlfcn.h>

using tavro::db::DataSetState;
using tavro::db::Field;
using tavro::db::FieldType;
using tavro::db::Query;

namespace {

const QString kDataBase = QStringLiteral("Data_Base");

// A function-local static, built on first use and replaceable through setInscricaoLibraryFileName.
QString &libraryFileName()
{
    static QString name = QStringLiteral("libDllInscE32.so");
    return name;
}

// A query on the module's connection, for the life of one routine.
class TemporaryQuery : public Query
{
public:
    explicit TemporaryQuery(const QStringList &sql)
    {
        setDatabaseName(kDataBase);
        setSql(sql);
    }
};

} // namespace

// A value in the text form the database compares with: a whole number without decimals.
QString comparableText(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        // Whole doubles print without a fraction: 5.0 gives "5", while 5.25 gives "5.25", with up
        // to 15 significant digits.
        if (number == double(qint64(number)))
            return QString::number(qint64(number));
        return QString::number(number, 'g', 15);
    }
    case QMetaType::QDateTime:
        return value.toDateTime().toString(u"yyyy-MM-dd hh:mm:ss");
    default:
        return value.toString();
    }
}

QString GetNomeEmpresa(double Codigo)
{
    // Zero or a negative code gives the "<Todas>" label without querying.
    if (Codigo <= 0)
        return QStringLiteral("<Todas>");
    TemporaryQuery query({QStringLiteral(
        "select RAZAO_SOCIAL NOME from TAVRO_FIS.EMPRESA WHERE Codigo_Empresa=:empresa")});
    query.paramByName(QStringLiteral("empresa")).setAsFloat(Codigo);
    query.open();
    QString name = query.fieldByName(QStringLiteral("NOME")).asString();
    // Only a to z become capitals; accented letters stay as they are.
    for (QChar &c : name) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return name;
}

QImage GetLogotipoEmpresa()
{
    // Any exception from the query is caught and gives the same null image as a missing logo.
    try {
        TemporaryQuery query(
            {QStringLiteral("SELECT LOGOTIPO FROM TAVRO_FIS.EMPRESA"),
             QStringLiteral(" WHERE CODIGO_EMPRESA = TAVRO.PKG_TAVRO.GET_EMPRESA")});
        query.open();
        if (query.isEmpty())
            return {};
        const Field &logo = query.fieldByName(QStringLiteral("LOGOTIPO"));
        if (logo.isNull())
            return {};
        QImage image;
        // The image format is detected from the bytes; data in no known format gives a null image.
        if (!image.loadFromData(logo.asBytes()))
            return {};
        return image;
    } catch (...) {
        return {};
    }
}

QVariant GetValorCampo(const QString &Tabela,
                       const QString &Campo,
                       const QString &CampoChave,
                       const QString &Restricao,
                       const QVariant &Valor)
{
    // Table, field and key names go into the text as given; only the value is bound, as parameter
    // 1.
    QStringList sql{QStringLiteral("SELECT ") + Campo + QStringLiteral(" FROM ") + Tabela
                    + QStringLiteral(" WHERE ") + CampoChave + QStringLiteral(" = :1")};
    // Kept in parentheses, so an OR inside the restriction stays within the extra condition.
    if (!Restricao.isEmpty())
        sql << QStringLiteral("AND (") + Restricao + u')';
    TemporaryQuery query(sql);
    // Bound as text in comparableText's form: 7.0 is sent as "7".
    query.paramByName(QStringLiteral("1")).setAsString(comparableText(Valor));
    query.open();
    // No matching row gives a null QVariant.
    if (query.isEmpty())
        return {};
    return query.field(0)->value();
}

QVariant GetConfiguracao(const QString &Coluna)
{
    TemporaryQuery query(
        {QStringLiteral("SELECT ") + Coluna + QStringLiteral(" FROM TAVRO.CONFIG_TAVRO")});
    query.open();
    if (query.isEmpty())
        return {};
    return query.fieldByName(Coluna).value();
}

int GetEmpresaAtual()
{
    TemporaryQuery query({QStringLiteral("select TAVRO.PKG_TAVRO.Get_Empresa EMPRESA from dual")});
    query.open();
    return int(query.fieldByName(QStringLiteral("EMPRESA")).asInteger());
}

double GetProximoSequencial(const QString &Sequence)
{
    // Spaces around the name are trimmed before it goes into the NEXTVAL statement, and the error
    // text carries the trimmed name.
    const QString name = Sequence.trimmed();
    try {
        TemporaryQuery query(
            {QStringLiteral("SELECT ") + name + QStringLiteral(".NEXTVAL SEQUENCIAL FROM DUAL")});
        query.open();
        return query.fieldByName(QStringLiteral("SEQUENCIAL")).asFloat();
    } catch (...) {
        throw tavro::Error(QStringLiteral("Sequence ") + name + QStringLiteral(" não existe!"));
    }
}

QDateTime GetDataServidor()
{
    // The server's SYSDATE, not the computer's clock.
    TemporaryQuery query({QStringLiteral("SELECT SYSDATE \"Data\" FROM DUAL")});
    query.open();
    return query.fieldByName(QStringLiteral("Data")).asDateTime();
}

bool RegistroAlterado(Query *Query)
{
    // With no references, fields in Edit are compared only with their stored old values.
    return RegistroAlterado(Query, {});
}

bool RegistroAlterado(Query *Query, const QHash<int, QVariant> &Referencias)
{
    // A null or closed query counts as unchanged.
    if (!Query || !Query->isActive())
        return false;
    const DataSetState state = Query->state();
    // The row being inserted is not one of the stored rows yet: an empty data set can
    // still hold a new record with values typed into it.
    if (Query->isEmpty() && state != DataSetState::Insert)
        return false;
    // References count only in Edit or Insert; in any other state only a modified blob reports a
    // change.
    const bool editing = state == DataSetState::Edit || state == DataSetState::Insert;
    for (int i = 0; i < Query->fieldCount(); ++i) {
        const Field *field = Query->field(i);
        // Blobs are judged by their modified flag alone, in every state.
        if (field->isBlob()) {
            if (field->isModified())
                return true;
            continue;
        }
        const auto reference = Referencias.constFind(i);
        if (editing && reference != Referencias.cend()) {
            // Comparing the texts makes 3 and 3.0 equal, since both become "3".
            if (comparableText(field->value()) != comparableText(*reference))
                return true;
        } else if (state == DataSetState::Edit) {
            if (comparableText(field->value()) != comparableText(field->oldValue()))
                return true;
        } else if (state == DataSetState::Insert) {
            // In a new row, any non-null field without a reference counts as a change.
            if (!field->isNull())
                return true;
        }
    }
    return false;
}

QString SubstituiTexto(const QString &Texto, const QString &Antigo, const QString &Substituto)
{
    // An empty search text returns the input as it is, instead of letting replace put the
    // substitute between every pair of characters.
    if (Antigo.isEmpty())
        return Texto;
    QString result = Texto;
    result.replace(Antigo, Substituto, Qt::CaseSensitive);
    return result;
}

QString inscricaoLibraryFileName()
{
    return libraryFileName();
}

void setInscricaoLibraryFileName(const QString &fileName)
{
    libraryFileName() = fileName;
}

int ValidaInscricaoEstadual(const QString &Inscricao, const QString &UF)
{
    // Only the exact capitalised text ISENTO returns 0 without loading the checker.
    if (Inscricao == u"ISENTO")
        return 0;
    // Dots are stripped first: 12.345.678 is passed as 12345678.
    const QString number = SubstituiTexto(Inscricao, QStringLiteral("."), QString());
    // Loaded and unloaded on every call; RTLD_NOW resolves all its symbols at load time.
    void *library = dlopen(libraryFileName().toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!library)
        throw tavro::Error(
            QStringLiteral("DllInscE32.Dll Checagem Inscrição Estadual não carregada"));
    using Check = int (*)(const char *, const char *);
    auto check = reinterpret_cast<Check>(dlsym(library, "ConsisteInscricaoEstadual"));
    if (!check) {
        // Closed before throwing, so a missing entry point does not leave the library loaded.
        dlclose(library);
        throw tavro::Error(QStringLiteral(
            "Entrypoint Download não encontrado em DllInscE32.Dll Checagem Inscrição Estadual"));
    }
    // The checker takes single-byte texts.
    const QByteArray numberBytes = number.toLatin1();
    const QByteArray ufBytes = UF.toLatin1();
    const int result = check(numberBytes.constData(), ufBytes.constData());
    dlclose(library);
    return result;
}

QString ImportaParametrosSessao()
{
    QString text;
    {
        // The block ends the reading query before the delete runs on the same Data_Base
        // connection.
        TemporaryQuery query({QStringLiteral(
            "select * from tavro.tavro_session where name like '*BDE*%' order by n_value")});
        query.open();
        for (query.first(); !query.eof(); query.next()) {
            QString name = query.fieldByName(QStringLiteral("name")).asString();
            // The marker is removed wherever it appears in the name: a row named *BDE*LANGUAGE
            // with c_value 2 gives the line LANGUAGE=2.
            name.remove(QStringLiteral("*BDE*"), Qt::CaseSensitive);
            text += name + u'=' + query.fieldByName(QStringLiteral("c_value")).asString() + u'\n';
        }
    }
    // The session sees only its own rows: with none read there is nothing to delete, and a
    // folder opened for viewing takes no write.
    if (text.isEmpty())
        return text;
    TemporaryQuery remove({QStringLiteral("delete tavro.tavro_session where name like '*BDE*%'")});
    remove.execSql();
    return text;
}

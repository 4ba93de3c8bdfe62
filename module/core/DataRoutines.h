#pragma once

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QString>
#include <QVariant>

class QWidget;

namespace tavro::db {
class Query;
}

// The data routines every form calls. Each routine that reads the database runs its
// own temporary query on Data_Base and frees it in every case.

QString GetNomeEmpresa(double Codigo);
// The current company's logo; a null image when there is none or it cannot be read.
QImage GetLogotipoEmpresa();
QVariant GetValorCampo(const QString &Tabela,
                       const QString &Campo,
                       const QString &CampoChave,
                       const QString &Restricao,
                       const QVariant &Valor);
QVariant GetConfiguracao(const QString &Coluna);
int GetEmpresaAtual();
double GetProximoSequencial(const QString &Sequence);
QDateTime GetDataServidor();
void SetControlesEditaveis(QWidget *Container, bool Editavel);
void SetControleEditavel(QWidget *Control, bool Editavel);
bool RegistroAlterado(tavro::db::Query *Query);
// The same, with some fields measured against values of their own (by field index)
// instead of the stored ones: a form's opening wrote them, the user did not.
bool RegistroAlterado(tavro::db::Query *Query, const QHash<int, QVariant> &Referencias);
// A value as RegistroAlterado compares it: whole numbers without decimals, dates as text.
QString comparableText(const QVariant &value);
QString SubstituiTexto(const QString &Texto, const QString &Antigo, const QString &Substituto);
int ValidaInscricaoEstadual(const QString &Inscricao, const QString &UF);
QString ImportaParametrosSessao();

// The file name the state-registration checker is loaded by (the system's search
// order for libraries applies); replaceable for tests.
QString inscricaoLibraryFileName();
void setInscricaoLibraryFileName(const QString &fileName);

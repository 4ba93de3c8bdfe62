#pragma once

#include "framework/TF_Global_Form5.h"

#include "platform/db/FieldType.h"

#include <QList>
#include <QVariant>

class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace tavro::db {
class Query;
}

namespace Ui {
class TF_FiltroGlobal;
}

// The filter builder behind every list: the user composes a criterion with the field
// list and the operator buttons (or types it), picks the sort fields, and OK builds a
// statement around the list's base statement, tests it and hands it back. It can also
// run hidden, to impose a condition chosen by the program. Created for one call of
// Filtro and destroyed after it; everything remembered lives in the list form.
class TF_FiltroGlobal : public TF_Global_Form5
{
    Q_OBJECT

public:
    // One parameter of the filter query as it stood when the dialog opened.
    struct ParameterValue
    {
        QVariant value;
        QString name;
        tavro::db::FieldType dataType = tavro::db::FieldType::Unknown;
    };

    explicit TF_FiltroGlobal(QWidget *owner);
    ~TF_FiltroGlobal() override;

    // Runs the dialog on the list's filter query, shown or hidden; returns the new
    // statement, or the query's current SQL unchanged when the user cancels. Hidden, a
    // rejected statement ends the caller's operation silently after the message.
    QString Filtro(tavro::db::Query *MainTable, bool Oculto);

    QString Expressao(const QString &titulo, const QString &operador);
    QString ExpressaoLike(int opcao);
    QString FormataValor(const QString &valor);
    static QString FormataOrdem(const QString &texto);

    // The sort selection as one comma-separated line, and back.
    QString orderSelectionText() const;
    void setOrderSelectionText(const QString &text);

    QString SQL_MAINTABLE;
    // The column that identifies one row of SQL_MAINTABLE, when it has one: the criterion
    // then picks keys on a narrow statement (see filteredStatement).
    QString KeyField;
    QString CONDICAO_EXTRA;
    QString StrWhere;
    QString ResultCommand;
    QList<ParameterValue> ParametersValues;
    int ParametersCount = 0;

    QToolButton *B_OK() const;
    QToolButton *B_Cancela() const;
    QTabWidget *PageControl1() const;
    QListWidget *ListFieldWhere() const;
    QPlainTextEdit *MemoWhere() const;
    QListWidget *ListFieldOrder() const;
    QListWidget *ListFieldOrderSelect() const;
    QPushButton *B_adiciona() const;
    QPushButton *B_Remove() const;
    QCheckBox *ckDesc() const;
    tavro::db::Query *Query1() const;

protected:
    virtual void B_OKClick();
    virtual void B_CancelaClick();
    void B_adicionaClick();
    void B_RemoveClick();
    void ListFieldOrderDblClick();
    void ListFieldOrderSelectDblClick();
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton12Click();

private:
    // The selected field of the criterion page; empty when none.
    QString selectedField() const;
    void appendToCriterion(const QString &piece);

    std::unique_ptr<Ui::TF_FiltroGlobal> m_ui;
    tavro::db::Query *m_query1;
    tavro::db::Query *MTable = nullptr;
};

/*
 * Lets the user pick a row from the caller's SELECT and returns one column of it. Open replaces
 * the query's lines with the wrapped statement, opens it, shows or hides the search controls by
 * style, runs the modal loop, and closes the query after reading the result. The search and the
 * title clicks both take the query's current lines, replace the filter line or the order line, set
 * the lines back and reopen. Title clicks always order ascending.
 */
#include "lookup/TF_PesquisaGlobal2.h"

#include "ui_TF_PesquisaGlobal2.h"

#include "lookup/LookupControls.h"
#include "lookup/LookupDialogWiring.h"
#include "module/core/DesignFonts.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/WaitCursor.h"

TF_PesquisaGlobal2::TF_PesquisaGlobal2(QWidget *owner)
    : QDialog(owner, Qt::Dialog)
    , m_ui(std::make_unique<Ui::TF_PesquisaGlobal2>())
    , m_query(new tavro::db::Query(this))
    , m_dataSource(new tavro::db::DataSource(this))
{
    setObjectName(QStringLiteral("F_PesquisaGlobal2"));
    setFont(FonteJanelas());
    m_ui->setupUi(this);
    lookup::wireDialog(
        this,
        m_query,
        m_dataSource,
        lookup::controlsOf(*m_ui, m_ui->B_Pesquisa),
        [this] { B_PesquisaClick(); },
        [this](int column) { DBGrid1TitleClick(column); });
}

TF_PesquisaGlobal2::~TF_PesquisaGlobal2() = default;

QVariant TF_PesquisaGlobal2::Open(
    const QString &SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style)
{
    // The statement left by the previous call is cleared, since one dialog is reused by every
    // call.
    m_query->close();
    m_query->clearSql();
    m_query->setSql(lookup::wrappedStatement(SQL));
    // Opened before fillFieldList, which takes its names from the query.
    m_query->open();
    lookup::clearOrder(m_ui->DBGrid1);

    // Any style but pgWordSearch hides the search button and panel and disables the menu action.
    const bool search = Style == pgWordSearch;
    m_ui->B_Pesquisa->setVisible(search);
    m_ui->Panel1->setVisible(search);
    m_ui->Pesquisar1->setEnabled(search);
    if (search) {
        lookup::fillFieldList(m_ui->ComboBox1, *m_query);
        lookup::selectItem(m_ui->ComboBox1, DefaultField);
        lookup::selectItem(m_ui->ComboBox2, DefaultOperator);
    }

    QVariant result;
    // Null on a cancel, on an empty result or when ResultField is outside 1..fieldCount;
    // ResultField 2 reads field index 1.
    if (exec() == QDialog::Accepted && m_query->isActive() && !m_query->isEmpty()
        && ResultField >= 1 && ResultField <= m_query->fieldCount()) {
        result = m_query->field(ResultField - 1)->value();
    }
    m_query->close();
    return result;
}

void TF_PesquisaGlobal2::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The search box gets focus only when it can be seen within the dialog and is enabled.
    if (m_ui->Word_Search->isVisibleTo(this) && m_ui->Word_Search->isEnabled())
        m_ui->Word_Search->setFocus();
    else
        m_ui->DBGrid1->setFocus();
}

void TF_PesquisaGlobal2::B_PesquisaClick()
{
    // With the panel hidden the search does nothing, so the menu action or a shortcut cannot run
    // it in a non-search style.
    if (!m_ui->Panel1->isVisibleTo(this))
        return;
    tavro::ui::WaitCursor hourglass;
    // The query's current lines are used, so what earlier clicks wrote stays unless setWhereLine
    // replaces it.
    QStringList sql = m_query->sql();
    lookup::setWhereLine(sql,
                         lookup::whereLine(m_ui->ComboBox1->currentText(),
                                           lookup::caseMode(m_ui->RadioMaiuscula,
                                                            m_ui->RadioMinuscula),
                                           m_ui->ComboBox2->currentText(),
                                           m_ui->Word_Search->text()));
    m_query->setSql(sql);
    m_query->open();
}

void TF_PesquisaGlobal2::DBGrid1TitleClick(int column)
{
    const tavro::db::Field *field = m_ui->DBGrid1->fieldOf(column);
    if (!field)
        return;
    tavro::ui::WaitCursor hourglass;
    QStringList sql = m_query->sql();
    lookup::setOrderLine(sql, field->fieldName());
    m_query->setSql(sql);
    m_query->open();
    // Always ascending; clicking the same title again does not reverse the order.
    lookup::showOrder(m_ui->DBGrid1, column, Qt::AscendingOrder);
}

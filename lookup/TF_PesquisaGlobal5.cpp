/*
 * Works like TF_PesquisaGlobal2 and adds a few steps. Open can append an ORDER BY on a chosen
 * field and marks that field's title. Every open goes through abre, which hides any ROWID column,
 * and ROWID entries are taken out of the search field list. The search button is enabled only
 * while the search box has text. A search that finds exactly one row clicks OK itself, and one
 * that finds more moves to the first row.
 */
#include "lookup/TF_PesquisaGlobal5.h"

#include "ui_TF_PesquisaGlobal5.h"

#include "lookup/LookupControls.h"
#include "lookup/LookupDialogWiring.h"
#include "module/core/DesignFonts.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/WaitCursor.h"

using tavro::ui::guarded;

namespace {

bool isRowId(const QString &name)
{
    // Case-insensitive, so "rowid" and "RowId" match too.
    return name.compare(QLatin1String("ROWID"), Qt::CaseInsensitive) == 0;
}

} // namespace

TF_PesquisaGlobal5::TF_PesquisaGlobal5(QWidget *owner)
    : QDialog(owner, Qt::Dialog)
    , m_ui(std::make_unique<Ui::TF_PesquisaGlobal5>())
    , m_query(new tavro::db::Query(this))
    , m_dataSource(new tavro::db::DataSource(this))
{
    setObjectName(QStringLiteral("F_PesquisaGlobal5"));
    setFont(FonteJanelas());
    m_ui->setupUi(this);
    lookup::wireDialog(
        this,
        m_query,
        m_dataSource,
        lookup::controlsOf(*m_ui, m_ui->B_Localiza),
        [this] { B_LocalizaClick(); },
        [this](int column) { DBGrid1TitleClick(column); });
    // The button state is checked again on each change of the search text.
    connect(m_ui->Word_Search, &QLineEdit::textChanged, this, guarded([this] {
                Word_SearchChange();
            }));
}

TF_PesquisaGlobal5::~TF_PesquisaGlobal5() = default;

QVariant TF_PesquisaGlobal5::Open(const QString &SQL,
                                  int ResultField,
                                  int DefaultField,
                                  int DefaultOperator,
                                  pgStyle Style,
                                  const QString &OrderField)
{
    m_query->close();
    m_query->clearSql();
    // For OrderField " CODIGO " the trimmed name is quoted and appended as a last line of the form
    // ORDER BY and the name.
    QStringList sql = lookup::wrappedStatement(SQL);
    if (!OrderField.trimmed().isEmpty())
        sql << QStringLiteral("ORDER BY ") + lookup::quotedName(OrderField.trimmed());
    m_query->setSql(sql);
    // abre instead of a plain open, so ROWID is hidden from the first display.
    abre();
    lookup::clearOrder(m_ui->DBGrid1);
    // A title is marked when its field name matches OrderField ignoring case, so "codigo" marks
    // the column CODIGO.
    for (int c = 0; c < m_ui->DBGrid1->columnCount(); ++c) {
        const tavro::db::Field *field = m_ui->DBGrid1->fieldOf(c);
        if (field && !OrderField.trimmed().isEmpty()
            && field->fieldName().compare(OrderField.trimmed(), Qt::CaseInsensitive) == 0)
            lookup::showOrder(m_ui->DBGrid1, c, Qt::AscendingOrder);
    }

    // Kept for showEvent, which runs inside exec below.
    m_style = Style;
    const bool search = Style == pgWordSearch;
    m_ui->B_Localiza->setVisible(search);
    m_ui->Panel1->setVisible(search);
    m_ui->Pesquisar1->setEnabled(search);
    // Called directly because the search text is kept from the last call, and no textChanged
    // arrives to set the button.
    Word_SearchChange();
    if (search) {
        lookup::fillFieldList(m_ui->ComboBox1, *m_query);
        lookup::selectItem(m_ui->ComboBox1, DefaultField);
        // DefaultField is selected before ROWID is removed, so it counts positions in the list
        // that still holds ROWID; removing from the end keeps the indices still to visit valid.
        for (int i = m_ui->ComboBox1->count() - 1; i >= 0; --i) {
            if (isRowId(m_ui->ComboBox1->itemText(i)))
                m_ui->ComboBox1->removeItem(i);
        }
        lookup::selectItem(m_ui->ComboBox2, DefaultOperator);
    }

    QVariant result;
    // Null on a cancel, on an empty result or when ResultField is outside 1..fieldCount.
    if (exec() == QDialog::Accepted && m_query->isActive() && !m_query->isEmpty()
        && ResultField >= 1 && ResultField <= m_query->fieldCount()) {
        result = m_query->field(ResultField - 1)->value();
    }
    m_query->close();
    return result;
}

void TF_PesquisaGlobal5::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_style == pgWordSearch) {
        // The kept text is selected, so typing replaces it.
        m_ui->Word_Search->selectAll();
        m_ui->Word_Search->setFocus();
    } else {
        m_ui->DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal5::abre()
{
    // Run after every open; each open path in this dialog goes through here.
    m_query->open();
    tavro::widgets::DBGrid *grid = m_ui->DBGrid1;
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (isRowId(grid->column(c).fieldName))
            grid->setColumnHidden(c, true);
    }
}

void TF_PesquisaGlobal5::B_LocalizaClick()
{
    // A hidden panel means no search style, so the toolbar button or a shortcut does nothing.
    if (!m_ui->Panel1->isVisibleTo(this))
        return;
    {
        tavro::ui::WaitCursor hourglass;
        QStringList sql = m_query->sql();
        lookup::setWhereLine(sql,
                             lookup::whereLine(m_ui->ComboBox1->currentText(),
                                               lookup::caseMode(m_ui->RadioMaiuscula,
                                                                m_ui->RadioMinuscula),
                                               m_ui->ComboBox2->currentText(),
                                               m_ui->Word_Search->text()));
        m_query->setSql(sql);
        abre();
    }
    // One row found is taken at once; more are left to choose from. Two rows tell.
    const int found = lookup::rowsFoundUpToTwo(*m_query);
    if (found == 1)
        m_ui->B_OK->click();
    else if (found > 1)
        m_query->first();
}

void TF_PesquisaGlobal5::Word_SearchChange()
{
    // Empty text, including right after a clear, disables the search button.
    m_ui->B_Localiza->setEnabled(!m_ui->Word_Search->text().isEmpty());
}

void TF_PesquisaGlobal5::DBGrid1TitleClick(int column)
{
    const tavro::db::Field *field = m_ui->DBGrid1->fieldOf(column);
    if (!field)
        return;
    // Same as the search but only the order line changes, through abre so ROWID stays hidden, and
    // always ascending.
    tavro::ui::WaitCursor hourglass;
    QStringList sql = m_query->sql();
    lookup::setOrderLine(sql, field->fieldName());
    m_query->setSql(sql);
    abre();
    lookup::showOrder(m_ui->DBGrid1, column, Qt::AscendingOrder);
}

/*
 * Runs a lookup dialog that the caller sets up before calling Open. Open opens the query only if
 * it is closed and runs the modal loop. On a confirmed row it copies every column into Results and
 * returns the one numbered ResultField, then closes the query. The search button writes the
 * upper-cased text, with % marks, into the WordSearch parameter and reopens the query. A column
 * title flips m_descending and rebuilds the statement with orderedBy, and setStatement carries the
 * parameter values across so the search pattern survives the new order.
 */
#include "lookup/TF_PesquisaGlobal.h"

#include "ui_TF_PesquisaGlobal.h"

#include "lookup/LookupControls.h"
#include "lookup/LookupDialogWiring.h"
#include "module/core/DesignFonts.h"
#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/SqlTokenizer.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/WaitCursor.h"

namespace {

// The statement with its own order (an ORDER BY outside any parentheses, the last one)
// replaced by an order on one column.
QString orderedBy(const QString &sql, const QString &fieldName, bool descending)
{
    // position is the offset of the current token in sql, which holds only if the token texts laid
    // end to end give back sql; cut becomes the offset where the order starts.
    const tavro::db::SqlTokens tokens = tavro::db::tokenizeSql(sql);
    qsizetype position = 0;
    qsizetype cut = -1;
    // depth counts open parentheses, so in "SELECT * FROM (SELECT a FROM t ORDER BY a) x ORDER BY
    // b" only the second ORDER can set cut.
    int depth = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const tavro::db::SqlToken &token = tokens[i];
        if (token.isSymbol(u"(")) {
            ++depth;
        } else if (token.isSymbol(u")")) {
            --depth;
        } else if (depth == 0 && token.isWord(u"ORDER")) {
            // ORDER counts only when the next significant token is BY; the tokens that are not
            // significant in between are skipped.
            size_t next = i + 1;
            while (next < tokens.size() && !tokens[next].isSignificant())
                ++next;
            // A later top-level ORDER BY overwrites cut, so the last one wins.
            if (next < tokens.size() && tokens[next].isWord(u"BY"))
                cut = position;
        }
        position += token.text.size();
    }
    // With no top-level ORDER BY the whole statement is kept; for example "SELECT * FROM t ORDER
    // BY a" with field B descending becomes "SELECT * FROM t", a newline, then ORDER BY, the
    // quoted B and DESC.
    const QString base = cut >= 0 ? sql.left(cut) : sql;
    return base.trimmed() + QStringLiteral("\nORDER BY ") + lookup::quotedName(fieldName)
           + (descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
}

} // namespace

// The query and data source are children of the dialog, so they are deleted with it; wireDialog
// ties the generated controls to the search and title-click handlers.
TF_PesquisaGlobal::TF_PesquisaGlobal(QWidget *owner)
    : QDialog(owner, Qt::Dialog)
    , m_ui(std::make_unique<Ui::TF_PesquisaGlobal>())
    , m_query(new tavro::db::Query(this))
    , m_dataSource(new tavro::db::DataSource(this))
{
    setObjectName(QStringLiteral("F_PesquisaGlobal"));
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

TF_PesquisaGlobal::~TF_PesquisaGlobal() = default;

QVariant TF_PesquisaGlobal::Open()
{
    m_ui->Panel1->setVisible(WordSearch);
    m_ui->Pesquisar1->setEnabled(WordSearch);
    // An active query is left as it is, so a caller may open it with its own parameter values
    // beforehand.
    if (!m_query->isActive())
        m_query->open();
    // Reset on each Open, so the first title click orders ascending.
    m_descending = true;
    lookup::clearOrder(m_ui->DBGrid1);

    QVariant result;
    // Results is cleared only on a confirmed non-empty result, so after a cancel it still holds
    // the row confirmed last time.
    if (exec() == QDialog::Accepted && m_query->isActive() && !m_query->isEmpty()) {
        Results.clear();
        for (int i = 0; i < m_query->fieldCount(); ++i)
            Results << m_query->field(i)->value();
        // An out-of-range ResultField gives a Null return while Results is still filled.
        if (ResultField >= 1 && ResultField <= m_query->fieldCount())
            result = m_query->field(ResultField - 1)->value();
    }
    m_query->close();
    return result;
}

QVariant TF_PesquisaGlobal::GetResults(int index) const
{
    // Counts from 1: GetResults(1) is Results[0], and 0 or anything above the column count gives
    // Null.
    return index >= 1 && index <= Results.size() ? Results.at(index - 1) : QVariant();
}

void TF_PesquisaGlobal::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (WordSearch) {
        m_ui->Word_Search->clear();
        m_ui->Word_Search->setFocus();
    } else {
        m_ui->DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal::setStatement(const QStringList &lines)
{
    // The values are copied out before setSql and written back by name; a parameter missing from
    // the new statement is dropped.
    const QList<tavro::db::Param> kept = m_query->params();
    m_query->setSql(lines);
    for (const tavro::db::Param &param : kept) {
        if (tavro::db::Param *same = m_query->findParam(param.name))
            *same = param;
    }
}

void TF_PesquisaGlobal::B_PesquisaClick()
{
    if (!WordSearch)
        return;
    tavro::ui::WaitCursor hourglass;
    // For "abc" the default pattern is "%ABC%", "Iniciado" gives "ABC%" and "Finalizado" gives
    // "%ABC".
    const QString value = lookup::asciiUpper(m_ui->Word_Search->text().trimmed());
    QString pattern = u'%' + value + u'%';
    if (m_ui->RadioIniciado->isChecked())
        pattern = value + u'%';
    else if (m_ui->RadioFinalizado->isChecked())
        pattern = u'%' + value;
    m_query->close();
    m_query->paramByName(QStringLiteral("WordSearch")).setAsString(pattern);
    m_query->open();
}

void TF_PesquisaGlobal::DBGrid1TitleClick(int column)
{
    const tavro::db::Field *field = m_ui->DBGrid1->fieldOf(column);
    if (!field)
        return;
    const QString fieldName = field->fieldName();
    // The old lines are kept so the catch can restore the statement that was running.
    const QStringList old = m_query->sql();
    // The flip happens before the try, so it stays flipped even when the catch restores the old
    // statement.
    m_descending = !m_descending;
    try {
        tavro::ui::WaitCursor hourglass;
        // orderedBy works on the whole statement text, and the new statement is set as a single
        // line.
        setStatement({orderedBy(m_query->sqlText(), fieldName, m_descending)});
        m_query->open();
        lookup::showOrder(m_ui->DBGrid1,
                          column,
                          m_descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    } catch (...) {
        // Any exception lands here: the user is told, and the old statement is restored with its
        // parameter values and reopened.
        tavro::ui::MessageService::error(QStringLiteral("Erro no filtro!"));
        setStatement(old);
        m_query->open();
    }
}

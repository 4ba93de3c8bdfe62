/*
 * Builds the filter dialog's SQL. Filtro loads the list query's parameters and field names into
 * the pages. The user then appends criterion pieces through the operator buttons, each of which
 * quotes the selected field and formats the typed value by that field's type, and moves fields
 * between the available and chosen sort lists. B_OKClick joins the criterion with CONDICAO_EXTRA
 * and wraps the base statement through filteredStatement. It runs a row-less test and the final
 * statement read-only under a step budget, then stores the final text in ResultCommand. Filtro
 * must run first: it sets MTable, which FormataValor reads.
 */
#include "framework/TF_FiltroGlobal.h"

#include "ui_TF_FiltroGlobal.h"

#include "framework/CommaText.h"
#include "framework/FilteredStatement.h"
#include "platform/core/Errors.h"
#include "platform/db/Database.h"
#include "platform/db/EngineError.h"
#include "platform/db/Formats.h"
#include "platform/db/Query.h"
#include "platform/db/ReadOnlyQuery.h"
#include "platform/db/StepBudget.h"
#include "platform/ui/ExceptionGuard.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/Refusal.h"

#include <QCheckBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

using namespace Qt::StringLiterals;
using tavro::ui::guarded;
using tavro::ui::MessageService;

namespace {

// Prepended to the sort clause, so every built statement carries this comment right before its
// order by.
const QString kOrderMarker = u"/* Clausula ORDER BY */"_s;
// Work the two runs of a criterion may take, in calls of the engine's progress watcher
// (SQLite: a thousand steps of its machine each): ample for reading every company of a
// large installation, a few seconds at most for a criterion that would never end.
constexpr long kCriterionStepBudget = 50000;
// Suffix that marks a chosen sort field as descending; B_adicionaClick adds it, while
// B_RemoveClick and Filtro recognise it case-insensitively.
const QString kDesc = u" desc"_s;

// Wraps a field name in double quotes so it enters the criterion as an identifier: NOME becomes
// "NOME".
QString quoted(const QString &name)
{
    return u'"' + name + u'"';
}

// True when the text has a non-blank character, so whitespace-only criteria and conditions count
// as absent.
bool present(const QString &text)
{
    return !text.trimmed().isEmpty();
}

} // namespace

// Fixes the dialog's size and flags and moves the tab pages into the base form's client area. It
// then points the check query at Data_Base and connects every button through guarded.
TF_FiltroGlobal::TF_FiltroGlobal(QWidget *owner)
    : TF_Global_Form5(owner)
    , m_ui(std::make_unique<Ui::TF_FiltroGlobal>())
    , m_query1(new tavro::db::Query(this))
{
    setObjectName(u"F_FiltroGlobal"_s);
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(477, 348);
    addToolButton(m_ui->B_OK);
    addToolButton(m_ui->B_Cancela);
    clientArea()->layout()->addWidget(m_ui->PageControl1);
    m_ui->PageControl1->setCurrentIndex(0);

    m_query1->setObjectName(u"Query1"_s);
    m_query1->setDatabaseName(u"Data_Base"_s);

    connect(m_ui->B_OK, &QToolButton::clicked, this, guarded([this] { B_OKClick(); }));
    connect(m_ui->B_Cancela, &QToolButton::clicked, this, guarded([this] { B_CancelaClick(); }));
    connect(m_ui->B_adiciona, &QPushButton::clicked, this, guarded([this] { B_adicionaClick(); }));
    connect(m_ui->B_Remove, &QPushButton::clicked, this, guarded([this] { B_RemoveClick(); }));
    connect(m_ui->ListFieldOrder, &QListWidget::itemDoubleClicked, this, guarded([this] {
                ListFieldOrderDblClick();
            }));
    connect(m_ui->ListFieldOrderSelect, &QListWidget::itemDoubleClicked, this, guarded([this] {
                ListFieldOrderSelectDblClick();
            }));
    connect(m_ui->SpeedButton1, &QToolButton::clicked, this, guarded([this] {
                SpeedButton1Click();
            }));
    connect(m_ui->SpeedButton2, &QToolButton::clicked, this, guarded([this] {
                SpeedButton2Click();
            }));
    connect(m_ui->SpeedButton12, &QToolButton::clicked, this, guarded([this] {
                SpeedButton12Click();
            }));

    // The buttons that append one piece each to the end of the criterion.
    const struct
    {
        QToolButton *button;
        std::function<QString()> piece;
    } pieces[] = {
        {m_ui->SpeedButton3, [this] { return Expressao(u"Valor igual a"_s, u"="_s); }},
        {m_ui->SpeedButton6, [this] { return Expressao(u"Diferente de"_s, u"<>"_s); }},
        {m_ui->SpeedButton14, [this] { return Expressao(u"Menor que"_s, u"<"_s); }},
        {m_ui->SpeedButton13, [this] { return Expressao(u"Menor ou igual a"_s, u"<="_s); }},
        {m_ui->SpeedButton16, [this] { return Expressao(u"Maior que"_s, u">"_s); }},
        {m_ui->SpeedButton15, [this] { return Expressao(u"Maior ou igual a"_s, u">="_s); }},
        {m_ui->SpeedButton7, [this] { return ExpressaoLike(1); }},
        {m_ui->SpeedButton11, [this] { return ExpressaoLike(2); }},
        {m_ui->SpeedButton10, [this] { return ExpressaoLike(3); }},
        {m_ui->SpeedButton9, [] { return u" AND "_s; }},
        {m_ui->SpeedButton8, [] { return u" OR "_s; }},
        {m_ui->SpeedButton4, [] { return u" ( "_s; }},
        {m_ui->SpeedButton5, [] { return u" ) "_s; }},
    };
    // The pieces array dies with the constructor, so each lambda holds its own copy of the
    // std::function, not a reference into the array.
    for (const auto &entry : pieces) {
        connect(entry.button, &QToolButton::clicked, this, guarded([this, piece = entry.piece] {
                    appendToCriterion(piece());
                }));
    }
}

TF_FiltroGlobal::~TF_FiltroGlobal() = default;

QToolButton *TF_FiltroGlobal::B_OK() const
{
    return m_ui->B_OK;
}
QToolButton *TF_FiltroGlobal::B_Cancela() const
{
    return m_ui->B_Cancela;
}
QTabWidget *TF_FiltroGlobal::PageControl1() const
{
    return m_ui->PageControl1;
}
QListWidget *TF_FiltroGlobal::ListFieldWhere() const
{
    return m_ui->ListFieldWhere;
}
QPlainTextEdit *TF_FiltroGlobal::MemoWhere() const
{
    return m_ui->MemoWhere;
}
QListWidget *TF_FiltroGlobal::ListFieldOrder() const
{
    return m_ui->ListFieldOrder;
}
QListWidget *TF_FiltroGlobal::ListFieldOrderSelect() const
{
    return m_ui->ListFieldOrderSelect;
}
QPushButton *TF_FiltroGlobal::B_adiciona() const
{
    return m_ui->B_adiciona;
}
QPushButton *TF_FiltroGlobal::B_Remove() const
{
    return m_ui->B_Remove;
}
QCheckBox *TF_FiltroGlobal::ckDesc() const
{
    return m_ui->ckDesc;
}
tavro::db::Query *TF_FiltroGlobal::Query1() const
{
    return m_query1;
}

// Joins the chosen sort items in list order through toCommaText, descending suffixes included;
// B_OKClick turns this line into the order by clause.
QString TF_FiltroGlobal::orderSelectionText() const
{
    QStringList items;
    for (int i = 0; i < m_ui->ListFieldOrderSelect->count(); ++i)
        items << m_ui->ListFieldOrderSelect->item(i)->text();
    return toCommaText(items);
}

// Blank or whitespace-only text only clears the list, so no empty sort item is created.
void TF_FiltroGlobal::setOrderSelectionText(const QString &text)
{
    m_ui->ListFieldOrderSelect->clear();
    if (present(text))
        m_ui->ListFieldOrderSelect->addItems(fromCommaText(text));
}

// Saves each parameter's value, name and type so B_OKClick can put them back on the check query
// after replacing its SQL text.
QString TF_FiltroGlobal::Filtro(tavro::db::Query *MainTable, bool Oculto)
{
    MTable = MainTable;
    ParametersValues.clear();
    for (const tavro::db::Param &param : MTable->params())
        ParametersValues.append({param.value, param.name, param.dataType});
    ParametersCount = int(ParametersValues.size());

    // Every field goes to the criterion list. A field goes to the available sort list only when
    // neither it nor its descending form is already chosen, compared case-insensitively, so a
    // restored sort selection leaves each field in one list only.
    const QStringList fields = MTable->fieldNames();
    m_ui->ListFieldWhere->clear();
    m_ui->ListFieldWhere->addItems(fields);
    QStringList chosen;
    for (int i = 0; i < m_ui->ListFieldOrderSelect->count(); ++i)
        chosen << m_ui->ListFieldOrderSelect->item(i)->text();
    m_ui->ListFieldOrder->clear();
    for (const QString &field : fields) {
        if (!chosen.contains(field, Qt::CaseInsensitive)
            && !chosen.contains(field + kDesc, Qt::CaseInsensitive))
            m_ui->ListFieldOrder->addItem(field);
    }
    // Kept so SpeedButton2 can bring the criterion back to what it was when the dialog opened.
    StrWhere = m_ui->MemoWhere->toPlainText();

    // Hidden, OK runs at once on the criterion already in the memo, without showing the dialog.
    if (Oculto) {
        B_OKClick();
        return ResultCommand;
    }
    if (exec() == QDialog::Accepted)
        return ResultCommand;
    // Cancelled or closed: the query's own text, so the caller sees no change.
    return MTable->sqlText();
}

QString TF_FiltroGlobal::selectedField() const
{
    // Only a selected item: tabbing into the list makes one current without selecting it.
    const QListWidgetItem *item = m_ui->ListFieldWhere->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

// An empty piece, as from a cancelled prompt, leaves the criterion untouched.
void TF_FiltroGlobal::appendToCriterion(const QString &piece)
{
    if (!piece.isEmpty())
        m_ui->MemoWhere->setPlainText(m_ui->MemoWhere->toPlainText() + piece);
}

// Builds one comparison from the typed value and the selected field. With no field selected it
// reports an error and, like an empty answer, gives an empty piece.
QString TF_FiltroGlobal::Expressao(const QString &titulo, const QString &operador)
{
    const QString answer = MessageService::inputBox(titulo, QString(), QString());
    const QString field = selectedField();
    if (field.isEmpty()) {
        MessageService::error(u"Selecione um campo disponível!"_s);
        return {};
    }
    if (answer.isEmpty())
        return {};
    // The operator is trimmed so spacing stays single. For example, a string field NOME and the
    // answer O'Brien with = give "NOME" = 'O''Brien'.
    return u' ' + quoted(field) + u' ' + operador.trimmed() + u' ' + FormataValor(answer);
}

// opcao 1 gives value% (starts with), 2 gives %value% (contains), and any other gives %value (ends
// with). Unlike Expressao, a missing field throws tavro::Error.
QString TF_FiltroGlobal::ExpressaoLike(int opcao)
{
    const QString field = selectedField();
    if (field.isEmpty())
        throw tavro::Error(u"Nenhum campo foi selecionado !"_s);
    // qBound keeps the caption index in range: 0 or less picks the first caption, 4 or more the
    // third.
    static const QString captions[] = {u"Iniciado por"_s, u"Contendo"_s, u"Finalizado por"_s};
    const QString answer = MessageService::inputBox(captions[qBound(1, opcao, 3) - 1],
                                                    QString(),
                                                    QString());
    if (answer.isEmpty())
        return {};
    // Trimmed, with single quotes doubled: ab'c with opcao 2 gives "NOME" like '%ab''c%'.
    const QString value = answer.trimmed().replace(u'\'', u"''"_s);
    QString pattern;
    switch (opcao) {
    case 1:
        pattern = u'\'' + value + u"%'"_s;
        break;
    case 2:
        pattern = u"'%"_s + value + u"%'"_s;
        break;
    default:
        pattern = u"'%"_s + value + u'\'';
        break;
    }
    return u' ' + quoted(field) + u" like "_s + pattern;
}

// Formats by the type of the selected field in MTable. Strings get single quotes with inner quotes
// doubled, and dates become a TO_DATE call. Any other type, a field not found, or no MTable passes
// the value as typed.
QString TF_FiltroGlobal::FormataValor(const QString &valor)
{
    const tavro::db::Field *field = MTable ? MTable->findField(selectedField()) : nullptr;
    const tavro::db::FieldType type = field ? field->dataType() : tavro::db::FieldType::Unknown;
    if (type == tavro::db::FieldType::String)
        return u'\'' + QString(valor).replace(u'\'', u"''"_s) + u'\'';
    if (type == tavro::db::FieldType::DateTime) {
        const QDateTime date = tavro::db::parseDate(valor);
        if (!date.isValid()) {
            tavro::ui::refuse(u"Data Inválida!\n\rEstilo válido : DD/MM/AAAA"_s,
                              tavro::ui::MessageIcon::Error);
        }
        return u"TO_DATE('"_s + tavro::db::formatDateTime(u"dd/mm/yyyy"_s, date)
               + u"', 'DD-MM-YYYY')"_s;
    }
    return valor;
}

// Moves each closing double quote that follows the descending suffix to just before it, so "NOME
// desc" becomes "NOME" desc and desc stays a keyword outside the identifier. Text without that
// pattern comes back unchanged.
QString TF_FiltroGlobal::FormataOrdem(const QString &texto)
{
    QString result = texto;
    for (;;) {
        const qsizetype at = result.indexOf(u" desc\""_s, 0, Qt::CaseInsensitive);
        if (at < 0)
            break;
        result.remove(at + kDesc.size(), 1);
        result.insert(at, u'"');
    }
    return result;
}

void TF_FiltroGlobal::SpeedButton1Click()
{
    m_ui->MemoWhere->clear();
}

void TF_FiltroGlobal::SpeedButton2Click()
{
    m_ui->MemoWhere->setPlainText(StrWhere);
}

// Asks for the first and then the last value, both formatted by the field's type: 1 and 10 on a
// number field give "VALOR" BETWEEN 1 AND 10.
void TF_FiltroGlobal::SpeedButton12Click()
{
    const QString field = selectedField();
    if (field.isEmpty())
        tavro::ui::refuse(u"Selecione um campo disponível!"_s, tavro::ui::MessageIcon::Error);
    const QString first = FormataValor(MessageService::inputBox(u"Valor Inicial"_s, {}, {}));
    const QString last = FormataValor(MessageService::inputBox(u"Valor Final"_s, {}, {}));
    appendToCriterion(u' ' + quoted(field) + u" BETWEEN "_s + first + u" AND "_s + last);
}

// Moves the current available field to the end of the chosen list, adding the descending suffix
// when ckDesc is checked; takeItem detaches the item and delete frees it.
void TF_FiltroGlobal::B_adicionaClick()
{
    QListWidgetItem *item = m_ui->ListFieldOrder->currentItem();
    if (!item)
        return;
    m_ui->ListFieldOrderSelect->addItem(item->text()
                                        + (m_ui->ckDesc->isChecked() ? kDesc : QString()));
    delete m_ui->ListFieldOrder->takeItem(m_ui->ListFieldOrder->row(item));
}

// Returns the current chosen item to the end of the available list without its suffix, so NOME
// DESC goes back as NOME.
void TF_FiltroGlobal::B_RemoveClick()
{
    QListWidgetItem *item = m_ui->ListFieldOrderSelect->currentItem();
    if (!item)
        return;
    QString name = item->text();
    if (name.endsWith(kDesc, Qt::CaseInsensitive))
        name.chop(kDesc.size());
    m_ui->ListFieldOrder->addItem(name);
    delete m_ui->ListFieldOrderSelect->takeItem(m_ui->ListFieldOrderSelect->row(item));
}

void TF_FiltroGlobal::ListFieldOrderDblClick()
{
    m_ui->B_adiciona->click();
}

void TF_FiltroGlobal::ListFieldOrderSelectDblClick()
{
    m_ui->B_Remove->click();
}

// Each present part is parenthesized: "A" = 1 with an extra B > 0 gives ("A" = 1) AND (B > 0).
// With neither part present, where stays empty.
void TF_FiltroGlobal::B_OKClick()
{
    const QString criterion = m_ui->MemoWhere->toPlainText();
    QString where;
    if (present(criterion) && present(CONDICAO_EXTRA))
        where = u'(' + criterion + u") AND ("_s + CONDICAO_EXTRA + u')';
    else if (present(criterion))
        where = u'(' + criterion + u')';
    else if (present(CONDICAO_EXTRA))
        where = u'(' + CONDICAO_EXTRA + u')';

    // Added only when fields are chosen; the same sortPart ends both the test and the final
    // statement.
    QString sortPart;
    if (m_ui->ListFieldOrderSelect->count() > 0)
        sortPart = kOrderMarker + u" order by "_s + FormataOrdem(orderSelectionText().trimmed());

    const bool hasWhere = present(where);
    // The test adds 1 = 0, so it parses and binds everything yet returns no row. Because where is
    // parenthesized, the added and cannot split an OR inside the criterion.
    const QString test = filteredStatement(SQL_MAINTABLE,
                                           hasWhere ? where.trimmed() + u" and 1 = 0"_s : u"1 = 0"_s,
                                           KeyField)
                         + sortPart;
    const QString result = filteredStatement(SQL_MAINTABLE, where, KeyField) + sortPart;

    try {
        m_query1->close();
        m_query1->setSqlText(test);
        // Saved parameters are copied by name onto the check query, and its params then bind both
        // runs below.
        for (const ParameterValue &kept : ParametersValues) {
            tavro::db::Param &param = m_query1->paramByName(kept.name);
            param.value = kept.value;
            param.dataType = kept.dataType;
        }
        // The criterion is typed freely: what reaches the database must be one query
        // that only reads. The test statement never calls the criterion's functions
        // (1 = 0 stops the engine before any row), so the result is checked as well.
        tavro::db::Connection &connection = m_query1->database()->connection();
        // A criterion that never ends is refused as any other error of the criterion. The
        // list still being read is parked meanwhile, so the budget counts the criterion's
        // work only.
        const tavro::db::StepBudget budget(connection, kCriterionStepBudget);
        try {
            tavro::db::runReadOnlyQuery(connection, m_query1->sqlText(), m_query1->params());
            tavro::db::runReadOnlyQuery(connection, result, m_query1->params());
        } catch (const tavro::DatabaseError &error) {
            // Cancelled by the user: the dialog stays as it was, criterion and all.
            if (tavro::db::failureOf(error) == tavro::db::DatabaseFailure::Interrupted
                && !budget.exhausted())
                throw tavro::Abort();
            throw;
        }
    } catch (const tavro::Error &error) {
        tavro::ui::refuse(u"Erro no filtro!\rVerifique se o CRITÉRIO DE SELEÇÃO não "
                          "possui erros.\r"_s
                              + error.message(),
                          tavro::ui::MessageIcon::Error);
    }
    // ResultCommand is what Filtro hands back, for the shown and the hidden run alike.
    ResultCommand = result;
    accept();
}

void TF_FiltroGlobal::B_CancelaClick()
{
    reject();
}

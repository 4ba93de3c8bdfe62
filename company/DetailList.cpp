/*
 * Turns a DetailListDescription into the objects behind one list of the company record form: a
 * query on Data_Base, the data source over it and, when wanted, a read-only grid. A child list
 * also gets generated insert, modify and delete statements, cached updates and event handlers.
 * Those handlers call companyCode whenever the query opens or a row is added, so the list follows
 * the company the form shows at that moment. buildDetailList must run before the query first
 * opens, because it types the parameters and attaches the beforeOpen handler. writeOnItsOwn and
 * reopen act on a list afterwards.
 */
#include "company/DetailList.h"

#include "module/core/DataRoutines.h"
#include "platform/db/DataSource.h"
#include "platform/db/Database.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"
#include "platform/db/TransactionGuard.h"
#include "platform/db/UpdateSql.h"
#include "platform/widgets/CxGridDBTableView.h"
#include "platform/widgets/DataGrid.h"

namespace tavro::company {

namespace {

const QString kDataBase = QStringLiteral("Data_Base");
const QString kCompany = QStringLiteral("CODIGO_EMPRESA");
const QString kCompanyParam = QStringLiteral("codigo_empresa");

// The statements of a child list: insert of every column, modify of the modified columns
// and delete, both found by the old value of the row's id.
tavro::db::UpdateSql *newUpdate(QObject *owner, const DetailListDescription &list)
{
    // list.columns must not be empty: its first entry is the id that the modify and delete
    // statements search by.
    auto *update = new tavro::db::UpdateSql(owner);
    update->setObjectName(QString::fromLatin1(list.updateName));
    const QString &id = list.columns.first();
    QStringList values;
    for (const QString &column : list.columns)
        values << u':' + column;
    // Every column is bound by its own name, so the insert for columns {ID, CODIGO_EMPRESA} reads
    // "VALUES (:ID, :CODIGO_EMPRESA)".
    update->setInsertSql({QStringLiteral("INSERT /*PRG# 5998*/ INTO %1").arg(list.table),
                          QStringLiteral("  (%1)").arg(list.columns.join(QStringLiteral(", "))),
                          QStringLiteral("VALUES"),
                          QStringLiteral("  (%1)").arg(values.join(QStringLiteral(", ")))});
    QStringList modify{QStringLiteral("UPDATE /*PRG# 5998*/ %1 SET").arg(list.table)};
    // A comma follows every assignment but the last, so modified {A, B} on table T with id ID
    // gives "UPDATE T SET", "  A = :A,", "  B = :B", "WHERE ID = :OLD_ID".
    for (qsizetype i = 0; i < list.modified.size(); ++i) {
        modify << QStringLiteral("  %1 = :%1%2")
                      .arg(list.modified.at(i),
                           i + 1 < list.modified.size() ? QStringLiteral(",") : QString());
    }
    modify << QStringLiteral("WHERE %1 = :OLD_%1").arg(id);
    update->setModifySql(modify);
    update->setDeleteSql({QStringLiteral("DELETE /*PRG# 5998*/ FROM %1").arg(list.table),
                          QStringLiteral("WHERE %1 = :OLD_%1").arg(id)});
    return update;
}

// The query's SQL must have a codigo_empresa parameter. A value is set as a double because
// buildDetailList typed every parameter as Float.
void setCompanyParam(tavro::db::Query &list, const QVariant &code)
{
    tavro::db::Param &param = list.paramByName(kCompanyParam);
    if (code.isNull())
        param.clear();
    else
        param.setAsFloat(code.toDouble());
}

void hangChildRules(tavro::db::Query &query,
                    const DetailListDescription &list,
                    const std::function<QVariant()> &companyCode)
{
    // Cached updates keep the changes in the query until applyUpdates, which writeOnItsOwn calls.
    query.setCachedUpdates(true);
    // companyCode is called on every open rather than once, so a reopen after the form moves to
    // another company reads that company's rows.
    query.events.beforeOpen = [companyCode](tavro::db::Query &opened) {
        setCompanyParam(opened, companyCode());
    };
    // The lambdas capture the description and companyCode by copy, so neither has to outlive
    // buildDetailList. Fields are set in order: id, company, then newRowValues. A newRowValues
    // entry naming the id or CODIGO_EMPRESA therefore overrides it.
    query.events.afterInsert = [list, companyCode](tavro::db::Query &added) {
        added.fieldByName(list.columns.first()).setValue(GetProximoSequencial(list.sequence));
        added.fieldByName(kCompany).setValue(companyCode());
        for (const auto &[field, value] : list.newRowValues)
            added.fieldByName(field).setAsString(value);
    };
    // A handler is assigned only when a rule is given, so an empty rule leaves that event as it
    // was.
    if (list.beforePost)
        query.events.beforePost = [rule = list.beforePost](tavro::db::Query &) { rule(); };
    if (list.afterOpen)
        query.events.afterOpen = [rule = list.afterOpen](tavro::db::Query &) { rule(); };
    // With writtenAtOnce, each posted row is written and committed at once instead of waiting in
    // the cache.
    if (list.writtenAtOnce)
        query.events.afterPost = [](tavro::db::Query &posted) { writeOnItsOwn(posted); };
}

} // namespace

// The out-pointers query and source must be non-null. update must be non-null whenever updateName
// is set, since it is written through.
void buildDetailList(QObject *owner,
                     const DetailListDescription &description,
                     const std::function<QVariant()> &companyCode)
{
    auto *query = new tavro::db::Query(owner);
    query->setObjectName(QString::fromLatin1(description.queryName));
    query->setDatabaseName(kDataBase);
    query->setSql(description.sql);
    // The keys a list is read by are floating-point numbers.
    for (tavro::db::Param &param : query->params())
        param.dataType = tavro::db::FieldType::Float;
    *description.query = query;
    auto *source = new tavro::db::DataSource(owner);
    source->setObjectName(QString::fromLatin1(description.sourceName));
    source->setDataSet(query);
    *description.source = source;
    // A list without updateName stays an option list: no update statements, no cached updates and
    // no child events.
    if (description.updateName) {
        *description.update = newUpdate(owner, description);
        query->setUpdateObject(*description.update);
        hangChildRules(*query, description, companyCode);
    }
    if (description.grid) {
        showReadOnly(description.grid, description.gridColumns);
        description.grid->setDataSource(source);
    }
}

// commitUpdates sits after the try block, so the cache is cleared only once the transaction has
// committed. If applyUpdates or commit throws, the changes are cancelled and the exception is
// rethrown to the caller.
void writeOnItsOwn(tavro::db::Query &list)
{
    try {
        tavro::db::TransactionGuard transaction(list.database()->connection(),
                                                tavro::db::TransactionGuard::Mode::Own);
        list.applyUpdates();
        transaction.commit();
    } catch (...) {
        // What was not written is not left listed as if it were.
        list.cancelUpdates();
        throw;
    }
    list.commitUpdates();
}

void reopen(tavro::db::Query &list)
{
    // Closing and opening again runs the beforeOpen handler, which binds the company code current
    // at that time.
    list.close();
    list.open();
}

void showReadOnly(tavro::widgets::DataGrid *grid, const QList<DetailListColumn> &shown)
{
    QList<tavro::widgets::GridColumn> columns;
    for (const DetailListColumn &each : shown) {
        tavro::widgets::GridColumn column;
        column.fieldName = QString::fromLatin1(each.field);
        // Column names are prefixed with the grid's object name: grid "G_Lista" with field
        // "CODIGO" gives "G_ListaCODIGO".
        column.name = grid->objectName() + column.fieldName;
        column.title = each.title;
        column.titleAlignment = Qt::AlignHCenter;
        column.width = each.width;
        column.readOnly = true;
        columns << column;
    }
    grid->setColumns(columns);
    grid->setReadOnly(true);
    grid->setRowSelect(true);
    // Only a CxGridDBTableView gets automatic column widths; any other grid keeps each column's
    // given width.
    if (auto *view = qobject_cast<tavro::widgets::CxGridDBTableView *>(grid)) {
        view->setColumnAutoWidth(true);
        view->setHeaderAlignment(Qt::AlignHCenter);
    }
}

} // namespace tavro::company

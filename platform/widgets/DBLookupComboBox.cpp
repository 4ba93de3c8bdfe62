/*
 * Binds a combo box to a key field through a second data source that supplies the choices.
 * fillList() rebuilds the items from the list data set, each item showing one column and carrying
 * that row's key as its data. load() then picks the item whose key matches the bound field, and
 * writeItem() stores the chosen key. Changing the source, key field or list field refills at once,
 * as does the list source's dataSetChanged signal.
 */
#include "platform/widgets/DBLookupComboBox.h"

#include "platform/widgets/CellText.h"
#include "platform/widgets/FieldLink.h"

#include "platform/db/DataSource.h"
#include "platform/db/Field.h"
#include "platform/db/Query.h"

namespace tavro::widgets {

namespace {

// Keys compare as numbers when both are numbers (1 and 1.0 are one key), else as text.
bool sameKey(const QVariant &a, const QVariant &b)
{
    // A null never matches, so an item with a null key is never chosen.
    if (a.isNull() || b.isNull())
        return false;
    bool aNumber = false;
    bool bNumber = false;
    const double x = a.toDouble(&aNumber);
    const double y = b.toDouble(&bNumber);
    // For example, 1 and "1.0" both read as the number 1 and match. "A" and "a" are not numbers,
    // so they compare as text and differ.
    if (aNumber && bNumber)
        return x == y;
    return a.toString() == b.toString();
}

} // namespace

DBLookupComboBox::DBLookupComboBox(QWidget *parent)
    : ComboBoxBase(parent)
{}

db::DataSource *DBLookupComboBox::listSource() const
{
    return m_listSource;
}

void DBLookupComboBox::setListSource(db::DataSource *source)
{
    // Drops the old source's connection, so a replaced list source no longer refills this box.
    disconnect(m_listConnection);
    m_listSource = source;
    if (source)
        m_listConnection = connect(source,
                                   &db::DataSource::dataSetChanged,
                                   this,
                                   &DBLookupComboBox::fillList);
    fillList();
}

void DBLookupComboBox::setKeyField(const QString &name)
{
    m_keyField = name;
    fillList();
}

void DBLookupComboBox::setListField(const QString &name)
{
    m_listField = name;
    fillList();
}

void DBLookupComboBox::fillList()
{
    clear();
    db::Query *list = m_listSource ? m_listSource->dataSet() : nullptr;
    if (list && list->isActive()) {
        const db::Field *key = list->findField(m_keyField);
        // Several list fields may be named ("CODIGO;NOME"); the first one is shown.
        const db::Field *shown = list->findField(m_listField.section(u';', 0, 0).trimmed());
        // With a closed data set or a key or list field not found, the list stays empty.
        if (key && shown) {
            for (int row = 0; row < list->recordCount(); ++row)
                addItem(cellText(*shown, list->valueAt(row, shown->index())),
                        list->valueAt(row, key->index()));
        }
    }
    // Clearing the items lost the choice, so load() picks again among the new items.
    load();
}

void DBLookupComboBox::load()
{
    const db::Field *f = field();
    int chosen = -1;
    if (f && !f->isNull()) {
        const QVariant value = f->value();
        // When two rows share a key, the first one is chosen.
        for (int i = 0; i < count() && chosen < 0; ++i) {
            if (sameKey(itemData(i), value))
                chosen = i;
        }
    }
    setCurrentIndex(chosen);
}

void DBLookupComboBox::writeItem(db::Field &field, int index)
{
    field.setValue(itemData(index));
}

} // namespace tavro::widgets

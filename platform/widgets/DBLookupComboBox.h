#pragma once

#include "platform/widgets/ComboBoxBase.h"

#include <QPointer>

namespace tavro::widgets {

// The data-aware lookup combo box: lists listField of the rows of a list data source
// and stores the chosen row's keyField in its own field. A value with no row in the
// list shows nothing chosen. The list follows its data set (re-opened, filtered).
class DBLookupComboBox : public detail::ComboBoxBase
{
    Q_OBJECT
    Q_PROPERTY(QString keyField READ keyField WRITE setKeyField)
    Q_PROPERTY(QString listField READ listField WRITE setListField)

public:
    explicit DBLookupComboBox(QWidget *parent = nullptr);

    db::DataSource *listSource() const;
    void setListSource(db::DataSource *source);
    const QString &keyField() const { return m_keyField; }
    void setKeyField(const QString &name);
    const QString &listField() const { return m_listField; }
    void setListField(const QString &name);

    // The key of an item of the list.
    QVariant keyValue(int index) const { return itemData(index); }

protected:
    void load() override;
    void writeItem(db::Field &field, int index) override;

private:
    void fillList();

    QPointer<db::DataSource> m_listSource;
    QMetaObject::Connection m_listConnection;
    QString m_keyField;
    QString m_listField;
};

} // namespace tavro::widgets

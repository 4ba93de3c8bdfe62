#pragma once

#include "platform/widgets/ControlExit.h"
#include "platform/widgets/DataBound.h"

#include <QCheckBox>

namespace tavro::widgets {

// The data-aware check box: checked when the field holds the checked value (compared
// as text, letter case aside), unchecked otherwise (null included). A click puts the
// data set into edit and writes the new value at once, so rules hung on toggled() see
// it; toggled() also fires when the value changes under the box (another row).
class DBCheckBox : public QCheckBox, public DataBound, public ExitHandling
{
    Q_OBJECT
    Q_PROPERTY(QString dataField READ dataField WRITE setDataField)
    Q_PROPERTY(QString valueChecked READ valueChecked WRITE setValueChecked)
    Q_PROPERTY(QString valueUnchecked READ valueUnchecked WRITE setValueUnchecked)
    Q_PROPERTY(bool readOnly READ isReadOnly WRITE setReadOnly)

public:
    explicit DBCheckBox(QWidget *parent = nullptr);

    const QString &valueChecked() const { return m_checked; }
    void setValueChecked(const QString &value);
    const QString &valueUnchecked() const { return m_unchecked; }
    void setValueUnchecked(const QString &value);

    bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

protected:
    void nextCheckState() override;

private:
    void load();

    QString m_checked = QStringLiteral("1");
    QString m_unchecked = QStringLiteral("0");
    bool m_readOnly = false;
};

} // namespace tavro::widgets

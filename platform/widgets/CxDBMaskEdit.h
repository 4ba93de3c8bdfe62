#pragma once

#include "platform/widgets/DataLineEdit.h"

namespace tavro::widgets {

// The grid pack's data-aware masked edit: the mask is its own, in the suite's notation,
// and may change at any time (a taxpayer number edit switching between CPF and CNPJ).
class CxDBMaskEdit : public detail::DataLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QString editMask READ editMask WRITE setEditMask)

public:
    explicit CxDBMaskEdit(QWidget *parent = nullptr);

    QString editMask() const { return m_mask.suiteMask(); }
    void setEditMask(const QString &suiteMask);

protected:
    EditMask currentMask() const override { return m_mask; }

private:
    EditMask m_mask;
};

} // namespace tavro::widgets

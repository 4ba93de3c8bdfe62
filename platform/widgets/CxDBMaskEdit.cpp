/*
 * Keeps its own mask, and setting a different one reloads the field's text under it.
 */
#include "platform/widgets/CxDBMaskEdit.h"

namespace tavro::widgets {

CxDBMaskEdit::CxDBMaskEdit(QWidget *parent)
    : DataLineEdit(parent)
{}

void CxDBMaskEdit::setEditMask(const QString &suiteMask)
{
    if (suiteMask == m_mask.suiteMask())
        return;
    m_mask = EditMask(suiteMask);
    reload();
}

} // namespace tavro::widgets

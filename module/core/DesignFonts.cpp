/*
 * Maps the designed font names to Liberation Sans and builds the module's default window font on
 * top of that mapping.
 */
#include "module/core/DesignFonts.h"

#include <QFont>
#include <QStringList>

void SubstituiFontesProjeto()
{
    const QString liberation = QStringLiteral("Liberation Sans");
    for (const QString &designed :
         {QStringLiteral("MS Sans Serif"), QStringLiteral("Arial"), QStringLiteral("Tahoma")}) {
        // Checked first, so repeated calls do not add the same substitute again.
        if (!QFont::substitutes(designed).contains(liberation, Qt::CaseInsensitive))
            QFont::insertSubstitution(designed, liberation);
    }
}

QFont FonteJanelas()
{
    SubstituiFontesProjeto();
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    return font;
}

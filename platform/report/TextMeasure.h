#pragma once

#include "platform/report/ReportExport.h"

#include <QFont>
#include <QString>
#include <QStringList>

namespace tavro::report {

// Text metrics in points, taken at a fixed high resolution so that layout does not depend
// on the screen. Needs a QGuiApplication for the font database.
class TAVRO_REPORT_EXPORT TextMeasure
{
public:
    static qreal width(const QFont &font, const QString &text);
    // Ascent plus descent: the height one line of text needs.
    static qreal lineHeight(const QFont &font);
    // Distance from one line to the next.
    static qreal lineSpacing(const QFont &font);
    // Lines as the text wraps inside the width (at word boundaries, inside a word only when
    // the word alone is too long). Explicit line breaks are kept; empty text has no lines.
    static QStringList wrap(const QFont &font, const QString &text, qreal width);
    // The text as it fits in the width on one line: whole when it fits, else cut at a
    // character boundary and ended with "…".
    static QString elide(const QFont &font, const QString &text, qreal width);
};

} // namespace tavro::report

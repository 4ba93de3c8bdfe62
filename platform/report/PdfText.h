#pragma once

#include "platform/report/ReportExport.h"

#include <QList>
#include <QRectF>
#include <QString>

#include <optional>

namespace tavro::report {

// Reading text back from a PDF file, for tests: runs pdftotext from poppler-utils.

struct PdfWord
{
    QString text;
    QRectF box; // points, origin at the page's top-left corner
};

struct TAVRO_REPORT_EXPORT PdfPageText
{
    QSizeF size; // points
    QList<PdfWord> words;

    // The box around consecutive words that spell the phrase (split at blanks).
    std::optional<QRectF> find(const QString &phrase) const;
    // All words in reading order, joined by single blanks.
    QString text() const;
};

class TAVRO_REPORT_EXPORT PdfText
{
public:
    // Whether pdftotext can be run; tests skip their PDF checks without it.
    static bool available();
    // The text with its layout kept ("pdftotext -layout"); pages end with a form feed.
    // Empty, with the reason in error, when the tool fails.
    static QString plain(const QString &pdfFile, QString *error = nullptr);
    // Every page with its words and their boxes ("pdftotext -bbox").
    static QList<PdfPageText> pages(const QString &pdfFile, QString *error = nullptr);
};

} // namespace tavro::report

/*
 * Reads text back out of a PDF by running the pdftotext tool found on the executable search path.
 * plain returns the tool's -layout output as a single string. pages reads the -bbox output as XML
 * and turns it into words with boxes, grouped by page. Both go through run, which reports a
 * missing tool or a failed run through the optional error string and returns empty output in that
 * case. find then matches a phrase against consecutive words of one page.
 */
#include "platform/report/PdfText.h"

#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QXmlStreamReader>

namespace tavro::report {

namespace {
QString tool()
{
    return QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
}

// Output of pdftotext for the file, or an empty array with the reason in error.
QByteArray run(const QStringList &options, const QString &pdfFile, QString *error)
{
    const QString program = tool();
    if (program.isEmpty()) {
        if (error)
            *error = QStringLiteral("pdftotext not found (package poppler-utils)");
        return {};
    }
    QProcess process;
    // The options go before the file, and "-" as the output file sends the text to standard
    // output, which is what gets read back.
    process.start(program, QStringList(options) << pdfFile << QStringLiteral("-"));
    // The tool gets 60 seconds. A timeout, a crash and a non-zero exit code are all treated as
    // failure.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0) {
        if (error) {
            *error = QStringLiteral("pdftotext failed on %1: %2")
                         .arg(pdfFile, QString::fromLocal8Bit(process.readAllStandardError()));
        }
        return {};
    }
    return process.readAllStandardOutput();
}

qreal number(const QXmlStreamAttributes &attributes, const char *name)
{
    return attributes.value(QLatin1String(name)).toDouble();
}
} // namespace

std::optional<QRectF> PdfPageText::find(const QString &phrase) const
{
    // Blanks only separate the words, so runs of blanks count as one. A phrase made only of blanks
    // matches nothing.
    const QStringList parts = phrase.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return std::nullopt;
    // Every start position from which the whole phrase could still fit is tried. Words must equal
    // the parts exactly, case included. For example, "Total due" matches the neighbouring words
    // "Total" and "due", and the result is the union of their two boxes.
    for (qsizetype first = 0; first + parts.size() <= words.size(); ++first) {
        // A default QRectF is null, and uniting with a null rectangle returns the other rectangle,
        // so the first matched word's box starts the union.
        QRectF box;
        qsizetype i = 0;
        for (; i < parts.size() && words.at(first + i).text == parts.at(i); ++i)
            box = box.united(words.at(first + i).box);
        if (i == parts.size())
            return box;
    }
    return std::nullopt;
}

QString PdfPageText::text() const
{
    QStringList all;
    for (const PdfWord &word : words)
        all.append(word.text);
    return all.join(QLatin1Char(' '));
}

bool PdfText::available()
{
    return !tool().isEmpty();
}

QString PdfText::plain(const QString &pdfFile, QString *error)
{
    return QString::fromUtf8(
        run({QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8")},
            pdfFile,
            error));
}

QList<PdfPageText> PdfText::pages(const QString &pdfFile, QString *error)
{
    const QByteArray html = run({QStringLiteral("-bbox"),
                                 QStringLiteral("-enc"),
                                 QStringLiteral("UTF-8")},
                                pdfFile,
                                error);
    QList<PdfPageText> pages;
    QXmlStreamReader reader(html);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = reader.attributes();
        // Each page element starts a new entry. Word elements are added to the most recent page,
        // and any word that comes before the first page is dropped.
        if (reader.name() == QLatin1String("page")) {
            pages.append({QSizeF(number(attributes, "width"), number(attributes, "height")), {}});
        } else if (reader.name() == QLatin1String("word") && !pages.isEmpty()) {
            const QPointF topLeft(number(attributes, "xMin"), number(attributes, "yMin"));
            const QPointF bottomRight(number(attributes, "xMax"), number(attributes, "yMax"));
            // readElementText reads up to the word's end element, so the loop carries on after it.
            pages.last().words.append({reader.readElementText(), QRectF(topLeft, bottomRight)});
        }
    }
    // A reason already stored by run is kept rather than replaced by the parse error.
    if (reader.hasError() && error && error->isEmpty())
        *error = QStringLiteral("pdftotext output unreadable: %1").arg(reader.errorString());
    return pages;
}

} // namespace tavro::report

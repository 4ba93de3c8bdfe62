/*
 * Measures, wraps and elides text against a one-pixel image set to 1200 dots per inch, so font
 * metrics do not depend on the screen. Every function builds its metrics on that shared image and
 * turns the pixel results into points by multiplying by 72/1200. Widths given in points are
 * divided by the same factor before Qt sees them.
 */
#include "platform/report/TextMeasure.h"

#include <QFontMetricsF>
#include <QImage>
#include <QTextLayout>

namespace tavro::report {

namespace {
// The resolution of our PDF output, so that what layout measures is what PDF shows.
constexpr int ReferenceDpi = 1200;
// Each pixel at this resolution is 0.06 points, so an advance of 600 pixels is 36 points, half an
// inch.
constexpr qreal PointsPerPixel = 72.0 / ReferenceDpi;

const QImage &referenceDevice()
{
    // The image is built once, on first use. It only carries the resolution; its single pixel is
    // never painted.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_ARGB32);
        // QImage keeps its resolution per metre: 1200 / 0.0254 ≈ 47244.09, which rounds to 47244.
        const int dotsPerMeter = qRound(ReferenceDpi / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

QFontMetricsF metrics(const QFont &font)
{
    return QFontMetricsF(font, &referenceDevice());
}
} // namespace

qreal TextMeasure::width(const QFont &font, const QString &text)
{
    return metrics(font).horizontalAdvance(text) * PointsPerPixel;
}

QString TextMeasure::elide(const QFont &font, const QString &text, qreal width)
{
    const QFontMetricsF measure = metrics(font);
    // The width in points becomes pixels for Qt: 36 points / 0.06 = 600 pixels.
    return measure.elidedText(text, Qt::ElideRight, width / PointsPerPixel, Qt::TextSingleLine);
}

qreal TextMeasure::lineHeight(const QFont &font)
{
    return metrics(font).height() * PointsPerPixel;
}

qreal TextMeasure::lineSpacing(const QFont &font)
{
    return metrics(font).lineSpacing() * PointsPerPixel;
}

QStringList TextMeasure::wrap(const QFont &font, const QString &text, qreal width)
{
    QStringList lines;
    if (text.isEmpty())
        return lines;
    // Windows and old Mac line ends both become "\n", so "a\r\nb" splits into two paragraphs, not
    // three.
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));

    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const qreal widthPixels = width / PointsPerPixel;
    const QStringList paragraphs = normalised.split(QLatin1Char('\n'));
    for (const QString &paragraph : paragraphs) {
        // An empty paragraph, such as the one between two breaks in a row, still takes one empty
        // line.
        if (paragraph.isEmpty()) {
            lines.append(QString());
            continue;
        }
        QTextLayout layout(paragraph, font, &referenceDevice());
        layout.setTextOption(option);
        layout.beginLayout();
        // Every line gets the full width. createLine gives an invalid line once the paragraph's
        // text is used up.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(widthPixels);
            // Spaces where a line breaks are not printed.
            QString chunk = paragraph.mid(line.textStart(), line.textLength());
            while (!chunk.isEmpty() && chunk.back().isSpace())
                chunk.chop(1);
            lines.append(chunk);
        }
        layout.endLayout();
    }
    return lines;
}

} // namespace tavro::report

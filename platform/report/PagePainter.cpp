/*
 * Paints laid-out pages onto any QPaintDevice. A Mapper turns points into device pixels using the
 * device's logical DPI. std::visit picks one draw overload for each primitive, and primitives are
 * painted in their stored order, so later ones cover earlier ones. The document overload calls
 * newPage before every page after the first, and stops as soon as newPage returns false.
 */
#include "platform/report/PagePainter.h"

#include <QPaintDevice>
#include <QPainter>

namespace tavro::report {

namespace {
class Mapper
{
public:
    // There are 72 points to an inch, so at 96 dpi one point becomes 96 / 72 ≈ 1.333 pixels. Each
    // axis has its own factor, for devices whose horizontal and vertical resolutions differ.
    explicit Mapper(const QPaintDevice &device)
        : m_x(device.logicalDpiX() / 72.0)
        , m_y(device.logicalDpiY() / 72.0)
    {}

    QRectF rect(const QRectF &points) const
    {
        return QRectF(points.x() * m_x,
                      points.y() * m_y,
                      points.width() * m_x,
                      points.height() * m_y);
    }
    QPointF point(const QPointF &points) const { return {points.x() * m_x, points.y() * m_y}; }
    // Pen widths are scaled by the vertical factor alone.
    qreal length(qreal points) const { return points * m_y; }

private:
    qreal m_x;
    qreal m_y;
};

QPen penOf(const QColor &color, qreal width)
{
    // An invalid colour means no stroke at all. The flat cap stops a line exactly at its end
    // points, where the default cap would extend it by half the pen width.
    if (!color.isValid())
        return Qt::NoPen;
    QPen pen(color, width);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

void draw(QPainter &painter, const Mapper &map, const TextPrimitive &text)
{
    const QRectF rect = map.rect(text.rect);
    painter.save();
    painter.setFont(text.font);
    painter.setPen(text.color);
    if (text.clip) {
        // Cut sideways only: a substituted font a little taller than the designed one
        // must not lose its descenders.
        const QRectF band(rect.left(), rect.top() - rect.height(), rect.width(), rect.height() * 3);
        painter.setClipRect(band, Qt::IntersectClip);
    }
    // TextDontClip lets the text run past its rectangle, so only the clip set above can cut it.
    // The save and restore keep that clip, font and pen away from later primitives.
    painter.drawText(rect, int(text.alignment) | Qt::TextSingleLine | Qt::TextDontClip, text.text);
    painter.restore();
}

void draw(QPainter &painter, const Mapper &map, const LinePrimitive &line)
{
    painter.setPen(penOf(line.color, map.length(line.width)));
    painter.drawLine(QLineF(map.point(line.line.p1()), map.point(line.line.p2())));
}

void draw(QPainter &painter, const Mapper &map, const RectPrimitive &shape)
{
    painter.setPen(penOf(shape.penColor, map.length(shape.penWidth)));
    painter.setBrush(shape.fill.isValid() ? QBrush(shape.fill) : QBrush(Qt::NoBrush));
    const QRectF rect = map.rect(shape.rect);
    if (shape.ellipse)
        painter.drawEllipse(rect);
    else
        painter.drawRect(rect);
    // The brush is reset so the next primitive does not inherit this fill. The pen needs no reset
    // because every overload that draws with it sets its own.
    painter.setBrush(Qt::NoBrush);
}

void draw(QPainter &painter, const Mapper &map, const ImagePrimitive &image)
{
    painter.save();
    if (!image.clip.isEmpty())
        painter.setClipRect(map.rect(image.clip), Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(map.rect(image.rect), image.image);
    painter.restore();
}
} // namespace

void PagePainter::paint(QPainter &painter, const Page &page)
{
    const Mapper map(*painter.device());
    for (const Primitive &primitive : page.primitives)
        std::visit([&](const auto &item) { draw(painter, map, item); }, primitive);
}

void PagePainter::paint(QPainter &painter,
                        const Document &document,
                        const std::function<bool()> &newPage)
{
    for (std::size_t i = 0; i < document.pages.size(); ++i) {
        // newPage is expected to move the device to a fresh page, as QPrinter::newPage does. If it
        // returns false, the remaining pages are skipped without any error.
        if (i > 0 && !newPage())
            return;
        paint(painter, document.pages[i]);
    }
}

} // namespace tavro::report

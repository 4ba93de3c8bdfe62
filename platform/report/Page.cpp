/*
 * Lookup helpers over a laid-out page. They filter its primitives down to text, or its band
 * placements down to one type. The results point into the page's own vectors, so they are valid
 * only while those vectors are not changed. Document::pageLayout uses zero margins because every
 * position on a page already includes the report's margins.
 */
#include "platform/report/Page.h"

namespace tavro::report {

std::vector<const TextPrimitive *> Page::texts() const
{
    std::vector<const TextPrimitive *> found;
    for (const Primitive &primitive : primitives) {
        if (const auto *text = std::get_if<TextPrimitive>(&primitive))
            found.push_back(text);
    }
    return found;
}

const TextPrimitive *Page::findText(const QString &text) const
{
    // The first match in primitive order wins, and that is the order in which the primitives are
    // drawn.
    for (const TextPrimitive *primitive : texts()) {
        if (primitive->text == text)
            return primitive;
    }
    return nullptr;
}

std::vector<const TextPrimitive *> Page::textsOf(const QString &elementName) const
{
    std::vector<const TextPrimitive *> found;
    for (const TextPrimitive *primitive : texts()) {
        if (primitive->elementName == elementName)
            found.push_back(primitive);
    }
    return found;
}

std::vector<const BandPlacement *> Page::bandsOf(BandType type) const
{
    std::vector<const BandPlacement *> found;
    for (const BandPlacement &placement : bands) {
        if (placement.type == type)
            found.push_back(&placement);
    }
    return found;
}

QPageLayout Document::pageLayout() const
{
    return QPageLayout(pageSize, orientation, QMarginsF(0, 0, 0, 0));
}

} // namespace tavro::report

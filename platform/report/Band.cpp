/*
 * Holds a band's settings and the elements it owns, each in a unique pointer inside a vector. The
 * typed add methods build an element, set its geometry through place and return a reference to it.
 * That reference stays valid while the element remains in the vector, because moving the pointer
 * does not move the element. The width is not stored but read from the report on each call.
 */
#include "platform/report/Band.h"

#include "platform/report/Report.h"

#include <algorithm>

namespace tavro::report {

Band::Band(Report &report, BandType type, qreal height)
    : m_report(report)
    , m_type(type)
    , m_height(height)
{}

Band::~Band() = default;

qreal Band::width() const
{
    return m_report.bandWidth();
}

void Band::setFrame(FrameEdges edges, qreal penWidth)
{
    m_frame = edges;
    m_framePenWidth = penWidth;
}

template<typename T>
T &Band::place(std::unique_ptr<T> element, qreal left, qreal top, qreal width, qreal height)
{
    element->setGeometry(left, top, width, height);
    // The reference is taken before the move, since element is empty afterwards.
    T &placed = *element;
    m_elements.push_back(std::move(element));
    return placed;
}

Label &Band::addLabel(const QString &text, qreal left, qreal top, qreal width, qreal height)
{
    return place(std::make_unique<Label>(text), left, top, width, height);
}

DataField &Band::addDataField(
    const QString &fieldName, qreal left, qreal top, qreal width, qreal height)
{
    return place(std::make_unique<DataField>(fieldName), left, top, width, height);
}

SystemData &Band::addSystemData(SystemDataKind kind, qreal left, qreal top, qreal width, qreal height)
{
    return place(std::make_unique<SystemData>(kind), left, top, width, height);
}

ImageElement &Band::addImage(qreal left, qreal top, qreal width, qreal height)
{
    return place(std::make_unique<ImageElement>(), left, top, width, height);
}

ShapeElement &Band::addShape(ShapeKind shape, qreal left, qreal top, qreal width, qreal height)
{
    return place(std::make_unique<ShapeElement>(shape), left, top, width, height);
}

Element &Band::add(std::unique_ptr<Element> element)
{
    Element &added = *element;
    m_elements.push_back(std::move(element));
    return added;
}

// Linear search in insertion order: with duplicate names the first one added wins, and null comes
// back when none matches.
Element *Band::element(const QString &name) const
{
    for (const auto &element : m_elements) {
        if (element->name() == name)
            return element.get();
    }
    return nullptr;
}

// Matches by address only, so a pointer from another band, or null, returns false; erasing
// destroys the element and invalidates references to it.
bool Band::remove(const Element *element)
{
    const auto found = std::find_if(m_elements.begin(),
                                    m_elements.end(),
                                    [element](const auto &owned) { return owned.get() == element; });
    if (found == m_elements.end())
        return false;
    m_elements.erase(found);
    return true;
}

qreal Band::contentRight() const
{
    // Starts at 0, so a band whose elements all end at negative positions still gives 0; elements
    // ending at 40 and 95 give 95.
    qreal right = 0;
    for (const auto &element : m_elements)
        right = std::max(right, element->right());
    return right;
}

} // namespace tavro::report

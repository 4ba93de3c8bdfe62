/*
 * Window geometry, header state and plain values are stored as strings under
 * "windows/<key>/<name>" through the core Settings. Geometry is written as four space-separated
 * integers and parsed back strictly. A frame is restored only if isReachable finds its title-bar
 * area on some screen's available geometry. The maximised flag is applied after the frame, so the
 * saved size is what the window returns to. Header state is base64 so that it fits in a text
 * value.
 */
#include "platform/ui/WindowMemory.h"

#include "platform/core/Settings.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QWidget>

#include <optional>

namespace tavro::ui {

namespace {

// The part of a window that must be on a screen for the user to reach and move it.
constexpr int ReachableWidth = 100;
constexpr int ReachableHeight = 40;

QString keyOf(const QString &window, const QString &name)
{
    // Example: window "Customers" and name "geometry" give "windows/Customers/geometry".
    return QStringLiteral("windows/") + window + u'/' + name;
}

// "x y width height" (spaces: a comma would make the settings file store a list).
QString rectText(const QRect &rect)
{
    return QStringLiteral("%1 %2 %3 %4")
        .arg(rect.x())
        .arg(rect.y())
        .arg(rect.width())
        .arg(rect.height());
}

std::optional<QRect> rectFrom(const QString &text)
{
    // Anything but four integers with a positive width and height, such as "10 20 0 600", yields
    // no frame, so a damaged entry is ignored.
    const QStringList parts = text.split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return std::nullopt;
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = parts.at(i).toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    if (numbers[2] <= 0 || numbers[3] <= 0)
        return std::nullopt;
    return QRect(numbers[0], numbers[1], numbers[2], numbers[3]);
}

} // namespace

bool WindowMemory::isReachable(const QRect &frame, const QList<QRect> &screens)
{
    // The handle is the frame's top-left strip, at most 200 wide and 40 tall. A screen must show
    // at least 100 by 40 of it, or the whole frame when it is smaller. Example: a frame at (1900,
    // 10) sized 800x600 on a 1920x1080 screen overlaps it by only 20 pixels in width, so that
    // screen does not count.
    const QRect handle(frame.topLeft(),
                       QSize(std::min(frame.width(), ReachableWidth * 2), ReachableHeight));
    for (const QRect &screen : screens) {
        const QRect seen = screen.intersected(handle);
        if (seen.width() >= std::min(ReachableWidth, frame.width())
            && seen.height() >= std::min(ReachableHeight, frame.height()))
            return true;
    }
    return false;
}

bool WindowMemory::restoreGeometry(QWidget *window, const QString &key)
{
    const std::optional<QRect> frame = rectFrom(value(key, QStringLiteral("geometry")));
    if (!frame)
        return false;
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    if (!isReachable(*frame, screens))
        return false;
    window->setGeometry(*frame);
    if (value(key, QStringLiteral("maximized")) == QLatin1String("1"))
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
    return true;
}

void WindowMemory::saveGeometry(const QWidget *window, const QString &key)
{
    const bool maximized = window->windowState() & Qt::WindowMaximized;
    // A maximised window keeps the size it had before, to come back to when restored.
    const QRect frame = maximized ? window->normalGeometry() : window->geometry();
    // An invalid frame leaves the previous geometry entry in place, but the maximised flag is
    // still written.
    if (frame.isValid())
        setValue(key, QStringLiteral("geometry"), rectText(frame));
    setValue(key,
             QStringLiteral("maximized"),
             maximized ? QStringLiteral("1") : QStringLiteral("0"));
}

bool WindowMemory::restoreHeader(QHeaderView *header, const QString &key)
{
    const QByteArray state = QByteArray::fromBase64(
        value(key, QStringLiteral("columns")).toLatin1());
    // When nothing is saved, the text decodes to empty and the function returns false without
    // touching the header.
    return !state.isEmpty() && header->restoreState(state);
}

void WindowMemory::saveHeader(const QHeaderView *header, const QString &key)
{
    setValue(key, QStringLiteral("columns"), QString::fromLatin1(header->saveState().toBase64()));
}

QString WindowMemory::value(const QString &key, const QString &name)
{
    return Settings::fileValue(keyOf(key, name)).toString();
}

void WindowMemory::setValue(const QString &key, const QString &name, const QString &value)
{
    Settings::setValue(keyOf(key, name), value);
}

} // namespace tavro::ui

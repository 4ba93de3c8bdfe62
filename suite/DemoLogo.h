#pragma once

#include <QByteArray>

namespace tavro::suite::detail {

struct LogoColours
{
    unsigned background; // 0xRRGGBB
    unsigned shape;
    unsigned centre;
};

// A small logo as a Windows bitmap (24 bits, uncompressed), the format the company's
// LOGOTIPO column holds: a lozenge with a disc in its centre.
QByteArray demoLogo(const LogoColours &colours);

} // namespace tavro::suite::detail

#pragma once

#include <QByteArray>

namespace tavro::db {

// Text as COPY's text format carries it: a backslash, tab, line feed and carriage return
// escaped, every other byte as it is.
inline void appendCopyText(QByteArray &line, const char *data, qsizetype size)
{
    for (qsizetype i = 0; i < size; ++i) {
        switch (const char c = data[i]) {
        case '\\':
            line += "\\\\";
            break;
        case '\t':
            line += "\\t";
            break;
        case '\n':
            line += "\\n";
            break;
        case '\r':
            line += "\\r";
            break;
        default:
            line += c;
        }
    }
}

} // namespace tavro::db

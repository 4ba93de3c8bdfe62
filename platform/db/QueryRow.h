#pragma once

// The rows a Query holds; shared by the files that make up Query, not by its users.

#include "platform/db/Query.h"

#include <QBitArray>
#include <QList>
#include <QVariant>

namespace tavro::db {

struct Query::Row
{
    QList<QVariant> values;
    QList<QVariant> oldValues; // as read, or as last written
    QBitArray modified;        // fields changed in the current edit
    UpdateStatus status = UpdateStatus::Unmodified;
    int position = 0;          // where a deleted row stood
};

// The statement lines as one text, each ended by a line break.
inline QString joinLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + u'\n';
    return text;
}

} // namespace tavro::db

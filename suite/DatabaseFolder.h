#pragma once

#include <QString>

namespace tavro::suite {

// What a database folder allows, for the sessions that open it.

// Throws tavro::Error unless folder holds a complete suite database: with the message
// createDemoDatabase gives when the folder holds some of the files, else one saying it
// holds none. Creates nothing.
void requireWholeDatabase(const QString &folder);

// Whether this process may write the database in folder: the folder (where the engine
// keeps its journals) and every file of it. One that may not opens for viewing.
bool isWritable(const QString &folder);

} // namespace tavro::suite

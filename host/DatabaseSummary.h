#pragma once

#include <QString>

// The tables of a database and how many rows each holds, one line per table.
QString describeDatabase(const QString &location);

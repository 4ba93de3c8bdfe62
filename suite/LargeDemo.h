#pragma once

#include "suite/SuiteDatabase.h"

#include <QString>

#include <functional>

namespace tavro::suite {

// What addLargeDemoData did to one table, told as soon as the table is done.
struct LargeDemoStep
{
    QString table;        // schema-qualified name
    qlonglong before = 0; // rows before
    qlonglong after = 0;  // rows after
    qint64 milliseconds = 0;
};
using LargeDemoProgress = std::function<void(const LargeDemoStep &)>;

// addLargeDemoData telling its progress, each table in turn (companies, accounts, postal
// codes).
void addLargeDemoData(db::SqliteConnection &connection,
                      const LargeDemoSizes &sizes,
                      const LargeDemoProgress &progress);

} // namespace tavro::suite

#pragma once

#include "platform/report/Page.h"
#include "platform/report/ReportExport.h"

#include <QString>

namespace tavro::report {

class Report;

// Writes the pages to a PDF file, one PDF page per page. False, with the reason in error,
// when there are no pages or the file cannot be written.
TAVRO_REPORT_EXPORT bool writePdf(const Document &document,
                                  const QString &fileName,
                                  QString *error = nullptr);
// Lays the report out, then writes it.
TAVRO_REPORT_EXPORT bool writePdf(Report &report, const QString &fileName, QString *error = nullptr);

} // namespace tavro::report

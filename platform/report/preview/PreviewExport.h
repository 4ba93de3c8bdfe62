/*
 * Exports the preview library's symbols while it is built and imports them elsewhere.
 */
#pragma once

#include <QtGlobal>

#if defined(TAVRO_REPORT_PREVIEW_LIBRARY)
#    define TAVRO_REPORT_PREVIEW_EXPORT Q_DECL_EXPORT
#else
#    define TAVRO_REPORT_PREVIEW_EXPORT Q_DECL_IMPORT
#endif

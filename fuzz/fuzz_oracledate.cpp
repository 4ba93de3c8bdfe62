// Feeds arbitrary text and format models to the date readers: TO_DATE, TO_CHAR and TRUNC
// as the engine runs them, the ISO text dates are stored as, and the short date format a
// user types in the filter. Besides crashes and undefined behaviour it stops on broken
// promises: a failure that is not a database error, a date read that is not valid, or a
// date that does not come back the same through its written text.

#include "platform/core/Errors.h"
#include "platform/db/Formats.h"
#include "platform/db/OracleDate.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool condition)
{
    if (!condition)
        std::abort();
}

bool sameDate(const tavro::db::OracleDate &a, const tavro::db::OracleDate &b)
{
    return a.date == b.date && a.time == b.time;
}

void roundTrip(const tavro::db::OracleDate &value)
{
    using namespace tavro::db;
    require(value.date.isValid() && value.time.isValid());
    const auto iso = parseIsoDate(isoDateText(value));
    if (value.date.year() >= 1000 && value.date.year() <= 9999) {
        require(iso && sameDate(*iso, value));
        const QString model = QStringLiteral("DD-MM-YYYY HH24:MI:SS");
        require(sameDate(parseOracleDate(formatOracleDate(value, model), model, value), value));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace tavro::db;
    // The text and the format model, parted by the first zero byte.
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    const auto zero = bytes.find('\0');
    const QString text = QString::fromUtf8(bytes.substr(0, zero));
    const QString model = zero == std::string::npos ? QString()
                                                    : QString::fromUtf8(bytes.substr(zero + 1));
    const OracleDate today{QDate(2024, 2, 29), QTime(13, 45, 10)};

    if (const auto iso = parseIsoDate(text))
        roundTrip(*iso);

    try {
        const OracleDate read = parseOracleDate(text, model.isEmpty() ? text : model, today);
        roundTrip(read);
        formatOracleDate(read, model);
    } catch (const tavro::Error &) {
    }
    try {
        formatOracleDate(today, text);
    } catch (const tavro::Error &) {
    }
    try {
        roundTrip(truncateDate(today, text));
    } catch (const tavro::Error &) {
    }

    const QDateTime typed = parseDate(text, model.isEmpty() ? QString() : model);
    if (typed.isValid()) {
        require(typed.date().isValid());
        formatDateTime(formatSettings().shortDateFormat, typed);
    }
    return 0;
}

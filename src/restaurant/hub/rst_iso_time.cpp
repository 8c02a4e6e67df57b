/*
 * Turns a moment into UTC text by splitting its epoch milliseconds into calendar fields and
 * writing their digits over a fixed template.
 */
#include "restaurant/hub/rst_iso_time.h"

namespace kelu {

namespace {

// Fills from the right and pads with zeros: 7 with count 3 gives "007".
void putIsoDigits(char *at, unsigned value, int count) {
    for (int i = count - 1; i >= 0; --i) {
        at[i] = char('0' + value % 10);
        value /= 10;
    }
}

} // namespace

std::string rstIsoText(const QDateTime &at) { return rstIsoTextOfMs(at.toMSecsSinceEpoch()); }

std::string rstIsoTextOfMs(std::int64_t ms) {
    using namespace std::chrono;
    const sys_time<milliseconds> moment{milliseconds(ms)};
    // Rounds down, not towards zero, so the time of day is never negative: -1 ms becomes
    // 1969-12-31T23:59:59.999Z.
    const sys_days day = floor<days>(moment);
    const year_month_day date{day};
    const int year = int(date.year());
    // Other years don't fit the template's four digits.
    if (year < 0 || year > 9999) return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC).toString(Qt::ISODateWithMs).toStdString();
    const hh_mm_ss<milliseconds> time{moment - day};
    std::string text = "0000-00-00T00:00:00.000Z";
    putIsoDigits(&text[0], unsigned(year), 4);
    putIsoDigits(&text[5], unsigned(date.month()), 2);
    putIsoDigits(&text[8], unsigned(date.day()), 2);
    putIsoDigits(&text[11], unsigned(time.hours().count()), 2);
    putIsoDigits(&text[14], unsigned(time.minutes().count()), 2);
    putIsoDigits(&text[17], unsigned(time.seconds().count()), 2);
    putIsoDigits(&text[20], unsigned(time.subseconds().count()), 3);
    return text;
}

}  // namespace kelu

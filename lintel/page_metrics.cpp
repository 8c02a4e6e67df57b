/*
 * Turns the page script's height message into a number, and a paper width into the layout width
 * and page height to print with. Widths are rounded to whole points first, and the layout width
 * and the height's scale both derive from that rounded width, so they agree. No state is kept
 * between calls.
 */
#include "page_metrics.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lintel {

namespace {
constexpr double kPixelsPerInch = 96.0;
constexpr double kPointsPerInch = 72.0;
constexpr int32_t kFallbackHeightPx = 4000;
constexpr double kExtraPageHeightInches = 0.02;
constexpr int32_t kSmallestViewWidthPx = 16;
constexpr double kWidestPageInches = 1000.0;

bool isSpace(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// The page width in CSS pixels as the engine prints it (whole points).
double printedWidthPx(double widthInches) {
    // 80 mm is 226.77 points, rounded to 227, which gives 302.67 px.
    return std::round(widthInches * kPointsPerInch) * kPixelsPerInch / kPointsPerInch;
}
}  // namespace

std::optional<int32_t> parseHeightMessage(std::u16string_view message) {
    if (message.size() < 2 || message.substr(0, 2) != u"H:")
        return std::nullopt;
    std::u16string_view rest = message.substr(2);
    size_t i = 0;
    while (i < rest.size() && isSpace(rest[i]))
        ++i;
    bool negative = false;
    if (i < rest.size() && (rest[i] == u'+' || rest[i] == u'-')) {
        negative = rest[i] == u'-';
        ++i;
    }
    int64_t value = 0;
    // One past the largest value, so that -2147483648 is still reached exactly; once the sum is
    // that large, further digits are skipped, which keeps it within 64 bits.
    constexpr int64_t kLimit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    for (; i < rest.size() && rest[i] >= u'0' && rest[i] <= u'9'; ++i) {
        if (value < kLimit)
            value = value * 10 + (rest[i] - u'0');
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int32_t>::max())
        value = std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min())
        value = std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

bool isPrintableWidth(double widthInches) {
    // A width under half a point rounds to 0 px and fails here.
    return std::isfinite(widthInches) && printedWidthPx(widthInches) >= 1.0 &&
           widthInches <= kWidestPageInches;
}

int32_t layoutWidthPx(double widthInches) {
    if (!isPrintableWidth(widthInches))
        return kSmallestViewWidthPx;
    // At most 96000 px here, so the cast fits.
    return std::max(kSmallestViewWidthPx, static_cast<int32_t>(std::floor(printedWidthPx(widthInches))));
}

double pageHeightInches(int32_t heightPx, double widthInches) {
    const double height = heightPx > 0 ? heightPx : kFallbackHeightPx;
    // A page narrower than the smallest view is never scaled down: the height stays whole.
    const double scale =
        isPrintableWidth(widthInches)
            ? std::max(1.0, printedWidthPx(widthInches) / layoutWidthPx(widthInches))
            : 1.0;
    // For 80 mm and 1000 px: 1000 * (302.67 / 302) / 96 + 0.02 = 10.46 in.
    return height * scale / kPixelsPerInch + kExtraPageHeightInches;
}

}  // namespace lintel

/*
 * Derives what a cashier session shows about its cash: status chip, counted or expected amount,
 * and surplus or shortage. The row and the detail view work out the difference by separate rules.
 */
#include "presentation/features/shifts/session_figures.h"

#include "base/money/money_format.h"
#include "core/theme/app_palette.h"
#include "presentation/kit/detail_widgets.h"

#include <QLabel>
#include <QStyle>

namespace kelu {

namespace {
const QColor kClosedGrey{0x60, 0x7D, 0x8B};
}

StatusChip *shiftStatusChip(const std::string &status) {
    // Any status other than "open" is shown as closed.
    const bool open = status == "open";
    auto *chip = new StatusChip(open ? QStringLiteral("مفتوحة") : QStringLiteral("مغلقة"), open ? AppColor::amber : kClosedGrey);
    chip->setObjectName(QStringLiteral("shiftStatusChip"));
    return chip;
}

// An exact match, zero, counts as success.
QColor overShortTextColour(double amount) { return amount >= 0 ? AppColor::success : AppColor::error; }

QLabel *overShortText(double amount, bool large) {
    auto *label = new QLabel(QString::fromStdString(MoneyFormat::format(amount)));
    label->setObjectName(QStringLiteral("overShortText"));
    // Keeps a minus sign and the digits in order inside a right-to-left page.
    label->setLayoutDirection(Qt::LeftToRight);
    const QColor colour = overShortTextColour(amount);
    label->setProperty("colour", colour.name());
    label->setStyleSheet(QStringLiteral("color: %1; font-weight: bold; font-size: %2pt;").arg(colour.name()).arg(large ? 16 : 14));
    return label;
}

SessionRowFigures sessionRowFigures(const rest::PosSessionRow &session) {
    SessionRowFigures out;
    const bool open = session.isOpen();
    // The count is used only for a closed session that has one; otherwise the expected cash stands
    // in.
    out.cash = open || !session.countedCash ? session.expectedCash : *session.countedCash;
    out.cashCaption = open ? QStringLiteral("المتوقّع في الدرج") : QStringLiteral("المعدود");
    const double difference = session.difference.value_or(0.0);
    // A missing difference counts as zero, and zero leaves both over/short fields unset.
    if (!open && difference != 0) {
        out.overShort = difference;
        out.overShortWord = difference >= 0 ? QStringLiteral("زيادة") : QStringLiteral("عجز");
    }
    return out;
}

// A recorded difference wins over the subtraction. Without one, 95 counted against 100 expected
// gives -5; without a count there is no figure.
std::optional<double> sessionDetailOverShort(const rest::PosSessionRow &session) {
    if (!session.countedCash) return std::nullopt;
    if (session.difference) return *session.difference;
    return *session.countedCash - session.expectedCash;
}

}  // namespace kelu

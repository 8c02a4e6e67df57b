/*
 * Turns a POS session into what the list rows and the detail page show. sessionRowFigures() feeds
 * the list's sessionRowData(), while the detail page calls the two widget builders and
 * sessionDetailOverShort(). Both sides take the colour of an over/short from
 * overShortTextColour(). They treat the amount differently: a list row hides a difference of 0 and
 * never derives one, the detail shows 0 and can fall back on a subtraction.
 */
#include "features/shifts/session_figures.h"

#include "base/money/money_format.h"
#include "features/shifts/session_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_style.h"
#include "presentation/kit/detail_widgets.h"

#include <QLabel>
#include <QStyle>

namespace kelu {

StatusChip *shiftStatusChip(const std::string &status) {
    const bool open = status == "open";
    auto *chip = new StatusChip(open ? SessionTexts::statusOpen() : SessionTexts::sessionStatusClosed(), open ? AppColor::amber : AppColors::paletteOf(nullptr).textSecondary);
    chip->setObjectName(QStringLiteral("shiftStatusChip"));
    return chip;
}

QColor overShortTextColour(double amount) { return amount >= 0 ? AppColor::success : AppColor::error; }

QLabel *overShortText(double amount, bool large) {
    auto *label = new QLabel(QString::fromStdString(MoneyFormat::format(amount)));
    label->setObjectName(QStringLiteral("overShortText"));
    label->setLayoutDirection(Qt::LeftToRight);
    const QColor colour = overShortTextColour(amount);
    label->setProperty("colour", colour.name());
    label->setProperty("large", large);
    AppStyle::setTone(label, AppStyle::toneOf(colour));
    return label;
}

SessionRowFigures sessionRowFigures(const rest::PosSessionRow &session) {
    SessionRowFigures out;
    const bool open = session.isOpen();
    out.cash = open || !session.countedCash ? session.expectedCash : *session.countedCash;
    out.cashCaption = open ? SessionTexts::expectedInDrawer() : SessionTexts::countedWord();
    const double difference = session.difference.value_or(0.0);
    // A closed session with -5 gets overShort -5 and the shortage word; with 0 both fields stay
    // unset.
    if (!open && difference != 0) {
        out.overShort = difference;
        out.overShortWord = difference >= 0 ? SessionTexts::surplusWord() : SessionTexts::shortageWord();
    }
    return out;
}

std::optional<double> sessionDetailOverShort(const rest::PosSessionRow &session) {
    if (!session.countedCash) return std::nullopt;
    if (session.difference) return *session.difference;
    // Counted 480 against an expected 500 gives -20, a shortage.
    return *session.countedCash - session.expectedCash;
}

}  // namespace kelu

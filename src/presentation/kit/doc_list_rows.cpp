/*
 * Lays out the two list cards, for invoices or returns and for vouchers, from plain structs of
 * facts. Each constructor builds its whole card once and has no way to refresh it, so changed
 * facts need a new row. The small public functions hold the decisions that need no widget: the
 * title, the remainder and the distinct methods. The constructors call them and then arrange
 * labels made by the shared local helpers.
 */
#include "presentation/kit/doc_list_rows.h"

#include "base/money/money_format.h"
#include "core/l10n/accounting_texts.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_tokens.h"
#include "presentation/kit/accounting_labels.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/font_scale.h"
#include "presentation/kit/doc_labels.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QStyle>
#include <QVBoxLayout>

namespace kelu {

namespace {

constexpr int kTitlePoints = 15;

QString dateText(const std::optional<CalendarDay> &day) {
    return day ? QString::fromStdString(displayDate(*day)) : AccountingTexts::accountingNone();
}

// Texts start where the layout starts, whatever the direction of their own words.
Qt::Alignment startAlignment() {
    // AlignAbsolute stops Qt from swapping left and right for right-to-left text. Without it, a
    // label holding Arabic words and one holding Latin words could start at opposite edges of the
    // same card.
    return (QGuiApplication::layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter |
           Qt::AlignAbsolute;
}

QLabel *boldLabel(const QString &text) {
    auto *label = new QLabel(text);
    // QLabel guesses the format by default, so a text containing tags would be rendered as rich
    // text; plain format shows its characters as they are.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(startAlignment());
    QFont font = label->font();
    font.setBold(true);
    font.setPointSize(kTitlePoints);
    label->setFont(font);
    return label;
}

QLabel *smallLabel(const QString &text, const QColor &colour) {
    auto *label = new QLabel(text);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(startAlignment());
    QFont font = label->font();
    scaleFont(font, 0.9);
    label->setFont(font);
    AppStyle::setTextColour(label, colour, AppColors::paletteOf(label));
    return label;
}

void card(QFrame *frame) {
    frame->setObjectName(QStringLiteral("docListRow"));
}

QHBoxLayout *titleLine(QLabel *title, const QString &status) {
    auto *line = new QHBoxLayout;
    line->setSpacing(AppSpace::s);
    // The ignored width hint keeps a long title from widening the row: the title takes what is
    // left over, and the chip keeps its own size.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    line->addWidget(title, 1);
    line->addWidget(docStatusChip(status));
    return line;
}

}  // namespace

QString docRowTitle(const QString &number, std::int64_t id) {
    // With an empty number, id 12 gives the draft prefix followed by 12; otherwise the id plays no
    // part.
    return number.isEmpty() ? AccountingTexts::draftNumbered() + QString::number(id) : number;
}

// The status is tested first, so a draft never shows a remainder, whatever its amounts. For a
// posted document, 100 with 40 settled gives 60, while 100 or 120 settled gives none rather than
// zero or a negative.
std::optional<double> docRemainder(const QString &status, double grandTotal, double settled) {
    if (status != QLatin1String("posted")) return std::nullopt;
    const double left = grandTotal - settled;
    return left > 0 ? std::optional(left) : std::nullopt;
}

// Keeps the first occurrence of each method: cash, card, cash becomes cash, card. The list is
// searched again for each entry, which suits the few lines of a voucher.
QStringList distinctMethods(const QStringList &lineMethods) {
    QStringList out;
    for (const QString &method : lineMethods) {
        if (!out.contains(method)) out << method;
    }
    return out;
}

// The title label is made in the initialiser list, before the body hands it to the title line.
// Labels are created without a parent and get this row as theirs through the layouts, so none
// needs deleting by hand.
DocListRow::DocListRow(const SalesDocRowFacts &doc, bool isReturn, std::function<void()> onTap, QWidget *parent)
    : TapFrame(std::move(onTap), parent), _title(boldLabel(docRowTitle(doc.number, doc.id))) {
    card(this);
    const AppPalette &palette = AppColors::paletteOf(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(AppSpace::ml, AppSpace::sm, AppSpace::ml, AppSpace::sm);
    auto *start = new QVBoxLayout;
    start->setSpacing(AppSpace::hair);
    start->addLayout(titleLine(_title, doc.status));
    // Only the filled fields enter the list, so a missing customer or reference leaves no stray
    // separator: a customer alone shows just the name.
    QStringList parts;
    if (!doc.customerName.isEmpty()) parts << doc.customerName;
    if (!doc.reference.isEmpty()) parts << doc.reference;
    start->addWidget(smallLabel(parts.isEmpty() ? AccountingTexts::accountingNone() : parts.join(QStringLiteral(" • ")), palette.textSecondary));
    start->addWidget(smallLabel(dateText(doc.documentDate), palette.textSecondary));
    row->addLayout(start, 1);
    auto *end = new QVBoxLayout;
    end->setSpacing(AppSpace::hair);
    const QString total = QString::fromStdString(MoneyFormat::format(doc.grandTotal));
    // The minus sign comes from isReturn, not from the amount, which is formatted as it stands. A
    // return is therefore expected to carry a positive total.
    _total = boldLabel(isReturn ? QStringLiteral("\u2212 ") + total : total);
    _total->setObjectName(QStringLiteral("docTotal"));
    const QColor colour = isReturn ? AppColor::error : palette.accent;
    AppStyle::setTextColour(_total, colour, palette);
    // The property leaves the chosen colour readable on the widget itself, apart from how the
    // styling applies it.
    _total->setProperty("colour", colour);
    end->addWidget(_total, 0, Qt::AlignRight | Qt::AlignAbsolute);
    // The label exists only when something is left to settle, so users of remainderLabel() must
    // allow for null.
    if (const auto left = docRemainder(doc.status, doc.grandTotal, doc.settledAmount)) {
        _remainder = smallLabel(AccountingTexts::accountingRemaining() + QString::fromStdString(MoneyFormat::amount(*left)), AppColor::amber);
        _remainder->setObjectName(QStringLiteral("docRemainder"));
        end->addWidget(_remainder);
    }
    row->addLayout(end);
}

VoucherListRow::VoucherListRow(const VoucherRowFacts &voucher, std::function<void()> onTap, QWidget *parent)
    : TapFrame(std::move(onTap), parent), _title(boldLabel(docRowTitle(voucher.number, voucher.id))) {
    card(this);
    const AppPalette &palette = AppColors::paletteOf(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(AppSpace::ml, AppSpace::sm, AppSpace::ml, AppSpace::sm);
    auto *start = new QVBoxLayout;
    start->setSpacing(AppSpace::hair);
    start->addLayout(titleLine(_title, voucher.status));
    start->addWidget(smallLabel(voucher.partyName.isEmpty() ? AccountingTexts::accountingNone() : voucher.partyName, palette.textSecondary));
    start->addWidget(smallLabel(dateText(voucher.documentDate), palette.textSecondary));
    // Duplicates are dropped by raw method code, before the codes become labels; two different
    // codes that share a label would still give two chips.
    const QStringList methods = distinctMethods(voucher.lineMethods);
    if (!methods.isEmpty()) {
        auto *chips = new QHBoxLayout;
        chips->setSpacing(AppSpace::xs);
        for (const QString &method : methods) {
            const QString label = salesPaymentMethodLabel(method);
            // Recorded in the same pass that adds the chip, so methodChips() matches the chips on
            // the card in text and order.
            _methods << label;
            chips->addWidget(new StatusChip(label, AppColor::info, style()->standardIcon(QStyle::SP_DialogApplyButton)));
        }
        // The stretch takes the spare width, keeping the chips at their own size and packed at the
        // start.
        chips->addStretch(1);
        start->addLayout(chips);
    }
    row->addLayout(start, 1);
    auto *total = boldLabel(QString::fromStdString(MoneyFormat::format(voucher.total)));
    AppStyle::mark(total, "fillText", QStringLiteral("success"));
    row->addWidget(total);
}

}  // namespace kelu

/*
 * Builds the accounting list's card once from its setup, with the number, chips and two small
 * lines on one side and the amount on the other. The status drives both the chip and the look of
 * the amount, so the two agree on a cancelled document. The card has no setters; a changed
 * document needs a new card.
 */
#include "presentation/kit/doc_row_card.h"

#include "base/money/money_format.h"
#include "core/l10n/accounting_texts.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_tokens.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/font_scale.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelu {

// An unknown or empty status falls through to the draft look, unlike docStatusLook, which shows an
// unknown status as its own text.
AccStatusLook accStatusLook(const QString &status) {
    if (status == QLatin1String("cancelled")) return {AccountingTexts::docStatusCancelled(), AppColor::error};
    if (status == QLatin1String("posted")) return {AccountingTexts::accountingStatusPosted(), AppColor::success};
    if (status == QLatin1String("closed")) return {AccountingTexts::docStatusClosed(), AppColor::info};
    return {AccountingTexts::accountingStatusDraft(), AppColor::amber};
}

// Only the tap action is moved out for the base class; the other setup fields are still intact for
// the body to read.
DocRowCard::DocRowCard(DocRowCardSetup setup, QWidget *parent) : TapFrame(std::move(setup.onTap), parent) {
    setObjectName(QStringLiteral("docRowCard"));
    const AppPalette &palette = AppColors::paletteOf(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(AppSpace::ml, AppSpace::sm, AppSpace::ml, AppSpace::sm);
    row->setSpacing(AppSpace::sm);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(AppSpace::hairPlus);
    auto *head = new QHBoxLayout;
    head->setSpacing(AppSpace::s);
    _number = new QLabel(setup.number.isEmpty() ? AccountingTexts::draftTitle() : setup.number);
    _number->setObjectName(QStringLiteral("docNumber"));
    QFont bold = _number->font();
    bold.setBold(true);
    bold.setPointSizeF(15);
    _number->setFont(bold);
    _number->setTextFormat(Qt::PlainText);
    _number->setMinimumWidth(40);
    // The ignored width hint lets a long number shrink instead of pushing the chips out, while the
    // minimum width above keeps it from vanishing.
    _number->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    head->addWidget(_number, 1);
    const AccStatusLook look = accStatusLook(setup.status);
    _chip = new StatusChip(look.label, look.colour);
    head->addWidget(_chip);
    // Adding the chip to the layout makes it a child of this card, so the caller must not delete
    // it or give it to a second card.
    if (setup.extraChip) head->addWidget(setup.extraChip);
    texts->addLayout(head);
    // Both labels are made even when their text is empty.
    for (const QString &line : {setup.firstLine, setup.secondLine}) {
        auto *label = new QLabel(line);
        AppStyle::setTone(label, TextTone::secondary);
        QFont small = label->font();
        scaleFont(small, 0.9);
        label->setFont(small);
        texts->addWidget(label);
    }
    row->addLayout(texts, 1);
    _amount = new QLabel(QString::fromStdString(MoneyFormat::format(setup.amount)));
    _amount->setObjectName(QStringLiteral("docAmount"));
    QFont amountFont = bold;
    const bool cancelled = setup.status == QLatin1String("cancelled");
    amountFont.setStrikeOut(cancelled);
    _amount->setFont(amountFont);
    // Cancelled is decided first, so a given colour is ignored there; otherwise the given colour
    // wins over the accent.
    const QColor colour = cancelled ? palette.textMuted : setup.amountColour.value_or(palette.accent);
    AppStyle::setTextColour(_amount, colour, palette);
    _amount->setProperty("colour", colour);
    row->addWidget(_amount);
}

bool DocRowCard::struckThrough() const { return _amount->font().strikeOut(); }

}  // namespace kelu

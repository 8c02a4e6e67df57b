/*
 * Lays out one chart account as a tappable row: avatar first, then the name with chips or a
 * subtitle, then the balance and an optional menu button. The look picks the layout: a root has
 * its code in the avatar and a line of chips, a child has an icon and a line with code and
 * subtype. One builder turns the entries into both the button's menu and the context menu, and the
 * busy flag holds back both.
 */
#include "features/accounting/account_row_card.h"

#include "base/money/money_format.h"
#include "core/theme/app_tokens.h"
#include "features/accounting/ledger_texts.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "features/accounting/ledger_colours.h"
#include "presentation/kit/accounting_labels.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/kit_icons.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelu::features::accounting {

namespace {

constexpr int kAvatar = 40;

QLabel *avatarLabel(const QColor &colour) {
    auto *avatar = new QLabel;
    avatar->setObjectName(QStringLiteral("accountAvatar"));
    avatar->setFixedSize(kAvatar, kAvatar);
    avatar->setAlignment(Qt::AlignCenter);
    // A colour for which toneIn finds no tone falls back to the accent tone; the colour itself is
    // still kept in the property below.
    AppStyle::setTone(avatar, AppStyle::toneIn(colour).value_or(TextTone::accent));
    avatar->setProperty("colour", colour);
    return avatar;
}

}  // namespace

AccountRowCard::AccountRowCard(const rest::LedgerAccount &account, Look look, std::vector<AccountRowEntry> entries,
                               std::function<void()> onTap, QWidget *parent)
    : TapFrame(std::move(onTap), parent), _account(account), _entries(std::move(entries)) {
    setObjectName(QStringLiteral("accountRow"));
    const AppPalette &palette = AppColors::paletteOf(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(AppSpace::m, AppSpace::sm, AppSpace::m, AppSpace::sm);
    row->setSpacing(AppSpace::sm);

    const QString name = QString::fromStdString(account.name);
    const QString code = QString::fromStdString(account.code);
    const bool system = account.systemKey.has_value() && !account.systemKey->empty();
    QLabel *avatar = nullptr;
    if (look == Look::root) {
        avatar = avatarLabel(palette.accent);
        avatar->setText(code);
    } else {
        // An inactive child takes the error colour here and has its name struck out further down;
        // an inactive root gets a stopped chip instead.
        const QColor colour = account.isActive ? palette.accent : palette.error;
        avatar = avatarLabel(colour);
        const QIcon icon = account.isHeader ? style()->standardIcon(QStyle::SP_DirIcon) : kitIcon(KitIcon::wallet, colour, 22);
        avatar->setPixmap(icon.pixmap(22, 22));
        avatar->setProperty("header", account.isHeader);
    }
    row->addWidget(avatar);

    auto *texts = new QVBoxLayout;
    texts->setSpacing(AppSpace::xxs);
    auto *head = new QHBoxLayout;
    head->setSpacing(AppSpace::xs);
    auto *title = new QLabel(name);
    title->setObjectName(QStringLiteral("accountName"));
    // Plain text shows angle brackets in a name as typed; by default the label would guess whether
    // the text is rich text.
    title->setTextFormat(Qt::PlainText);
    // An explicit minimum lets the layout squeeze a long name down to 40 pixels instead of holding
    // the row at the full text width.
    title->setMinimumWidth(40);
    QFont titleFont = title->font();
    if (look == Look::root) titleFont.setBold(true);
    else titleFont.setWeight(QFont::DemiBold);
    titleFont.setStrikeOut(look == Look::child && !account.isActive);
    title->setFont(titleFont);
    head->addWidget(title);
    auto chip = [](const QString &label, const QColor &colour, const char *objectName) {
        auto *made = new StatusChip(label, colour);
        made->setObjectName(QString::fromLatin1(objectName));
        return made;
    };
    if (look == Look::child && system) head->addWidget(chip(LedgerTexts::systemChip(), palette.textSecondary, "systemChip"));
    head->addStretch(1);
    texts->addLayout(head);
    if (look == Look::root) {
        auto *chips = new QHBoxLayout;
        chips->setSpacing(AppSpace::xs);
        chips->addWidget(chip(accountTypeLabel(QString::fromStdString(account.type)), AppColor::info, "typeChip"));
        if (system) chips->addWidget(chip(LedgerTexts::systemChip(), palette.textSecondary, "systemChip"));
        if (!account.isActive) chips->addWidget(chip(LedgerTexts::stoppedChip(), AppColor::error, "stoppedChip"));
        chips->addStretch(1);
        texts->addLayout(chips);
    } else {
        const std::optional<QString> subtype =
            account.subtype ? std::optional<QString>(QString::fromStdString(*account.subtype)) : std::nullopt;
        auto *subtitle = new QLabel(code + QStringLiteral(" · ") + accountSubtypeLabel(subtype));
        subtitle->setObjectName(QStringLiteral("accountSubtitle"));
        AppStyle::setTone(subtitle, TextTone::secondary);
        texts->addWidget(subtitle);
    }
    row->addLayout(texts, 1);

    // An account without a balance shows as zero, and its colour below is picked for zero too.
    const double balance = account.balance.value_or(0.0);
    auto *amount = new QLabel(QString::fromStdString(MoneyFormat::format(balance)));
    amount->setObjectName(QStringLiteral("accountBalance"));
    QFont bold = amount->font();
    bold.setBold(true);
    amount->setFont(bold);
    const QColor colour = balanceTextColour(this, QString::fromStdString(account.nature), balance);
    AppStyle::setTextColour(amount, colour, AppColors::paletteOf(amount));
    amount->setProperty("colour", colour);
    row->addWidget(amount);

    if (!_entries.empty()) {
        _menuButton = new QToolButton;
        _menuButton->setObjectName(QStringLiteral("accountMenu"));
        _menuButton->setText(QStringLiteral("⋮"));
        _menuButton->setAutoRaise(true);
        _menuButton->setPopupMode(QToolButton::InstantPopup);
        // This menu is built once and belongs to the row for as long as the row lives; the context
        // menu builds a fresh one each time.
        _menuButton->setMenu(_menu());
        row->addWidget(_menuButton);
    }
}

QMenu *AccountRowCard::_menu() {
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("accountRowMenu"));
    for (const AccountRowEntry &entry : _entries) {
        QAction *action = menu->addAction(entry.label);
        action->setData(entry.value);
        // The callback is copied into the connection, so a triggered action does not reach back
        // into _entries; an empty callback is skipped.
        connect(action, &QAction::triggered, this, [run = entry.run] {
            if (run) run();
        });
    }
    return menu;
}

void AccountRowCard::setBusy(bool busy) {
    // Kept as a flag because disabling the button does not stop the context menu: contextMenuEvent
    // reads it before it builds anything.
    _busy = busy;
    if (_menuButton) _menuButton->setEnabled(!busy);
}

void AccountRowCard::contextMenuEvent(QContextMenuEvent *event) {
    if (_entries.empty() || _busy) return;
    QMenu *menu = _menu();
    // The menu is a child of the row, so without this each context menu opened would stay in
    // memory until the row itself is destroyed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // popup returns at once, unlike exec, so the menu has to outlive this call and could not be a
    // local on the stack.
    menu->popup(event->globalPos());
}

}  // namespace kelu::features::accounting

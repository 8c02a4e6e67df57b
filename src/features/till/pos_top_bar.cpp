/*
 * Lays out the till's top band once and then keeps two counts on it current: documents not yet
 * sent and carts on hold. The constructor builds the buttons from left to right in layout order,
 * leaving out those whose optional action is empty, and connects each to a callback supplied by
 * the owner. It then subscribes _refresh to the sale controller and calls it once for the initial
 * state. _refresh remembers the counts it last showed and returns early when neither changed. The
 * controller is held by reference and must outlive the bar.
 */
#include "features/till/pos_top_bar.h"

#include "core/brand/brand_mark.h"
#include "core/l10n/account_texts.h"
#include "core/l10n/home_texts.h"
#include "core/theme/app_tokens.h"
#include "features/till/receipt_texts.h"
#include "core/l10n/sale_texts.h"
#include "core/l10n/sync_texts.h"
#include "core/theme/app_style.h"
#include "core/theme/app_palette.h"
#include "features/till/held_orders_sheet.h"
#include "features/till/sale_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QStyle>
#include <QTextBoundaryFinder>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelu {

namespace {

// The bar is the brand's fill in both themes. A 38 × 38 square action on a shade of it, with
// its label as tooltip and an optional count badge over the top end corner.
QToolButton *barAction(const QIcon &icon, const QString &label, const QString &name) {
    // Created without a parent; adding it to the bar's row gives it one.
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setIcon(icon);
    button->setToolTip(label);
    button->setAccessibleName(label);
    button->setFixedSize(38, 38);
    button->setIconSize(QSize(20, 20));
    // A click leaves the keyboard focus where it was, so typing goes on in the same field.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setProperty("role", QStringLiteral("barAction"));
    return button;
}

// Creates the badge on the first count other than zero and finds it again by object name
// afterwards. A zero only hides it, so a button never collects several badges.
void setBadge(QToolButton *button, int count) {
    auto *badge = button->findChild<QLabel *>(QStringLiteral("countBadge"));
    if (count == 0) {
        if (badge) badge->hide();
        return;
    }
    if (!badge) {
        badge = new QLabel(button);
        badge->setObjectName(QStringLiteral("countBadge"));
        badge->setAlignment(Qt::AlignCenter);
    }
    badge->setText(PosTopBar::badgeText(count));
    badge->adjustSize();
    // The width has a floor of 18, which keeps a single digit as wide as it is high, while "99+"
    // may grow wider.
    badge->resize(std::max(18, badge->width()), 18);
    const bool rtl = button->layoutDirection() == Qt::RightToLeft;
    // The badge is in no layout, so it is placed by hand. On a button 38 wide an 18-wide badge
    // gets x = 38 - 18 + 4 = 24; right to left it gets x = -4. The position is worked out only
    // here, so it must follow the resize.
    badge->move(rtl ? -4 : button->width() - badge->width() + 4, -4);
    badge->show();
    badge->raise();
}

// A white circle with the brand-coloured letter (or the reverse).
QLabel *avatar(const QString &name, bool inverse) {
    auto *label = new QLabel(PosTopBar::avatarLetter(name));
    label->setObjectName(QStringLiteral("avatar"));
    label->setFixedSize(30, 30);
    label->setAlignment(Qt::AlignCenter);
    label->setProperty("inverse", inverse);
    return label;
}

}  // namespace

// 99 is shown as "99" and 100 as "99+".
QString PosTopBar::badgeText(int count) { return count >= 100 ? QStringLiteral("99+") : QString::number(count); }

QString PosTopBar::avatarLetter(const QString &name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty()) return QStringLiteral("?");
    // Cuts at a grapheme boundary, so a letter with combining marks, or a character stored as two
    // UTF-16 units, is not split. Should no boundary be found, the result is negative and one unit
    // is taken.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, trimmed);
    const int end = graphemes.toNextBoundary();
    return trimmed.left(end > 0 ? end : 1);
}

// Empty parts are dropped before joining, so no separator is left hanging: a store without a
// cashier gives just the store, and neither gives an empty line.
QString PosTopBar::subtitle(const QString &storeName, const QString &cashierName, bool compact) {
    QStringList parts;
    if (!storeName.isEmpty()) parts << storeName;
    if (!compact && !cashierName.isEmpty()) parts << cashierName;
    return parts.join(QStringLiteral(" · "));
}

PosTopBar::PosTopBar(SaleController &sale, const QString &cashierName, const QString &storeName, bool compact,
                     PosTopBarActions actions, QWidget *parent)
    : QWidget(parent), _sale(sale), _compact(compact), _actions(std::move(actions)) {
    setObjectName(QStringLiteral("posTopBar"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(compact ? 56 : 60);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(compact ? 10 : 16, 0, compact ? 10 : 16, 0);
    row->setSpacing(AppSpace::s);

    row->addWidget(new BrandMark(30, BrandMarkVariant::smile, BrandMarkStyle::inverted));
    auto *brand = new QVBoxLayout;
    brand->setSpacing(0);
    auto *title = new QLabel(HomeTexts::servicePos());
    title->setObjectName(QStringLiteral("posTitle"));
    AppStyle::setLook(title, {.size = TextSize::lead, .weight = TextWeight::bold});
    brand->addWidget(title);
    const QString line = subtitle(storeName, cashierName, compact);
    // With nothing to say no label is made, and subtitleLabel() returns null.
    if (!line.isEmpty()) {
        _subtitle = new QLabel;
        _subtitle->setObjectName(QStringLiteral("posSubtitle"));
        const int width = compact ? 160 : 320;
        // The text is shortened once, to the same width that caps the label below; it is not
        // worked out again when the bar is resized.
        _subtitle->setText(_subtitle->fontMetrics().elidedText(line, Qt::ElideRight, width));
        _subtitle->setMaximumWidth(width);
        AppStyle::setSize(_subtitle, TextSize::caption);
        brand->addWidget(_subtitle);
    }
    row->addLayout(brand);
    row->addStretch(1);

    _sync = barAction(QIcon(), SyncTexts::syncNow(), QStringLiteral("syncStatus"));
    if (!compact) {
        _sync->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // Lifts the square size set by barAction so the count fits beside the icon. This call
        // alone would pin the width at the maximum, so the two width calls after it are needed:
        // they leave 38 to 120 pixels, with the height still 38.
        _sync->setFixedSize(QSize(QWIDGETSIZE_MAX, 38));
        _sync->setMinimumWidth(38);
        _sync->setMaximumWidth(120);
    }
    // Wide, the state shows in a ring round the count.
    if (!compact) _sync->setProperty("role", QStringLiteral("syncRing"));
    // This button exists even without an action, and calling an empty std::function throws, hence
    // the test.
    connect(_sync, &QToolButton::clicked, this, [this] { if (_actions.sync) _actions.sync(); });
    row->addWidget(_sync);

    _held = barAction(style()->standardIcon(QStyle::SP_MediaPause), SaleTexts::heldOrders(), QStringLiteral("heldOrdersButton"));
    connect(_held, &QToolButton::clicked, this, [this] {
        QPointer<PosTopBar> self = this;
        // The lambda captures nothing and takes the bar as a parameter, which is copied into the
        // coroutine's frame. A capture would live in the lambda object, which is gone once the
        // click handler returns while the sheet is still open.
        auto run = [](QPointer<PosTopBar> bar) -> QCoro::Task<void> {
            co_await showHeldOrdersSheet(bar, bar->_sale);
            // The bar may have been destroyed while the sheet was open, so the pointer is tested
            // again before its actions are read.
            if (bar && bar->_actions.heldClosed) bar->_actions.heldClosed();
        };
        run(self);
    });
    row->addWidget(_held);
    // The button is made only when the action exists, so its click handler needs no test.
    // Otherwise receiptButton() returns null; the return action below works the same way.
    if (_actions.receipt) {
        _receipt = barAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), ReceiptTexts::receipt(),
                             QStringLiteral("receiptAction"));
        connect(_receipt, &QToolButton::clicked, this, [this] { _actions.receipt(); });
        row->addWidget(_receipt);
    }
    if (_actions.returns) {
        _return = barAction(style()->standardIcon(QStyle::SP_ArrowBack), SaleTexts::returnsTitle(), QStringLiteral("returnAction"));
        connect(_return, &QToolButton::clicked, this, [this] { _actions.returns(); });
        row->addWidget(_return);
    }
    auto *divider = new QWidget;
    divider->setObjectName(QStringLiteral("barDivider"));
    divider->setFixedSize(1, 28);
    row->addWidget(divider);
    _settings = barAction(style()->standardIcon(QStyle::SP_FileDialogListView), HomeTexts::settings(), QStringLiteral("settingsAction"));
    connect(_settings, &QToolButton::clicked, this, [this] { if (_actions.settings) _actions.settings(); });
    row->addWidget(_settings);

    _user = new QToolButton;
    _user->setObjectName(QStringLiteral("userMenu"));
    // An icon with a letter: its name and tooltip say what it opens, and whose it is.
    const QString userLabel = cashierName.trimmed().isEmpty() ? SaleTexts::cashierMenu()
                                                              : SaleTexts::cashierMenu() + QStringLiteral(" · ") + cashierName;
    _user->setToolTip(userLabel);
    _user->setAccessibleName(userLabel);
    // A press opens the menu at once, with no separate click action.
    _user->setPopupMode(QToolButton::InstantPopup);
    _user->setFocusPolicy(Qt::NoFocus);
    _user->setFixedHeight(38);
    // The face is made of child labels laid out on top of the button, not of the button's own icon
    // and text.
    auto *face = new QHBoxLayout(_user);
    face->setContentsMargins(AppSpace::xxs, AppSpace::xxs, AppSpace::sm, AppSpace::xxs);
    face->setSpacing(AppSpace::xs);
    face->addWidget(avatar(cashierName, false));
    if (!compact && !cashierName.trimmed().isEmpty()) {
        auto *name = new QLabel;
        // The arrow is added after the shortening, so a long name cannot push it out.
        name->setText(name->fontMetrics().elidedText(cashierName, Qt::ElideRight, 120) + QStringLiteral("  ▾"));
        face->addWidget(name);
    }
    // A tool button works out its size from its own icon and text, both unset here, so the width
    // the labels need is passed on by hand.
    _user->setMinimumWidth(face->sizeHint().width());
    _menu = new QMenu(_user);
    auto *header = _menu->addAction(PosTopBar::avatarLetter(cashierName) + QStringLiteral("  ") + cashierName);
    // Disabled, so the name serves as a heading and cannot be chosen.
    header->setEnabled(false);
    QFont bold = header->font();
    bold.setBold(true);
    header->setFont(bold);
    if (_actions.leaveToHub) {
        _menu->addSeparator();
        QAction *hub = _menu->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), HomeTexts::backToHub());
        // The data value marks the entry independently of its translated text.
        hub->setData(QStringLiteral("hub"));
        connect(hub, &QAction::triggered, this, [this] { _actions.leaveToHub(); });
    }
    if (_actions.signOut) {
        _menu->addSeparator();
        QAction *out = _menu->addAction(style()->standardIcon(QStyle::SP_DialogCloseButton), AccountTexts::logout());
        out->setData(QStringLiteral("signOut"));
        connect(out, &QAction::triggered, this, [this] { _actions.signOut(); });
    }
    _user->setMenu(_menu);
    row->addWidget(_user);

    // The bar is the receiver, so Qt drops the connection when the bar is destroyed.
    connect(&_sale, &ObservableSignals::changed, this, &PosTopBar::_refresh);
    // The signal reports only later changes, so the first state is fetched here, after all the
    // buttons _refresh uses exist.
    _refresh();
}

// Unlike the badge, this text has no upper limit: 120 waiting documents give "120". Only the wide
// bar puts it on the button.
QString PosTopBar::syncCountText() const {
    const int n = _sale.unsentCount();
    return n > 0 ? QString::number(n) : QString();
}

// Uses the same limit as syncCountText, so the colour is amber exactly when that text is not
// empty.
QColor PosTopBar::syncColour() const { return _sale.unsentCount() > 0 ? AppColor::amber : AppColor::successOnPrimary; }

void PosTopBar::_refresh() {
    const int unsent = _sale.unsentCount();
    // This count cannot be negative, so it differs from the initial -1 and the first call always
    // gets past the comparison below.
    const int held = static_cast<int>(_sale.held().size());
    // A change of the cart alone (a scan) leaves the bar as it is: its style is set again only
    // when what it shows changed.
    if (unsent == _shownUnsent && held == _shownHeld) return;
    _shownUnsent = unsent;
    _shownHeld = held;
    // A cloud with a tick, or with an up arrow while documents wait.
    _sync->setIcon(style()->standardIcon(unsent > 0 ? QStyle::SP_ArrowUp : QStyle::SP_DialogApplyButton));
    _sync->setProperty("unsent", unsent);
    if (_compact) {
        // The compact button keeps its square size and has no room for text, so the count goes
        // into a badge, capped at "99+".
        setBadge(_sync, unsent);
    } else {
        _sync->setText(syncCountText());
        // The state shows in the ring (`syncColour`); the count is white, which reads on the shade.
        AppStyle::mark(_sync, "waiting", unsent > 0);
    }
    // With no held carts both the button and its badge are hidden. The badge is set after the
    // visibility, and reappears with the next held cart.
    _held->setVisible(held > 0);
    setBadge(_held, held);
}

}  // namespace kelu

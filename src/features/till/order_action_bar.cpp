#include "features/till/order_action_bar.h"

#include "core/l10n/home_texts.h"
#include "core/l10n/sale_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_style.h"
#include "core/theme/app_tokens.h"
#include "features/till/sale_controller.h"
#include "presentation/navigation/busy_spinner.h"
#include "presentation/navigation/desk_command_scope.h"

#include <QGridLayout>
#include <QPushButton>
#include <QKeySequence>
#include <QShortcut>
#include <QStyle>

namespace kelu {

namespace {

// Ctrl+S is the desktop's save command.
constexpr auto kPayKey = "Ctrl+S";
constexpr auto kHoldKey = "F8";
constexpr auto kCancelKey = "F9";

// A button in a text colour of the palette, on a faint tint of it.
void markSecondary(QPushButton *button, TextTone tone) {
    button->setProperty("role", QStringLiteral("softAction"));
    AppStyle::setTone(button, tone);
}

}  // namespace

OrderActionBar::OrderActionBar(SaleController &sale, OrderActions actions, QWidget *parent)
    : QWidget(parent), _sale(sale), _actions(std::move(actions)),
      _primary(new QPushButton((_actions.label.isEmpty() ? SaleTexts::payAndSave() : _actions.label).replace(QLatin1Char('&'), QStringLiteral("&&")))),
      _hold(new QPushButton(SaleTexts::holdOrder())), _cancel(new QPushButton(HomeTexts::cancel())),
      _spinner(new BusySpinner(20, _primary)) {
    setObjectName(QStringLiteral("orderActions"));
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(AppSpace::m, AppSpace::xxs, AppSpace::m, AppSpace::m);
    grid->setSpacing(AppSpace::s);
    const QColor colour = _actions.colour.value_or(AppColor::primary);
    _primary->setObjectName(QStringLiteral("payButton"));
    _primary->setIcon(_actions.icon);
    _primary->setMinimumHeight(52);
    _primary->setFocusPolicy(Qt::TabFocus);
    // The till's fill, or the returns' red.
    _primary->setProperty("fill", colour.rgb() == AppColor::error.rgb() ? QStringLiteral("error") : QStringLiteral("primary"));
    _hold->setObjectName(QStringLiteral("holdButton"));
    _hold->setIcon(style()->standardIcon(QStyle::SP_MediaPause));
    markSecondary(_hold, TextTone::warning);
    _hold->setFocusPolicy(Qt::TabFocus);
    _cancel->setObjectName(QStringLiteral("cancelButton"));
    _cancel->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    markSecondary(_cancel, TextTone::error);
    _cancel->setFocusPolicy(Qt::TabFocus);
    grid->addWidget(_primary, 0, 0, 1, 2);
    grid->addWidget(_hold, 1, 0);
    grid->addWidget(_cancel, 1, 1);
    _spinner->hide();
    connect(_primary, &QPushButton::clicked, this, [this] { if (_actions.primary) _actions.primary(); });
    connect(_hold, &QPushButton::clicked, this, [this] { if (_actions.hold) _actions.hold(); });
    connect(_cancel, &QPushButton::clicked, this, [this] { if (_actions.cancel) _actions.cancel(); });
    // The keys: the desktop's save command pays (or saves the return); hold and cancel have keys
    // of their own. Each button names its key in its tooltip.
    auto *pay = new DeskCommandScope(
        DeskCommand::save,
        [this] {
            if (_primary->isVisible() && _primary->isEnabled()) _primary->click();
        },
        nullptr, this);
    pay->setFixedSize(0, 0);  // it only answers the command; it draws nothing
    const std::pair<QPushButton *, QKeySequence> keyed[] = {
        {_primary, QKeySequence(QString::fromLatin1(kPayKey))},
        {_hold, QKeySequence(QString::fromLatin1(kHoldKey))},
        {_cancel, QKeySequence(QString::fromLatin1(kCancelKey))}};
    for (const auto &[button, sequence] : keyed) {
        button->setToolTip(QStringLiteral("%1 (%2)").arg(button->text().replace(QStringLiteral("&&"), QStringLiteral("&")),
                                                          sequence.toString(QKeySequence::NativeText)));
        if (button == _primary) continue;
        auto *shortcut = new QShortcut(sequence, this);
        shortcut->setContext(Qt::WindowShortcut);
        QPushButton *target = button;
        connect(shortcut, &QShortcut::activated, target, [target] {
            if (target->isVisible() && target->isEnabled()) target->click();
        });
    }
    rebuild();
}

void OrderActionBar::rebuild() {
    const bool hasLines = !_sale.isEmpty();
    const bool actionable = hasLines && !_sale.busy();
    _primary->setEnabled(actionable);
    _hold->setEnabled(actionable);
    _cancel->setEnabled(hasLines);
    // The icon is set again only when the save starts or ends: setting it paints the button again
    // and lays the bar out again, which a scan has no need of.
    if (_sale.busy() != _busyShown) {
        _busyShown = _sale.busy();
        _primary->setIcon(_busyShown ? QIcon() : _actions.icon);
    }
    _spinner->setVisible(_sale.busy());
    if (_sale.busy()) _spinner->move(16, (_primary->height() - _spinner->height()) / 2);
}

}  // namespace kelu

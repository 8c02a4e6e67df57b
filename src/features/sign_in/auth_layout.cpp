/*
 * Keeps one form card for the life of the frame and moves it between a wide and a narrow body. The
 * Breakpoint reports width changes to _arrange, and the constructor calls it once directly so that
 * a body exists from the start. Each switch replaces the header and the body, while the form
 * survives with its typed text because it stays inside the card.
 */
#include "features/sign_in/auth_layout.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_tokens.h"
#include "features/sign_in/auth_header.h"
#include "features/sign_in/auth_hero.h"
#include "presentation/kit/breakpoint.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelu {

namespace {

QScrollArea *scroller(QWidget *content) {
    auto *area = new QScrollArea;
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidget(content);
    return area;
}

// A row that gives the widget the width up to its maximum and centres it in the rest.
QHBoxLayout *centred(QWidget *widget) {
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    // Example of the 1:100:1 shares: in a row 1020 wide a widget with a maximum of 440 gets 440,
    // and the other 580 splits into 290 on each side. In a row narrower than the maximum the sides
    // keep only about 2 parts in 102.
    widget->setSizePolicy(QSizePolicy::Expanding, widget->sizePolicy().verticalPolicy());
    row->addStretch(1);
    row->addWidget(widget, 100);
    row->addStretch(1);
    return row;
}

}  // namespace

AuthLayout::AuthLayout(QWidget *form, LocaleController &locale, ThemeController &theme, QWidget *parent)
    : QWidget(parent), _locale(locale), _theme(theme), _page(new QVBoxLayout(this)), _card(new QFrame) {
    setObjectName(QStringLiteral("authLayout"));
    _page->setContentsMargins(0, 0, 0, 0);
    _page->setSpacing(0);
    _card->setObjectName(QStringLiteral("formCard"));
    auto *shadow = new QGraphicsDropShadowEffect(_card);
    shadow->setBlurRadius(24);
    shadow->setOffset(0, 6);
    shadow->setColor(QColor(0, 0, 0, 28));
    _card->setGraphicsEffect(shadow);
    auto *cardLayout = new QVBoxLayout(_card);
    cardLayout->setContentsMargins(AppSpace::xxlPlus, AppSpace::xxlPlus, AppSpace::xxlPlus, AppSpace::xxlPlus);
    cardLayout->addWidget(form);
    _breakpoint = new Breakpoint(this, kWideFrom, [this](bool wide) { _arrange(wide); });
    _arrange(wideFor(width()));
}

void AuthLayout::_arrange(bool wide) {
    // The test of _body lets the first call through even when wide equals the initial false. Later
    // calls with an unchanged value keep the present body and its scroll position.
    if (_body && wide == _wide) return;
    _wide = wide;
    setProperty("wide", wide);
    // The card moves to the new body; everything else is made afresh.
    _card->setParent(nullptr);
    // Only after the card has left: it sits inside the old body and would be deleted with it.
    if (_header) _header->deleteLater();
    if (_body) _body->deleteLater();
    _header = new AuthHeader(_locale, _theme, !wide, this);
    // Index 0 keeps the new header on top while the replaced widgets still wait in the layout for
    // their deferred deletion. header() returns another object from here on, so its pointer should
    // not be kept across a switch.
    _page->insertWidget(0, _header);

    if (wide) {
        _body = new QWidget;
        _body->setObjectName(QStringLiteral("authWide"));
        auto *row = new QHBoxLayout(_body);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        // The hero first: on the right in a right-to-left language, on the left otherwise.
        row->addWidget(new HeroPanel, 11);
        auto *column = new QWidget;
        auto *centre = new QVBoxLayout(column);
        centre->setContentsMargins(AppSpace::xxl, AppSpace::xxxl, AppSpace::xxl, AppSpace::xxxl);
        centre->addStretch(1);
        // Both branches set the maximum, since the reused card would otherwise keep the limit of
        // the other arrangement.
        _card->setMaximumWidth(kFormMaxWidth);
        centre->addLayout(centred(_card));
        centre->addStretch(1);
        row->addWidget(scroller(column), 9);
    } else {
        auto *column = new QWidget;
        column->setObjectName(QStringLiteral("authNarrow"));
        column->setMaximumWidth(kColumnMaxWidth);
        auto *stack = new QVBoxLayout(column);
        stack->setContentsMargins(AppSpace::l, AppSpace::xl, AppSpace::l, AppSpace::xxl);
        stack->setSpacing(AppSpace::lPlus);
        stack->addWidget(AuthHero::intro(true));
        _card->setMaximumWidth(kColumnMaxWidth);
        stack->addWidget(_card);
        stack->addWidget(AuthHero::checks());
        stack->addWidget(AuthHero::features(true));
        stack->addWidget(AuthHero::footer());
        stack->addStretch(1);
        auto *holder = new QWidget;
        auto *centring = new QVBoxLayout(holder);
        centring->setContentsMargins(0, 0, 0, 0);
        centring->addLayout(centred(column));
        _body = scroller(holder);
    }
    _page->addWidget(_body, 1);
    // setParent(nullptr) hid the card, and a new parent does not show it again.
    _card->show();
}

}  // namespace kelu

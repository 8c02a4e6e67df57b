/*
 * Builds a list row from a setup: the leading widget, the title and subtitle column, the active
 * chip and the menu button, in that order along one line. The column takes the spare width. The
 * button and the right click both go through makeMenu, which turns the stored entries into a new
 * menu each time.
 */
#include "features/catalog/catalog_card.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_style.h"
#include "core/theme/app_tokens.h"
#include "presentation/kit/detail_widgets.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelu::features::catalog {

// The menu entries are moved out of the setup, so from here on they are read from _entries; onTap
// is passed without a move and can still be tested below.
CatalogCard::CatalogCard(CatalogCardSetup setup, QWidget *parent)
    : TapFrame(setup.onTap, parent), _entries(std::move(setup.menu)), _title(new QLabel(setup.title)) {
    setObjectName(QStringLiteral("catalogCard"));
    setProperty("role", QStringLiteral("card"));
    if (setup.onTap) setCursor(Qt::PointingHandCursor);
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(AppSpace::ml, AppSpace::sm, AppSpace::s, AppSpace::sm);
    line->setSpacing(AppSpace::sm);
    if (setup.leading) line->addWidget(setup.leading);
    const Qt::Alignment start = (layoutDirection() == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) |
                                Qt::AlignVCenter | Qt::AlignAbsolute;
    auto *texts = new QVBoxLayout;
    texts->setSpacing(AppSpace::hair);
    auto *titleLine = new QHBoxLayout;
    _title->setObjectName(QStringLiteral("rowTitle"));
    QFont bold = _title->font();
    bold.setBold(true);
    _title->setFont(bold);
    _title->setAlignment(start);
    // An explicit minimum replaces the label's own, which is the width of its whole text. A long
    // title can then shrink instead of pushing the chips and the menu button outwards.
    _title->setMinimumWidth(40);
    titleLine->addWidget(_title, 1);
    if (setup.titleChip) titleLine->addWidget(setup.titleChip);
    texts->addLayout(titleLine);
    // Without a subtitle no label is made and subtitleLabel() stays null.
    if (!setup.subtitle.isEmpty()) {
        _subtitle = new QLabel(setup.subtitle);
        _subtitle->setObjectName(QStringLiteral("rowSubtitle"));
        AppStyle::setTone(_subtitle, TextTone::secondary);
        _subtitle->setAlignment(start);
        _subtitle->setWordWrap(true);
        texts->addWidget(_subtitle);
    }
    line->addLayout(texts, 1);
    auto *chip = StatusChip::active(setup.active);
    chip->setObjectName(QStringLiteral("activeChip"));
    line->addWidget(chip);
    // A card without entries gets neither the button nor the right-click handler.
    if (!_entries.empty()) {
        _menuButton = new QToolButton;
        _menuButton->setObjectName(QStringLiteral("rowMenuButton"));
        _menuButton->setText(QStringLiteral("⋮"));
        _menuButton->setAutoRaise(true);
        connect(_menuButton, &QToolButton::clicked, this, [this] {
            makeMenu()->popup(_menuButton->mapToGlobal(QPoint(0, _menuButton->height())));
        });
        line->addWidget(_menuButton);
        setContextMenuPolicy(Qt::CustomContextMenu);
        connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) { makeMenu()->popup(mapToGlobal(at)); });
    }
}

// The menu belongs to the card and deletes itself on closing, so callers must not keep the pointer
// after that. One that is never shown lives until the card goes.
QMenu *CatalogCard::makeMenu() {
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("rowMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const CardMenuEntry &entry : _entries) {
        QAction *action = menu->addAction(entry.label);
        if (entry.destructive) {
            action->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
            action->setProperty("destructive", true);
        }
        // The action holds its own copy of the callback, so it does not refer back to the entry in
        // the loop; an empty callback makes the action do nothing.
        std::function<void()> run = entry.run;
        connect(action, &QAction::triggered, this, [run] {
            if (run) run();
        });
    }
    return menu;
}

}  // namespace kelu::features::catalog

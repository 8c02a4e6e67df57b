// CatalogCard: the row card of the catalog's whole lists (item groups, price lists): a leading
// picture or badge, the title in bold with an optional chip after it, the subtitle, the active
// chip and, when the row has a menu, the menu button; a right click opens the same menu at the
// pointer. A tap runs the row's action when it has one.
#pragma once

#include "presentation/kit/tap_frame.h"

#include <QString>

#include <functional>
#include <vector>

class QLabel;
class QMenu;
class QToolButton;

namespace kelu::features::catalog {

struct CardMenuEntry {
    QString label;
    std::function<void()> run;
    bool destructive = false;
};

struct CatalogCardSetup {
    QWidget *leading = nullptr;  // the card takes it
    QString title;
    QWidget *titleChip = nullptr;  // the card takes it
    QString subtitle;
    bool active = true;
    std::vector<CardMenuEntry> menu;
    std::function<void()> onTap;
};

class CatalogCard : public TapFrame {
    Q_OBJECT
public:
    explicit CatalogCard(CatalogCardSetup setup, QWidget *parent = nullptr);

    QLabel *titleLabel() const { return _title; }
    QLabel *subtitleLabel() const { return _subtitle; }
    QToolButton *menuButton() const { return _menuButton; }  // null without a menu
    const std::vector<CardMenuEntry> &menu() const { return _entries; }
    // The menu as it opens (the caller shows it).
    QMenu *makeMenu();

private:
    std::vector<CardMenuEntry> _entries;
    QLabel *_title;
    QLabel *_subtitle = nullptr;
    QToolButton *_menuButton = nullptr;
};

}  // namespace kelu::features::catalog

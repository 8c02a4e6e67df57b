// PosTopBar: the band in the brand colour at the top of the sale screen: the brand with
// "Point of Sale" and the store and cashier line, the upload indicator (green cloud when every
// document is uploaded, amber with the number of documents waiting otherwise), the held-orders
// button (only while carts are held), the receipt and return actions (only when given), the
// settings action and the cashier menu (whose "Home" entry appears only with a leave-to-hub
// action). It owns nothing: the actions are the screen's; the two indicators follow the sale
// controller.
#pragma once

#include <QWidget>

#include <functional>
class QAbstractButton;
class QLabel;
class QMenu;
class QToolButton;

namespace kelu {

class SaleController;

struct PosTopBarActions {
    std::function<void()> sync;         // opens the pending-sync sheet
    std::function<void()> settings;
    std::function<void()> leaveToHub;   // none: a till-only account
    std::function<void()> signOut;      // back to the sign-in (another cashier takes over); none: not offered
    std::function<void()> heldClosed;   // after the held-orders sheet closed
    std::function<void()> receipt;      // none without the receipt right
    std::function<void()> returns;      // none without the return right
};

class PosTopBar : public QWidget {
    Q_OBJECT
public:
    PosTopBar(SaleController &sale, const QString &cashierName, const QString &storeName, bool compact,
              PosTopBarActions actions, QWidget *parent = nullptr);

    // The count badge text: the count, or "99+" from 100.
    static QString badgeText(int count);
    // The avatar letter: the first character of the trimmed name, "?" for a blank one.
    static QString avatarLetter(const QString &name);
    // The line under "Point of Sale": store and (unless compact) cashier, joined by " · ".
    static QString subtitle(const QString &storeName, const QString &cashierName, bool compact);

    QToolButton *syncButton() const { return _sync; }
    QToolButton *heldButton() const { return _held; }
    QToolButton *receiptButton() const { return _receipt; }
    QToolButton *returnButton() const { return _return; }
    QToolButton *settingsButton() const { return _settings; }
    QToolButton *userButton() const { return _user; }
    QMenu *userMenu() const { return _menu; }
    QLabel *subtitleLabel() const { return _subtitle; }
    // The text shown beside the sync icon ("" when nothing waits) and its colour.
    QString syncCountText() const;
    QColor syncColour() const;

private:
    void _refresh();

    SaleController &_sale;
    bool _compact;
    int _shownUnsent = -1;  // what the bar shows, -1 before the first refresh
    int _shownHeld = -1;
    PosTopBarActions _actions;
    QLabel *_subtitle = nullptr;
    QToolButton *_sync = nullptr;
    QToolButton *_held = nullptr;
    QToolButton *_receipt = nullptr;
    QToolButton *_return = nullptr;
    QToolButton *_settings = nullptr;
    QToolButton *_user = nullptr;
    QMenu *_menu = nullptr;
};

}  // namespace kelu

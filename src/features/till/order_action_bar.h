// OrderActionBar: the primary action of a cart (pay on the sale screen, save on the return
// screen) above the hold and cancel actions. Pay and hold are enabled only while the cart has
// lines and no save runs; cancel whenever the cart has lines. While a save runs the primary
// button shows a spinner. The owner calls rebuild on every controller change. The three are
// reached with Tab (a touch leaves the focus where it is) and have keys, named in their tooltips:
// the desktop's save command (Ctrl+S) for the primary action, F8 to hold, F9 to cancel.
#pragma once

#include <QColor>
#include <QIcon>
#include <QWidget>

#include <functional>
#include <optional>
class QPushButton;

namespace kelu {

class BusySpinner;
class SaleController;

struct OrderActions {
    std::function<void()> primary;
    std::function<void()> hold;
    std::function<void()> cancel;
    QString label;                 // empty: the pay-and-save text
    QIcon icon;
    std::optional<QColor> colour;  // none: the brand colour
};

class OrderActionBar : public QWidget {
    Q_OBJECT
public:
    OrderActionBar(SaleController &sale, OrderActions actions, QWidget *parent = nullptr);

    void rebuild();
    QPushButton *primaryButton() const { return _primary; }
    QPushButton *holdButton() const { return _hold; }
    QPushButton *cancelButton() const { return _cancel; }

private:
    SaleController &_sale;
    OrderActions _actions;
    QPushButton *_primary;
    QPushButton *_hold;
    QPushButton *_cancel;
    BusySpinner *_spinner;
    bool _busyShown = false; // whether the primary button shows the save running (no icon)
};

}  // namespace kelu

// RstCheckoutPayments: the checkout's list of the bill's confirmed payments, a panel with its
// heading over a row per payment: a check mark, the method and amount (with the tip) over the
// card reference, the print button and, when the user may void payments, the void button. A new
// list of payments changes only the rows that changed: a new payment adds its row, a voided one
// takes its row away, the others stay as they are drawn, where they are (the rows lie in groups
// of RowColumnLayouts, so a row added at the end moves none of the others, and only its group is
// laid out again).
#pragma once

#include "features/rst_checkout/rst_checkout_tiles.h"
#include "rst_kit/rst_card.h"

#include <QIcon>
#include <QPixmap>
#include <QString>

#include <functional>
#include <vector>

class QToolButton;

namespace kelu {

class RowColumnLayout;

struct RstCheckoutPaymentRow {
    QString uuid;
    QString title;      // "Cash · 10.00", with the tip when there is one
    QString reference;  // the card reference, "" when none

    bool operator==(const RstCheckoutPaymentRow &) const = default;
};

struct RstCheckoutPaymentTexts {
    QString heading;
    QString print;   // the print button's tooltip
    QString voiding; // the void button's label; empty: the user may not void
};

class RstCheckoutPayments : public RstCard {
    Q_OBJECT
public:
    RstCheckoutPayments(RstCheckoutPaymentTexts texts, std::function<void(const QString &uuid)> onPrint,
                        std::function<void(const QString &uuid)> onVoid, QWidget *parent = nullptr);

    void setRows(const std::vector<RstCheckoutPaymentRow> &rows);
    // Adds a row after the others, the one change a new payment makes.
    void addRow(const RstCheckoutPaymentRow &row);
    // While a payment or a close runs, nothing prints.
    void setBusy(bool busy);
    const std::vector<RstCheckoutPaymentRow> &rows() const { return _rows; }

private:
    // A row drawn, with its print button.
    struct Drawn {
        QWidget *row = nullptr;
        QToolButton *print = nullptr;
    };
    Drawn _makeRow(const RstCheckoutPaymentRow &row);
    // Puts the row at `index` of the list: in its group, at its place there.
    void _place(QWidget *row, std::size_t index);

    // The rows lie in groups of a fixed number under the heading: a change of the list lays out
    // and paints its group and the groups' column, never every row of a long list.
    static constexpr std::size_t kRowsPerGroup = 16;
    struct Group {
        QWidget *widget = nullptr;
        RowColumnLayout *rows = nullptr;
    };
    std::vector<Group> _groups;

    RstCheckoutPaymentTexts _texts;
    std::function<void(const QString &)> _onPrint;
    std::function<void(const QString &)> _onVoid;
    RowColumnLayout *_column = nullptr;
    QPixmap _check; // drawn once for every row
    QIcon _print;
    std::vector<RstCheckoutPaymentRow> _rows;
    std::vector<Drawn> _drawn; // beside _rows
    bool _busy = false;
};

}  // namespace kelu

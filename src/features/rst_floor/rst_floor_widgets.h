// The floor's bands around the map: the area bar (a chip per area, then a button per counter
// order type the restaurant offers and the user may create), the strip of open counter orders
// (a card each, READY ones in green) and the legend of the table states, which wraps.
#pragma once

#include "restaurant/rst_call_results.h"

#include "core/l10n/rst_strings.h"

#include <QAbstractButton>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QHBoxLayout;
class QScrollArea;

namespace kelu {

// A dining area's chip: its localized name, filled in the brand colour when selected.
class RstAreaChip : public QAbstractButton {
    Q_OBJECT
public:
    RstAreaChip(const QString &label, bool selected, QWidget *parent = nullptr);
    bool selected() const { return _selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool _selected;
};

struct RstAreaBarInput {
    std::vector<RstFloorArea> areas;
    std::optional<std::int64_t> selected;
    QString language;
    // The order types with a button, in order ("COUNTER", "TAKEAWAY", "DELIVERY").
    std::vector<QString> orderTypes;
    std::function<void(std::int64_t areaId)> onArea;
    std::function<void(const QString &orderType)> onNewOrder;
};

// The order types that get a button: of "COUNTER", "TAKEAWAY" and "DELIVERY" in this order, those
// the restaurant offers (all while its settings are not read) that the user may create.
std::vector<QString> rstOrderButtonTypes(const std::optional<std::vector<std::string>> &offered,
                                         const std::function<bool(const QString &type)> &mayCreate);

class RstAreaBar : public QWidget {
    Q_OBJECT
public:
    RstAreaBar(const RstAreaBarInput &input, const RstStrings &strings, QWidget *parent = nullptr);
    std::vector<RstAreaChip *> chips() const { return _chips; }
    // The order button of a type, or null.
    QAbstractButton *orderButton(const QString &type) const;
    // The sideways row that holds the order buttons: as wide as they need up to 60 % of the bar
    // (the area chips beside it take the rest), it scrolls when they need more, with its bar
    // under them. Null without buttons.
    QScrollArea *orderRow() const { return _orders; }
    static constexpr double kOrderShare = 0.6;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _fitOrderRow();

    std::vector<RstAreaChip *> _chips;
    QScrollArea *_areas = nullptr;
    QScrollArea *_orders = nullptr;
    QSize _ordersSize; // what the buttons need side by side
};

// One open counter order: "#n", its type over its status (and the amount due while unpaid).
class RstCounterCard : public QAbstractButton {
    Q_OBJECT
public:
    RstCounterCard(const RstCounterOrder &order, const QString &currency, const RstStrings &strings,
                   QWidget *parent = nullptr);
    QString statusLine() const { return _status; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool _ready;
    QString _number;
    QString _type;
    QString _status;
};

class RstCounterStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 74;
    RstCounterStrip(const std::vector<RstCounterOrder> &orders, const QString &currency, const RstStrings &strings,
                    std::function<void(const QString &orderUuid)> onOpen, QWidget *parent = nullptr);
    std::vector<RstCounterCard *> cards() const { return _cards; }

private:
    std::vector<RstCounterCard *> _cards;
};

class RstLegend : public QWidget {
    Q_OBJECT
public:
    explicit RstLegend(const RstStrings &strings, QWidget *parent = nullptr);
    static const std::vector<QString> &statuses();
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int _layout(int width, class QPainter *p) const;
    const RstStrings &_strings;
};

}  // namespace kelu

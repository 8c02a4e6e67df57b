// KdsPage: the kitchen display, the work screen of a "kds" device. The open kitchen tickets as
// cards in the order the hub gives (oldest first): the table or order number in the header (amber
// for an addition to a table already served, else teal), the minutes since the ticket was made,
// a red border once it is 15 minutes old, one row per item with its status colour and mark, and
// the order's note. A tap on a new item marks it preparing, a tap on a preparing one ready. It
// reads the tickets when it opens and on every change notice, except one that names an item on
// show and its new state (or a tap's answer that does): that item is changed in place and only
// its card made again, or the card let go once all its items are ready or cancelled (the hub
// closes such a ticket). One read runs at a time; notices during it make one more after it. A
// 30 s timer only repaints so the minutes move. A ticket that arrives once the display is on is
// scrolled into view, so a screen full of older tickets never hides it from the cook. A refused
// tap shows its text and reads the tickets again; nothing escapes the event loop.
//
// The display is a bare Page: the thin running bar while it loads, "no orders in preparation"
// when nothing is open, and a read that fails shows what failed with a retry that reads again.
#pragma once

#include "core/l10n/lan_strings.h"
#include "features/rst_devices/kds_item_change.h"
#include "presentation/kit/page.h"
#include "restaurant/rst_call_results.h"

#include <QDateTime>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QAbstractButton;
class QGridLayout;
class QLabel;
class QScrollArea;
class QTimer;

namespace kelu {

class DisplayLoadFailure;
class RstGateway;
struct RstChange;

// Whole minutes from the ticket's making to now (toward zero); 0 without a readable time.
int kdsTicketMinutes(const RstOpenTicket &ticket, const QDateTime &now);
// The late rule: 15 minutes or more.
bool kdsTicketLate(int minutes);
// "Table 4+5", or "Order 17" for a counter order; " · Addition" after an addition's title.
QString kdsTicketTitle(const RstOpenTicket &ticket, const LanStrings &strings);
// The status a tap moves an item to: NEW and SENT to PREPARING, PREPARING to READY; none else.
std::optional<RstKitchenStatus> kdsNextStatus(RstKitchenStatus status);

class KdsPage : public Page {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    using Clock = std::function<QDateTime()>;
    static constexpr int kLateMinutes = 15;
    static constexpr int kRepaintMs = 30000;
    static constexpr int kCardMaxWidth = 360;
    static constexpr int kGap = 12;

    KdsPage(RstGateway &gateway, const LanStrings &strings, QString language, Clock clock = {},
              QWidget *parent = nullptr);

    const std::vector<RstOpenTicket> &tickets() const { return _tickets; }
    bool loading() const { return state() == State::loading; }
    bool failed() const { return state() == State::error; }
    // Reads ended, whatever their outcome.
    int loads() const { return _loads; }
    QLabel *emptyLabel() const { return _empty; }
    // The failed read's view, its text (what failed) and its retry.
    QWidget *failureView() const;
    QLabel *failureLabel() const;
    QAbstractButton *retryButton() const;
    // The cards on show, in order.
    std::vector<QWidget *> cards() const { return _cards; }
    const QTimer *repaintTimer() const { return _timer; }
    // True when the whole card is within the part of the display on screen.
    bool inView(const QWidget *card) const;

    // Reads the tickets again; what shows stays until the answer.
    void load();
    // Runs a tap on the item with this uuid.
    void advance(const QString &itemUuid);
    // Repaints the cards from the tickets shown (the timer's work).
    void redraw();

signals:
    // The tickets on show are up to date: after each read (or its failure shows), and after an
    // item's state was changed in place.
    void loaded();
    void advanced();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // The cards are placed again when the display's scrolled part changes its size (the content
    // shown once a read answered, a scroll bar come or gone).
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One read, unless one runs (then one more after it); `first` shows the running bar.
    void _read(bool first);
    bool _show(const Json &answer);
    void _readEnded();
    QWidget *_card(const RstOpenTicket &ticket, int minutes);
    QWidget *_item(const RstTicketItem &item);
    void _layoutCards();
    // Scrolls the display so that the card is on screen.
    void _bringIntoView(QWidget *card);
    void _onChange(const RstChange &change);
    // Shows an item's new state in place; false when no ticket on show holds it (read instead).
    bool _showItemStatus(const KdsItemStatus &change);

    RstGateway &_gateway;
    const LanStrings &_strings;
    QString _language;
    Clock _clock;
    std::vector<RstOpenTicket> _tickets;
    int _loads = 0;
    bool _readAgain = false;
    // The items changed in place while a read ran: put again on what it gives, which may be older.
    std::vector<KdsItemStatus> _changedDuringRead;
    QLabel *_empty = nullptr;
    DisplayLoadFailure *_failure = nullptr;
    QScrollArea *_scroll = nullptr;
    QWidget *_grid = nullptr;
    std::vector<QWidget *> _cards;
    // The card shown for each ticket (by uuid) with what it was made from: a redraw makes again
    // only the cards whose ticket or age changed.
    struct ShownCard {
        RstOpenTicket ticket;
        QDateTime made;
        int minutes = 0;
        QWidget *card = nullptr;
    };
    std::map<std::string, ShownCard> _shown;
    // The tickets on show, and whether the first read is behind: a ticket new after it is brought
    // into view, however many older ones fill the screen.
    std::set<std::string> _seen;
    bool _seenFirst = false;
    QTimer *_timer = nullptr;
};

}  // namespace kelu

// QrInboxPage: the staff's inbox of what guests sent from the table QR page and the hub has not
// decided yet, oldest first. An order's card lists its items, each with a strike-out button (a
// struck item is drawn faint and left out when the order is accepted); the marks of a request live
// as long as the screen, across reloads, in the order they were made. Accept is offered while at
// least one item is left; reject asks for one of three reasons; a waiter call has only "done".
// One command at a time per request (the busy set). The age of a request turns red after 120 s;
// a 5 s ticker redraws it. Every change notice and every command reloads the list, which stays
// shown until the answer; a failed read shows the failure panel with the failure's words and a
// retry.
#pragma once

#include "features/rst_desk/desk_page.h"
#include "features/rst_desk/rst_desk_deps.h"
#include "restaurant/rst_call_results.h"

#include <QCoro/QCoroTask>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <map>
#include <set>
#include <vector>

class QLabel;
class QScrollArea;
class QTimer;
class QVBoxLayout;

namespace kelu {

class LanStrings;

class QrInboxPage : public DeskPage {
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;
    static constexpr int kRedrawMs = 5000;
    static constexpr int kOldSeconds = 120;

    explicit QrInboxPage(RstDeskDeps deps, QWidget *parent = nullptr);

    const std::vector<RstPendingQrRequest> &requests() const { return _list; }
    bool busy(const QString &uuid) const { return _busy.count(uuid) != 0; }
    // The struck-out item ids of a request, in the order they were struck out.
    std::vector<std::int64_t> struck(const QString &uuid) const;
    std::vector<QWidget *> cards() const { return _cards; }
    const QTimer *ticker() const { return _ticker; }
    // Whole seconds from the request's arrival to now (0 without a readable time).
    int ageOf(const RstPendingQrRequest &request) const;
    // The payload "ACCEPT_QR_REQUEST" carries for the request now.
    Json acceptPayload(const QString &uuid) const;

    // Reads the list again; what shows stays until the answer.
    void load();
    void toggleItem(const QString &uuid, std::int64_t itemId);
    void accept(const QString &uuid);
    // Asks for the reason, then rejects with it.
    void reject(const QString &uuid);
    void acknowledge(const QString &uuid);
    // Redraws the cards from the list shown (the ticker's work).
    void redraw();

signals:
    void acted();

private:
    QCoro::Task<void> _askAndReject(QString uuid);
    QCoro::Task<void> _run(QString uuid, QString command, Json payload);
    bool _show(const Json &answer);
    QWidget *_card(const RstPendingQrRequest &request);
    QWidget *_item(const QString &uuid, const RstQrOrderItem &item);

    RstDeskDeps _deps;
    const LanStrings &_strings;
    QString _language;
    std::vector<RstPendingQrRequest> _list;
    std::map<QString, std::vector<std::int64_t>> _removed;
    std::set<QString> _busy;
    QScrollArea *_scroll = nullptr;
    QVBoxLayout *_column = nullptr;
    std::vector<QWidget *> _cards;
    QTimer *_ticker = nullptr;
};

}  // namespace kelu

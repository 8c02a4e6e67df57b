// ApprovalsPage: the approval requests the server raised, by state (pending, approved,
// rejected), 30 a page. A pending request offers "اعتماد" and "رفض" (when the session names the
// decide right, only with it); either asks for an optional note, where an empty note confirmed
// is sent as no body and a cancelled prompt sends nothing. While a decision is sent a dim layer
// covers the list; the list loads again from page 1 after a decision that ended well.
#pragma once

#include "data/models/platform/approval.h"
#include "presentation/kit/action_key.h"
#include "presentation/kit/list_page.h"

#include <memory>

namespace kelu {
class PlatformApi;
}

namespace kelu::features::treasury {

// What a row of the inbox shows by role.
QVariant approvalRow(const rest::Approval &approval, bool decidable, int role);

class ApprovalsPage : public ListPage {
    Q_OBJECT
public:
    ApprovalsPage(std::shared_ptr<PlatformApi> platform, std::optional<AppSession> session, QWidget *parent = nullptr);

    bool busy() const { return _busy; }
    QWidget *busyLayer() const { return _layer; }
    // Chooses the state shown; the one shown already changes nothing.
    void chooseStatus(const QString &status);
    // Asks for the note and sends the decision.
    void decide(const rest::Approval &approval, bool approve);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _setBusy(bool on);
    QCoro::Task<void> _decide(rest::Approval approval, bool approve);

    std::shared_ptr<PlatformApi> _platform;
    bool _busy = false;
    // The key of the decision on one approval.
    ActionKey _decisionKey;
    QWidget *_layer = nullptr;
};

}  // namespace kelu::features::treasury

// The manager's approval of a refused command: the dialog in which a manager picks their name and
// types their PIN, and the approver that ApprovingGateway asks. The PIN never leaves the dialog:
// the approval map carries its proof for one fresh challenge of the hub, the candidate's user id
// and that challenge, and is good for the one resend it travels in.
#pragma once

#include "restaurant/approving_gateway.h"

#include "core/l10n/lan_strings.h"

#include <QDialog>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;

namespace kelu {

class DialogActionButton;

// The candidates offered, from the gateway's staff list: managers first, then everyone who is
// neither manager nor kitchen (a missing role counts as neither), each in the order received.
std::vector<nlohmann::ordered_json> approvalCandidates(const nlohmann::ordered_json &staff);
// The candidate's "salt" decoded from standard base64.
QByteArray base64Salt(const nlohmann::ordered_json &candidate);

class ManagerApprovalDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int kMinPin = 4;
    static constexpr int kMaxPin = 6;

    ManagerApprovalDialog(QWidget *parent, std::vector<nlohmann::ordered_json> candidates, const LanStrings &strings);

    QLineEdit *pinField() const { return _pin; }
    QComboBox *candidateBox() const { return _picker; } // null with one candidate
    QLabel *candidateName() const { return _name; }      // null with two or more
    DialogActionButton *approveButton() const { return _approve; }
    DialogActionButton *cancelButton() const { return _cancel; }

    const nlohmann::ordered_json &chosen() const { return _candidates[_chosen]; }
    QString pin() const;

private:
    void _tryApprove();

    std::vector<nlohmann::ordered_json> _candidates;
    std::size_t _chosen = 0;
    QLineEdit *_pin = nullptr;
    QComboBox *_picker = nullptr;
    QLabel *_name = nullptr;
    DialogActionButton *_approve = nullptr;
    DialogActionButton *_cancel = nullptr;
};

// Asks for a manager's approval over `host`; the approval map, or none (cancelled, nobody with a
// PIN, host gone). A failure of the staff list or of the challenge reaches the caller.
QCoro::Task<std::optional<nlohmann::ordered_json>> showManagerApproval(QWidget *host, RstGateway &gateway,
                                                                       const LanStrings &strings);

// The approver the floor screen installs: the dialog over `host` in the app's current language,
// whatever the command.
ApprovingGateway::Approver managerApprover(QWidget *host, ApprovingGateway &gateway);

}  // namespace kelu

/*
 * Turns a manager's PIN into an approval map for a refused command. The approver made by
 * managerApprover starts showManagerApproval, which loads the staff list, orders the candidates,
 * runs the dialog and, once it is accepted, asks the hub for a challenge and computes the proof
 * from it. The dialog itself only collects a choice and the digits and makes no gateway call. Each
 * wait can outlast the screen, so the host is held in a QPointer and tested again before a dialog
 * opens on it.
 */
#include "rst_kit/manager_approval.h"

#include "core/theme/app_tokens.h"
#include "rst_kit/rst_icons.h"
#include "rst_kit/rst_run.h"

#include "base/json/json_utils.h"
#include "core/l10n/text_table.h"
#include "core/theme/rst_colors.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/dialog_actions_row.h"
#include "presentation/kit/font_scale.h"
#include "presentation/kit/modal_result.h"
#include "restaurant/lan/lan_crypto.h"
#include "restaurant/rst_call_results.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;
// Used for the proof when the candidate's "iterations" cannot be read as an integer.
constexpr int kDefaultIterations = 100000;

// A missing role and one that is not text both come out as an empty string, so neither throws
// here.
QString roleOf(const Json &candidate) {
    const auto it = candidate.find("pos_role");
    return it != candidate.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

QString nameOf(const Json &candidate) { return QString::fromStdString(asString(candidate.value("name", Json()), "")); }

QLabel *heading(const QString &text) {
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("rstApprovalTitle"));
    QFont font = label->font();
    font.setBold(true);
    scaleFont(font, 1.2);
    label->setFont(font);
    return label;
}

// A coroutine of its own, so that its parameters are copied into its frame; the approver's lambda
// can then be an ordinary function whose captures need not outlive the call. The strings made in
// the co_await expression live until that expression is finished, which covers the reference
// showManagerApproval holds.
QCoro::Task<std::optional<Json>> approvalOver(QPointer<QWidget> host, RstGateway *gateway) {
    if (!host) co_return std::nullopt;
    std::optional<Json> approval = co_await showManagerApproval(host, *gateway, LanStrings::of(TextTable::current()));
    co_return approval;
}

QWidget *titleRow(const QString &text) {
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpace::sm);
    auto *mark = new QLabel;
    mark->setPixmap(rstIconPixmap(RstIcon::managerShield, RstColor::teal, 26));
    layout->addWidget(mark);
    layout->addWidget(heading(text), 1);
    return row;
}

}  // namespace

// Two lists joined at the end keep the received order within each group: W, M1, K, M2, with
// managers M1 and M2, kitchen member K and W of another role, gives M1, M2, W. A list that is not
// an array gives no candidates, which showManagerApproval answers with its "none" dialog.
std::vector<Json> approvalCandidates(const Json &staff) {
    std::vector<Json> managers;
    std::vector<Json> others;
    if (!staff.is_array()) return managers;
    for (const Json &member : staff) {
        // Later reads call value(), which throws on anything but an object, so such entries must
        // not get through.
        if (!member.is_object()) continue;
        const RstStaffRole role = rstStaffRoleOf(roleOf(member));
        if (role == RstStaffRole::manager) managers.push_back(member);
        else if (role != RstStaffRole::kitchen) others.push_back(member);
    }
    managers.insert(managers.end(), others.begin(), others.end());
    return managers;
}

QByteArray base64Salt(const Json &candidate) {
    return QByteArray::fromBase64(QByteArray::fromStdString(asString(candidate.value("salt", Json()), "")));
}

// Needs at least one candidate, since chosen() indexes the list without a check;
// showManagerApproval handles the empty list before it gets here.
ManagerApprovalDialog::ManagerApprovalDialog(QWidget *parent, std::vector<Json> candidates, const LanStrings &strings)
    : QDialog(parent), _candidates(std::move(candidates)) {
    setObjectName(QStringLiteral("managerApprovalDialog"));
    setWindowTitle(strings[QStringLiteral("approval_title")]);
    setMinimumWidth(380);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(AppSpace::xxl, AppSpace::xxl, AppSpace::xxl, AppSpace::xl);
    layout->setSpacing(AppSpace::m);
    layout->addWidget(titleRow(strings[QStringLiteral("approval_title")]));
    auto *body = new QLabel(strings[QStringLiteral("approval_body")]);
    body->setObjectName(QStringLiteral("rstApprovalBody"));
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignCenter);
    layout->addWidget(body);
    // With a single candidate there is nothing to pick: _chosen stays 0 and _picker stays null.
    if (_candidates.size() == 1) {
        _name = new QLabel(nameOf(_candidates.front()));
        _name->setObjectName(QStringLiteral("rstApprovalName"));
        QFont font = _name->font();
        font.setBold(true);
        _name->setFont(font);
        _name->setAlignment(Qt::AlignCenter);
        layout->addWidget(_name);
    } else {
        _picker = new QComboBox;
        _picker->setObjectName(QStringLiteral("rstApprovalPicker"));
        for (const Json &candidate : _candidates) _picker->addItem(nameOf(candidate));
        _picker->setCurrentIndex(0);
        // The box reports -1 when nothing is selected; that is ignored and the last valid choice
        // kept. The first entry needs no signal, as _chosen already starts at 0.
        connect(_picker, &QComboBox::currentIndexChanged, this, [this](int index) {
            if (index >= 0 && std::size_t(index) < _candidates.size()) _chosen = std::size_t(index);
        });
        layout->addWidget(_picker);
    }
    _pin = new QLineEdit;
    _pin->setObjectName(QStringLiteral("rstApprovalPin"));
    _pin->setPlaceholderText(strings[QStringLiteral("enter_pin")]);
    _pin->setMaxLength(kMaxPin);
    _pin->setEchoMode(QLineEdit::Password);
    // The pattern also accepts an empty text, and the field limits only the upper length, so the
    // minimum is left to _tryApprove.
    _pin->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), _pin));
    _pin->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData | Qt::ImhNoPredictiveText);
    _pin->setAlignment(Qt::AlignCenter);
    // The digits show as "•" (the sheet's rule of the field), large and widely spaced; the field
    // reads left to right.
    _pin->setLayoutDirection(Qt::LeftToRight);
    QFont pinFont = _pin->font();
    scaleFont(pinFont, 1.6);
    pinFont.setLetterSpacing(QFont::AbsoluteSpacing, 8);
    _pin->setFont(pinFont);
    _pin->setMinimumHeight(52);
    connect(_pin, &QLineEdit::returnPressed, this, &ManagerApprovalDialog::_tryApprove);
    layout->addWidget(_pin);
    _cancel = DialogActionButton::cancel(strings[QStringLiteral("cancel")], [this] { reject(); });
    _approve = new DialogActionButton(strings[QStringLiteral("approve")], [this] { _tryApprove(); },
                                      DialogActionKind::primary);
    layout->addWidget(new DialogActionsRow({_cancel, _approve}));
    _pin->setFocus();
}

QString ManagerApprovalDialog::pin() const { return _pin->text(); }

// Both Enter and the approve button end here. Three digits leave the dialog open with no message;
// four to six accept it.
void ManagerApprovalDialog::_tryApprove() {
    if (_pin->text().size() < kMinPin) return;
    accept();
}

// `gateway` and `strings` are references used after suspensions, so the caller must keep both
// alive until the task ends. Only the host may disappear meanwhile.
QCoro::Task<std::optional<Json>> showManagerApproval(QWidget *host, RstGateway &gateway, const LanStrings &strings) {
    QPointer<QWidget> guard = host;
    const Json staff = co_await gateway.staffWithPin();
    std::vector<Json> candidates = approvalCandidates(staff);
    // The staff list may arrive after the screen was left; no dialog is opened then, not even the
    // one saying that nobody can approve.
    if (!rstScreenShown(guard)) co_return std::nullopt;
    if (candidates.empty()) {
        auto *info = new QDialog(guard);
        info->setObjectName(QStringLiteral("managerApprovalNone"));
        info->setWindowTitle(strings[QStringLiteral("approval_title")]);
        info->setMinimumWidth(360);
        auto *layout = new QVBoxLayout(info);
        layout->setContentsMargins(AppSpace::xxl, AppSpace::xxl, AppSpace::xxl, AppSpace::xl);
        layout->setSpacing(AppSpace::m);
        layout->addWidget(titleRow(strings[QStringLiteral("approval_title")]));
        auto *body = new QLabel(strings[QStringLiteral("approval_none")]);
        body->setWordWrap(true);
        layout->addWidget(body);
        layout->addWidget(new DialogActionsRow(
            {new DialogActionButton(strings[QStringLiteral("close")], [info] { info->reject(); }, DialogActionKind::neutral)}));
        co_await runModal(info);
        co_return std::nullopt;
    }
    auto *dialog = new ManagerApprovalDialog(guard, std::move(candidates), strings);
    // Read before the dialog is deleted; the PIN goes no further than the proof below.
    std::optional<Json> chosen;
    QString pin;
    // The handler writes into locals of this coroutine by reference, which is sound because the
    // coroutine stays suspended in runModal while the dialog is open. With the dialog as context,
    // the connection ends with it.
    QObject::connect(dialog, &QDialog::accepted, dialog, [&chosen, &pin, dialog] {
        chosen = dialog->chosen();
        pin = dialog->pin();
    });
    const int result = co_await runModal(dialog);
    // A cancelled dialog never fires the handler, so `chosen` is still empty here.
    if (result != QDialog::Accepted || !chosen) co_return std::nullopt;
    // Requested only after acceptance, so a cancelled dialog uses up no challenge and the time
    // spent typing does not age it.
    const QString challenge = co_await gateway.pinChallenge();
    const std::optional<std::int64_t> iterations = asIntOrNull(chosen->value("iterations", Json()));
    Json approval = Json::object();
    approval["user_id"] = asInt(chosen->value("user_id", Json()), 0);
    // The proof binds the PIN, with the candidate's own salt and iteration count, to this
    // challenge. The same challenge therefore has to travel in the map beside it.
    approval["pin_proof"] =
        LanCrypto::pinProof(pin, base64Salt(*chosen), int(iterations.value_or(kDefaultIterations)), challenge).toStdString();
    approval["challenge"] = challenge.toStdString();
    pin.fill(QChar(u'0'));
    co_return approval;
}

// The approver keeps a plain pointer to the gateway, so the gateway must outlive it, whereas a
// deleted host merely yields no approval.
ApprovingGateway::Approver managerApprover(QWidget *host, ApprovingGateway &gateway) {
    QPointer<QWidget> guard = host;
    RstGateway *target = &gateway;
    return [guard, target](QString) { return approvalOver(guard, target); };
}

}  // namespace kelu

// SignupController: the rules of the sign-up wizard without its widgets: the steps (details,
// verify, provisioning, ready, failed, timed out), the account ID suggested from the store name,
// the account ID check 450 ms after the last change (only the answer for the ID still typed is
// applied), the form's checks, the code that verifies at its sixth digit, the wait while the
// account is made and the set-up of the new account on this device.
//
// The wait asks for the status one request at a time: the next request starts 3 s after the
// previous answer (or failure), never beside it. It ends with the ready or failed step, or, when
// no end state has come within the time limit, with the timed-out step, which like every step
// but provisioning lets the user leave.
#pragma once

#include "data/models/signup/signup_options.h"
#include "data/services/signup_service.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace kelu {

class AuthService;
class TaskLauncher;

enum class SignupStep { details, verify, provisioning, ready, failed, timedOut };
enum class SubdomainAvailability { unknown, available, taken };

// The fields of the details form, in their order.
enum class SignupField { storeName, subdomain, name, email, phone, password };

struct SignupTiming {
    int debounceMs = 450;
    int pollMs = 3000;
    // How long the wait for the new account lasts at most.
    int provisioningLimitMs = 180000;
};

class SignupController : public QObject {
    Q_OBJECT
public:
    SignupController(AuthService &auth, std::shared_ptr<SignupService> service,
                     std::function<void()> accountConfigured, SignupTiming timing = {},
                     QObject *parent = nullptr);

    SignupStep step() const { return _step; }
    bool busy() const { return _busy; }
    const std::optional<rest::SignupOptions> &options() const { return _options; }
    const QString &country() const { return _country; }
    const QString &baseCurrency() const { return _currency; }
    bool termsAccepted() const { return _terms; }
    SubdomainAvailability availability() const { return _availability; }
    const std::optional<QString> &error() const { return _error; }
    const std::optional<QString> &info() const { return _info; }
    const std::optional<QString> &signupId() const { return _signupId; }
    const QString &text(SignupField field) const;
    const QString &code() const { return _code; }
    // The message under a field from the last create; none when it passed.
    std::optional<QString> fieldError(SignupField field) const;
    // Whether the page may be left now (never while provisioning).
    bool canLeave() const { return _step != SignupStep::provisioning; }
    // Whether a status request is running now.
    bool polling() const { return _pollInFlight; }
    // How many account ID checks are waiting for their answer.
    int checksInFlight() const { return _checksInFlight; }

    void load();
    // The store name; suggests the account ID unless the user has typed in it.
    void setStoreName(const QString &text);
    // What the user typed in the account ID field, with the refused characters dropped;
    // returns what the field holds.
    QString setSubdomain(const QString &typed);
    void setText(SignupField field, const QString &text);
    void chooseCountry(const QString &code);
    void chooseCurrency(const QString &code);
    void setTermsAccepted(bool on);
    void submitDetails();
    // Digits only, at most 6; the sixth digit verifies at once. Returns what the field holds.
    QString setCode(const QString &typed);
    void verify();
    void resend();
    void enter();

signals:
    void changed();
    // The wizard is done: the new account is set up; the page closes.
    void finished();

private:
    void _suggest(const QString &id);
    void _checkSub();
    QCoro::Task<void> _askAvailable(QString id);
    void _run(QCoro::Task<void> task, std::function<void()> onSuccess);
    QCoro::Task<void> _runTask(QCoro::Task<void> task, std::function<void()> onSuccess);
    void _startPolling();
    QCoro::Task<void> _poll(quint64 generation);
    void _endPolling(SignupStep step);

    AuthService &_auth;
    std::shared_ptr<SignupService> _svc;
    std::function<void()> _accountConfigured;
    SignupTiming _timing;
    TaskLauncher *_launcher;
    SignupStep _step = SignupStep::details;
    std::optional<rest::SignupOptions> _options;
    QString _country = QStringLiteral("PS");
    QString _currency = QStringLiteral("ILS");
    bool _terms = false;
    bool _busy = false;
    bool _subdomainEdited = false;
    SubdomainAvailability _availability = SubdomainAvailability::unknown;
    std::optional<QString> _error;
    std::optional<QString> _info;
    std::optional<QString> _signupId;
    std::map<SignupField, QString> _texts;
    std::map<SignupField, QString> _fieldErrors;
    QString _code;
    QTimer _debounce;
    QString _pendingCheck;
    QTimer _pollDelay;
    QTimer _pollLimit;
    quint64 _pollGeneration = 0;
    bool _pollInFlight = false;
    int _checksInFlight = 0;
};

}  // namespace kelu

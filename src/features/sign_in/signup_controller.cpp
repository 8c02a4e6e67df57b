/*
 * Carries out the sign-up requests and timers and reports through changed(), after which the page
 * reads the state again. Create, verify, resend and enter go through _run and share _busy, so one
 * of them runs at a time; the account ID check and the status polling run outside it and drop
 * their failures. A successful create yields _signupId, which verify, resend and _poll need. Late
 * answers are told apart by the ID they were asked for or by _pollGeneration. The coroutines
 * written as members hold a QPointer to the controller and test it after waiting, before they
 * touch a member.
 */
#include "features/sign_in/signup_controller.h"

#include "base/text/subdomain_text.h"
#include "core/l10n/connection_texts.h"
#include "features/sign_in/sign_up_texts.h"
#include "core/utils/validators.h"
#include "data/network/api_exception.h"
#include "data/services/auth_service.h"
#include "presentation/kit/failure_text.h"
#include "presentation/kit/task_launcher.h"

#include <QPointer>

namespace kelu {

namespace {

// The message of a failed request: the first message of the first field that has one, else the
// failure's words.
QString messageOf(const ApiException &error) { return refusalText(error); }

// Puts the new ID into a shared holder, so that the task has the void type _run takes. On a
// failure the holder stays empty and the exception reaches _runTask.
QCoro::Task<void> startInto(std::shared_ptr<SignupService> service, Json form, std::shared_ptr<QString> id) {
    *id = co_await service->start(std::move(form));
}

// Accepts the ASCII digits 0 to 9 only; QChar::isDigit would also let through digits of other
// scripts, such as "٥". An empty text gives true.
bool isDigits(const QString &text) {
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    }
    return true;
}

}  // namespace

// All three timers fire once and are started again by hand. The debounce reads _pendingCheck when
// it fires, so the last ID set before that is the one asked for.
SignupController::SignupController(AuthService &auth, std::shared_ptr<SignupService> service,
                                   std::function<void()> accountConfigured, SignupTiming timing,
                                   QObject *parent)
    : QObject(parent), _auth(auth), _svc(std::move(service)), _accountConfigured(std::move(accountConfigured)),
      _timing(timing), _launcher(new TaskLauncher(this, QStringLiteral("sign-up"))) {
    _debounce.setSingleShot(true);
    _debounce.setInterval(_timing.debounceMs);
    connect(&_debounce, &QTimer::timeout, this, [this] { _launcher->start(_askAvailable(_pendingCheck), [] {}); });
    _pollDelay.setSingleShot(true);
    _pollDelay.setInterval(_timing.pollMs);
    connect(&_pollDelay, &QTimer::timeout, this, [this] { _launcher->start(_poll(_pollGeneration), [] {}); });
    _pollLimit.setSingleShot(true);
    _pollLimit.setInterval(_timing.provisioningLimitMs);
    connect(&_pollLimit, &QTimer::timeout, this, [this] {
        if (_step == SignupStep::provisioning) _endPolling(SignupStep::timedOut);
    });
}

// Returns a reference to the stored text, or to a shared empty one for a field never set; it is no
// copy and follows later changes of that field.
const QString &SignupController::text(SignupField field) const {
    static const QString empty;
    const auto found = _texts.find(field);
    return found == _texts.end() ? empty : found->second;
}

std::optional<QString> SignupController::fieldError(SignupField field) const {
    const auto found = _fieldErrors.find(field);
    if (found == _fieldErrors.end()) return std::nullopt;
    return found->second;
}

// ---- opening --------------------------------------------------------------------------------

void SignupController::load() {
    // Loading shares _busy with the other requests, so create is refused until it has ended.
    if (_busy) return;
    _busy = true;
    _error.reset();
    emit changed();
    auto options = std::make_shared<std::optional<rest::SignupOptions>>();
    // The lambda captures nothing on purpose: captures would live in the lambda object, which ends
    // with this function, while parameters are copied into the coroutine and last as long as it
    // does.
    auto fetch = [](std::shared_ptr<SignupService> service,
                    std::shared_ptr<std::optional<rest::SignupOptions>> out) -> QCoro::Task<void> {
        *out = co_await service->options();
    };
    _launcher->start(fetch(_svc, options), [this, options] {
        _options = *options;
        _busy = false;
        emit changed();
    }, [this](std::exception_ptr error) {
        // _options is left unset after a failed first load; together with _busy false that makes
        // the page offer the retry.
        _error = TaskLauncher::messageOf(error, ConnectionTexts::genericError());
        _busy = false;
        emit changed();
    });
}

// ---- details --------------------------------------------------------------------------------

void SignupController::setStoreName(const QString &text) {
    _texts[SignupField::storeName] = text;
    if (!_subdomainEdited) {
        const QString suggested = QString::fromStdString(SubdomainText::suggestFromName(text.toStdString()));
        // An unchanged suggestion starts no new check and keeps the availability already known.
        if (suggested != this->text(SignupField::subdomain)) {
            _texts[SignupField::subdomain] = suggested;
            _checkSub();
        }
    }
    emit changed();
}

QString SignupController::setSubdomain(const QString &typed) {
    const QString kept = QString::fromStdString(SubdomainText::allowedOnly(typed.toStdString()));
    // Set by any edit, even one that empties the field, and never reset: from then on the store
    // name no longer changes the ID.
    _subdomainEdited = true;
    _texts[SignupField::subdomain] = kept;
    _checkSub();
    emit changed();
    return kept;
}

void SignupController::setText(SignupField field, const QString &text) {
    if (field == SignupField::storeName) return setStoreName(text);
    if (field == SignupField::subdomain) {
        setSubdomain(text);
        return;
    }
    // No changed() here: the field already shows what was typed, and nothing else depends on it
    // before the create.
    _texts[field] = text;
}

// Forgets the old answer at once and restarts the delay. With the default 450 ms, changes at 0,
// 200 and 400 ms lead to one request at 850 ms. An ID that is not valid is never asked about.
void SignupController::_checkSub() {
    _debounce.stop();
    _availability = SubdomainAvailability::unknown;
    const QString id = text(SignupField::subdomain).trimmed();
    if (!Validators::isValidSubdomain(id)) return;
    _pendingCheck = id;
    _debounce.start();
}

QCoro::Task<void> SignupController::_askAvailable(QString id) {
    QPointer<SignupController> self(this);
    std::optional<bool> free;
    ++_checksInFlight;
    try {
        free = co_await _svc->subdomainAvailable(id);
    } catch (...) {
        // A failed check leaves the availability unknown.
    }
    // The controller may have been destroyed during the wait, so no member is touched before this
    // test.
    if (!self) co_return;
    --_checksInFlight;
    if (!free) co_return;
    // The text may have changed meanwhile: an answer for "shop" is dropped when the field now
    // holds "shop1".
    if (text(SignupField::subdomain).trimmed() != id) co_return;
    _availability = *free ? SubdomainAvailability::available : SubdomainAvailability::taken;
    emit changed();
}

// The currency follows the country only if that currency is among those offered; otherwise the
// earlier choice stays.
void SignupController::chooseCountry(const QString &code) {
    _country = code;
    if (_options) {
        for (const rest::SignupCountry &country : _options->countries) {
            if (country.code != code) continue;
            for (const auto &[currency, name] : _options->currencies) {
                if (currency == country.currency) _currency = currency;
            }
        }
    }
    emit changed();
}

void SignupController::chooseCurrency(const QString &code) {
    _currency = code;
    emit changed();
}

void SignupController::setTermsAccepted(bool on) {
    _terms = on;
    emit changed();
}

void SignupController::submitDetails() {
    if (_busy || _step != SignupStep::details) return;
    // All fields are checked before returning, so their messages appear together; the terms are
    // looked at only once the fields pass.
    _fieldErrors.clear();
    const auto trimmed = [this](SignupField field) { return text(field).trimmed(); };
    if (trimmed(SignupField::storeName).isEmpty()) _fieldErrors[SignupField::storeName] = SignUpTexts::suRequired();
    if (const auto message = Validators::subdomainError(text(SignupField::subdomain))) {
        _fieldErrors[SignupField::subdomain] = *message;
    }
    if (trimmed(SignupField::name).isEmpty()) _fieldErrors[SignupField::name] = SignUpTexts::suRequired();
    if (!Validators::isEmail(trimmed(SignupField::email))) {
        _fieldErrors[SignupField::email] = SignUpTexts::suEmailInvalid();
    }
    if (trimmed(SignupField::phone).size() < 7) _fieldErrors[SignupField::phone] = SignUpTexts::suRequired();
    // The password is measured and sent untrimmed, because spaces at its ends belong to it.
    if (text(SignupField::password).size() < 8) _fieldErrors[SignupField::password] = SignUpTexts::suPasswordShort();
    if (!_fieldErrors.empty()) {
        emit changed();
        return;
    }
    if (!_terms) {
        // The terms are no SignupField, so their message goes to the general error.
        _error = SignUpTexts::suAcceptTerms();
        emit changed();
        return;
    }
    Json setup = Json::object();
    setup["country"] = _country.toStdString();
    setup["base_currency"] = _currency.toStdString();
    Json form = Json::object();
    form["store_name"] = trimmed(SignupField::storeName).toStdString();
    form["subdomain"] = trimmed(SignupField::subdomain).toStdString();
    form["name"] = trimmed(SignupField::name).toStdString();
    form["email"] = trimmed(SignupField::email).toStdString();
    form["phone"] = trimmed(SignupField::phone).toStdString();
    form["password"] = text(SignupField::password).toStdString();
    form["setup"] = std::move(setup);
    form["terms"] = true;
    auto id = std::make_shared<QString>();
    _run(startInto(_svc, std::move(form), id), [this, id] {
        _signupId = *id;
        _step = SignupStep::verify;
    });
}

// ---- verify ---------------------------------------------------------------------------------

QString SignupController::setCode(const QString &typed) {
    // Keeps the first six digits and drops the rest: "12a34567" gives "123456".
    QString kept;
    for (const QChar c : typed) {
        if (isDigits(QString(c)) && kept.size() < 6) kept.append(c);
    }
    // Only a changed code verifies by itself; trying the same code again takes the button.
    const bool changedNow = kept != _code;
    _code = kept;
    if (changedNow && _code.size() == 6) verify();
    return kept;
}

void SignupController::verify() {
    if (_busy || _step != SignupStep::verify || !_signupId) return;
    const QString code = _code.trimmed();
    if (code.size() != 6) return;
    _run(_svc->verify(*_signupId, code), [this] {
        // The step is set before the polling starts, since _poll gives up in any other step.
        _step = SignupStep::provisioning;
        _startPolling();
    });
}

void SignupController::resend() {
    if (_busy || _step != SignupStep::verify || !_signupId) return;
    // Set on success, after _run has cleared the earlier info.
    _run(_svc->resend(*_signupId), [this] { _info = SignUpTexts::suResent(); });
}

// ---- provisioning ---------------------------------------------------------------------------

void SignupController::_startPolling() {
    // The limit runs once from here and is not renewed by the polls. The first request also waits
    // one delay: with 3 s and 180 s that makes about 60 requests at most.
    ++_pollGeneration;
    _pollLimit.start();
    _pollDelay.start();
}

QCoro::Task<void> SignupController::_poll(quint64 generation) {
    if (generation != _pollGeneration || _step != SignupStep::provisioning || !_signupId) co_return;
    QPointer<SignupController> self(this);
    _pollInFlight = true;
    std::optional<rest::SignupStatus> status;
    try {
        status = co_await _svc->status(*_signupId);
    } catch (...) {
        // A failed status request is asked again at the next turn.
    }
    if (!self) co_return;
    // Cleared before the generation test, so that an unwanted answer still ends polling().
    _pollInFlight = false;
    // The wait ended meanwhile (the time limit): this answer is no longer wanted.
    if (generation != _pollGeneration) co_return;
    if (status && (status->ready || status->failed)) {
        _endPolling(status->ready ? SignupStep::ready : SignupStep::failed);
        co_return;
    }
    // Started after the answer, so two requests never overlap.
    _pollDelay.start();
}

void SignupController::_endPolling(SignupStep step) {
    // The new generation makes an answer still on its way count for nothing.
    ++_pollGeneration;
    _pollDelay.stop();
    _pollLimit.stop();
    _step = step;
    emit changed();
}

// ---- ready ----------------------------------------------------------------------------------

void SignupController::enter() {
    if (_busy || _step != SignupStep::ready) return;
    _run(_auth.setupAccount(text(SignupField::subdomain).trimmed()), [this] {
        // The page's handler for finished() runs before the account callback.
        emit finished();
        if (_accountConfigured) _accountConfigured();
    });
}

// ---- requests -------------------------------------------------------------------------------

void SignupController::_run(QCoro::Task<void> task, std::function<void()> onSuccess) {
    // A QCoro task starts as soon as it is created, so callers must test _busy before they build
    // the one they pass in.
    _busy = true;
    _error.reset();
    _info.reset();
    emit changed();
    _launcher->start(_runTask(std::move(task), std::move(onSuccess)), [] {});
}

QCoro::Task<void> SignupController::_runTask(QCoro::Task<void> task, std::function<void()> onSuccess) {
    QPointer<SignupController> self(this);
    std::optional<QString> failure;
    try {
        co_await std::move(task);
    } catch (const ApiException &error) {
        failure = messageOf(error);
    } catch (...) {
        failure = ConnectionTexts::genericError();
    }
    if (!self) co_return;
    _busy = false;
    _error = failure;
    // The step changes before changed() is sent, so the page sees the new step and the idle state
    // in one signal.
    if (!failure && onSuccess) onSuccess();
    emit changed();
}

}  // namespace kelu

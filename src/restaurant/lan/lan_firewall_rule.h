// LanFirewallRule: the inbound rule "Kelu POS Hub" that lets the store's devices reach the hub
// through the system's firewall. Only Windows has such a rule store; elsewhere the rule reads as
// present, adding it does nothing, and one log line says so.
#pragma once

#include <QCoro/QCoroTask>
#include <QString>

namespace kelu {

class AppLogger;

class LanFirewallRule {
public:
    static constexpr char kRuleName[] = "Kelu POS Hub";

    explicit LanFirewallRule(AppLogger *logger = nullptr) : _logger(logger) {}

    // True when the rule is known to be missing.
    QCoro::Task<bool> isRuleMissing();
    // True when the rule exists afterwards.
    QCoro::Task<bool> addRule();

private:
    AppLogger *_logger;
};

}  // namespace kelu

/*
 * Neither coroutine ever suspends: each writes one log line, to the given logger or else the
 * shared one, and returns a fixed answer that lets callers carry on.
 */
#include "restaurant/lan/lan_firewall_rule.h"

#include "core/logging/app_logger.h"

namespace kelu {

QCoro::Task<bool> LanFirewallRule::isRuleMissing() {
    (_logger ? *_logger : AppLogger::instance())
        .info(LogCategory::sync, "firewall: this platform keeps no rule \"Kelu POS Hub\"; nothing to check");
    co_return false;
}

QCoro::Task<bool> LanFirewallRule::addRule() {
    (_logger ? *_logger : AppLogger::instance())
        .info(LogCategory::sync, "firewall: this platform keeps no rule \"Kelu POS Hub\"; nothing added");
    co_return true;
}

}  // namespace kelu

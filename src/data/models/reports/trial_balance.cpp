#include "data/models/reports/trial_balance.h"

#include "data/models/model_fields.h"

namespace kelu {

namespace rest {

namespace {

constexpr const char *kBalancedKey = "balanced";

// The totals object without "balanced" (a member of its own).
struct TrialTotals {
    static void read(const Json &object, const char *key,
                     std::vector<std::pair<std::string, double>> &out) {
        fields::NamedValues::read(object, key, out);
        std::erase_if(out, [](const auto &total) { return total.first == kBalancedKey; });
    }
    static void write(Json &object, const char *key,
                      const std::vector<std::pair<std::string, double>> &totals) {
        fields::NamedValues::write(object, key, totals);
    }
};

// None for an absent flag or a null, else asBool; none leaves the key out.
struct BalancedFlag {
    static void read(const Json &object, const char *key, std::optional<bool> &out) {
        fields::FlagOrNull::read(object, key, out);
    }
    static void write(Json &object, const char *key, const std::optional<bool> &value) {
        if (value) object[key] = *value;
    }
};

}  // namespace

#define KELU_REST_TRIAL_BALANCE_FIELDS(F)        \
    F(rows,     "rows")                          \
    F(totals,   "totals", TrialTotals)           \
    F(balanced, "totals/balanced", BalancedFlag)

KELU_REST_JSON(TrialBalance, KELU_REST_TRIAL_BALANCE_FIELDS)

double TrialBalance::total(const std::string &name) const {
    for (const auto &[key, value] : totals) {
        if (key == name) return value;
    }
    return 0;
}

}  // namespace rest

}  // namespace kelu

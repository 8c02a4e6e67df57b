// ChequesDuePage: the cheques, received or issued, that fall due within 7, 15, 30 or 60 days
// (overdue ones included), with their number, their total and how many are overdue. Each card
// offers the steps its status allows (deposit, collect, present, clear, return) to a user with
// the update right, "return" only with the return right too. A deposit asks for the bank it
// goes to and stops without one; a collection or a clearing may name one; every step asks for a
// confirmation first. One step runs at a time; the list loads again after each that ended well.
#pragma once

#include "data/models/treasury/cash_account.h"
#include "data/models/treasury/cheque.h"
#include "presentation/kit/action_key.h"
#include "presentation/kit/page.h"

#include <memory>
#include <vector>

class QButtonGroup;
class QPushButton;
class QToolButton;

namespace kelu {
class TreasuryApi;
}

namespace kelu::features::treasury {

// A step's label ("deposit" "إيداع" ...); another step as it stands.
QString chequeStepLabel(const std::string &step);

class ChequesDuePage : public Page {
    Q_OBJECT
public:
    static constexpr int kHorizons[] = {7, 15, 30, 60};

    ChequesDuePage(std::shared_ptr<TreasuryApi> treasury, std::optional<AppSession> session, QWidget *parent = nullptr);

    int horizon() const { return _horizon; }
    const std::optional<std::string> &direction() const { return _direction; }
    const std::vector<rest::ChequeDue> &cheques() const { return _cheques; }
    const std::vector<rest::CashAccount> &banks() const { return _banks; }
    bool busy() const { return _busy; }
    bool loading() const { return _loading; }
    int overdue() const;
    double total() const;

    void setHorizon(int days);
    // none: every cheque.
    void setDirection(std::optional<std::string> direction);
    void load();
    // Runs a step on the cheque.
    void act(const rest::ChequeDue &cheque, const std::string &step);

    QButtonGroup *horizonChips() const { return _horizons; }
    QButtonGroup *directionSegments() const { return _directions; }
    QToolButton *refreshButton() const { return _refresh; }
    // The step buttons of the cheque's card, in their order.
    std::vector<QPushButton *> stepButtons(std::int64_t chequeId) const;

signals:
    void loaded();

private:
    struct Loaded;
    void _show();
    QWidget *_card(const rest::ChequeDue &cheque);
    QCoro::Task<void> _act(rest::ChequeDue cheque, std::string step);

    std::shared_ptr<TreasuryApi> _treasury;
    int _horizon = 7;
    std::optional<std::string> _direction;
    bool _loading = true;
    bool _busy = false;
    // The key of the step taken on one cheque.
    ActionKey _stepKey;
    std::vector<rest::ChequeDue> _cheques;
    std::vector<rest::CashAccount> _banks;
    QButtonGroup *_horizons = nullptr;
    QButtonGroup *_directions = nullptr;
    QToolButton *_refresh = nullptr;
};

}  // namespace kelu::features::treasury

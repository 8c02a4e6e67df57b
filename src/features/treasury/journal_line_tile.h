// One line of a journal entry: the account's code and name with the base amount at the end, red
// for a debit line and green for a credit line (a line whose base debit is not zero is a debit
// line), and under it the side, the party, the amount in the line's own currency when it differs
// from the base amount, and the line's description.
#pragma once

#include "data/models/reports/journal_entry.h"

#include <QWidget>

class QLabel;

namespace kelu::features::treasury {

class JournalLineTile : public QWidget {
    Q_OBJECT
public:
    explicit JournalLineTile(const rest::JournalLine &line, QWidget *parent = nullptr);

    QLabel *amountLabel() const { return _amount; }
    QLabel *factsLabel() const { return _facts; }

private:
    QLabel *_amount;
    QLabel *_facts;
};

}  // namespace kelu::features::treasury

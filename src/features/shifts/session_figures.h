// What the back office shows of a POS session (cash shift): the status pill, the over/short
// amount, and the figures of a list row and of the detail's cash card. Sessions here compare
// their over/short with exactly 0, as the server reports it.
#pragma once

#include "data/models/sales/pos_session_row.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;

namespace kelu {

class StatusChip;

// SessionTexts::statusOpen in amber for an open session, statusClosed in the secondary text
// colour for any other status.
StatusChip *shiftStatusChip(const std::string &status);
// The amount by MoneyFormat in bold, green at 0 or more, red below 0; 16 points when large.
QLabel *overShortText(double amount, bool large);
QColor overShortTextColour(double amount);

// The figures of a session's list row.
struct SessionRowFigures {
    double cash = 0;        // expected while open or with no count, else counted
    QString cashCaption;    // SessionTexts::expectedInDrawer while open, else countedWord
    // Only for a session that is not open and whose difference is not 0 (a missing one counts 0).
    std::optional<double> overShort;
    QString overShortWord;  // SessionTexts::surplusWord at 0 or more, shortageWord below
};
SessionRowFigures sessionRowFigures(const rest::PosSessionRow &session);

// The over/short of the detail's cash card: none without a counted cash; else the server's
// difference, or the counted cash less the expected cash when it sends none.
std::optional<double> sessionDetailOverShort(const rest::PosSessionRow &session);

}  // namespace kelu

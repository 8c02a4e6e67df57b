// DocRowCard: the row of the accounting document lists, a rounded card whose whole face runs
// the tap action. Its first line: the number in bold (ellipsis when too long; "مسودة" when it
// is empty), the status chip (cancelled, posted, closed, anything else a draft) and an optional
// extra chip; under it two small lines; at the far end the amount as money text in bold, in the
// given colour (the accent when none). A cancelled document's amount is struck through in the
// disabled colour, whatever colour is given.
#pragma once

#include "presentation/kit/tap_frame.h"

#include <QColor>

#include <functional>
#include <optional>

class QLabel;

namespace kelu {

class StatusChip;

struct DocRowCardSetup {
    QString number = {};
    QString status = {};
    QString firstLine = {};
    QString secondLine = {};
    double amount = 0;
    std::function<void()> onTap = {};
    std::optional<QColor> amountColour = {};
    StatusChip *extraChip = nullptr;  // the card takes it
};

// The accounting status chip's label and colour: "cancelled", "posted", "closed", else draft.
struct AccStatusLook {
    QString label;
    QColor colour;
};
AccStatusLook accStatusLook(const QString &status);

class DocRowCard : public TapFrame {
    Q_OBJECT
public:
    explicit DocRowCard(DocRowCardSetup setup, QWidget *parent = nullptr);

    QLabel *numberLabel() const { return _number; }
    QLabel *amountLabel() const { return _amount; }
    StatusChip *statusChip() const { return _chip; }
    bool struckThrough() const;

private:
    QLabel *_number;
    QLabel *_amount;
    StatusChip *_chip;
};

}  // namespace kelu

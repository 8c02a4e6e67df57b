// The text colours of the ledger screens' amounts, from the palette in force where they show:
// a balance by its account's nature (the error role on the debit side, the success role on the
// credit side, the text colour at zero).
#pragma once

#include <QColor>
#include <QString>

class QWidget;

namespace kelu::features::accounting {

QColor balanceTextColour(const QWidget *where, const QString &nature, double balance);

}  // namespace kelu::features::accounting

// The labels of stock-movement kinds and the status chips of back-office documents.
#pragma once

#include <QColor>
#include <QString>

namespace kelu {

class StatusChip;

// The label of a stock-movement kind; an unknown kind comes back unchanged.
QString moveKindLabel(const QString &kind);

struct DocStatusLook {
    QString label;
    QColor colour;
};
// A document status's label and colour of meaning (the chip writes its label in the palette's
// text colour for it); an unknown status is its own text, in amber.
DocStatusLook docStatusLook(const QString &status);
StatusChip *docStatusChip(const QString &status);

}  // namespace kelu

// The rows of the sales document lists: DocListRow (an invoice or a return) and VoucherListRow
// (a receipt voucher), cards that run their tap action when tapped anywhere. They read the few
// fields a row shows, so any model of a document can fill them.
// - DocListRow: the number in bold, or "مسودة #" and the id when it has none, with the status
//   chip; the customer and the reference joined by " • " ("—" when neither); the date ("—"
//   without one); at the end the grand total (a return's in red after "− ", an invoice's in the
//   accent), and for a posted document with something left to settle, "متبقٍّ " and the rest in
//   amber.
// - VoucherListRow: the number (or "مسودة #" and the id), the status chip, the party ("—"
//   without one), the date, one blue chip per payment method in the order of its first line,
//   and the total in green.
#pragma once

#include "base/time/calendar_day.h"
#include "presentation/kit/tap_frame.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

class QLabel;

namespace kelu {

struct SalesDocRowFacts {
    std::int64_t id = 0;
    QString number = {};
    QString status = {};
    std::optional<CalendarDay> documentDate = {};
    QString customerName = {};
    QString reference = {};
    double grandTotal = 0;
    double settledAmount = 0;
};

struct VoucherRowFacts {
    std::int64_t id = 0;
    QString number = {};
    QString status = {};
    std::optional<CalendarDay> documentDate = {};
    QString partyName = {};
    double total = 0;
    // The method of each line, in line order.
    QStringList lineMethods = {};
};

// The row's title: the number, or "مسودة #" and the id when it is empty.
QString docRowTitle(const QString &number, std::int64_t id);
// What a posted document has left to settle (none when nothing, or when it is not posted).
std::optional<double> docRemainder(const QString &status, double grandTotal, double settled);
// The distinct methods in the order of their first line.
QStringList distinctMethods(const QStringList &lineMethods);

class DocListRow : public TapFrame {
    Q_OBJECT
public:
    DocListRow(const SalesDocRowFacts &doc, bool isReturn, std::function<void()> onTap, QWidget *parent = nullptr);
    QLabel *titleLabel() const { return _title; }
    QLabel *totalLabel() const { return _total; }
    QLabel *remainderLabel() const { return _remainder; }  // null when none

private:
    QLabel *_title;
    QLabel *_total;
    QLabel *_remainder = nullptr;
};

class VoucherListRow : public TapFrame {
    Q_OBJECT
public:
    VoucherListRow(const VoucherRowFacts &voucher, std::function<void()> onTap, QWidget *parent = nullptr);
    QLabel *titleLabel() const { return _title; }
    // The labels of the method chips, in their order.
    QStringList methodChips() const { return _methods; }

private:
    QLabel *_title;
    QStringList _methods;
};

}  // namespace kelu

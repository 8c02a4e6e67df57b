// The small pieces the voucher screens share: money texts, a field under its label with the
// server's error or a note beneath, a column body for a section card, a labelled total line and
// the role a session gives a voucher kind.
#pragma once

#include <QColor>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

namespace kelu {
namespace rest {
struct OpenDocument;
}
}  // namespace kelu

namespace kelu::features::vouchers {

// The rights of the voucher screens.
inline constexpr const char *kVoucherView = "treasury.vouchers.view";
inline constexpr const char *kVoucherCreate = "treasury.vouchers.create";
inline constexpr const char *kVoucherPost = "treasury.vouchers.post";
inline constexpr const char *kVoucherCancel = "treasury.vouchers.cancel";

// "1,234.50 ₪" and "1,234.50".
QString moneyOf(double value);
QString amountOf(double value);

// The field under its label; the error (red) or else the note (muted) under it when not empty.
QWidget *labelledField(const QString &label, QWidget *field, const QString &error = {}, const QString &note = {});
// A widget with a column layout for a section card, handed back through `column`.
QWidget *sectionBody(QVBoxLayout *&column);
// Keeps a label's text at the start of its row in the layout's direction, whatever the script
// of the text (a Latin number under Arabic labels, an Arabic name on an English screen).
void alignToStart(QLabel *label);
// A thin line between rows.
QWidget *sectionDivider();
// A line with the label at the start and the money text at the end, bold; its amount label
// is named `name` and drawn in the colour given (the accent when none).
QWidget *moneyLine(const QString &label, double amount, const QString &name, std::optional<QColor> colour = std::nullopt);

// One open document to tick: the check box (named `checkName`, ticked when allocated), the
// number with "المتبقّي" and the remaining amount under it (and the due date when it has one),
// and at the end the allocated amount in bold.
struct OpenDocumentRow {
    QWidget *row;
    QCheckBox *check;
};
OpenDocumentRow openDocumentRow(const rest::OpenDocument &doc, std::optional<double> allocated, const QString &checkName);

// The card of the party's open documents: the title with its header button (select or pay
// all, when given); a spinner while they load; the empty text when there are none; else one
// row per document, a divider and the total line (its amount label named "allocatedTotal").
struct OpenDocumentsSetup {
    QString title;
    QPushButton *headerButton = nullptr;  // the card takes it
    bool loading = false;
    QString emptyText;
    QString emptyName;
    QString checkPrefix;
    QString totalLabel;
    double totalAmount = 0;
};
struct OpenDocumentsCard {
    QWidget *card;
    std::vector<QCheckBox *> checks;  // in the order of the documents
    QLabel *total = nullptr;           // null without documents
};
OpenDocumentsCard openDocumentsCard(const OpenDocumentsSetup &setup, const std::vector<rest::OpenDocument> &documents,
                                    const std::function<std::optional<double>(std::int64_t targetId)> &allocatedTo);

bool isReceiptKind(const QString &kind);
// "customer" for receipts, "supplier" for payments.
QString partyRoleOf(const QString &kind);

}  // namespace kelu::features::vouchers

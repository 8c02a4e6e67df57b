/*
 * Turns amounts and open documents into ready texts and widgets, keeping no state between calls.
 * openDocumentsCard sits on top of the other builders: it takes a column from sectionBody, adds
 * one openDocumentRow per document, closes with sectionDivider and moneyLine, and hands back the
 * check boxes and the total label for the caller to work with. The widgets are created without a
 * parent and get one when a layout takes them in, so the outermost widget returned is the caller's
 * to place or delete.
 */
#include "features/vouchers/voucher_view_parts.h"

#include "base/money/money_format.h"
#include "core/theme/app_tokens.h"
#include "features/vouchers/voucher_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_style.h"
#include "core/utils/fmt.h"
#include "core/utils/q_text.h"
#include "data/models/treasury/open_document.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/form_field_parts.h"
#include "presentation/kit/state_views.h"

#include <QCheckBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelu::features::vouchers {

QString moneyOf(double value) { return QString::fromStdString(MoneyFormat::format(value)); }
QString amountOf(double value) { return QString::fromStdString(MoneyFormat::amount(value)); }

QWidget *labelledField(const QString &label, QWidget *field, const QString &error, const QString &note) {
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::hair);
    column->addWidget(formFieldLabel(label));
    column->addWidget(field);
    addFormFieldNote(column, error, note);
    return box;
}

// The column belongs to the returned body, so the pointer set through the parameter is good only
// as long as that body lives.
QWidget *sectionBody(QVBoxLayout *&column) {
    auto *body = new QWidget;
    column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::sm);
    return body;
}

void alignToStart(QLabel *label) {
    // A label without a parent does not yet know the direction of its future row, so the
    // application's direction decides. That is the case in openDocumentRow, where the labels are
    // aligned before their layout is attached. The side is worked out once, at this call.
    const bool rtl = label->isRightToLeft() || (!label->parentWidget() && QGuiApplication::isRightToLeft());
    // AlignAbsolute stops Qt from mirroring left and right in a right-to-left layout; without it
    // the side chosen above would be flipped back.
    label->setAlignment(Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
}

QWidget *sectionDivider() {
    auto *line = new QFrame;
    line->setProperty("role", "divider");
    return line;
}

QWidget *moneyLine(const QString &label, double amount, const QString &name, std::optional<QColor> colour) {
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, AppSpace::xxs, 0, AppSpace::xxs);
    auto *caption = new QLabel(label);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    layout->addWidget(caption, 1);
    auto *value = new QLabel(moneyOf(amount));
    // openDocumentsCard finds the amount label again by this object name.
    value->setObjectName(name);
    value->setFont(bold);
    AppStyle::setTextColour(value, colour.value_or(AppColors::paletteOf(row).accent), AppColors::paletteOf(row));
    layout->addWidget(value);
    return row;
}

OpenDocumentRow openDocumentRow(const rest::OpenDocument &doc, std::optional<double> allocated, const QString &checkName) {
    auto *line = new QWidget;
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *check = new QCheckBox;
    check->setObjectName(checkName);
    // The tick follows the presence of an amount, not its size: an allocation of 0 still ticks the
    // box and shows its amount, while an empty optional does neither.
    check->setChecked(allocated.has_value());
    layout->addWidget(check);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(AppSpace::seam);
    auto *number = new QLabel(qText(doc.number));
    alignToStart(number);
    texts->addWidget(number);
    QString sub = VoucherTexts::vchRemaining().replace(QStringLiteral("{a}"), moneyOf(doc.remaining));
    // Nothing is put between the two parts, so any separator has to come from the text of vchDueOn
    // itself.
    if (doc.dueDate) sub += VoucherTexts::vchDueOn().replace(QStringLiteral("{d}"), Fmt::date(doc.dueDate));
    auto *subLabel = new QLabel(sub);
    AppStyle::setTone(subLabel, TextTone::secondary);
    alignToStart(subLabel);
    texts->addWidget(subLabel);
    layout->addLayout(texts, 1);
    if (allocated) {
        auto *value = new QLabel(amountOf(*allocated));
        value->setObjectName(checkName + QStringLiteral("Amount"));
        QFont bold = value->font();
        bold.setBold(true);
        value->setFont(bold);
        layout->addWidget(value);
    }
    return {line, check};
}

OpenDocumentsCard openDocumentsCard(const OpenDocumentsSetup &setup, const std::vector<rest::OpenDocument> &documents,
                                    const std::function<std::optional<double>(std::int64_t targetId)> &allocatedTo) {
    OpenDocumentsCard out;
    QVBoxLayout *column = nullptr;
    QWidget *body = sectionBody(column);
    // Loading wins over the documents: while it is set no row is built even if documents are
    // passed, so checks stays empty and total stays null, just as for an empty list.
    if (setup.loading) {
        column->addWidget(new LoadingView);
    } else if (documents.empty()) {
        auto *none = new QLabel(setup.emptyText);
        none->setObjectName(setup.emptyName);
        none->setWordWrap(true);
        column->addWidget(none);
    } else {
        for (std::size_t row = 0; row < documents.size(); ++row) {
            const rest::OpenDocument &doc = documents[row];
            // The row's index goes into the name, not the document's id: with the prefix "doc" the
            // first row's box is "doc0" and its amount label "doc0Amount". allocatedTo is asked
            // once per document.
            const OpenDocumentRow shown = openDocumentRow(doc, allocatedTo(doc.targetId), setup.checkPrefix + QString::number(row));
            out.checks.push_back(shown.check);
            column->addWidget(shown.row);
        }
        column->addWidget(sectionDivider());
        QWidget *totalRow = moneyLine(setup.totalLabel, setup.totalAmount, QStringLiteral("allocatedTotal"));
        out.total = totalRow->findChild<QLabel *>(QStringLiteral("allocatedTotal"));
        column->addWidget(totalRow);
    }
    out.card = new SectionCard(setup.title, setup.headerButton, body);
    return out;
}

// The match is exact and case-sensitive, and any other text counts as a payment, so partyRoleOf
// gives "supplier" for an unknown kind too.
bool isReceiptKind(const QString &kind) { return kind == QLatin1String("receipts"); }

QString partyRoleOf(const QString &kind) { return isReceiptKind(kind) ? QStringLiteral("customer") : QStringLiteral("supplier"); }

}  // namespace kelu::features::vouchers

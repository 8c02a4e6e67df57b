/*
 * Draws a bill's payments as a card: a heading, then a row for each payment, whose buttons hand
 * the payment's uuid to the callbacks. setRows compares the new list with the one drawn and keeps
 * the widgets of unchanged rows, so a list that only grew costs just its new rows. Rows sit in
 * groups of kRowsPerGroup, each with a layout of its own. _rows and _drawn run in parallel, index
 * for index, and _place puts a widget where its index says.
 */
#include "features/rst_checkout/rst_checkout_payments.h"

#include "core/theme/app_tokens.h"
#include "rst_kit/rst_icons.h"
#include "rst_kit/rst_text_label.h"

#include "core/theme/app_colors.h"
#include "core/theme/rst_colors.h"
#include "presentation/kit/row_column_layout.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelu {

RstCheckoutPayments::RstCheckoutPayments(RstCheckoutPaymentTexts texts, std::function<void(const QString &)> onPrint,
                                         std::function<void(const QString &)> onVoid, QWidget *parent)
    : RstCard(parent), _texts(std::move(texts)), _onPrint(std::move(onPrint)), _onVoid(std::move(onVoid)) {
    setObjectName(QStringLiteral("rstPayments"));
    _column = new RowColumnLayout(this);
    _column->setContentsMargins(AppSpace::ml, AppSpace::m, AppSpace::ml, AppSpace::m);
    _column->setSpacing(AppSpace::s);
    _column->addWidget(rstTextLabel(_texts.heading, TextSize::body, true));
}

void RstCheckoutPayments::setRows(const std::vector<RstCheckoutPaymentRow> &rows) {
    // The usual change: the same rows with new ones after them, which are added.
    std::size_t same = 0;
    while (same < _rows.size() && same < rows.size() && _rows[same] == rows[same]) ++same;
    // Holds also for the first fill and for an unchanged list, where the loop adds nothing. A list
    // that lost its last row stops one short of _rows.size() and takes the longer way.
    if (same == _rows.size()) {
        for (std::size_t i = same; i < rows.size(); ++i) addRow(rows[i]);
        return;
    }
    // The rows drawn already that are still the same stay; the others go.
    QHash<QString, std::size_t> before;
    for (std::size_t i = 0; i < _rows.size(); ++i) before.insert(_rows[i].uuid, i);
    std::vector<bool> kept(_rows.size(), false);
    std::vector<Drawn> drawn(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto found = before.constFind(rows[i].uuid);
        // A widget is reused only for an equal row and only once: when the new list holds the same
        // uuid twice, the second row gets a widget of its own.
        if (found == before.cend() || kept[*found] || !(_rows[*found] == rows[i])) continue;
        kept[*found] = true;
        drawn[i] = _drawn[*found];
    }
    for (std::size_t i = 0; i < _drawn.size(); ++i) {
        if (kept[i]) continue;
        QWidget *gone = _drawn[i].row;
        // Out of the layout before the placing below, since _place goes by positions in the layout
        // and a leaving row would shift them.
        if (QLayout *group = gone->parentWidget() ? gone->parentWidget()->layout() : nullptr) group->removeWidget(gone);
        gone->hide();
        // deleteLater waits for the event loop; with the names cleared, a search by object name in
        // the meantime finds the new row of the same uuid and not this one.
        for (QObject *child : gone->findChildren<QObject *>()) child->setObjectName(QString());
        gone->setObjectName(QString());
        gone->deleteLater();
    }
    // Each row at its place in its group; a row already there is not touched.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!drawn[i].row) drawn[i] = _makeRow(rows[i]);
        _place(drawn[i].row, i);
    }
    // The groups past the last row are left empty.
    const std::size_t groups = (rows.size() + kRowsPerGroup - 1) / kRowsPerGroup;
    // Runs after the placing because a deleted group takes its child rows with it, and the kept
    // ones have moved out by now. At 10 rows to a group, 21 rows give (21 + 9) / 10 = 3 groups.
    while (_groups.size() > groups) {
        QWidget *group = _groups.back().widget;
        _groups.pop_back();
        _column->removeWidget(group);
        group->hide();
        group->deleteLater();
    }
    _rows = rows;
    _drawn = std::move(drawn);
}

void RstCheckoutPayments::addRow(const RstCheckoutPaymentRow &row) {
    const Drawn drawn = _makeRow(row);
    // _rows.size() is the new row's index only until the push below.
    _place(drawn.row, _rows.size());
    _rows.push_back(row);
    _drawn.push_back(drawn);
}

// At 10 rows to a group, index 23 is place 3 of group 2, both counted from 0. Rows are placed in
// rising order, so the places before this one are filled; rows pushed down by the insert are put
// right when their own index comes.
void RstCheckoutPayments::_place(QWidget *row, std::size_t index) {
    const std::size_t at = index / kRowsPerGroup;
    while (_groups.size() <= at) {
        // A group of rows: no margins, the rows' own spacing inside it and between the groups, so
        // its rows lie where the column would put them.
        auto *widget = new QWidget;
        auto *rows = new RowColumnLayout(widget);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(_column->spacing());
        _column->insertWidget(-1, widget);
        _groups.push_back({widget, rows});
    }
    RowColumnLayout *group = _groups[at].rows;
    const int within = int(index % kRowsPerGroup);
    QLayoutItem *item = group->itemAt(within);
    if (item && item->widget() == row) return;
    if (QLayout *from = row->parentWidget() ? row->parentWidget()->layout() : nullptr) from->removeWidget(row);
    group->insertWidget(within, row);
}

void RstCheckoutPayments::setBusy(bool busy) {
    if (busy == _busy) return;
    _busy = busy;
    for (const Drawn &drawn : _drawn) drawn.print->setEnabled(!busy);
}

RstCheckoutPayments::Drawn RstCheckoutPayments::_makeRow(const RstCheckoutPaymentRow &payment) {
    const AppPalette &palette = AppColors::paletteOf(this);
    // The click handlers keep this copy, as they outlive the payment passed in.
    const QString uuid = payment.uuid;
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("rstPayment_") + uuid);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    // Both icons are made with the first row and shared by the later ones.
    if (_check.isNull()) {
        _check = rstIconPixmap(RstIcon::checkCircle, RstColor::green, 20);
        _print = rstIcon(RstIcon::print, palette.accent, 22);
    }
    auto *icon = new QLabel;
    icon->setPixmap(_check);
    line->addWidget(icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    // On one line: a label that wraps would be measured again, words and all, for every row at
    // each change of the list.
    QLabel *title = rstTextLabel(payment.title, TextSize::lead, true);
    title->setWordWrap(false);
    texts->addWidget(title);
    if (!payment.reference.isEmpty())
        texts->addWidget(rstAmountLabel(QStringLiteral("# ") + payment.reference, TextSize::note, false, palette.textSecondary));
    line->addLayout(texts, 1);
    auto *print = new QToolButton;
    print->setObjectName(QStringLiteral("rstPaymentPrint"));
    print->setFocusPolicy(Qt::NoFocus);
    print->setAutoRaise(true);
    print->setToolTip(_texts.print);
    print->setAccessibleName(_texts.print);
    print->setIcon(_print);
    // A row made while busy has to start disabled, since setBusy reaches only the rows already
    // drawn.
    print->setEnabled(!_busy);
    connect(print, &QToolButton::clicked, this, [this, uuid] {
        if (_onPrint) _onPrint(uuid);
    });
    line->addWidget(print);
    // An empty text leaves the void button out of the row.
    if (!_texts.voiding.isEmpty()) {
        auto *voiding = new QPushButton(_texts.voiding);
        voiding->setObjectName(QStringLiteral("rstPaymentVoid"));
        voiding->setFocusPolicy(Qt::NoFocus);
        voiding->setMinimumHeight(40);
        voiding->setCursor(Qt::PointingHandCursor);
        connect(voiding, &QPushButton::clicked, this, [this, uuid] {
            if (_onVoid) _onVoid(uuid);
        });
        line->addWidget(voiding);
    }
    return {row, print};
}

}  // namespace kelu

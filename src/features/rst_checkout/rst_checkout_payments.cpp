#include "features/rst_checkout/rst_checkout_payments.h"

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
    : RstCheckoutCard(parent), _texts(std::move(texts)), _onPrint(std::move(onPrint)), _onVoid(std::move(onVoid)) {
    setObjectName(QStringLiteral("rstPayments"));
    _column = new RowColumnLayout(this);
    _column->setContentsMargins(14, 12, 14, 12);
    _column->setSpacing(8);
    _column->addWidget(rstTextLabel(_texts.heading, TextSize::body, true));
}

void RstCheckoutPayments::setRows(const std::vector<RstCheckoutPaymentRow> &rows) {
    // The usual change: the same rows with new ones after them, which are added.
    std::size_t same = 0;
    while (same < _rows.size() && same < rows.size() && _rows[same] == rows[same]) ++same;
    if (same == _rows.size()) {
        for (std::size_t i = same; i < rows.size(); ++i) {
            const Drawn drawn = _makeRow(rows[i]);
            _column->insertWidget(int(i) + 1, drawn.row);
            _rows.push_back(rows[i]);
            _drawn.push_back(drawn);
        }
        return;
    }
    // The rows drawn already that are still the same stay; the others go.
    QHash<QString, std::size_t> before;
    for (std::size_t i = 0; i < _rows.size(); ++i) before.insert(_rows[i].uuid, i);
    std::vector<bool> kept(_rows.size(), false);
    std::vector<Drawn> drawn(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto found = before.constFind(rows[i].uuid);
        if (found == before.cend() || kept[*found] || !(_rows[*found] == rows[i])) continue;
        kept[*found] = true;
        drawn[i] = _drawn[*found];
    }
    for (std::size_t i = 0; i < _drawn.size(); ++i) {
        if (kept[i]) continue;
        QWidget *gone = _drawn[i].row;
        _column->removeWidget(gone);
        gone->hide();
        for (QObject *child : gone->findChildren<QObject *>()) child->setObjectName(QString());
        gone->setObjectName(QString());
        gone->deleteLater();
    }
    // Each row at its place under the heading; a row already there is not touched.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int at = int(i) + 1;
        if (!drawn[i].row) drawn[i] = _makeRow(rows[i]);
        QLayoutItem *item = _column->itemAt(at);
        if (item && item->widget() == drawn[i].row) continue;
        _column->removeWidget(drawn[i].row);
        _column->insertWidget(at, drawn[i].row);
    }
    _rows = rows;
    _drawn = std::move(drawn);
}

void RstCheckoutPayments::setBusy(bool busy) {
    if (busy == _busy) return;
    _busy = busy;
    for (const Drawn &drawn : _drawn) drawn.print->setEnabled(!busy);
}

RstCheckoutPayments::Drawn RstCheckoutPayments::_makeRow(const RstCheckoutPaymentRow &payment) {
    const AppPalette &palette = AppColors::paletteOf(this);
    const QString uuid = payment.uuid;
    auto *row = new QWidget;
    row->setObjectName(QStringLiteral("rstPayment_") + uuid);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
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
    print->setEnabled(!_busy);
    connect(print, &QToolButton::clicked, this, [this, uuid] {
        if (_onPrint) _onPrint(uuid);
    });
    line->addWidget(print);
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

/*
 * Shows a list of products as rows the cashier can tap, or a centred message when there are none.
 * The widget stacks a label and a list view and picks one by the model's row count each time
 * products are set. The model supplies name, barcode and price text through its roles, and a
 * delegate paints each row from them. A click is turned back into a product through the model and
 * leaves as the tapped signal.
 */
#include "features/till/search_results_list.h"

#include "core/l10n/sale_texts.h"
#include "core/theme/app_colors.h"
#include "features/till/product_list_model.h"

#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QStackedLayout>
#include <QStyledItemDelegate>

namespace kelu {

namespace {

// One result row: name and barcode at the start, the price at the end.
class ResultRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        painter->save();
        if (option.state & QStyle::State_MouseOver) painter->fillRect(option.rect, option.palette.alternateBase());
        // Insets of 16 at the sides and 8 above and below; sizeHint counts on the vertical ones.
        const QRect box = option.rect.adjusted(16, 8, -16, -8);
        const bool rtl = option.direction == Qt::RightToLeft;
        // Absolute sides: the painter would mirror a plain left or right once more in right to left.
        const Qt::Alignment start = Qt::AlignAbsolute | (rtl ? Qt::AlignRight : Qt::AlignLeft);
        const Qt::Alignment end = Qt::AlignAbsolute | (rtl ? Qt::AlignLeft : Qt::AlignRight);

        QFont priceFont = option.font;
        priceFont.setBold(true);
        const QString price = index.data(ProductListModel::PriceTextRole).toString();
        // The price is measured first, in its bold font, because the name gets only what is left;
        // the extra 8 is the gap between them.
        const int priceWidth = QFontMetrics(priceFont).horizontalAdvance(price) + 8;
        painter->setFont(priceFont);
        painter->setPen(AppColors::paletteOf(option.widget).accent);
        // The embedding marks keep the price in left-to-right order inside a right-to-left row.
        painter->drawText(box, end | Qt::AlignVCenter, QChar(0x202A) + price + QChar(0x202C));

        // Takes the price's width off the end side: in a row 300 wide the box is 268, and a price
        // 60 wide takes 68, leaving 200 for the name. In right to left the left edge moves
        // instead.
        QRect texts = box.adjusted(rtl ? priceWidth : 0, 0, rtl ? 0 : -priceWidth, 0);
        const QString barcode = index.data(ProductListModel::BarcodeRole).toString();
        const QFontMetrics metrics(option.font);
        painter->setFont(option.font);
        painter->setPen(option.palette.color(QPalette::Text));
        const QString name = metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, texts.width());
        if (barcode.isEmpty()) {
            painter->drawText(texts, start | Qt::AlignVCenter, name);
        } else {
            painter->drawText(texts, start | Qt::AlignTop, name);
            painter->setPen(option.palette.color(QPalette::PlaceholderText));
            painter->drawText(texts, start | Qt::AlignBottom, QChar(0x202A) + barcode + QChar(0x202C));
        }
        painter->setPen(option.palette.color(QPalette::Mid));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override {
        // Room for two text lines: at a font height of 16 the row is 52, and 36 remain inside the
        // insets for 32 of text. The height must not depend on the index, since the view is told
        // that its items are uniform.
        return {200, QFontMetrics(option.font).height() * 2 + 20};
    }
};

}  // namespace

SearchResultsList::SearchResultsList(QWidget *parent)
    : QWidget(parent), _model(new ProductListModel(this)), _view(new QListView),
      _empty(new QLabel(SaleTexts::noMatchItem())), _stack(new QStackedLayout(this)) {
    _view->setObjectName(QStringLiteral("searchResults"));
    _view->setModel(_model);
    _view->setItemDelegate(new ResultRowDelegate(_view));
    _view->setUniformItemSizes(true);
    _view->setSelectionMode(QAbstractItemView::NoSelection);
    // Without focus here, a tap on a row doesn't take the keyboard from the input field.
    _view->setFocusPolicy(Qt::NoFocus);
    _view->setMouseTracking(true);
    _view->setFrameShape(QFrame::NoFrame);
    _empty->setObjectName(QStringLiteral("muted"));
    _empty->setAlignment(Qt::AlignCenter);
    // The stack shows the first widget added, so the message is current until products are set.
    _stack->addWidget(_empty);
    _stack->addWidget(_view);
    connect(_view, &QListView::clicked, this, [this](const QModelIndex &index) {
        // productAt may give null, in which case the click is dropped.
        if (const Product *product = _model->productAt(index.row())) emit tapped(*product);
    });
}

void SearchResultsList::setProducts(std::vector<Product> products) {
    _model->setProducts(std::move(products));
    // Runs after the model has taken the rows, so the count is the new one. The cast gives both
    // branches a common pointer type.
    _stack->setCurrentWidget(_model->rowCount() == 0 ? static_cast<QWidget *>(_empty) : _view);
}

void SearchResultsList::setCurrencySymbol(const QString &symbol) { _model->setCurrencySymbol(symbol); }
void SearchResultsList::setLanguage(const QString &languageCode) { _model->setLanguage(languageCode); }

}  // namespace kelu

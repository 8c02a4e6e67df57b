/*
 * Shows the items of one price list page by page and lets a permitted user set an item's price.
 * priceRowsDecl tells the ListPage base how to load a page, what text a row has and which delegate
 * draws it; the delegate then reads the typed row straight from the model. The "unpriced" choice
 * set by the checkbox travels in the list query to priceRowsPage, which turns it into a flag for
 * the api. editPrice runs in asynchronous steps, prompt, check, save and refresh, so its callbacks
 * test that the page still exists.
 */
#include "features/catalog/price_list_items_page.h"

#include "base/money/money_format.h"
#include "features/catalog/catalog_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "data/api/catalog/catalog_api.h"
#include "features/catalog/failure_text.h"
#include "features/catalog/item_draft.h"
#include "presentation/kit/list_row_delegate.h"
#include "presentation/kit/paged_list_model.h"
#include "presentation/kit/paged_list_view.h"
#include "presentation/kit/prompt_text.h"
#include "presentation/kit/snackbar.h"
#include "presentation/navigation/page_stack.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QListView>
#include <QPainter>
#include <QStringList>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelu::features::catalog {

namespace {

// Gives nullptr for a foreign model, for a row past the data rows such as a footer, and for a row
// holding another type, since the pointer form of any_cast does not throw. The pointer leads into
// the model's own storage, so use it at once and do not keep it across a reload.
const rest::PriceListItem *priceRowAt(const QModelIndex &index) {
    const auto *model = qobject_cast<const PagedListModel *>(index.model());
    if (!model || index.row() >= model->dataRows()) return nullptr;
    return std::any_cast<rest::PriceListItem>(&model->rowAt(index.row()));
}

QString rowTitle(const rest::PriceListItem &row) {
    if (row.itemName && !row.itemName->empty()) return QString::fromStdString(*row.itemName);
    return CatalogTexts::itemNumber() + QString::number(row.itemId);
}

QCoro::Task<Paginated<rest::PriceListItem>> priceRowsPage(std::shared_ptr<CatalogApi> api, std::int64_t listId, int page,
                                                          ListQuery query) {
    // "1" is the value the checkbox handler in PriceListItemsPage sets, so both places must change
    // together. The query is this coroutine's own copy and lives until the request is done.
    const bool unpriced = query.choices["unpriced"] == QStringLiteral("1");
    co_return co_await api->priceListItems(listId, page, query.search, unpriced);
}

QCoro::Task<void> setPriceOf(std::shared_ptr<CatalogApi> api, std::int64_t listId, Json rows) {
    co_await api->upsertPriceListItems(listId, std::move(rows));
}

}  // namespace

// A minimum quantity of 1 or less adds nothing, while 6 adds the "from" part. With no part present
// the result is empty, and paint then gives the title the full height.
QString priceRowSubtitle(const rest::PriceListItem &row) {
    QStringList parts;
    if (row.sku && !row.sku->empty()) parts << QString::fromStdString(*row.sku);
    if (row.hasVariants) parts << CatalogTexts::parentOfVariants();
    if (row.isVariant) parts << CatalogTexts::variant();
    if (row.minQty > 1) parts << CatalogTexts::fromQty() + QString::fromStdString(MoneyFormat::qty(row.minQty));
    return parts.join(QStringLiteral(" • "));
}

// The own price wins over an inherited one. The tests ask whether a value is present, not whether
// it is above zero, so an own price of 0 is shown as a price and not as missing.
QString priceRowPrice(const rest::PriceListItem &row, const std::string &currency) {
    if (row.price) return QString::fromStdString(MoneyFormat::amount(*row.price) + " " + currency);
    if (row.inheritedPrice) return CatalogTexts::inherited() + QString::fromStdString(MoneyFormat::amount(*row.inheritedPrice));
    return CatalogTexts::noPrice();
}

PriceRowDelegate::PriceRowDelegate(std::string currency, QObject *parent) : QStyledItemDelegate(parent), _currency(std::move(currency)) {}

QSize PriceRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const {
    if (index.data(PagedListModel::FooterRole).toBool()) return QStyledItemDelegate::sizeHint(option, index);
    // The height is fixed at two lines even for a row without a subtitle, so data rows are equally
    // tall.
    return {option.rect.width(), ListRowDelegate::kTwoLineHeight};
}

void PriceRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const {
    const rest::PriceListItem *row = priceRowAt(index);
    // Stopping before painter->save() keeps save and restore paired.
    if (!row || index.data(PagedListModel::FooterRole).toBool()) return;
    const AppPalette &palette = AppColors::paletteOf(option.widget);
    painter->save();
    const QRect card = ListRowDelegate::paintCard(painter, option);
    const bool rtl = option.direction == Qt::RightToLeft;
    QRect inner = card.adjusted(14, 8, -14, -8);
    QFont bold = option.font;
    bold.setBold(true);
    const QString price = priceRowPrice(*row, _currency);
    const bool own = row->price.has_value();
    // The font is chosen before measuring because bold text is usually wider; measuring with the
    // other font could cut off the price.
    const QFont priceFont = own ? bold : option.font;
    const int priceWidth = QFontMetrics(priceFont).horizontalAdvance(price) + 8;
    QRect priceRect = inner;
    // The price takes its width first and the title gets what is left, with a gap of 10. For an
    // inner area from x 14 to 385 and a priceWidth of 68, left to right puts the price from 317
    // and ends the title at 307; right to left ends the price at 82 and starts the title at 92.
    if (rtl) {
        priceRect.setRight(inner.left() + priceWidth);
        inner.setLeft(priceRect.right() + 10);
    } else {
        priceRect.setLeft(inner.right() - priceWidth);
        inner.setRight(priceRect.left() - 10);
    }
    painter->setFont(priceFont);
    painter->setPen(own ? palette.text : palette.textSecondary);
    painter->drawText(priceRect, Qt::AlignCenter, price);
    // The side is already picked from the direction here. AlignAbsolute stops Qt from mirroring it
    // a second time in a right-to-left layout.
    const Qt::Alignment start = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::AlignAbsolute;
    const QString subtitle = priceRowSubtitle(*row);
    QRect titleRect = inner;
    // With a subtitle the title keeps the upper half and the subtitle starts where it ends;
    // without one the title is centred over the whole height.
    if (!subtitle.isEmpty()) titleRect.setBottom(inner.top() + inner.height() / 2);
    painter->setFont(bold);
    painter->setPen(palette.text);
    painter->drawText(titleRect, start, QFontMetrics(bold).elidedText(rowTitle(*row), Qt::ElideRight, titleRect.width()));
    if (!subtitle.isEmpty()) {
        QRect subRect = inner;
        subRect.setTop(titleRect.bottom());
        painter->setFont(option.font);
        painter->setPen(palette.textSecondary);
        painter->drawText(subRect, start, QFontMetrics(option.font).elidedText(subtitle, Qt::ElideRight, subRect.width()));
    }
    painter->restore();
}

namespace {

ListPageDecl priceRowsDecl(std::shared_ptr<CatalogApi> api, const rest::PriceList &list) {
    ListPageDecl decl;
    decl.page.title = QString::fromStdString(list.name);
    decl.page.objectName = QStringLiteral("priceListItems");
    decl.page.emptyText = CatalogTexts::noPriceRows();
    decl.searchHint = CatalogTexts::priceRowsSearchHint();
    decl.pageSize = CatalogApi::kPriceListItemsPerPage;
    const std::int64_t id = list.id;
    // The callbacks capture copies of the api pointer, the id and the currency, because `list` is
    // a reference that they may outlive.
    decl.load = ListRows::pages<rest::PriceListItem>([api, id](int page, ListQuery query) { return priceRowsPage(api, id, page, std::move(query)); });
    decl.rows = ListRows::roles<rest::PriceListItem>([](const rest::PriceListItem &row, int role) -> QVariant {
        if (role == Qt::DisplayRole || role == ListRole::title) return rowTitle(row);
        if (role == ListRole::subtitle) return priceRowSubtitle(row);
        return {};
    });
    const std::string currency = list.currency;
    decl.delegate = [currency](QObject *parent) -> QAbstractItemDelegate * { return new PriceRowDelegate(currency, parent); };
    return decl;
}

}  // namespace

// The base class is initialised before the members, so priceRowsDecl reads api and priceList while
// they are still whole; only afterwards are they moved into _api and _list.
PriceListItemsPage::PriceListItemsPage(std::shared_ptr<CatalogApi> api, rest::PriceList priceList, bool mayUpdate,
                                           std::optional<AppSession> session, bool offersBack, QWidget *parent)
    : ListPage(priceRowsDecl(api, priceList), std::move(session), {}, parent), _api(std::move(api)), _list(std::move(priceList)),
      _mayUpdate(mayUpdate) {
    // On a locked page no controls are built and _unpriced stays nullptr, so unpricedSwitch() can
    // return nullptr.
    if (locked()) return;
    if (offersBack) {
        auto *leave = new QToolButton;
        leave->setObjectName(QStringLiteral("backButton"));
        leave->setIcon(style()->standardIcon(layoutDirection() == Qt::RightToLeft ? QStyle::SP_ArrowRight : QStyle::SP_ArrowLeft));
        leave->setAutoRaise(true);
        // Back to the page under it, as the frame's back control goes.
        connect(leave, &QToolButton::clicked, this, [this] {
            // Pops only while this page is the top one, so a click cannot remove another page
            // lying over it. Outside a stack the click does nothing.
            if (PageStack *stack = PageStack::around(this); stack && stack->top() == stack->pageOf(this)) stack->popAsking();
        });
        auto *row = new QHBoxLayout;
        row->addWidget(leave);
        row->addStretch(1);
        top()->insertLayout(0, row);
    }
    _unpriced = new QCheckBox(CatalogTexts::unpricedOnly());
    _unpriced->setObjectName(QStringLiteral("unpricedOnly"));
    connect(_unpriced, &QCheckBox::toggled, this, [this](bool on) { setChoice("unpriced", on ? QStringLiteral("1") : QString()); });
    top()->addWidget(_unpriced);
    if (_mayUpdate) {
        list()->list()->setCursor(Qt::PointingHandCursor);
        connect(list()->list(), &QListView::clicked, this, [this](const QModelIndex &index) {
            // The footer is a row of the view too, but it has no item to price.
            if (!index.data(PagedListModel::FooterRole).toBool()) editPrice(index.row());
        });
    }
}

// Being public, this repeats the permission and range checks instead of relying on the click
// handler.
void PriceListItemsPage::editPrice(int row) {
    if (!_mayUpdate || row < 0 || row >= list()->model()->dataRows()) return;
    // The item is copied because the model may reload while the prompt is open, and the row number
    // could then mean another item.
    const rest::PriceListItem item = std::any_cast<rest::PriceListItem>(list()->model()->rowAt(row));
    PromptOptions options;
    // Only an own price is prefilled. An inherited one is left out, so confirming the prompt
    // unchanged does not turn it into an own price.
    if (item.price) options.initial = QString::fromStdString(shortestDoubleText(*item.price));
    const QString title = item.itemName && !item.itemName->empty() ? QString::fromStdString(*item.itemName) : CatalogTexts::itemPrice();
    const QString hint = CatalogTexts::priceIn() + QString::fromStdString(_list.currency);
    QPointer<PriceListItemsPage> self = this;
    tasks()->start(promptText(this, hint, 20, title, options), [self, item](std::optional<QString> answer) {
        if (!self || !answer) return;
        const std::optional<double> price = draftNumber(answer->toStdString());
        // Zero is accepted as a price; text without a number and values below zero are refused
        // before anything is sent.
        if (!price || *price < 0) {
            showError(self, CatalogTexts::enterValidPrice());
            return;
        }
        // The api takes an array, here with a single entry such as item_id 7, min_qty 1, price
        // 12.5. The row's min_qty goes along so that the price is set for the quantity the row
        // shows.
        const Json rows = Json::array({Json{{"item_id", item.itemId}, {"min_qty", item.minQty}, {"price", *price}}});
        // The page may close during the save as well, so `self` is tested again before the
        // refresh.
        self->act(orFailWith(setPriceOf(self->_api, self->_list.id, rows), CatalogTexts::priceSaveFailed()), [self] {
            if (self) self->refresh();
        }, CatalogTexts::saved());
    });
}

}  // namespace kelu::features::catalog

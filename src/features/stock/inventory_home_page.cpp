/*
 * Loads the stock figures in one coroutine, stores them in the page and builds the whole dashboard
 * from them. A refresh runs the loader, whose result replaces the stored warehouses, below-minimum
 * rows and valuation before the content is built. A resize that changes the card width builds
 * again from the same stored data, without a request. Rights are applied twice: once to decide
 * which figures to request, and again to decide which cards and links appear and which of them
 * open something.
 */
#include "features/stock/inventory_home_page.h"

#include "core/l10n/kit_texts.h"
#include "core/theme/app_tokens.h"
#include "features/stock/stock_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "data/api/inventory/inventory_api.h"
#include "features/stock/stock_view_parts.h"
#include "presentation/kit/chip_flow.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/kit_icons.h"
#include "presentation/kit/pull_to_refresh.h"
#include "presentation/kit/tap_frame.h"
#include "presentation/navigation/desk_command_scope.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelu::features::stock {

namespace {

// What one load brings back. An empty valuation means that it was not requested or that its
// request failed, and the page then shows no value card.
struct HomeFigures {
    std::vector<rest::Warehouse> warehouses;
    std::vector<rest::BelowMinRow> belowMin;
    std::optional<rest::StockValuation> valuation;
};

// One request after the other; only the warehouses must answer.
QCoro::Task<HomeFigures> loadHomeFigures(std::shared_ptr<InventoryApi> inventory, std::optional<UserScopes> scopes,
                                         bool belowMinRight, bool costRight) {
    HomeFigures out;
    // This await stands outside any try block, so a failure here ends the whole load with the
    // exception, before the two optional figures are requested.
    std::vector<rest::Warehouse> all = co_await inventory->warehouses();
    for (rest::Warehouse &warehouse : all) {
        // Without scopes nothing is filtered and every warehouse is kept. The elements can be
        // moved out because the full list is local and isn't read again.
        if (!scopes || scopes->allowsWarehouse(warehouse.id)) out.warehouses.push_back(std::move(warehouse));
    }
    // Without the right no request is sent. A failure is swallowed here so that it can't take down
    // the warehouses already loaded.
    if (belowMinRight) {
        try {
            out.belowMin = co_await inventory->belowMin();
        } catch (...) {
            out.belowMin.clear();
        }
    }
    if (costRight) {
        try {
            out.valuation = co_await inventory->valuation();
        } catch (...) {
            out.valuation.reset();
        }
    }
    co_return out;
}

}  // namespace

// The division drops an odd pixel: a 699 px window gives (699 - 44) / 2 = 327, while 700 px
// switches to the fixed 200.
int homeCardWidth(int windowWidth) { return windowWidth >= 700 ? 200 : (windowWidth - 44) / 2; }

InventoryHomePage::InventoryHomePage(std::shared_ptr<InventoryApi> inventory, std::optional<AppSession> session,
                                         std::function<void(const std::string &)> push, QWidget *parent)
    : Page(
          [] {
              PageDecl decl;
              decl.title = StockTexts::stockHomeTitle();
              decl.objectName = QStringLiteral("inventoryHome");
              decl.loadFailedText = StockTexts::stockLoadFailed();
              return decl;
          }(),
          std::move(session), parent),
      _inventory(std::move(inventory)),
      _push(std::move(push)) {
    // The loader is set before refresh() because that call starts the first load.
    setLoader([this] { _load(); });
    refresh();
}

void InventoryHomePage::_load() {
    std::optional<UserScopes> scopes;
    // With no session the scopes stay empty, which the load takes as no limit on warehouses.
    if (session()) scopes = session()->scopes;
    // The rights are worked out here and passed as plain values together with a shared pointer to
    // the API, so the coroutine holds no pointer to the page while it waits for answers.
    run<HomeFigures>(loadHomeFigures(_inventory, scopes, can("inventory.reports.view"), can("reports.cost.view")),
                     [this](HomeFigures loaded) {
                         // All three members are replaced before _build() runs, since it reads its
                         // data from them and not from the loaded struct.
                         _warehouses = std::move(loaded.warehouses);
                         _belowMin = std::move(loaded.belowMin);
                         _valuation = std::move(loaded.valuation);
                         _build();
                         return true;
                     });
}

std::vector<QWidget *> InventoryHomePage::figureCards() const {
    std::vector<QWidget *> out;
    // The cards are found by the object name that _build() gives them, so the two strings must
    // stay the same. The links and warehouse rows below are found in the same way.
    for (QWidget *card : findChildren<QWidget *>(QStringLiteral("homeStat"))) out.push_back(card);
    return out;
}

std::vector<QWidget *> InventoryHomePage::quickLinks() const {
    std::vector<QWidget *> out;
    for (QWidget *link : findChildren<QWidget *>(QStringLiteral("homeLink"))) out.push_back(link);
    return out;
}

std::vector<QWidget *> InventoryHomePage::warehouseRows() const {
    std::vector<QWidget *> out;
    for (QWidget *row : findChildren<QWidget *>(QStringLiteral("homeWarehouse"))) out.push_back(row);
    return out;
}

// Makes a complete new widget tree from the stored members and hands it over as the page's
// content. It sends no request, which is why resizeEvent() can call it too.
void InventoryHomePage::_build() {
    const AppPalette &palette = AppColors::paletteOf(this);
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setSpacing(AppSpace::m);
    // Narrow margins: two cards of half the window less 44 px share a row beside a scroll bar.
    column->setContentsMargins(AppSpace::s, AppSpace::s, AppSpace::s, AppSpace::s);

    struct Figure {
        QString label;
        QString value;
        KitIcon icon;
        // Empty means the palette's accent for the icon and the ordinary bold label for the value.
        // A set colour tints both.
        std::optional<QColor> colour;
        // An empty path makes a card that opens nothing.
        std::string path;
    };
    std::vector<Figure> figures;
    QString defaultName = KitTexts::dash();
    int active = 0;
    for (const rest::Warehouse &warehouse : _warehouses) {
        // Only the first default warehouse gives its name. The dash stays when none of the
        // warehouses within the user's scope is the default.
        if (warehouse.isDefault && defaultName == KitTexts::dash()) defaultName = QString::fromStdString(warehouse.name);
        // The flag adds as 0 or 1, so three warehouses with one inactive give 2.
        active += warehouse.isActive;
    }
    figures.push_back({StockTexts::labelDefaultWarehouse(), defaultName, KitIcon::warehouse, std::nullopt, {}});
    figures.push_back({StockTexts::activeWarehouses(), QString::number(active), KitIcon::warehouse, std::nullopt,
                       can("inventory.warehouses.view") ? "/erp/inventory/warehouses" : ""});
    // The right alone isn't enough: the valuation is also empty after a failed request, and
    // reading it then would be invalid.
    if (can("reports.cost.view") && _valuation) {
        figures.push_back({StockTexts::reportValue(), moneyText(_valuation->stockValue), KitIcon::wallet, std::nullopt,
                           can("inventory.reports.view") ? "/erp/inventory/reports?report=value" : ""});
    }
    if (can("inventory.reports.view")) {
        figures.push_back({StockTexts::belowMinItems(), QString::number(_belowMin.size()), KitIcon::clock,
                           _belowMin.empty() ? AppColor::success : AppColor::amber, "/erp/inventory/reports?report=below_min"});
    }
    std::vector<QWidget *> cards;
    // The width is kept because resizeEvent() compares against it to tell whether the cards shown
    // still fit.
    _cardWidth = _shownCardWidth();
    for (const Figure &figure : figures) {
        std::function<void()> open;
        // The path is copied into the handler since the figures are local to this method. Without
        // a path or a push callback, the frame gets an empty function.
        if (!figure.path.empty() && _push) open = [this, path = figure.path] { _push(path); };
        auto *card = new TapFrame(std::move(open));
        card->setObjectName(QStringLiteral("homeStat"));
        card->setFixedWidth(_cardWidth);
        card->setProperty("path", QString::fromStdString(figure.path));
                auto *shape = new QVBoxLayout(card);
        shape->setContentsMargins(AppSpace::m, AppSpace::sm, AppSpace::m, AppSpace::sm);
        auto *icon = new QLabel;
        const QColor iconColour = figure.colour ? *figure.colour : palette.accent;
        icon->setPixmap(kitIcon(figure.icon, iconColour, 22).pixmap(22, 22));
        shape->addWidget(icon);
        QLabel *label = plainLabel(figure.label, "homeStatLabel");
        shape->addWidget(label);
        QLabel *value = figure.colour ? meaningLabel(figure.value, *figure.colour, "homeStatValue")
                                      : boldLabel(figure.value, 1.3, "homeStatValue");
        QFont big = value->font();
        big.setBold(true);
        // The plain bold label was already given its 1.3 factor above, so only the coloured one is
        // enlarged here; otherwise the plain value would be scaled twice.
        big.setPointSizeF(big.pointSizeF() * (figure.colour ? 1.3 : 1.0));
        value->setFont(big);
        value->setWordWrap(true);
        shape->addWidget(value);
        cards.push_back(card);
    }
    // Side by side, wrapping to further rows: four to a row on a wide window, else two.
    auto *grid = new QGridLayout;
    grid->setSpacing(AppSpace::sm);
    // This uses the same 700 px window breakpoint as homeCardWidth(). With two to a row, the card
    // at index 3 lands in row 1, column 1.
    const int perRow = (window() ? window()->width() : width()) >= 700 ? 4 : 2;
    for (std::size_t at = 0; at < cards.size(); ++at) grid->addWidget(cards[at], int(at) / perRow, int(at) % perRow);
    // The empty column after the last card takes the spare width, which keeps the fixed-width
    // cards together at the leading edge instead of spread apart.
    grid->setColumnStretch(perRow, 1);
    column->addLayout(grid);

    column->addWidget(boldLabel(StockTexts::stockQuickActions(), 1.05, "homeQuickHeading"));
    struct Link {
        QString label;
        std::string path;
        const char *right;
    };
    // The order here is the order on screen. Each entry names the right it needs, and an entry
    // whose right is missing gets no chip at all.
    const Link links[] = {
        {StockTexts::countsTitle(), "/erp/inventory/counts", "inventory.counts.view"},
        {StockTexts::linkPurchaseInvoice(), "/erp/inventory/purchases/new", "purchasing.documents.create"},
        {StockTexts::linkPurchaseReturn(), "/erp/inventory/purchase-returns/new", "purchasing.documents.create"},
        {StockTexts::transferTitle(), "/erp/inventory/transfers/new", "inventory.transfers.create"},
        {StockTexts::movesTitle(), "/erp/inventory/movements", "inventory.balances.view"},
        {StockTexts::stockBalancesTitle(), "/erp/inventory/stocks", "inventory.balances.view"},
        {StockTexts::linkSuppliers(), "/erp/inventory/suppliers", "parties.parties.view"},
        {StockTexts::linkReports(), "/erp/inventory/reports", "inventory.reports.view"},
        {StockTexts::stockSettingsSection(), "/erp/inventory/settings", "settings.company.view"},
    };
    std::vector<QWidget *> chips;
    for (const Link &link : links) {
        if (!can(link.right)) continue;
        auto *chip = new QPushButton(link.label);
        chip->setObjectName(QStringLiteral("homeLink"));
        chip->setProperty("role", QStringLiteral("chip"));
        chip->setProperty("path", QString::fromStdString(link.path));
        // The path is copied because the table is gone when the click comes. The page as context
        // object ends the connection when the page is destroyed.
        connect(chip, &QPushButton::clicked, this, [this, path = link.path] {
            if (_push) _push(path);
        });
        chips.push_back(chip);
    }
    column->addWidget(new ChipFlow(chips));

    // With no warehouse in scope the whole section is left out, heading included.
    if (!_warehouses.empty()) {
        auto *rows = new QWidget;
        auto *list = new QVBoxLayout(rows);
        list->setContentsMargins(0, 0, 0, 0);
        list->setSpacing(AppSpace::hair);
        const bool opens = can("inventory.balances.view");
        for (const rest::Warehouse &warehouse : _warehouses) {
            std::function<void()> open;
            // Warehouse 7 opens "/erp/inventory/stocks?warehouse=7". Without the balances right
            // the row is still listed but does nothing when tapped.
            if (opens && _push) open = [this, id = warehouse.id] { _push("/erp/inventory/stocks?warehouse=" + std::to_string(id)); };
            auto *row = new TapFrame(std::move(open));
            row->setObjectName(QStringLiteral("homeWarehouse"));
            row->setProperty("opens", opens);
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(AppSpace::s, AppSpace::xs, AppSpace::s, AppSpace::xs);
            auto *icon = new QLabel;
            const QColor colour = warehouse.isActive ? AppColor::primary : AppColor::error;
            icon->setPixmap(kitIcon(KitIcon::warehouse, colour, 22).pixmap(22, 22));
            // The colour is also kept as a property, since it can't be read back easily from the
            // drawn pixmap.
            icon->setProperty("colour", colour);
            icon->setObjectName(QStringLiteral("homeWarehouseIcon"));
            line->addWidget(icon);
            auto *texts = new QVBoxLayout;
            auto *nameRow = new QHBoxLayout;
            nameRow->addWidget(boldLabel(QString::fromStdString(warehouse.name)));
            if (warehouse.isDefault) nameRow->addWidget(new StatusChip(StockTexts::stockDefaultChip(), AppColor::success));
            nameRow->addStretch(1);
            texts->addLayout(nameRow);
            texts->addWidget(plainLabel(QString::fromStdString(warehouse.code)));
            line->addLayout(texts, 1);
            // The arrow points to the row's trailing edge, which is on the left in a right-to-left
            // layout.
            if (opens) line->addWidget(plainLabel(layoutDirection() == Qt::RightToLeft ? QStringLiteral("‹") : QStringLiteral("›")));
            list->addWidget(row);
        }
        column->addWidget(new SectionCard(StockTexts::warehousesSection(), nullptr, rows));
    }
    column->addStretch(1);
    QScrollArea *scroll = scrolled(inner);
    // A pull at the top loads again, as F5 does.
    connect(new PullToRefresh(scroll), &PullToRefresh::pulled, this, [this] { refresh(); });
    setContent(new DeskCommandScope(DeskCommand::refresh, [this] { refresh(); }, scroll));
}

// A width of 0 means that no cards have been built yet. The state check also keeps a resize from
// putting old content in place of a loading or failed page.
void InventoryHomePage::resizeEvent(QResizeEvent *event) {
    Page::resizeEvent(event);
    // The cards take their width when they are made: a window that crosses the breakpoint
    // makes them again.
    if (_cardWidth > 0 && _shownCardWidth() != _cardWidth && state() == State::content) _build();
}

int InventoryHomePage::_shownCardWidth() const {
    // Two cards share a row within the page's own width too.
    const int room = (width() - 44) / 2;
    // The smaller of the window's card width and the page's room wins, but never below 120. A 1200
    // px window with a 400 px page gives min(200, 178) = 178; a 240 px page has room for 98 and
    // gets 120.
    return std::max(120, std::min(homeCardWidth(window() ? window()->width() : width()), room));
}

}  // namespace kelu::features::stock

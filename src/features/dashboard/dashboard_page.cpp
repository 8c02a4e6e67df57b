/*
 * Loads one dashboard summary and draws it as a column of cards. A refresh runs _load, which
 * fetches for the chosen branch, stores the result in _summary and has _rebuild make the cards
 * anew; the section builders read _summary directly, so it must be set before they run. The branch
 * list loads separately and may arrive before or after the summary, so _showBranches matches the
 * new choice to the load state it finds. Tiles come from alertTiles, which both the drawing and
 * tap use, so what a tile shows and what it opens follow the same rights.
 */
#include "features/dashboard/dashboard_page.h"

#include "core/theme/app_tokens.h"
#include "core/utils/q_text.h"
#include "base/money/money_format.h"
#include "features/dashboard/dashboard_texts.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "core/utils/fmt.h"
#include "data/api/platform/platform_api.h"
#include "data/api/reports/reports_api.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/tap_frame.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

#include <cmath>

namespace kelu::features::dashboard {

namespace {

QString money(double value) { return qText(MoneyFormat::format(value)); }
// The formatter is given a double, which holds whole numbers exactly up to 2^53, so a count below
// that keeps its last digit.
QString count(std::int64_t value) { return qText(MoneyFormat::integer(static_cast<double>(value))); }

// The label is made without a parent; it gets one when the caller's layout is placed on a widget.
QLabel *smallText(const QString &text, const QColor &colour) {
    auto *label = new QLabel(text);
    AppStyle::setTextColour(label, colour, AppColors::paletteOf(label)); AppStyle::setSize(label, TextSize::caption);
    return label;
}

QFrame *divider() {
    auto *line = new QFrame;
    line->setFixedHeight(1);
    line->setProperty("role", QStringLiteral("hairline"));
    return line;
}

// A failed request is turned into an empty list, so _showBranches still runs and marks the
// branches as loaded. The page then stays on all branches and no error reaches the user for this
// side request.
QCoro::Task<std::vector<rest::Branch>> branchesOrNone(std::shared_ptr<PlatformApi> api) {
    try {
        co_return co_await api->branches();
    } catch (...) {
        co_return std::vector<rest::Branch>{};
    }
}

}  // namespace

// Gives none for an earlier 0 because the division has no usable result there. With 150 now and
// 100 before: (150 - 100) / 100 * 100 = 50; with 50 now it is -50.
std::optional<double> salesChange(double current, double earlier) {
    if (earlier == 0) return std::nullopt;
    return (current - earlier) / earlier * 100;
}

QString changeText(double change) {
    // A negative number brings its own minus sign, so only the plus has to be added.
    return (change >= 0 ? QStringLiteral("+") : QString()) + QString::number(change, 'f', 1) + QLatin1Char('%');
}

// A null or a text that does not parse moves on to the next key instead of ending the search, so a
// bad first field does not hide a good second one. The result 0 can mean a real zero or no number
// at all; a caller that must tell them apart has to check the field itself, as _topItemsSection
// does.
double itemNumber(const Json &item, std::initializer_list<const char *> keys) {
    for (const char *key : keys) {
        const Json &value = jsonField(item, key);
        if (value.is_null()) continue;
        if (value.is_number()) return value.get<double>();
        const std::optional<double> parsed = parseDecimalText(value.is_string() ? value.get<std::string>() : value.dump());
        if (parsed) return *parsed;
    }
    return 0;
}

QString itemLabel(const Json &item) {
    for (const char *key : {"item", "item_sku", "name"}) {
        const Json &value = jsonField(item, key);
        if (value.is_null()) continue;
        // A value that is not a text is written out as JSON, so a numeric code such as 1042
        // becomes the label "1042".
        const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
        if (!text.empty()) return qText(text);
    }
    return QStringLiteral("—");
}

DashboardPage::DashboardPage(DashboardApis apis, std::optional<AppSession> session, std::function<void(const std::string &)> push,
                             QWidget *parent)
    : Page(PageDecl{.title = DashboardTexts::dashboardTitle(), .objectName = QStringLiteral("dashboardScreen"), .viewPermission = "reports.dashboard.view",
                    .lockText = DashboardTexts::noDashboardRight(), .emptyText = DashboardTexts::noData()},
           std::move(session), parent),
      _apis(std::move(apis)), _push(std::move(push)) {
    // The page can be closed while the branch request is still running; the guarded pointer turns
    // null then, and the answer is dropped instead of reaching a deleted page.
    QPointer<DashboardPage> self = this;
    // The branches load once, with their right, whatever the lock shows.
    if (can("settings.branches.view")) {
        tasks()->start(branchesOrNone(_apis.platform), [self](std::vector<rest::Branch> branches) {
            if (self) self->_showBranches(std::move(branches));
        });
    } else {
        // Without the right there is nothing to wait for, so the branches count as loaded at once.
        _branchesLoaded = true;
    }
    // A locked page gets no button, scroll area or loader. _refreshAction and _scroll stay null
    // there, which is why _showBranches checks the lock too and _rebuild checks _scroll.
    if (locked()) return;
    auto *bar = new QHBoxLayout;
    bar->addStretch(1);
    _refreshAction = new QToolButton;
    _refreshAction->setObjectName(QStringLiteral("refreshAction"));
    _refreshAction->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    _refreshAction->setToolTip(DashboardTexts::refresh());
    connect(_refreshAction, &QToolButton::clicked, this, [this] { refresh(); });
    bar->addWidget(_refreshAction);
    top()->addLayout(bar);
    _scroll = new QScrollArea;
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    setContent(_scroll);
    // The loader is set after the button and the scroll area exist, since _load uses the button
    // unchecked and _rebuild fills the scroll area. The first refresh comes last for the same
    // reason.
    setLoader([this] { _load(); });
    refresh();
}

// This is static and takes a guarded pointer instead of using this, because the page may be
// deleted during the wait. The api pointer and the branch id are copies in the coroutine's frame,
// so the request does not depend on the page's members.
QCoro::Task<rest::DashboardSummary> DashboardPage::_fetch(QPointer<DashboardPage> page, std::shared_ptr<ReportsApi> reports,
                                                          std::optional<std::int64_t> branchId) {
    // The refresh and the branches are usable again once the load ends, well or not.
    std::exception_ptr failure;
    rest::DashboardSummary summary;
    try {
        summary = co_await reports->dashboard(branchId);
    } catch (...) {
        // The failure is kept and thrown again below, so that both outcomes pass through the
        // single place that unlocks the controls, and the caller still learns of the error.
        failure = std::current_exception();
    }
    // The page is checked only after the wait, as this is the first point where it may have gone.
    if (page) page->_setLoading(false);
    if (failure) std::rethrow_exception(failure);
    co_return summary;
}

// The refresh button must exist, which holds because loads start only on an unlocked page. The
// branch choice may still be null: it is made when the branches arrive, and not at all with fewer
// than two active ones.
void DashboardPage::_setLoading(bool loading) {
    _refreshAction->setEnabled(!loading);
    if (_branchChoice) _branchChoice->setEnabled(!loading);
}

void DashboardPage::_load() {
    _setLoading(true);
    // The branch id is copied when the load starts. A failed load yields no summary to store, so
    // _summary keeps the last good one.
    run(_fetch(this, _apis.reports, _branchId), [this](rest::DashboardSummary summary) {
        _summary = std::move(summary);
        _rebuild();
        return true;
    });
}

void DashboardPage::_showBranches(std::vector<rest::Branch> branches) {
    // Set before the early return below, so it also holds for a locked page, a failed request or a
    // single branch.
    _branchesLoaded = true;
    for (rest::Branch &branch : branches) {
        if (branch.isActive) _branches.push_back(std::move(branch));
    }
    // With one active branch there is nothing to choose: three branches of which one is active
    // give no bar, and _branchId stays empty, which asks for all branches.
    if (locked() || _branches.size() < 2) return;
    _branchBar = new QFrame;
    _branchBar->setObjectName(QStringLiteral("branchBar"));
    auto *row = new QHBoxLayout(_branchBar);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(DashboardTexts::branch()));
    _branchChoice = new QComboBox;
    _branchChoice->setObjectName(QStringLiteral("branchChoice"));
    // The entry for all branches carries an invalid QVariant; the handler below reads that as no
    // id.
    _branchChoice->addItem(DashboardTexts::allBranches(), QVariant());
    for (const rest::Branch &branch : _branches) _branchChoice->addItem(qText(branch.name), QVariant::fromValue<qlonglong>(branch.id));
    // The summary may still be loading when the branches arrive. _setLoading could not disable a
    // choice that did not exist yet, so its state is taken from the page here; the end of the load
    // enables it.
    _branchChoice->setEnabled(state() != State::loading);
    // The activated signal comes from the user's choice and not from changes made in code, so
    // filling the list does not start a load.
    connect(_branchChoice, &QComboBox::activated, this, [this](int index) {
        const QVariant id = _branchChoice->itemData(index);
        _branchId = id.isValid() ? std::optional<std::int64_t>(id.toLongLong()) : std::nullopt;
        refresh();
    });
    row->addWidget(_branchChoice, 1);
    // Index 0 puts the bar above the refresh row, which is already in place when the branches
    // arrive.
    top()->insertWidget(0, _branchBar);
}

// Builds the whole column again for each summary instead of updating labels, so no card can keep
// an old figure. Pointers to widgets inside the column must not be kept across a load.
void DashboardPage::_rebuild() {
    if (!_summary || !_scroll) return;
    const AppPalette &palette = AppColors::paletteOf(this);
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpace::m);
    layout->addWidget(_salesSection());
    layout->addWidget(_cashSection());
    layout->addWidget(_alertsSection());
    if (can("reports.cost.view")) layout->addWidget(_profitSection());
    layout->addWidget(_topItemsSection());
    QString footer = DashboardTexts::lastUpdated();
    footer.replace(QStringLiteral("{n}"), Fmt::dateTime(_summary->generatedAt)).replace(QStringLiteral("{c}"), qText(_summary->currency));
    QLabel *updated = smallText(footer, palette.textSecondary);
    updated->setObjectName(QStringLiteral("dashboardFooter"));
    updated->setAlignment(Qt::AlignCenter);
    layout->addWidget(updated);
    layout->addStretch(1);
    // QScrollArea takes ownership of the new column and deletes the one it held before.
    _scroll->setWidget(column);
}

QWidget *DashboardPage::_salesSection() const {
    const AppPalette &palette = AppColors::paletteOf(this);
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    // The buckets are references into _summary, so the rows may be used only while this method
    // runs and must not be captured by a handler.
    struct Row {
        const char *name;
        QString title;
        const rest::SalesBucket &current;
        QString earlierTitle;
        const rest::SalesBucket &earlier;
    };
    const Row rows[] = {
        {"today", DashboardTexts::today(), _summary->salesToday, DashboardTexts::yesterday(), _summary->salesYesterday},
        {"week", DashboardTexts::thisWeek(), _summary->salesWeek, DashboardTexts::lastWeek(), _summary->salesLastWeek},
        {"month", DashboardTexts::thisMonth(), _summary->salesMonth, DashboardTexts::lastMonthToDate(), _summary->salesLastMonthToDate},
    };
    bool first = true;
    for (const Row &row : rows) {
        if (!first) layout->addWidget(divider());
        first = false;
        auto *line = new QWidget;
        line->setObjectName(QStringLiteral("sales_") + QString::fromLatin1(row.name));
        auto *h = new QHBoxLayout(line);
        h->setContentsMargins(0, AppSpace::xxs, 0, AppSpace::xxs);
        auto *start = new QVBoxLayout;
        auto *title = new QLabel(row.title);
        AppStyle::setWeight(title, TextWeight::bold);
        start->addWidget(title);
        start->addWidget(smallText(DashboardTexts::invoicesCount().replace(QStringLiteral("{n}"), count(row.current.count)), palette.textSecondary));
        start->addWidget(smallText(row.earlierTitle + QLatin1Char(' ') + money(row.earlier.gross), palette.textSecondary));
        h->addLayout(start, 1);
        auto *end = new QVBoxLayout;
        auto *gross = new QLabel(money(row.current.gross));
        AppStyle::setWeight(gross, TextWeight::bold);
        gross->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        end->addWidget(gross);
        // An unchanged period gives 0, which is a value and shows as a green "+0.0%"; only an
        // earlier total of 0 leads to the text for no comparison.
        if (const std::optional<double> change = salesChange(row.current.gross, row.earlier.gross)) {
            const bool rise = *change >= 0;
            auto *chip = new StatusChip(changeText(*change), rise ? QColor(AppColor::success) : QColor(AppColor::error));
            chip->setObjectName(QStringLiteral("change"));
            end->addWidget(chip, 0, Qt::AlignRight);
        } else {
            QLabel *none = smallText(DashboardTexts::noComparison(), palette.textSecondary);
            none->setObjectName(QStringLiteral("noComparison"));
            end->addWidget(none, 0, Qt::AlignRight);
        }
        h->addLayout(end);
        layout->addWidget(line);
    }
    auto *card = new SectionCard(DashboardTexts::sales(), nullptr, box);
    card->setObjectName(QStringLiteral("salesSection"));
    return card;
}

QWidget *DashboardPage::_cashSection() const {
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new DetailRow(DashboardTexts::cashBalance(), money(_summary->cashTotalBase)));
    layout->addWidget(new DetailRow(DashboardTexts::chequesInHand(), money(_summary->cashChequesInHandBase)));
    auto *card = new SectionCard(DashboardTexts::cash(), nullptr, box);
    card->setObjectName(QStringLiteral("cashSection"));
    return card;
}

// The order here is the order on screen. Each name serves as the key for tap and as part of the
// row's object name, so names must stay unique: tap stops at the first match that has a route.
std::vector<AlertTile> DashboardPage::alertTiles() const {
    std::vector<AlertTile> tiles;
    if (!_summary) return tiles;
    const rest::DashboardSummary &s = *_summary;
    // A missing right empties the route but keeps the tile, so the figure stays visible and the
    // row does not react.
    const auto gated = [this](const char *right, const char *route) { return can(right) ? std::string(route) : std::string(); };
    const QColor blue = AppColor::info;
    // The colour follows the count and not the amount: with 0 invoices due the tile is blue, from
    // 1 on it is amber.
    tiles.push_back({QStringLiteral("receivables"), DashboardTexts::receivablesDue(), s.receivablesDueTodayCount < 1 ? blue : QColor(AppColor::amber),
                     money(s.receivablesDueTodayTotalBase), DashboardTexts::invoicesCount().replace(QStringLiteral("{n}"), count(s.receivablesDueTodayCount)),
                     gated("sales.documents.view", "/erp/invoices")});
    tiles.push_back({QStringLiteral("incoming"), DashboardTexts::incomingCheques(), AppColor::success, money(s.chequesDueReceivedTotalBase),
                     DashboardTexts::chequesCount().replace(QStringLiteral("{n}"), count(s.chequesDueReceivedCount)),
                     gated("treasury.reports.view", "/erp/treasury/cheques-due")});
    tiles.push_back({QStringLiteral("outgoing"), DashboardTexts::outgoingCheques(), s.chequesDueIssuedCount < 1 ? blue : QColor(AppColor::error),
                     money(s.chequesDueIssuedTotalBase), DashboardTexts::chequesCount().replace(QStringLiteral("{n}"), count(s.chequesDueIssuedCount)),
                     gated("treasury.reports.view", "/erp/treasury/cheques-due")});
    tiles.push_back({QStringLiteral("belowMin"), DashboardTexts::belowMin(), s.belowMinCount < 1 ? blue : QColor(AppColor::amber), count(s.belowMinCount), {},
                     gated("inventory.reports.view", "/erp/inventory/reports")});
    // Unlike the gated tiles, this one is left out entirely without its right, so the count itself
    // stays hidden.
    if (can("platform.approvals.view")) {
        tiles.push_back({QStringLiteral("approvals"), DashboardTexts::pendingApprovals(), s.pendingApprovals < 1 ? blue : QColor(AppColor::error),
                         count(s.pendingApprovals), {}, "/erp/approvals"});
    }
    tiles.push_back({QStringLiteral("unpaidCustomers"), DashboardTexts::unpaidCustomers(), blue, count(s.unpaidCustomerInvoices), {},
                     gated("sales.documents.view", "/erp/invoices")});
    tiles.push_back({QStringLiteral("unpaidSuppliers"), DashboardTexts::unpaidSuppliers(), blue, count(s.unpaidSupplierInvoices), {},
                     gated("purchasing.documents.view", "/erp/inventory/purchases")});
    return tiles;
}

// The tiles are worked out again on each tap, so the route follows the rights and summary of that
// moment. The result tells whether the tile reacts: it is true even when no push function was
// given.
bool DashboardPage::tap(const QString &tile) {
    for (const AlertTile &entry : alertTiles()) {
        if (entry.name == tile && !entry.route.empty()) {
            if (_push) _push(entry.route);
            return true;
        }
    }
    return false;
}

QWidget *DashboardPage::_alertsSection() {
    const AppPalette &palette = AppColors::paletteOf(this);
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const AlertTile &tile : alertTiles()) {
        std::function<void()> onTap;
        if (!tile.route.empty()) {
            // The name is copied for the handler because the tile belongs to a temporary list that
            // ends with the loop.
            const QString name = tile.name;
            onTap = [this, name] { tap(name); };
        }
        // Read before the move on the next line, since a moved-from std::function has no state to
        // rely on.
        const bool taps = static_cast<bool>(onTap);
        auto *row = new TapFrame(std::move(onTap));
        row->setObjectName(QStringLiteral("tile_") + tile.name);
        if (taps) row->setCursor(Qt::PointingHandCursor);
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, AppSpace::xxs, 0, AppSpace::xxs);
        auto *mark = new QLabel;
        mark->setFixedSize(32, 32);
        mark->setProperty("role", QStringLiteral("tileMark"));
        // The tiles' colours are fills of meaning, each with its rules in the sheet.
        const QString fill = AppStyle::fillName(tile.colour).value_or(QStringLiteral("primary"));
        mark->setProperty("fill", fill);
        // The dot is a child of the mark and not in a layout, so it is centred by numbers: 11 + 10
        // + 11 = 32, the mark's side. Changing one size means changing the others.
        auto *dot = new QFrame(mark);
        dot->setGeometry(11, 11, 10, 10);
        dot->setProperty("role", QStringLiteral("tileDot"));
        dot->setProperty("fill", fill);
        h->addWidget(mark);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(new QLabel(tile.title));
        if (!tile.subtitle.isEmpty()) texts->addWidget(smallText(tile.subtitle, palette.textSecondary));
        h->addLayout(texts, 1);
        auto *value = new QLabel(tile.value + (tile.route.empty() ? QString() : QStringLiteral("  ›")));
        value->setObjectName(QStringLiteral("tileValue"));
        AppStyle::setWeight(value, TextWeight::bold);
        h->addWidget(value);
        layout->addWidget(row);
    }
    auto *card = new SectionCard(DashboardTexts::attention(), nullptr, box);
    card->setObjectName(QStringLiteral("alertsSection"));
    return card;
}

QWidget *DashboardPage::_profitSection() const {
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("profitRows"));
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new DetailRow(DashboardTexts::revenue(), money(_summary->monthRevenue)));
    layout->addWidget(new DetailRow(DashboardTexts::grossProfit(), money(_summary->monthGrossProfit)));
    layout->addWidget(new DetailRow(DashboardTexts::netProfit(), money(_summary->monthNetProfit)));
    // Without revenue the division gives no finite percentage, so the row is left out. A gross
    // profit of 250 on a revenue of 1000 shows "25.0%".
    if (_summary->monthRevenue != 0) {
        const double margin = _summary->monthGrossProfit / _summary->monthRevenue * 100;
        auto *row = new DetailRow(DashboardTexts::grossMargin(), QString::number(margin, 'f', 1) + QLatin1Char('%'));
        row->setObjectName(QStringLiteral("marginRow"));
        layout->addWidget(row);
    }
    auto *card = new SectionCard(DashboardTexts::monthProfit(), nullptr, box);
    card->setObjectName(QStringLiteral("profitSection"));
    return card;
}

QWidget *DashboardPage::_topItemsSection() const {
    const AppPalette &palette = AppColors::paletteOf(this);
    auto *box = new QWidget;
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    if (_summary->topItems.empty()) {
        QLabel *none = smallText(DashboardTexts::noMonthSales(), palette.textSecondary);
        none->setObjectName(QStringLiteral("noTopItems"));
        none->setAlignment(Qt::AlignCenter);
        layout->addWidget(none);
    }
    for (const Json &item : _summary->topItems) {
        // The net amount, or the gross one when the net gives no number.
        const Json &net = jsonField(item, "net");
        // itemNumber alone cannot decide this, as it returns 0 for a missing net as well. A net of
        // 0 with a gross of 50 shows 0, while a null or unreadable net with the same gross shows
        // 50.
        const bool netGives = net.is_number() || (!net.is_null() && parseDecimalText(net.is_string() ? net.get<std::string>() : net.dump()));
        const double amount = netGives ? itemNumber(item, {"net"}) : itemNumber(item, {"gross"});
        QString value = DashboardTexts::itemValue();
        value.replace(QStringLiteral("{q}"), qText(MoneyFormat::qty(itemNumber(item, {"qty"})))).replace(QStringLiteral("{a}"), money(amount));
        auto *row = new DetailRow(itemLabel(item), value);
        row->setObjectName(QStringLiteral("topItem"));
        layout->addWidget(row);
    }
    auto *card = new SectionCard(DashboardTexts::topItems(), nullptr, box);
    card->setObjectName(QStringLiteral("topItemsSection"));
    return card;
}

}  // namespace kelu::features::dashboard

/*
 * Fills in a ListPage declaration for one kind of voucher, receipts or payments, and puts a filter
 * bar on top of the list. The public constructor builds a Setup first, because the base class
 * needs the finished declaration, and hands it to the private one. The filter state is one shared
 * object: changeFilter writes it and the declaration's loader reads it at every page request. A
 * refresh is therefore enough to bring a new filter into the rows.
 */
#include "features/vouchers/voucher_list_page.h"

#include "core/l10n/accounting_texts.h"
#include "features/vouchers/voucher_texts.h"
#include "core/utils/fmt.h"
#include "core/utils/q_text.h"
#include "data/api/treasury/treasury_api.h"
#include "features/vouchers/voucher_view_parts.h"
#include "presentation/kit/acc_doc_filters.h"
#include "presentation/kit/accounting_labels.h"
#include "presentation/kit/calendar_day_qt.h"
#include "presentation/kit/doc_row_card.h"
#include "presentation/kit/paged_list_controller.h"

#include <QPointer>
#include <QVBoxLayout>

namespace kelu::features::vouchers {

namespace {

// The total first, then the party ("—" without one), the purpose, the first line's method and
// the date.
QString subtitleOf(const rest::Voucher &voucher) {
    QString text = moneyOf(voucher.total) + QStringLiteral(" · ");
    // A missing name and an empty one both end as the "none" text, so the separators never stand
    // around nothing.
    text += voucher.partyName && !voucher.partyName->empty() ? qText(*voucher.partyName) : AccountingTexts::accountingNone();
    text += QStringLiteral(" · ") + voucherPurposeLabel(voucher.purpose ? std::optional<QString>(qText(*voucher.purpose)) : std::nullopt);
    // front() is undefined on an empty vector, so a voucher without lines simply skips this part.
    if (!voucher.lines.empty()) text += QStringLiteral(" · ") + paymentMethodLabel(qText(voucher.lines.front().method));
    return text + QStringLiteral(" · ") + Fmt::date(voucher.documentDate);
}

QVariant voucherRow(const rest::Voucher &voucher, int role) {
    switch (role) {
    case Qt::DisplayRole:
    case ListRole::title: return voucher.number.empty() ? AccountingTexts::draftTitle() : qText(voucher.number);
    case ListRole::subtitle: return subtitleOf(voucher);
    case ListRole::chip: return accStatusLook(qText(voucher.status)).label;
    default: return {};
    }
}

}  // namespace

// Carries everything the private constructor needs out of a single evaluation, so that the loader
// inside decl and the page's _filter hold the same state object.
struct VoucherListPage::Setup {
    ListPageDecl decl;
    std::function<void(const std::string &)> go;
    std::shared_ptr<AccDocFilterState> filter;
    std::function<CalendarDay()> today;
};

// The lambda runs before the base class exists, so it must not touch members. It may capture by
// reference because it is called at once; the callbacks stored in decl outlive it and capture
// copies.
VoucherListPage::VoucherListPage(QString kind, std::shared_ptr<TreasuryApi> treasury, std::optional<AppSession> session,
                                 std::function<void(const std::string &)> push, std::function<CalendarDay()> today, QWidget *parent)
    : VoucherListPage(
          [&] {
              Setup setup;
              setup.today = today;
              setup.filter = std::make_shared<AccDocFilterState>(AccDocFilterState::thisMonth(today()));
              setup.go = std::move(push);
              const bool receipts = isReceiptKind(kind);
              ListPageDecl &decl = setup.decl;
              decl.page.title = receipts ? VoucherTexts::vchReceiptsTitle() : VoucherTexts::vchPaymentsTitle();
              decl.page.objectName = receipts ? QStringLiteral("receiptVouchers") : QStringLiteral("paymentVouchers");
              decl.page.viewPermission = kVoucherView;
              decl.page.lockText = VoucherTexts::vchNoViewRight();
              decl.page.emptyText = VoucherTexts::vchEmptyList();
              decl.pageSize = 50;
              std::shared_ptr<AccDocFilterState> filter = setup.filter;
              decl.load = ListRows::pages<rest::Voucher>([treasury, filter, kind](int page, ListQuery) {
                  VoucherListQuery query;
                  if (filter->status) query.status = QString::fromStdString(*filter->status);
                  if (filter->from) query.from = toQDate(*filter->from);
                  if (filter->to) query.to = toQDate(*filter->to);
                  if (!filter->search.empty()) query.q = QString::fromStdString(filter->search);
                  query.page = page;
                  // Has to stay equal to decl.pageSize above.
                  query.perPage = 50;
                  return treasury->vouchers(kind, query);
              });
              decl.rows = ListRows::roles<rest::Voucher>([](const rest::Voucher &row, int role) { return voucherRow(row, role); });
              // With base "/erp/accounting/receipts", the voucher with id 7 opens
              // "/erp/accounting/receipts/7" and the create button "/erp/accounting/receipts/new".
              const std::string base = receipts ? "/erp/accounting/receipts" : "/erp/accounting/payments";
              decl.open = ListRows::opens<rest::Voucher>([base](const rest::Voucher &row) { return base + "/" + std::to_string(row.id); });
              decl.create = ListCreate{receipts ? VoucherTexts::vchNewReceipt() : VoucherTexts::vchNewPayment(), kVoucherCreate,
                                       [base](ListPage &page) { page.openOver(base + "/new"); }};
              decl.rowReload = ListReload::always;
              return setup;
          }(),
          std::move(session)) {
    setParent(parent);
}

VoucherListPage::VoucherListPage(Setup setup, std::optional<AppSession> session)
    : ListPage(std::move(setup.decl), std::move(session), setup.go), _filter(setup.filter) {
    // A locked page gets no bar, so _bar stays null and changeFilter has to test it.
    if (locked()) return;
    QPointer<VoucherListPage> self = this;
    _bar = new AccDocFilters(*_filter, [self](AccDocFilterState value) {
        if (self) self->changeFilter(std::move(value));
    }, setup.today);
    top()->addWidget(_bar);
}

// Assigns into the shared object instead of replacing the pointer, since the loader would
// otherwise keep reading the old state. The refresh comes last so that it asks with the new
// values.
void VoucherListPage::changeFilter(AccDocFilterState value) {
    *_filter = std::move(value);
    if (_bar) _bar->setValue(*_filter);
    if (controller()) controller()->refresh();
}

}  // namespace kelu::features::vouchers

// The till keeps selling while a full catalog download arrives over a slow link: every scan adds
// its line and a sale saves while the download runs (the old catalog answers the scans), and the
// new catalog takes over once the download ends.
#include "sale_page_fixture.h"

#include "core/l10n/sync_texts.h"
#include "data/services/sync_message.h"
#include "data/services/v2_sync_service.h"
#include "features/till/order_action_bar.h"

#include <QPushButton>
#include <QTest>

namespace kelu {

namespace {

class SaleDuringCatalogDownload : public SaleScreenFixture {};

TEST_F(SaleDuringCatalogDownload, ScansAddTheirLinesAndASaleSavesWhileTheDownloadRuns) {
    std::vector<PaymentResult> paid;
    SaleScreenHooks hooks;
    hooks.pay = [&paid](QWidget *, SaleController &sale) -> QCoro::Task<std::optional<PaymentResult>> {
        PayRequest request;
        std::optional<PaymentResult> result = co_await sale.payAndSave(std::move(request));
        if (result) paid.push_back(*result);
        co_return result;
    };
    open(hooks);

    // 20,000 products (some 12 MB) at 2 MB/s until the download is well under way, then slower.
    constexpr int kProducts = 20000;
    tenant->bootstrap = GeneratedCatalog{.products = kProducts}.reply();
    auto link = std::make_shared<StandInLink>();
    link->bytesPerSecond = 2'000'000;
    tenant->bootstrapLink = link;
    V2SyncService sync(v2, db, storage);
    std::optional<SyncPhase> ended;
    auto onProgress = [&ended](const SyncProgress &progress) {
        if (progress.phase == SyncPhase::done || progress.phase == SyncPhase::error) ended = progress.phase;
    };
    QCoro::Task<SyncResult> download = sync.fullSync(onProgress);
    ASSERT_TRUE(pumpUntil([&] { return link->sent >= 1'000'000; }));
    link->bytesPerSecond = 100'000;

    for (const QString &code : {QStringLiteral("111"), QStringLiteral("222"), QStringLiteral("111"), QStringLiteral("9901")}) {
        const std::size_t before = screen->sale().lines().size();
        const double quantity = cart().empty() ? 0 : cart().front().second;
        scan(code);
        EXPECT_TRUE(screen->sale().lines().size() > before || cart().front().second > quantity) << code.toStdString();
    }
    EXPECT_EQ(cart(), (std::vector<std::pair<std::string, double>>{{"tea", 2}, {"rice", 1}, {"zaatar", 1}}));
    QTest::mouseClick(screen->orderActions()->primaryButton(), Qt::LeftButton);
    ASSERT_TRUE(pumpUntil([&] { return !paid.empty(); }));
    // Saved: its upload may already have begun, and may be done, so it is looked for as a sale
    // of the till, pending or not.
    EXPECT_TRUE(valueOf(sales->invoiceByUuid(paid.front().clientUuid)).has_value());
    EXPECT_EQ(count(QStringLiteral("sale_invoices")), 1);
    EXPECT_FALSE(ended) << "the download ended before the sale was saved";
    EXPECT_LT(link->sent, 12'000'000);

    // The rest at full speed: the new catalog replaces the old one in one go.
    link->bytesPerSecond = 0;
    const SyncResult result = valueOf(std::move(download));
    EXPECT_TRUE(result.ok()) << syncMessage(result).toStdString();
    EXPECT_EQ(ended, SyncPhase::done);
    EXPECT_EQ(count(QStringLiteral("products")), kProducts);
    EXPECT_TRUE(valueOf(sales->invoiceByUuid(paid.front().clientUuid)).has_value());
    EXPECT_EQ(count(QStringLiteral("sale_invoices")), 1);
}

}  // namespace

}  // namespace kelu

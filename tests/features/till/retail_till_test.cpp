// The retail till from the opening of a shift to its close, as a cashier works it through the
// real window: the shift opened from the card, a cash sale and a card sale through the payment
// sheet with their receipts printed on the printer stand-in, and the shift closed with the
// counted cash. The stand-in then holds both invoices and the closed session, nothing twice.
#include "shift_fixture.h"

#include "presentation/kit/shown_top_level.h"
#include "data/db/tables/print_templates.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/print_dialogs.h"
#include "presentation/kit/close_shift_dialog.h"
#include "presentation/kit/open_shift_dialog.h"
#include "features/till/order_action_bar.h"
#include "features/till/payment_sheet.h"
#include "presentation/kit/shift_page.h"
#include "features/till/shift_status_card.h"
#include "support/printing/escpos_viewer.h"
#include "support/printing/symbol_reader.h"

#include <QLineEdit>
#include <QPushButton>

namespace kelu {

namespace {

using testing::EscPosView;
using testing::readQrCode;
using testing::viewEscPos;

class RetailTillTest : public ShiftFixture {
protected:
    void SetUp() override {
        ShiftFixture::SetUp();
        // A receipt whose QR holds the document number and the grand total; printed by itself.
        onDb([](DbConnection &c) {
            PrintTemplatesCompanion row;
            row.docType = QStringLiteral("invoice");
            row.lang = QStringLiteral("ar");
            row.paperSize = QStringLiteral("80mm");
            row.definitionJson = QStringLiteral(R"({"paper": {"size": "80mm", "print_width_dots": 576},
                "render_mode": "image", "font": "IBM Plex Sans Arabic", "blocks": [
                {"type": "doc_title", "text": "{{doc.title}} {{doc.number}}"},
                {"type": "totals", "rows": [{"key": "grand_total"}, {"key": "paid"}]},
                {"type": "qr", "content": "{{doc.number}}|{{grand_total}}"}, {"type": "cut"}]})");
            AppDatabase::printTemplates().insert(c, row);
            return 0;
        });
        DeviceSettings settings = storage->deviceSettings();
        settings.autoPrint = true;
        finish(storage->saveDeviceSettings(settings));
    }

    void TearDown() override {
        if (PaymentSheet *sheet = shownTopLevel<PaymentSheet>()) {
            EXPECT_TRUE(pumpUntil([&] { return !sheet->busy() || sheet->result(); }));
            sheet->done(QDialog::Rejected);
        }
        ShiftFixture::TearDown();
    }

    void openTill() {
        screen = new SalePage(tillServices(), SaleScreenHooks{});
        screen->resize(1280, 800);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen));
        ASSERT_TRUE(pumpUntil([&] { return screen->gridLoads() > 0 && screen->sale().config().accounts.size() == 2; }));
        ASSERT_TRUE(pumpUntil([&] { return !screen->shiftCard()->loading(); }));
        settle();
    }

    static void click(QWidget *widget) {
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    }

    // The shift page once its detail has loaded.
    QDialog *shiftPage() {
        QDialog *page = nullptr;
        EXPECT_TRUE(pumpUntil([&] {
            for (QWidget *widget : QApplication::topLevelWidgets()) {
                if (widget->objectName() == QLatin1String("shiftPage") && widget->isVisible())
                    page = static_cast<QDialog *>(widget);
            }
            if (!page) return false;
            auto *detail = page->findChild<ShiftDetailPage *>();
            return detail && detail->showsDetail();
        }));
        return page;
    }

    void leavePage(QDialog *page) {
        QSignalSpy refreshed(screen->shiftCard(), &ShiftStatusCard::refreshed);
        page->reject();
        ASSERT_TRUE(refreshed.wait(60000));
    }

    // One sale through the pay button and the sheet; `tender` fills the sheet before confirming.
    PaymentResult sell(const std::function<void(PaymentSheet *)> &tender, int printedBefore) {
        QTest::mouseClick(screen->orderActions()->primaryButton(), Qt::LeftButton);
        PaymentSheet *sheet = nullptr;
        EXPECT_TRUE(pumpUntil([&] { return (sheet = shownTopLevel<PaymentSheet>()) != nullptr; }));
        if (!sheet) return {};
        tender(sheet);
        click(sheet->confirmButton());
        EXPECT_TRUE(pumpUntil([&] { return sheet->result().has_value(); }));
        EXPECT_TRUE(printer.waitForJobs(printedBefore + 1));
        EXPECT_TRUE(pumpUntil([&] { return shownTopLevel<PrintingDialog>() == nullptr; }));
        const PaymentResult result = sheet->result().value_or(PaymentResult{});
        click(sheet->newSaleButton());
        EXPECT_TRUE(pumpUntil([&] { return shownTopLevel<PaymentSheet>() == nullptr; }));
        return result;
    }
};

}  // namespace

TEST_F(RetailTillTest, OpenSellInCashAndCardThenCloseTheShift) {
    openTill();

    // The card opens the shift with a float of 100.
    click(screen->shiftCard());
    OpenShiftDialog *opening = waitShown<OpenShiftDialog>();
    ASSERT_NE(opening, nullptr);
    QTest::keyClicks(opening->field(), QStringLiteral("100"));
    opening->confirmButton()->click();
    QDialog *page = shiftPage();
    ASSERT_NE(page, nullptr);
    leavePage(page);
    ASSERT_EQ(device->sessions.size(), 1u);

    // A cash sale with 100 handed over, then a card sale.
    scan(QStringLiteral("111"));
    scan(QStringLiteral("444"));
    const PaymentResult cash = sell([](PaymentSheet *sheet) {
        for (const QChar c : QStringLiteral("100")) click(sheet->key(QString(c)));
    }, 0);
    ASSERT_FALSE(cash.number.isEmpty());
    screen->activateWindow();
    scan(QStringLiteral("222"));
    const PaymentResult card = sell([](PaymentSheet *sheet) { click(sheet->cardTile()); }, 1);
    ASSERT_FALSE(card.number.isEmpty());

    // Both receipts read back from the printer, QR included.
    ASSERT_EQ(printer.jobs().size(), 2);
    const std::vector<std::pair<QString, std::string>> expected = {{cash.number, "57.30"}, {card.number, "20.00"}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const QByteArray job = printer.jobs()[static_cast<int>(i)];
        const EscPosView view = viewEscPos(std::vector<std::uint8_t>(job.begin(), job.end()));
        EXPECT_TRUE(view.error.isEmpty()) << view.error.toStdString();
        EXPECT_EQ(readQrCode(view.image), expected[i].first.toStdString() + "|" + expected[i].second);
    }
    ASSERT_TRUE(pumpUntil([&] {
        return !push->busy() && tenant->documents.count(cash.clientUuid) == 1 &&
               tenant->documents.count(card.clientUuid) == 1;
    }));

    // The card leads to the open shift's detail, whose close takes the counted cash.
    click(screen->shiftCard());
    page = shiftPage();
    ASSERT_NE(page, nullptr);
    auto *detail = page->findChild<ShiftDetailPage *>();
    ASSERT_NE(detail->closeButton(), nullptr);
    detail->closeButton()->click();
    CloseShiftDialog *closing = waitShown<CloseShiftDialog>();
    ASSERT_NE(closing, nullptr);
    QTest::keyClicks(closing->field(), QStringLiteral("157.3"));
    answerConfirm(false);  // no summary print
    closing->closeButton()->click();
    ASSERT_TRUE(pumpUntil([&] { return detail->showsDetail() && !detail->closeButton(); }));
    ASSERT_TRUE(pumpUntil([] { return shownTopLevel<ConfirmDialog>() == nullptr; }));
    leavePage(page);

    // The server: both invoices once, the session closed with the count, nothing twice.
    ASSERT_EQ(device->sessions.size(), 1u);
    EXPECT_EQ(device->sessions[0]["status"], "closed");
    EXPECT_EQ(device->sessions[0]["counted_cash"], 157.3);
    EXPECT_EQ(tenant->documents.size(), 2u);
    EXPECT_TRUE(tenant->duplicates().empty());
    EXPECT_EQ(tenant->seenTwice(), 0);
    EXPECT_EQ(printer.jobs().size(), 2);
}

}  // namespace kelu

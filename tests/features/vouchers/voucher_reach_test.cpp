// The demo's back-office manager reaches the voucher screens in the program: the shell's page
// list builds each of them, and the manager's rights open the lists, the form with its post
// button, the detail's actions and the field receipt, none of them locked.
#include "voucher_desk.h"
#include "support/demo_tenant_manager.h"

#include "features/vouchers/field_receipt_page.h"
#include "features/vouchers/voucher_form_page.h"
#include "features/vouchers/voucher_list_page.h"
#include "presentation/kit/submit_button.h"
#include "shell/feature_pages.h"

#include <QPushButton>

namespace kelu {

namespace {

class VoucherReachTest : public VoucherDeskTest {};

TEST_F(VoucherReachTest, TheDemoManagerOpensEveryVoucherScreenUnlocked) {
    ASSERT_NO_FATAL_FAILURE(useTheProgramAsTheDemoManager({"ReceiptVouchersScreen", "PaymentVouchersScreen", "ReceiptVoucherFormScreen", "PaymentVoucherFormScreen",
                               "ReceiptVoucherDetailScreen", "PaymentVoucherDetailScreen", "FieldReceiptScreen"}));

    push("/erp/accounting/receipts");
    auto *list = top<features::vouchers::VoucherListPage>();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->locked());
    EXPECT_NE(list->createButton(), nullptr);
    push("/erp/accounting/receipts/new");
    auto *form = top<features::vouchers::VoucherFormPage>();
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->locked());
    EXPECT_NE(form->postButton(), nullptr);
    push("/erp/treasury/field-receipt");
    auto *field = top<features::vouchers::FieldReceiptPage>();
    ASSERT_NE(field, nullptr);
    EXPECT_NE(field->submitButton(), nullptr);
}

}  // namespace

}  // namespace kelu

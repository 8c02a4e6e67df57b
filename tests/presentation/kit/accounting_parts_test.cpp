// The accounting screens' shared parts: the label tables (unknown codes unchanged, empty ones
// "—"), the side and colour of a natured balance, the document row card's title, chip and
// struck-through amount, and the amount field's checks.
#include "base/money/money_format.h"
#include "core/l10n/accounting_texts.h"
#include "core/theme/app_palette.h"
#include "presentation/kit/accounting_labels.h"
#include "presentation/kit/amount_field.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/doc_list_rows.h"
#include "presentation/kit/doc_row_card.h"

#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace kelu {

namespace {

// Expected amounts go through the same formatter as the program, so these tests check signs, sides
// and colours without fixing the number format itself.
QString moneyText(double value) { return QString::fromStdString(MoneyFormat::format(value)); }

// Each row calls its label function while the table is being built, and the loop only compares the
// results. The two cash labels differ in where the tanween mark stands, before or after the alef,
// and QString compares exactly, so the general and the sales tables cannot be merged without
// changing a text.
TEST(AccountingLabels, TablesKnownUnknownAndEmptyCodes) {
    struct Case {
        QString shown;
        QString expected;
    };
    const Case cases[] = {
        {paymentMethodLabel(QStringLiteral("cash")), QStringLiteral("نقدًا")},
        {paymentMethodLabel(QStringLiteral("cheque")), QStringLiteral("شيك")},
        {paymentMethodLabel(QString()), QStringLiteral("—")},
        {paymentMethodLabel(QStringLiteral("crypto")), QStringLiteral("crypto")},
        {salesPaymentMethodLabel(QStringLiteral("cash")), QStringLiteral("نقداً")},
        {salesPaymentMethodLabel(QStringLiteral("gift")), QStringLiteral("gift")},
        {voucherPurposeLabel(std::nullopt), QStringLiteral("—")},
        {voucherPurposeLabel(QStringLiteral("advance")), QStringLiteral("دفعة مقدّمة")},
        {accountTypeLabel(QStringLiteral("equity")), QStringLiteral("حقوق ملكية")},
        {accountSubtypeLabel(QStringLiteral("grni")), QStringLiteral("بضاعة مستلمة بلا فاتورة")},
        {accountSubtypeLabel(QStringLiteral("")), QStringLiteral("—")},
        {cashAccountTypeLabel(QStringLiteral("cashbox")), QStringLiteral("صندوق")},
        {cashAccountTypeLabel(QStringLiteral("safe")), QStringLiteral("safe")},
    };
    for (const Case &c : cases) EXPECT_EQ(c.shown, c.expected);
    EXPECT_EQ(accountSubtypeCodes().size(), 27);
    // List equality also checks the order, so moving a code fails here just as adding or removing
    // one does.
    EXPECT_EQ(paymentMethodCodes(), (QStringList{"cash", "card", "cheque", "transfer", "wallet"}));
}

// The side comes from the nature and the sign together, and the amount is shown without its sign:
// -150 on a debit account reads as 150 credit in the success colour, and -150 on a credit account
// as 150 debit in the error colour. A balance of 0.004 either way shows as zero, with no side and
// no colour.
TEST(AccountingLabels, NaturedBalanceSideAndColour) {
    struct Case {
        double balance;
        const char *nature;
        QString label;
        std::optional<QColor> colour;
    };
    const QString debit = QLatin1Char(' ') + AccountingTexts::sideDebit();
    const QString credit = QLatin1Char(' ') + AccountingTexts::sideCredit();
    const Case cases[] = {
        {150, "debit", moneyText(150) + debit, AppColor::error},
        {150, "credit", moneyText(150) + credit, AppColor::success},
        {-150, "debit", moneyText(150) + credit, AppColor::success},
        {-150, "credit", moneyText(150) + debit, AppColor::error},
        {0.004, "debit", moneyText(0), std::nullopt},
        {-0.004, "credit", moneyText(0), std::nullopt},
    };
    for (const Case &c : cases) {
        // The two functions take the same arguments in opposite order: the label wants the balance
        // first, the colour wants the nature first.
        EXPECT_EQ(naturedBalanceLabel(c.balance, QString::fromLatin1(c.nature)), c.label) << c.balance << c.nature;
        EXPECT_EQ(natureBalanceColor(QString::fromLatin1(c.nature), c.balance), c.colour) << c.balance << c.nature;
    }
}

// A missing number gives the draft title and an unknown status falls back to the draft chip, so
// neither is left blank. Of the draft and the cancelled card, only the cancelled one is struck
// through.
TEST(DocRowCard, TitleChipAndCancelledAmount) {
    DocRowCard draft({.number = QString(), .status = QStringLiteral("weird"), .amount = 12.5});
    EXPECT_EQ(draft.numberLabel()->text(), AccountingTexts::draftTitle());
    EXPECT_EQ(draft.statusChip()->label(), AccountingTexts::accountingStatusDraft());
    EXPECT_FALSE(draft.struckThrough());
    EXPECT_EQ(draft.amountLabel()->text(), moneyText(12.5));

    // The success colour is passed in on purpose: a cancelled document must not show its amount in
    // it. The posted card below gets the same colour and keeps it, which shows that the status
    // makes the difference.
    DocRowCard cancelled({.number = QStringLiteral("RV-1"), .status = QStringLiteral("cancelled"), .amount = 40,
                          .amountColour = AppColor::success});
    EXPECT_EQ(cancelled.numberLabel()->text(), QStringLiteral("RV-1"));
    EXPECT_EQ(cancelled.statusChip()->label(), AccountingTexts::docStatusCancelled());
    EXPECT_TRUE(cancelled.struckThrough());
    EXPECT_NE(cancelled.amountLabel()->property("colour").value<QColor>(), AppColor::success);

    DocRowCard posted({.number = QStringLiteral("RV-2"), .status = QStringLiteral("posted"), .amount = 40,
                       .amountColour = AppColor::success});
    EXPECT_EQ(posted.amountLabel()->property("colour").value<QColor>(), AppColor::success);
}

// An empty refusal means the amount is accepted. Arabic digits with the Arabic decimal mark are
// read just like 12.5. Text that is no number is refused even where signed amounts are allowed,
// while zero and negative amounts are refused only where they are not.
TEST(AmountField, ChecksUnreadableAndNotPositiveAmounts) {
    struct Case {
        const char *text;
        bool signedAllowed;
        QString refusal;
    };
    const Case cases[] = {
        {"١٢٫٥", false, {}},
        {"12.5", false, {}},
        {"", false, AccountingTexts::amountUnreadable()},
        {"abc", true, AccountingTexts::amountUnreadable()},
        {"0", false, AccountingTexts::amountNotPositive()},
        {"-5", false, AccountingTexts::amountNotPositive()},
        {"-5", true, {}},
        {"0", true, {}},
    };
    for (const Case &c : cases) {
        // The texts are UTF-8 bytes, so they must be decoded as such; read as Latin-1, the Arabic
        // digits would become other characters and the first row would fail.
        EXPECT_EQ(amountRefusal(QString::fromUtf8(c.text), c.signedAllowed), c.refusal) << c.text;
    }
    AmountField field(new QLineEdit, QStringLiteral("المبلغ"), false);
    // An error set from outside and the field's own check live side by side. For "0" the field's
    // own refusal is the one shown. For "250" check() passes, yet the outside error shows again,
    // so a true result does not mean that no error is on display.
    field.setErrorText(QStringLiteral("المبلغ أكبر من المتبقي"));
    field.field()->setText(QStringLiteral("0"));
    EXPECT_FALSE(field.check());
    EXPECT_EQ(field.shownError(), AccountingTexts::amountNotPositive());
    field.field()->setText(QStringLiteral("250"));
    EXPECT_TRUE(field.check());
    EXPECT_EQ(field.shownError(), QStringLiteral("المبلغ أكبر من المتبقي"));
    EXPECT_EQ(field.value(), 250.0);
}


// A row without a number is titled with the draft prefix and its id, such as 17. Only a posted
// document with something left to pay has a remainder: 100 less 40 gives 60, while 100 less 100
// gives none, and neither does a draft or cancelled document with nothing paid.
TEST(DocListRows, TitlesTotalsRemaindersAndMethodChips) {
    EXPECT_EQ(docRowTitle(QString(), 17), AccountingTexts::draftNumbered() + QStringLiteral("17"));
    EXPECT_EQ(docRowTitle(QStringLiteral("INV-1"), 17), QStringLiteral("INV-1"));
    EXPECT_EQ(docRemainder(QStringLiteral("posted"), 100, 40), 60.0);
    EXPECT_FALSE(docRemainder(QStringLiteral("posted"), 100, 100));
    EXPECT_FALSE(docRemainder(QStringLiteral("draft"), 100, 0));
    EXPECT_FALSE(docRemainder(QStringLiteral("cancelled"), 100, 0));

    SalesDocRowFacts doc;
    doc.id = 9;
    doc.number = QStringLiteral("SR-3");
    doc.status = QStringLiteral("posted");
    doc.grandTotal = 100;
    doc.settledAmount = 40;
    // The true marks the row as a return: its total gets a minus sign (U+2212, not a hyphen) and
    // the error colour, while the remainder stays a plain 60.00. The row built with false below
    // shows the bare total.
    DocListRow returned(doc, true, {});
    EXPECT_EQ(returned.totalLabel()->text(), QStringLiteral("\u2212 ") + moneyText(100));
    EXPECT_EQ(returned.totalLabel()->property("colour").value<QColor>(), AppColor::error);
    ASSERT_NE(returned.remainderLabel(), nullptr);
    EXPECT_EQ(returned.remainderLabel()->text(), AccountingTexts::accountingRemaining() + QStringLiteral("60.00"));
    doc.settledAmount = 100;
    DocListRow settled(doc, false, {});
    // A settled document has no remainder label at all, rather than an empty one, so callers must
    // check the pointer before using it.
    EXPECT_EQ(settled.remainderLabel(), nullptr);
    EXPECT_EQ(settled.totalLabel()->text(), moneyText(100));

    VoucherRowFacts voucher;
    voucher.id = 4;
    voucher.status = QStringLiteral("draft");
    // Cash is listed twice on purpose: four lines give three chips, each method once and in the
    // order it first appears. Cash takes the sales table's spelling, and the unknown code is shown
    // unchanged.
    voucher.lineMethods = {QStringLiteral("cash"), QStringLiteral("cheque"), QStringLiteral("cash"), QStringLiteral("bitcoin")};
    VoucherListRow row(voucher, {});
    // The facts carry no number, so the title falls back to the draft prefix and the voucher's id,
    // by the same rule as for sales documents.
    EXPECT_EQ(row.titleLabel()->text(), AccountingTexts::draftNumbered() + QStringLiteral("4"));
    EXPECT_EQ(row.methodChips(), (QStringList{QStringLiteral("نقداً"), QStringLiteral("شيك"), QStringLiteral("bitcoin")}));
}

}  // namespace

}  // namespace kelu

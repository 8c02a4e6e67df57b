// Parking and resuming carts: written before the cart changes, so a database failure loses
// nothing and is reported.
#include "sale_controller_fixture.h"

#include "features/till/held_cart_message.h"

namespace kelu {

namespace {

// The helpers run the controller's tasks to their end and return the result, so a test can compare
// the list in memory with the rows in the table. Both must agree after every success and every
// failure.
class SaleControllerHeld : public SaleControllerFixture {
protected:
    std::int64_t heldRows() { return count(QStringLiteral("held_orders")); }
    // The text is the timing and event of the trigger, such as "BEFORE INSERT". The trigger stays
    // in the database until dropped, and its fixed name allows one at a time. The abort text
    // becomes the database error that the tests look for.
    void failHeldWrites(const char *when) {
        exec(QStringLiteral("CREATE TRIGGER fail_held %1 ON held_orders BEGIN SELECT RAISE(ABORT, 'disk is full'); END;")
                 .arg(QString::fromLatin1(when)));
    }
    HeldCartResult hold() { return valueOf(controller->hold()); }
    HeldCartResult resume(int index) { return valueOf(controller->resumeHeld(index)); }
};

TEST_F(SaleControllerHeld, ParkingWritesTheCartThenEmptiesIt) {
    EXPECT_TRUE(hold().ok());  // an empty cart: nothing happens
    EXPECT_EQ(heldRows(), 0);

    add(QStringLiteral("rice"), QStringLiteral("RICEBOX"));
    add(QStringLiteral("tea"));
    attach(1);
    ASSERT_TRUE(controller->setLinePrice(1, 7.5));
    controller->setDiscount(0, 2);
    ASSERT_TRUE(hold().ok());

    EXPECT_TRUE(controller->isEmpty());
    EXPECT_FALSE(controller->customer().has_value());
    EXPECT_DOUBLE_EQ(controller->headerDiscountValue(), 2);  // the header discount stays
    const std::vector<HeldCart> held = controller->held();
    ASSERT_EQ(held.size(), 1u);
    EXPECT_EQ(held[0].partyId, 1);
    // The parked total is the sum of the lines, without the header discount of 2, which belongs to
    // the controller and not to the parked cart.
    EXPECT_DOUBLE_EQ(held[0].total(), 120 + 7.5);

    const QString stored = onDb([](DbConnection &c) {
        return std::get<QString>(c.queryValue(QStringLiteral("SELECT lines_json FROM held_orders")));
    });
    // Comparing the dumped text fixes key names, their order and the number form. Rows already
    // parked on a device are read back through this format, so a change here affects them. The
    // price and floor are those of the Box, 120 and 90.
    EXPECT_EQ(Json::parse(stored.toStdString())[0].dump(),
              R"({"product_id":"rice","name":"Rice","qty":1.0,"price":120.0,"discount_v":0.0,"discount_p":0.0,)"
              R"("min_price":90.0,"thumbnail":null,"tax_rate":0.0,"item_unit_id":4,"unit_name":"Box",)"
              R"("price_edited":false})");
    EXPECT_EQ(onDb([](DbConnection &c) {
                  return std::get<QString>(c.queryValue(QStringLiteral("SELECT doc_type FROM held_orders")));
              }),
              QStringLiteral("sale"));

    // Another screen's controller reads the same cart back.
    auto other = makeController();
    // A controller does not know the held carts until it loads them.
    ASSERT_TRUE(valueOf(other->loadHeld()).ok());
    ASSERT_EQ(other->held().size(), 1u);
    EXPECT_EQ(other->held()[0].lines[1].toJson(), held[0].lines[1].toJson());
    EXPECT_TRUE(other->held()[0].lines[1].priceEdited);
    other->dispose();
}

TEST_F(SaleControllerHeld, ResumingSwapsTheOpenCartToTheEndAndRestoresTheCustomer) {
    add(QStringLiteral("tea"));
    attach(1);
    ASSERT_TRUE(hold().ok());
    add(QStringLiteral("cheese"));
    ASSERT_TRUE(hold().ok());
    add(QStringLiteral("misc"));

    // The list is tea, cheese and the open cart is misc. Resuming index 0 takes tea out and parks
    // misc at the end, giving cheese, misc. Indices held by a caller are therefore stale after a
    // resume.
    ASSERT_TRUE(resume(0).ok());
    ASSERT_EQ(controller->lines().size(), 1u);
    EXPECT_EQ(controller->lines()[0].productId, "tea");
    EXPECT_DOUBLE_EQ(controller->lines()[0].price, 9);  // as parked, not repriced
    ASSERT_TRUE(controller->customer().has_value());
    EXPECT_EQ(controller->customer()->partyId, 1);

    const std::vector<HeldCart> held = controller->held();
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[0].lines[0].productId, "cheese");
    EXPECT_EQ(held[1].lines[0].productId, "misc");
    // Parking tea cleared its customer, so misc was sold to no one and must not inherit Dana.
    EXPECT_FALSE(held[1].partyId.has_value());
    EXPECT_EQ(heldRows(), 2);

    // A customer gone from the local directory comes back as none.
    exec(QStringLiteral("DELETE FROM customers WHERE id = 1;"));
    // Parking tea again appends it, so the list is cheese, misc, tea and its index is now 2. The
    // open cart is empty at that point, so the resume parks nothing and two carts remain.
    ASSERT_TRUE(hold().ok());
    ASSERT_TRUE(resume(2).ok());
    EXPECT_EQ(controller->lines()[0].productId, "tea");
    EXPECT_FALSE(controller->customer().has_value());

    EXPECT_TRUE(resume(7).ok());  // outside the list: nothing
    EXPECT_EQ(controller->held().size(), 2u);
}

TEST_F(SaleControllerHeld, AFailedParkKeepsTheCartAndSaysSo) {
    add(QStringLiteral("tea"));
    attach(1);
    failHeldWrites("BEFORE INSERT");
    // The spy starts after the cart is built, so a count of 0 means that the failed park announced
    // nothing.
    QSignalSpy spy(controller.get(), &ObservableSignals::changed);
    const HeldCartResult result = hold();
    EXPECT_EQ(result.code, HeldCartCode::failed);
    ASSERT_EQ(result.args.size(), 1u);
    // The database's own text travels in the result's argument and from there into the message for
    // the cashier.
    EXPECT_NE(result.args[0].find("disk is full"), std::string::npos);
    EXPECT_TRUE(heldCartMessage(result).contains(QStringLiteral("disk is full")));
    EXPECT_TRUE(heldCartMessage(HeldCartResult::success()).isEmpty());
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(controller->lines().size(), 1u);
    EXPECT_TRUE(controller->customer().has_value());
    EXPECT_TRUE(controller->held().empty());
}

TEST_F(SaleControllerHeld, AFailedResumeOrDiscardChangesNothing) {
    add(QStringLiteral("tea"));
    ASSERT_TRUE(hold().ok());
    add(QStringLiteral("rice"));
    // Only deletes fail, so inserts still work. If resuming parked the open rice cart outside the
    // transaction that removes the tea row, a second row would be left behind and the count below
    // would be 2.
    failHeldWrites("BEFORE DELETE");

    EXPECT_EQ(resume(0).code, HeldCartCode::failed);
    ASSERT_EQ(controller->lines().size(), 1u);
    EXPECT_EQ(controller->lines()[0].productId, "rice");
    ASSERT_EQ(controller->held().size(), 1u);
    EXPECT_EQ(heldRows(), 1);  // the open cart was not parked either

    EXPECT_EQ(valueOf(controller->removeHeldAt(0)).code, HeldCartCode::failed);
    EXPECT_EQ(controller->held().size(), 1u);

    // With the trigger gone the same discard succeeds, which shows that the failed attempts left
    // the row and the list usable.
    exec(QStringLiteral("DROP TRIGGER fail_held;"));
    EXPECT_TRUE(valueOf(controller->removeHeldAt(3)).ok());  // outside the list
    ASSERT_TRUE(valueOf(controller->removeHeldAt(0)).ok());
    EXPECT_TRUE(controller->held().empty());
    EXPECT_EQ(heldRows(), 0);
}

TEST_F(SaleControllerHeld, AnUnreadableHeldCartComesBackEmptyAndCanStillBeResumed) {
    // The quantity is text where a number is needed. The cart is still listed, with no lines, so
    // that one bad row does not hide the others or block loading.
    valueOf(sales->insertHeldOrder(QDateTime::currentDateTime(), std::nullopt, QStringLiteral("sale"),
                                  QStringLiteral(R"([{"product_id":"tea","qty":"two"}])")));
    valueOf(sales->insertHeldOrder(QDateTime::currentDateTime(), std::nullopt, QStringLiteral("return"),
                                  QStringLiteral("[]")));
    ASSERT_TRUE(valueOf(controller->loadHeld()).ok());
    ASSERT_EQ(controller->held().size(), 1u);  // only this screen's document type
    EXPECT_TRUE(controller->held()[0].lines.empty());
    // Resuming removes the row even though it brings no lines, which gives the cashier a way to
    // get rid of it.
    ASSERT_TRUE(resume(0).ok());
    EXPECT_TRUE(controller->isEmpty());
    // The remaining row is the return, which this sale controller neither lists nor touches.
    EXPECT_EQ(heldRows(), 1);
}

}  // namespace

}  // namespace kelu

// A sale's lines read entry by entry from their stored text and made into printed rows one at a
// time: the same rows as the whole tree holds, for any text, and the server's items applied to
// them as they are applied to the tree.
#include "domain/printing/print_item_rows.h"
#include "domain/printing/print_variable_merge.h"
#include "domain/printing/sale_print_lines.h"

#include <gtest/gtest.h>

#include <memory>

namespace kelu {

namespace {

SalePrintDocument withItems(const std::string &itemsJson, const std::string &promoJson = "{}") {
    SalePrintDocument doc;
    doc.itemsJson = itemsJson;
    doc.promoJson = promoJson;
    doc.subtotal = 30;
    doc.grandTotal = 30;
    return doc;
}

}  // namespace

TEST(SalePrintLines, readsOnlyTheEntriesOfAWellFormedList) {
    struct Case {
        const char *items;
        std::vector<std::string> ids;
    };
    const Case cases[] = {
        // Lists and maps inside an entry are its own values, not lines.
        {R"([{"product_id": 7, "qty": 2, "mods": [{"product_id": 9}], "x": {"product_id": 8}}, [1, {"product_id": 5}], 5,
            {"product_id": "8"}])", {"7", "8"}},
        {R"({"a": {"product_id": 7}, "b": [{"product_id": 8}]})", {}},
        // Broken after two whole entries: no line at all, as for any undecodable text.
        {R"([{"product_id": 7, "qty": 1}, {"product_id": 8}, {"product_id": )", {}},
        {"", {}},
        {"[]", {}},
        {"7", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.items);
        const SalePrintLines lines(withItems(c.items));
        EXPECT_EQ(lines.size(), c.ids.size());
        EXPECT_EQ(lines.productIds(), c.ids);
    }
    SalePrintLines lines(withItems(R"([{"product_id": 7, "qty": "1.5", "price": 4, "lines": ["x"]}, {"product_id": 8}])"));
    lines.nameProducts({{"7", "Tea"}, {"9", "Cake"}});
    EXPECT_EQ(lines.at(0)["name"], "Tea");
    EXPECT_EQ(lines.at(0)["qty"], "1.50");
    EXPECT_EQ(lines.at(0)["total"], "6.00");
    EXPECT_EQ(lines.at(1)["name"], "8");
}

TEST(SalePrintLines, rowsWithTheServersItemsAreWhatTheMergedTreeHolds) {
    SalePrintLines lines(withItems(R"([{"product_id": 7, "qty": 2, "price": 10}, {"product_id": 8, "qty": 1, "price": 10},
                                       {"product_id": 7, "qty": 1, "price": 5}])",
                                   R"({"lines": {"7": 5}, "line_promos": {"7": [{"name": "Promo", "value": 1}]}})"));
    lines.nameProducts({{"7", "شاي"}, {"8", "قهوة"}});
    auto shared = std::make_shared<const SalePrintLines>(std::move(lines));
    const PrintJson local = {{"items", shared->list()}};
    const PrintJson cases[] = {
        PrintJson(),
        PrintJson::parse(R"([{"name": "Tea", "total": "14.50"}, {"qty": 3}, {}])"),
        PrintJson::parse(R"([{"name": "Tea"}, "text", null])"),
        PrintJson::parse(R"([{"name": "Tea"}])"),
        PrintJson::parse(R"([{}, {}, {}, {}])"),
        PrintJson::parse(R"({"name": "Tea"})"),
        PrintJson("none"),
    };
    for (const PrintJson &server : cases) {
        SCOPED_TRACE(server.dump());
        const PrintJson expected = mergePrintVariables(local, PrintJson{{"items", server}})["items"];
        const PrintItemRows rows = saleItemRows(shared, server);
        EXPECT_EQ(rows.value(), expected);
        const PrintItemRows trimmed = rows.trimmed(2);
        EXPECT_EQ(trimmed.value(), trimDecimalZeros(expected, 2));
        // At least as many rows are objects as the table is told to expect.
        std::size_t objects = 0;
        for (std::size_t i = 0; i < trimmed.size(); ++i) objects += trimmed.at(i).is_object();
        EXPECT_LE(trimmed.objectCount(), objects);
        EXPECT_EQ(trimmed.size(), expected.is_array() ? expected.size() : 0u);
    }
}

}  // namespace kelu

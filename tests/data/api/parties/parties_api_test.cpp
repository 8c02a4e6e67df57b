// PartiesApi against the tenant stand-in: the requests it sends, how it reads parties and the
// lists that classify them, the payloads of contacts and addresses, and the round trips.
#include "data/api/endpoint_fixture.h"
#include "data/api/model_round_trip.h"

#include "data/api/parties/parties_api.h"

#include <gtest/gtest.h>

namespace kelu {

namespace {

// GoogleTest builds a new fixture object for each TEST_F, so no request or queued reply held in
// the fixture's members carries over from one test to the next.
class PartiesApiTest : public EndpointFixture {
protected:
    // The base SetUp has to run first: PartiesApi is built on v2, which comes from
    // EndpointFixture.
    void SetUp() override {
        EndpointFixture::SetUp();
        parties = std::make_unique<PartiesApi>(v2);
    }

    // As a member of the derived class it is destroyed before the members of EndpointFixture, so
    // it goes before what it was built on.
    std::unique_ptr<PartiesApi> parties;
};

// Shared by the create and update rows, which expect exactly this object as the request body.
// credit_limit is text on purpose: if the API class read the body into a model and wrote it again,
// "1500" would turn into a number and the rows would fail.
const Json kPartyBody = Json::parse(R"({"name":"Store A","kind":"company","currency":"ILS",
    "credit_limit":"1500","roles":["customer"],"contacts":[{"name":"Sara","is_primary":true}]})");

// A separate coroutine because the filter is filled by statements, which do not fit into the
// single call that the other rows pass to ENDPOINT_CALL. The ids 4, 5 and 6 differ, so two filters
// swapped in the query show up as a mismatch. The reply is dropped; what counts is the request.
QCoro::Task<int> activeCustomersInArea(PartiesApi &api) {
    PartyListFilter filter;
    filter.active = true;
    filter.areaId = 4;
    filter.groupId = 5;
    filter.salesmanId = 6;
    co_await api.parties(2, QStringLiteral("أبو علي"), QStringLiteral("customer"), filter);
    co_return 0;
}

// Here active is set to false, which has to go out as active=0. The filter tells false from unset:
// the row without a filter expects no active parameter at all.
QCoro::Task<int> inactiveSuppliers(PartiesApi &api) {
    PartyListFilter filter;
    filter.active = false;
    co_await api.parties(1, std::nullopt, QStringLiteral("supplier"), filter);
    co_return 0;
}

}  // namespace

// The columns of a row are its name, the call, the method, the path, the query and the body, where
// std::nullopt stands for no body. Queries are written in readable form, with plain colons, spaces
// and Arabic letters; the percent-encoding is checked by the test that follows.
TEST_F(PartiesApiTest, SendsEachOperationAsItsRequest) {
    // Optional arguments decide the shape of a request. A save without an id is a POST to the list
    // path, while id 5 gives a PUT to /party-groups/5, and the id does not appear in the body. A
    // null QString, an unset price list or an unset user leaves its key out instead of sending
    // null. A commission rule needs both type and rate: with the type alone, saveSalesman(3, 40,
    // false, ...) sends just party_id and is_active.
    const std::vector<RequestCase<PartiesApi>> cases = {
        {"customers without filters",
         ENDPOINT_CALL(PartiesApi, parties(1, std::nullopt, QStringLiteral("customer"))), "GET",
         "/parties", "role=customer&sort=name:asc&page=1&per_page=30", std::nullopt},
        {"an empty search is left out",
         ENDPOINT_CALL(PartiesApi, parties(1, QString(), QStringLiteral("customer"))), "GET",
         "/parties", "role=customer&sort=name:asc&page=1&per_page=30", std::nullopt},
        {"every filter in its place", activeCustomersInArea, "GET", "/parties",
         "role=customer&q=أبو علي&active=1&group_id=5&area_id=4&salesman_id=6&sort=name:asc"
         "&page=2&per_page=30",
         std::nullopt},
        {"inactive parties", inactiveSuppliers, "GET", "/parties",
         "role=supplier&active=0&sort=name:asc&page=1&per_page=30", std::nullopt},
        {"party", ENDPOINT_CALL(PartiesApi, party(7)), "GET", "/parties/7", "", std::nullopt},
        {"create sends the form's body unchanged", ENDPOINT_CALL(PartiesApi, createParty(kPartyBody)),
         "POST", "/parties", "", kPartyBody},
        {"update", ENDPOINT_CALL(PartiesApi, updateParty(7, kPartyBody)), "PUT", "/parties/7", "",
         kPartyBody},
        {"toggle", ENDPOINT_CALL(PartiesApi, toggleParty(7)), "POST", "/parties/7/toggle", "",
         std::nullopt},
        {"lookup without a search sends the role alone",
         ENDPOINT_CALL(PartiesApi, lookup(QStringLiteral("supplier"))), "GET", "/parties/lookup",
         "role=supplier", std::nullopt},
        {"lookup with a search",
         ENDPOINT_CALL(PartiesApi, lookup(QStringLiteral("customer"), QStringLiteral("a&b"))),
         "GET", "/parties/lookup", "q=a&b&role=customer", std::nullopt},
        {"customers", ENDPOINT_CALL(PartiesApi, customers(QStringLiteral("سعيد"))), "GET",
         "/parties/lookup", "q=سعيد&role=customer", std::nullopt},
        {"suppliers with an empty search", ENDPOINT_CALL(PartiesApi, suppliers(QString())), "GET",
         "/parties/lookup", "role=supplier", std::nullopt},
        {"salesmen", ENDPOINT_CALL(PartiesApi, salesmen()), "GET", "/salesmen", "", std::nullopt},
        {"save salesman with user and commission",
         ENDPOINT_CALL(PartiesApi, saveSalesman(3, 40, true, std::int64_t{9},
                                                QStringLiteral("percent_of_sales"), 2.5)),
         "PUT", "/salesmen/3", "",
         Json::parse(R"({"party_id":40,"user_id":9,"is_active":true,
                         "commission_rule":{"type":"percent_of_sales","rate":2.5}})")},
        {"a commission type without a rate sends no rule",
         ENDPOINT_CALL(PartiesApi, saveSalesman(3, 40, false, std::nullopt,
                                                QStringLiteral("percent_of_sales"))),
         "PUT", "/salesmen/3", "", Json::parse(R"({"party_id":40,"is_active":false})")},
        {"new salesman with a mobile",
         ENDPOINT_CALL(PartiesApi, createSalesmanByName(QStringLiteral("Omar"),
                                                        QStringLiteral("0599"))),
         "POST", "/salesmen", "", Json::parse(R"({"name":"Omar","mobile":"0599"})")},
        {"new salesman without a mobile sends the name alone",
         ENDPOINT_CALL(PartiesApi, createSalesmanByName(QStringLiteral("Omar"), QString())),
         "POST", "/salesmen", "", Json::parse(R"({"name":"Omar"})")},
        {"delete salesman", ENDPOINT_CALL(PartiesApi, deleteSalesman(3)), "DELETE", "/salesmen/3",
         "", std::nullopt},
        {"party groups", ENDPOINT_CALL(PartiesApi, partyGroups()), "GET", "/party-groups", "",
         std::nullopt},
        {"new party group without a price list",
         ENDPOINT_CALL(PartiesApi, savePartyGroup(std::nullopt, true, QStringLiteral("VIP"))),
         "POST", "/party-groups", "", Json::parse(R"({"name":"VIP","is_active":true})")},
        {"changed party group with a price list",
         ENDPOINT_CALL(PartiesApi, savePartyGroup(std::int64_t{5}, false, QStringLiteral("VIP"),
                                                  std::int64_t{2})),
         "PUT", "/party-groups/5", "",
         Json::parse(R"({"name":"VIP","price_list_id":2,"is_active":false})")},
        {"delete party group", ENDPOINT_CALL(PartiesApi, deletePartyGroup(5)), "DELETE",
         "/party-groups/5", "", std::nullopt},
        {"areas", ENDPOINT_CALL(PartiesApi, areas()), "GET", "/areas", "", std::nullopt},
        {"new area", ENDPOINT_CALL(PartiesApi, saveArea(std::nullopt, true, QStringLiteral("شمال"))),
         "POST", "/areas", "", Json::parse(R"({"name":"شمال","is_active":true})")},
        {"changed area",
         ENDPOINT_CALL(PartiesApi, saveArea(std::int64_t{4}, false, QStringLiteral("شمال"))),
         "PUT", "/areas/4", "", Json::parse(R"({"name":"شمال","is_active":false})")},
        {"delete area", ENDPOINT_CALL(PartiesApi, deleteArea(4)), "DELETE", "/areas/4", "",
         std::nullopt},
    };
    expectRequests(*parties, cases);
}

TEST_F(PartiesApiTest, ColonOfTheSortIsPercentEncoded) {
    // The content of the reply does not matter here. An empty array is enough for the call to
    // succeed, so the recorded request can be looked at.
    answerEverything(Json::array());
    // ASSERT and not EXPECT, because the next statement takes the last recorded request and makes
    // sense only after a call that went through.
    ASSERT_TRUE(waitOutcome(parties->parties(1, std::nullopt, QStringLiteral("customer"))).ok());
    // This compares the query in its encoded form, where name:asc has become name%3Aasc. The table
    // above spells the same query with a plain colon, so it would not pin the encoding.
    EXPECT_EQ(api.requests().last().query,
              QStringLiteral("role=customer&sort=name%3Aasc&page=1&per_page=30"));
}

// The reply mixes numbers given as text, nulls, empty text and entries of the wrong type. None of
// them may make the call fail: a value that can be converted is converted, and the others fall
// back to a default, as the expectations below show field by field.
TEST_F(PartiesApiTest, ReadsAPartyLeniently) {
    answer("GET", QStringLiteral("/parties/7"), Json::parse(R"({
        "id":"7","name":"Store A","code":"","kind":null,
        "balance":{"customer":"1,250.5","supplier":null,"salesman":"x"},
        "salesman":{},
        "roles":["customer",3,null],
        "contacts":[{"id":1,"name":"Sara","is_primary":"1"},"junk"],
        "addresses":[{"lat":"31.5","area_id":"4"}],
        "payment_terms_days":"30","credit_limit":"2,000","created_at":"2025-01-05T09:07:00Z"})"));
    const auto read = waitOutcome(parties->party(7));
    // A failed ASSERT leaves the test, so the value below is not dereferenced when the call gave
    // none.
    ASSERT_TRUE(read.ok());
    const rest::Party &party = *read.value;
    EXPECT_EQ(party.id, 7);
    EXPECT_FALSE(party.code.has_value());  // an empty code is none
    // kind is present but null in the reply, and it ends as the same kind of default as currency
    // and credit_policy, which are missing altogether.
    EXPECT_EQ(party.kind, "person");
    EXPECT_EQ(party.currency, "ILS");
    EXPECT_EQ(party.creditPolicy, "allow");
    EXPECT_TRUE(party.isActive);
    EXPECT_EQ(party.paymentTermsDays, 30);
    EXPECT_DOUBLE_EQ(party.creditLimit, 2000);
    // The comma is read as a thousands separator: "1,250.5" gives 1250.5 and does not stop at 1.
    // The credit limit "2,000" follows the same rule.
    EXPECT_DOUBLE_EQ(party.customerBalance(), 1250.5);
    EXPECT_DOUBLE_EQ(party.supplierBalance(), 0);
    EXPECT_DOUBLE_EQ(party.balanceOf("salesman"), 0);
    // Entries without a usable number stay in the balance as 0 instead of being dropped: customer
    // 1250.5, supplier 0 from null and salesman 0 from "x" make three.
    EXPECT_EQ(party.balance.size(), 3u);
    // An empty salesman object: an active profile without commission.
    EXPECT_EQ(party.salesmanIsActive, true);
    EXPECT_FALSE(party.salesmanCommissionType.has_value());
    EXPECT_FALSE(party.salesmanCommissionRate.has_value());
    // Roles are turned into text one by one and keep their places: the number 3 becomes "3" and
    // null becomes an empty text. Nothing is filtered out, unlike the permission lists of a user,
    // where empty entries are dropped.
    EXPECT_EQ(party.roles, (std::vector<std::string>{"customer", "3", ""}));
    EXPECT_TRUE(party.isCustomer());
    EXPECT_FALSE(party.isSupplier());
    // The text "junk" is no object and is skipped, which leaves Sara as the one contact.
    ASSERT_EQ(party.contacts.size(), 1u);
    EXPECT_TRUE(party.contacts[0].isPrimary);
    ASSERT_EQ(party.addresses.size(), 1u);
    // The address names no type, so it gets "billing", while lat "31.5" and area_id "4" are
    // converted from text.
    EXPECT_EQ(party.addresses[0].type, "billing");
    EXPECT_EQ(party.addresses[0].lat, 31.5);
    EXPECT_EQ(party.addresses[0].areaId, 4);
    ASSERT_TRUE(party.createdAt.has_value());
    // Converting to UTC first keeps the check independent of the time zone of the machine that
    // runs it. QTime(9, 7) also means zero seconds, as in 09:07:00Z.
    EXPECT_EQ(party.createdAt->toUTC().time(), QTime(9, 7));

    // The ref is made from the party already read, with no further request. It has to carry over
    // the converted values, such as 2000 from "2,000", and the whole roles list including its odd
    // entries.
    const rest::PartyRef ref = party.toRef();
    EXPECT_EQ(ref.id, 7);
    EXPECT_EQ(ref.name, "Store A");
    EXPECT_DOUBLE_EQ(ref.creditLimit, 2000);
    EXPECT_EQ(ref.roles, party.roles);
}

// The table calls fromJson directly, because it is about reading and not about requests. The last
// part goes through toggleParty to show that the API class applies the same defaults.
TEST_F(PartiesApiTest, ReadsMissingAndMistypedPartsAsDefaults) {
    struct Case {
        const char *name;
        const char *json;
        // Three states matter: std::nullopt is a party without a salesman profile, while true and
        // false are a profile that is active or not. A plain bool would lose the first one.
        std::optional<bool> salesmanIsActive;
        std::optional<std::string> commissionType;
        std::optional<double> commissionRate;
        std::vector<std::string> roles;
        double customerBalance;
    };
    // A part of the wrong type counts as missing. "salesman":true gives no profile, but
    // "commission_rule":"x" inside a proper salesman object loses just the commission, and the
    // profile stays active. A roles value that is a single text is not wrapped into a list; the
    // result is empty.
    const std::vector<Case> cases = {
        {"no salesman, no balance", R"({})", std::nullopt, std::nullopt, std::nullopt, {}, 0},
        {"salesman not an object", R"({"salesman":true,"balance":[1]})", std::nullopt,
         std::nullopt, std::nullopt, {}, 0},
        {"inactive salesman with a rule",
         R"({"salesman":{"is_active":0,"commission_rule":{"type":"percent_of_collection","rate":"1.5"}}})",
         false, "percent_of_collection", 1.5, {}, 0},
        {"rule not an object", R"({"salesman":{"commission_rule":"x"}})", true, std::nullopt,
         std::nullopt, {}, 0},
        {"roles as a single text", R"({"roles":"customer","balance":{"customer":12}})",
         std::nullopt, std::nullopt, std::nullopt, {}, 12},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        const rest::Party party = rest::Party::fromJson(Json::parse(row.json));
        EXPECT_EQ(party.salesmanIsActive, row.salesmanIsActive);
        EXPECT_EQ(party.salesmanCommissionType, row.commissionType);
        // The rate is optional as well, so a missing rate stays apart from a rate of 0. In the
        // third row the text "1.5" is read as 1.5.
        EXPECT_EQ(party.salesmanCommissionRate, row.commissionRate);
        EXPECT_EQ(party.roles, row.roles);
        EXPECT_DOUBLE_EQ(party.customerBalance(), row.customerBalance);
    }

    // A reply whose data is no object reads as a party of defaults.
    answer("POST", QStringLiteral("/parties/7/toggle"), "ok");
    const auto toggled = waitOutcome(parties->toggleParty(7));
    ASSERT_TRUE(toggled.ok());
    // Comparing whole objects ties fromJson to the member defaults of Party: a default changed in
    // one place and not in the other breaks this line.
    EXPECT_EQ(*toggled.value, rest::Party());
}

TEST_F(PartiesApiTest, ReadsPagesAndLookupLists) {
    // enqueue takes the full path with /api/v2, while answer is given the path without it. The
    // figures fit together: 62 records at 30 per page make 3 pages.
    api.enqueue("GET", QStringLiteral("/api/v2/parties"),
                StandInReply::page(Json::parse(R"([{"id":1,"name":"A"},5,{"id":2}])"), 3, 30, 62, 3));
    const auto page = waitOutcome(parties->parties(3, std::nullopt, QStringLiteral("customer")));
    ASSERT_TRUE(page.ok());
    // The bare 5 is skipped, so the page holds two parties. The total still comes from the server
    // and is not recounted.
    ASSERT_EQ(page.value->data.size(), 2u);
    EXPECT_EQ(page.value->currentPage, 3);
    EXPECT_EQ(page.value->total, 62);

    answer("GET", QStringLiteral("/parties/lookup"),
           Json::parse(R"([{"id":4,"name":"B","credit_limit":"100","roles":["customer"]}])"));
    const auto refs = waitOutcome(parties->customers(QStringLiteral("B")));
    ASSERT_TRUE(refs.ok());
    ASSERT_EQ(refs.value->size(), 1u);
    // A lookup entry that names no currency or credit policy gets the same defaults as a full
    // party.
    EXPECT_EQ((*refs.value)[0].currency, "ILS");
    EXPECT_EQ((*refs.value)[0].creditPolicy, "allow");
    EXPECT_DOUBLE_EQ((*refs.value)[0].creditLimit, 100);

    answer("GET", QStringLiteral("/salesmen"),
           Json::parse(R"([{"id":3,"party_id":"40","commission_rule":{"type":"percent_of_sales"}},
                           {"id":4,"commission_rule":[1],"is_active":false}])"));
    const auto salesmen = waitOutcome(parties->salesmen());
    ASSERT_TRUE(salesmen.ok());
    ASSERT_EQ(salesmen.value->size(), 2u);
    EXPECT_EQ((*salesmen.value)[0].partyId, 40);
    EXPECT_EQ((*salesmen.value)[0].commissionType, "percent_of_sales");
    // Reading keeps a type that comes without a rate, whereas saveSalesman sends no rule at all
    // for that combination.
    EXPECT_FALSE((*salesmen.value)[0].commissionRate.has_value());
    EXPECT_TRUE((*salesmen.value)[0].isActive);
    // The rule is an array here, so it counts as absent and the salesman is still read.
    EXPECT_FALSE((*salesmen.value)[1].commissionType.has_value());
    EXPECT_FALSE((*salesmen.value)[1].isActive);

    // saveSalesman reads the list it gets back; anything else is an empty list.
    answer("PUT", QStringLiteral("/salesmen/3"), {{"id", 3}});
    // The reply is a single object and not a list. The outcome is a temporary that lives until the
    // end of the statement, so reaching into its value here is valid.
    EXPECT_TRUE(waitOutcome(parties->saveSalesman(3, 40, true)).value->empty());

    answer("GET", QStringLiteral("/areas"), Json::parse(R"([{"id":1,"name":"N","parent_id":"2"}])"));
    const auto areas = waitOutcome(parties->areas());
    ASSERT_TRUE(areas.ok());
    ASSERT_EQ(areas.value->size(), 1u);
    EXPECT_EQ((*areas.value)[0].parentId, 2);
    // A missing is_active means active, for areas as for parties and salesmen.
    EXPECT_TRUE((*areas.value)[0].isActive);

    answer("GET", QStringLiteral("/party-groups"), Json::parse(R"([{"id":1,"is_active":"no"}])"));
    const auto groups = waitOutcome(parties->partyGroups());
    ASSERT_TRUE(groups.ok());
    ASSERT_EQ(groups.value->size(), 1u);
    // The text "no" is understood as false and does not fall back to the default.
    EXPECT_FALSE((*groups.value)[0].isActive);
    EXPECT_FALSE((*groups.value)[0].priceListId.has_value());
}

// toPayload differs from toJson in two ways: unset fields are left out where toJson writes null,
// and the id is not written. The round trips further down show the toJson form.
TEST(PartyPayloads, WriteOnlyWhatIsPresentAndNeverTheId) {
    rest::PartyAddress bare;
    // The id is set so that the comparison fails if it ever slips into the payload. The contact
    // below gets one for the same reason.
    bare.id = 9;
    bare.address = "شارع 1";
    // Comparing the dumped text checks the order of the keys too. is_default is written even when
    // it is false, since a flag has no unset state here.
    EXPECT_EQ(bare.toPayload().dump(),
              Json::parse(R"({"type":"billing","address":"شارع 1","is_default":false})").dump());

    // The copy brings along id 9 and the street, so the full payload again proves that the id is
    // left out.
    rest::PartyAddress full = bare;
    full.type = "shipping";
    full.city = "Nablus";
    full.areaId = 4;
    full.lat = 32.2;
    full.lng = 35.25;
    full.isDefault = true;
    EXPECT_EQ(full.toPayload().dump(),
              Json::parse(R"({"type":"shipping","address":"شارع 1","city":"Nablus","area_id":4,
                              "lat":32.2,"lng":35.25,"is_default":true})")
                  .dump());

    rest::PartyContact contact;
    contact.id = 3;
    contact.name = "Sara";
    contact.phone = "0599";
    EXPECT_EQ(contact.toPayload().dump(),
              Json::parse(R"({"name":"Sara","phone":"0599","is_primary":false})").dump());
    // The same contact is filled further. title is set after phone but has to appear before it, so
    // the order comes from toPayload and not from the order of assignment.
    contact.title = "Manager";
    contact.email = "s@example.com";
    contact.isPrimary = true;
    EXPECT_EQ(contact.toPayload().dump(),
              Json::parse(R"({"name":"Sara","title":"Manager","phone":"0599",
                              "email":"s@example.com","is_primary":true})")
                  .dump());
}

// The first party has both filled and null fields, the second holds the defaults throughout.
// Amounts are written as reals, so the input says 1500.0 and 0.0; a plain 1500 would come back as
// 1500.0 and fail. The balance lists supplier before customer, which a container sorted by key
// would turn round. A party without a profile writes "salesman":null instead of an object with
// empty fields.
TEST(PartyModels, RoundTripKeepsKeysAndNumbers) {
    expectRoundTrips({
        {"party", roundTripOf<rest::Party>,
         R"({"id":7,"name":"Store A","code":"C-7","name_en":null,"kind":"company",
             "tax_number":"123","id_number":null,"email":null,"phone":null,"mobile":"0599",
             "area_id":4,"area_name":"N","group_id":null,"group_name":null,"salesman_id":3,
             "salesman":{"is_active":false,"commission_rule":{"type":"percent_of_sales","rate":2.5}},
             "price_list_id":2,"currency":"USD","payment_terms_days":30,"credit_limit":1500.0,
             "credit_policy":"block","receivable_account_id":11,"payable_account_id":null,
             "notes":null,"is_active":true,"roles":["customer","salesman"],
             "contacts":[{"id":1,"name":"Sara","title":null,"phone":"0599","email":null,
                          "is_primary":true}],
             "addresses":[{"id":2,"type":"shipping","address":"x","city":null,"area_id":null,
                           "lat":31.5,"lng":null,"is_default":false}],
             "balance":{"supplier":-3.5,"customer":12.0},"created_at":"2025-01-05T09:07:00Z"})"},
        {"party without a salesman profile", roundTripOf<rest::Party>,
         R"({"id":0,"name":"","code":null,"name_en":null,"kind":"person","tax_number":null,
             "id_number":null,"email":null,"phone":null,"mobile":null,"area_id":null,
             "area_name":null,"group_id":null,"group_name":null,"salesman_id":null,
             "salesman":null,"price_list_id":null,"currency":"ILS","payment_terms_days":0,
             "credit_limit":0.0,"credit_policy":"allow","receivable_account_id":null,
             "payable_account_id":null,"notes":null,"is_active":true,"roles":[],"contacts":[],
             "addresses":[],"balance":{},"created_at":null})"},
        {"party ref", roundTripOf<rest::PartyRef>,
         R"({"id":4,"name":"B","code":null,"mobile":"0599","currency":"ILS","credit_limit":100.0,
             "credit_policy":"warn","price_list_id":null,"roles":["supplier"]})"},
        {"party group", roundTripOf<rest::PartyGroup>,
         R"({"id":1,"name":"VIP","price_list_id":2,"is_active":false})"},
        {"area", roundTripOf<rest::Area>, R"({"id":1,"name":"N","parent_id":null,"is_active":true})"},
        {"salesman", roundTripOf<rest::Salesman>,
         R"({"id":3,"party_id":40,"name":"Omar","code":null,"user_id":9,
             "commission_rule":{"type":"percent_of_collection","rate":1.0},"is_active":true})"},
    });
}

}  // namespace kelu

// Kitchen tickets: the code-page text form byte for byte and as the ESC/POS viewer reads it back,
// the picture's sizes and heights, the shared rules and the template variables.
#include "data/db/db_test_support.h"

#include "data/db/app_database.h"
#include "data/repositories/print_template_repository.h"
#include "domain/printing/cp864.h"
#include "restaurant/print/kitchen_ticket_content.h"
#include "restaurant/print/kitchen_ticket_image_renderer.h"
#include "restaurant/print/kitchen_ticket_renderer.h"
#include "restaurant/print/kitchen_ticket_template.h"
#include "support/printing/escpos_viewer.h"
#include "support/wait_outcome.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelu {

namespace {

using Json = nlohmann::ordered_json;
using Bytes = std::vector<std::uint8_t>;
using kelu::testing::viewEscPos;

// Covers the awkward inputs in one ticket: a quantity as a double and one as a string, an option
// whose label is empty, seat number 0, and a second item with no English name, note, options or
// seat.
Json sampleTicket() {
    return Json{{"kind", "ADDITION"},
                {"ticket_no", 4},
                {"display_number", 12},
                {"table_numbers", {"4", "5"}},
                {"order_note", "Rush"},
                {"items", Json::array({{{"name", "برجر"},
                                        {"name_en", "Burger"},
                                        {"qty", 2.0},
                                        {"takeaway", true},
                                        {"note", "no onion"},
                                        {"seat_no", 0},
                                        {"options", Json::array({{{"value_label", "كبير"}, {"value_label_en", "Large"}},
                                                                 {{"value_label", ""}}})}},
                                       {{"name", "شاي"}, {"qty", "1.5"}}})}};
}

// Appends the expected bytes of one printed line. Alignment is written even when it is 0, while
// bold and size commands appear only when they are on, so a plain line carries nothing but the two
// ESC a commands around it.
void text(Bytes &out, int align, bool bold, int size, const std::string &line) {
    out.insert(out.end(), {27, 97, std::uint8_t(align)});
    if (bold) out.insert(out.end(), {27, 69, 1});
    // GS ! holds the width in the high four bits and the height in the low four: 17 is 0x11,
    // double both ways, and 1 is double height at normal width.
    if (size) out.insert(out.end(), {29, 33, std::uint8_t(size)});
    out.insert(out.end(), line.begin(), line.end());
    out.push_back(10);
    // A printer keeps a mode until it is changed, so each one is undone after the line feed. The
    // order (size, bold, alignment) matters here because the comparison is byte for byte.
    if (size) out.insert(out.end(), {29, 33, 0});
    if (bold) out.insert(out.end(), {27, 69, 0});
    out.insert(out.end(), {27, 97, 0});
}

// An English ticket (no shaping, left to right) against its bytes written out by hand.
TEST(KitchenTicketRendererTest, EnglishTextTicketGoldenBytes) {
    // The name "x" must not appear in the output: an English ticket takes name_en.
    Json ticket = {{"kind", "CANCEL"},
                   {"ticket_no", 4},
                   {"display_number", 12},
                   {"order_type", "TAKEAWAY"},
                   {"items", Json::array({{{"name", "x"}, {"name_en", "Tea"}, {"qty", 2}, {"seat_no", 3}}})}};
    // 22 is the code page, which comes back in the ESC t command below, and 32 is the number of
    // columns, which sets the length of the divider.
    const Bytes bytes = KitchenTicketRenderer(22, 32).render(ticket, "en", true, "Bar", std::string("Sam"), "09:05");
    // ESC @ resets the printer before ESC t picks the code page; in the other order the reset
    // would undo the choice.
    Bytes golden = {27, 64, 27, 116, 22};
    const std::string divider = std::string(32, '-');
    text(golden, 1, true, 17, "Bar");
    text(golden, 1, true, 17, "*** CANCEL ***");
    text(golden, 1, true, 0, "COPY");
    // Dividers have no alignment or style bytes of their own. They rely on the line before having
    // put the printer back to plain, left-aligned text.
    golden.insert(golden.end(), divider.begin(), divider.end());
    golden.push_back(10);
    text(golden, 0, true, 17, "Takeaway");
    text(golden, 0, true, 1, "Order #12");
    // The number here is ticket_no, 4. The display number, 12, stands on the order line above it.
    text(golden, 0, false, 0, "Waiter: Sam  09:05  #4");
    golden.insert(golden.end(), divider.begin(), divider.end());
    golden.push_back(10);
    // The multiplication sign is not ASCII, so this line has to pass through the code-page
    // conversion; the other lines are pure ASCII and can be written as they are.
    Bytes times = kelu::arabicToCp864("2 × Tea", false);
    Bytes item;
    text(item, 0, true, 1, std::string(times.begin(), times.end()));
    golden.insert(golden.end(), item.begin(), item.end());
    text(golden, 0, false, 0, "  Seat 3");
    golden.insert(golden.end(), divider.begin(), divider.end());
    golden.push_back(10);
    text(golden, 1, true, 17, "*** CANCEL ***");
    // ESC d 3 feeds the paper past the blade before GS V 1 cuts it; the viewer checks below read
    // the same two commands back as three fed lines and one cut.
    golden.insert(golden.end(), {27, 100, 3, 29, 86, 1});
    EXPECT_EQ(bytes, golden);

    const auto view = viewEscPos(bytes);
    EXPECT_TRUE(view.error.isEmpty()) << view.error.toStdString();
    EXPECT_EQ(view.codePage, 22);
    EXPECT_EQ(view.cuts, 1);
    EXPECT_TRUE(view.cutIsLast);
    EXPECT_EQ(view.fedLines, 3);
    std::vector<QString> texts;
    for (const auto &line : view.lines) texts.push_back(line.text);
    // Stops the test before the fixed indexes below could read past the end: the highest one used
    // is 6.
    ASSERT_GE(texts.size(), 7u);
    EXPECT_EQ(texts[0], "Bar");
    EXPECT_EQ(view.lines[0].align, 1);
    EXPECT_EQ(view.lines[0].size, 17);
    // Index 4 follows the station, the banner, the copy mark and the first divider, which the
    // viewer reports as a line like the others.
    EXPECT_EQ(texts[4], "Takeaway");
    EXPECT_EQ(texts[6], "Waiter: Sam  09:05  #4");
    // One divider closes the heading, one the order details and one the items. This ticket has no
    // order note, so there is no fourth.
    EXPECT_EQ(std::count(texts.begin(), texts.end(), QString::fromStdString(divider)), 3);
}

// Arabic lines are right-aligned and in visual order; a cancelled ticket with an order note has
// four dividers.
TEST(KitchenTicketRendererTest, ArabicTextTicketReadsBackRightAligned) {
    Json ticket = sampleTicket();
    ticket["kind"] = "CANCEL";
    const Bytes bytes = KitchenTicketRenderer(22, 42).render(ticket, "ar", false, "المطبخ", std::nullopt, "21:30");
    const auto view = viewEscPos(bytes);
    EXPECT_TRUE(view.error.isEmpty());
    int dividers = 0;
    for (const auto &line : view.lines) {
        // Centred lines are let through, since the headings use them; whatever else is not a
        // divider must be right-aligned (2).
        if (line.text == QString(42, '-')) ++dividers;
        else if (line.align != 1) { EXPECT_EQ(line.align, 2) << line.text.toStdString(); }
    }
    EXPECT_EQ(dividers, 4);
    // The expected text goes through the same conversion as the ticket, with the flag set for
    // right-to-left text, and is then searched for as raw bytes. The strings are built from
    // iterators, so a zero byte would not cut them short.
    const Bytes where = kelu::arabicToCp864("طاولة 4+5", true);
    const std::string haystack(bytes.begin(), bytes.end());
    EXPECT_NE(haystack.find(std::string(where.begin(), where.end())), std::string::npos);
    // No waiter: the plain line is the time and the ticket number only.
    const Bytes meta = kelu::arabicToCp864("21:30  #4", true);
    EXPECT_NE(haystack.find(std::string(meta.begin(), meta.end())), std::string::npos);
}

TEST(KitchenTicketContentTest, SharedRules) {
    using namespace KitchenTicketText;
    // The arguments after the language are the reprint flag, the waiter and the time.
    const auto c = content(sampleTicket(), "ar", false, std::nullopt, "10:00");
    EXPECT_EQ(c.banner, "إضافة");
    EXPECT_EQ(c.where, "طاولة 4+5");
    ASSERT_EQ(c.items.size(), 2u);
    // The title joins quantity, takeaway mark and name. The quantity 2.0 prints as 2, without
    // decimals.
    EXPECT_EQ(c.items[0].title, "2 × [سفري] برجر");
    // The option with the empty label is dropped instead of leaving a blank line.
    EXPECT_EQ(c.items[0].options, std::vector<std::string>{"كبير"});
    // Seat 0 is a real seat; a test for a non-zero number would lose this line.
    EXPECT_EQ(c.items[0].seat.value_or(""), "مقعد 0");
    EXPECT_EQ(c.items[1].qty, "1.5");
    // A quantity that is not a number falls back to 1, so the item still prints.
    EXPECT_EQ(qtyText(Json("two")), "1");
    EXPECT_EQ(whereText(Json{{"order_type", "TAKEAWAY"}}, "ar"), "سفري");
    // An order type without a label of its own is printed as it came, so staff still see
    // something.
    EXPECT_EQ(whereText(Json{{"order_type", "DRIVE_THRU"}}, "ar"), "DRIVE_THRU");
    EXPECT_EQ(content(Json::object(), "ar", false, std::nullopt, "").kind, "NEW");
    // Hebrew: Arabic labels, Hebrew names where given.
    Json he = {{"items", Json::array({{{"name", "برجر"}, {"name_he", "המבורגר"}, {"qty", 1}}})}};
    EXPECT_EQ(content(he, "he", true, std::nullopt, "").items[0].title, "1 × המבורגר");
    EXPECT_EQ(content(he, "he", true, std::nullopt, "").reprintMark, "نسخة");
    // The date has a one-digit month, day, hour and minute, which shows the zero padding in the
    // two values below.
    const Json vars = KitchenTicketTemplate::buildVars(sampleTicket(), "en", true, "Grill", std::nullopt,
                                                       QDateTime(QDate(2026, 3, 7), QTime(8, 4)));
    EXPECT_EQ(vars["ticket"]["reprint_label"], "COPY");
    EXPECT_EQ(vars["order"]["where"], "Table 4+5");
    EXPECT_EQ(vars["doc"]["date"], "2026-03-07");
    EXPECT_EQ(vars["doc"]["time"], "08:04");
    // Unlike the title in the content, the template's name leaves out the quantity but keeps the
    // takeaway mark.
    EXPECT_EQ(vars["items"][0]["name"], "[Takeaway] Burger");
    // Options, note and seat become one flat list in print order, each with its label already
    // added, so a template can print them without rules of its own.
    EXPECT_EQ(vars["items"][0]["lines"], Json::array({"+ Large", "Note: no onion", "Seat 0"}));
}

// An Arabic picture at 576 dots: the sizes of the lines and the height they add up to, and the
// bytes: ESC @, GS v 0 bands, ESC d 3, GS V 1.
TEST(KitchenTicketImageRendererTest, ArabicTicketAt576Dots) {
    const KitchenTicketImageRenderer renderer(576, QStringLiteral("IBM Plex Sans Arabic"));
    // The unit grows with the paper width and the line sizes are multiples of it. The margin is 3%
    // of the width: 576 x 0.03 = 17.28.
    EXPECT_DOUBLE_EQ(renderer.unit(), 30);
    EXPECT_DOUBLE_EQ(renderer.margin(), 17.28);
    Json ticket = {{"ticket_no", 4}, {"display_number", 12}, {"table_numbers", {"4"}},
                   {"items", Json::array({{{"name", "برجر"}, {"qty", 2}, {"note", "بدون بصل"}, {"seat_no", 2},
                                           {"options", Json::array({{{"value_label", "كبير"}}, {{"value_label", "حار"}}})}}})}};
    const auto lines = renderer.lines(ticket, "ar", false, "المطبخ", std::nullopt, "10:00");
    ASSERT_FALSE(lines.empty());
    // The station name takes 1.55 units: 1.55 x 30 = 46.5.
    EXPECT_DOUBLE_EQ(lines[0].size, 46.5);
    // The item is found by its quantity prefix, so the test does not depend on how many heading
    // lines come first.
    const auto item = std::find_if(lines.begin(), lines.end(), [](const auto &l) {
        return l.text && l.text->startsWith(QStringLiteral("2 × "));
    });
    ASSERT_NE(item, lines.end());
    EXPECT_DOUBLE_EQ(item->size, 37.5);
    // Item, two options, the note and the seat, then one gap.
    ASSERT_GE(lines.end() - item, 6);
    for (int i = 1; i <= 4; ++i) EXPECT_TRUE(item[i].indented);
    EXPECT_TRUE(item[5].gap.has_value());
    // Adds up the height independently of the renderer, from the top margin down. The item line
    // takes 1.25 x 37.5 + 0.15 x 30 = 51.375 dots and a divider 0.7 x 30 = 21. Each text counts as
    // one row, so the names in this ticket must stay short enough not to wrap.
    double height = renderer.margin();
    for (const auto &l : lines) {
        if (l.text) height += 1.25 * l.size + 0.15 * renderer.unit();
        else if (l.divider) height += 0.7 * renderer.unit();
        else height += *l.gap;
    }
    const QImage image = renderer.renderImage(ticket, "ar", false, "المطبخ", std::nullopt, "10:00");
    EXPECT_EQ(image.width(), 576);
    // The bottom margin is added before rounding up; rounding each line by itself would give a
    // different total.
    EXPECT_EQ(image.height(), int(std::ceil(height + renderer.margin())));

    const Bytes bytes = await(renderer.render(ticket, "ar", false, "المطبخ", std::nullopt, "10:00"));
    ASSERT_GT(bytes.size(), 10u);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 2), (Bytes{27, 64}));
    EXPECT_EQ(Bytes(bytes.end() - 6, bytes.end()), (Bytes{27, 100, 3, 29, 86, 1}));
    EXPECT_EQ(Bytes(bytes.begin() + 2, bytes.begin() + 6), (Bytes{29, 118, 48, 0}));
    const auto view = viewEscPos(bytes);
    EXPECT_TRUE(view.error.isEmpty());
    EXPECT_EQ(view.initCount, 1);
    EXPECT_EQ(view.rasterWidth, 576);
    EXPECT_EQ(view.rasterRows, image.height());
    // A band holds at most 128 rows and the last one may be shorter, hence the rounding up: 300
    // rows would give 427 / 128 = 3 bands.
    EXPECT_EQ(view.rasterBands, (image.height() + 127) / 128);
    EXPECT_TRUE(view.cutIsLast);
    // A picture of the right size could still be blank, so the test also looks for a row with ink.
    const auto ink = kelu::testing::inkRows(view.image);
    EXPECT_GE(ink.first, 0);
}

TEST(KitchenTicketImageRendererTest, NarrowPaperSizesAndWrapping) {
    const KitchenTicketImageRenderer renderer(384, QStringLiteral("IBM Plex Sans Arabic"));
    EXPECT_DOUBLE_EQ(renderer.margin(), 11.52);
    Json shortName = {{"items", Json::array({{{"name", "شاي"}, {"qty", 1}}})}};
    Json longName = {{"items", Json::array({{{"name", "شاي بالنعناع والليمون والعسل مع قطعة كعك صغيرة وكوب ماء بارد جداً"},
                                            {"qty", 1}}})}};
    const auto lines = renderer.lines(shortName, "ar", false, "S", std::nullopt, "10:00");
    // Same proportions on narrow paper: the unit is 20 here, and 1.55 x 20 = 31.
    EXPECT_DOUBLE_EQ(lines[0].size, 31);
    const QImage a = renderer.renderImage(shortName, "ar", false, "S", std::nullopt, "10:00");
    const QImage b = renderer.renderImage(longName, "ar", false, "S", std::nullopt, "10:00");
    EXPECT_EQ(a.width(), 384);
    // The long name wraps onto further lines of 1.25 x 25 dots each.
    EXPECT_GE(b.height() - a.height(), 31);
}

// A text-mode printer: the 32-column text form without a stored template.
TEST(KitchenTicketTemplateTest, DefaultRendererFollowsThePrinterMode) {
    RstPrinterTarget text;
    text.paperMm = 58;
    text.mode = "text";
    // This request serves both printers below, so a difference in output comes from the printer
    // settings alone.
    RstTicketRenderRequest request{.stationName = "Grill", .waiterName = std::nullopt, .lang = "ar", .reprint = false};
    const Bytes bytes = await(defaultTicketRenderer(text, sampleTicket(), request));
    const auto view = viewEscPos(bytes);
    EXPECT_EQ(view.codePage, 22);
    EXPECT_EQ(view.rasterBands, 0);
    EXPECT_TRUE(std::any_of(view.lines.begin(), view.lines.end(), [](const auto &l) { return l.text == QString(32, '-'); }));
    // A target left at its defaults prints a picture on the wide paper, 576 dots.
    RstPrinterTarget raster;
    const Bytes picture = await(defaultTicketRenderer(raster, sampleTicket(), request));
    EXPECT_EQ(viewEscPos(picture).rasterWidth, 576);
}

// Adds a way to put a kitchen ticket template into the test database, where the repository under
// test finds it.
class KitchenTicketStoredTemplateTest : public DbTest {
protected:
    void storeTemplate(const char *definition) {
        const QString text = QString::fromUtf8(definition);
        // The write is awaited, so the template is in place when this returns. The lambda holds
        // its own copy of the text.
        await(db().run([text](DbConnection &c) {
            PrintTemplatesCompanion row;
            // The id is fixed, so a second call replaces the first template instead of adding
            // another default beside it.
            row.id = 1;
            row.docType = QStringLiteral("kitchen_ticket");
            row.paperSize = QStringLiteral("58mm");
            row.lang = QStringLiteral("ar");
            row.isDefault = true;
            row.definitionJson = text;
            PrintTemplatesTable::instance().upsert(c, row);
        }));
    }
};

// A stored template with blocks prints a picture even on a text-mode printer; one without blocks
// is passed over for the built-in text form.
TEST_F(KitchenTicketStoredTemplateTest, TemplateWithBlocksWinsOverTextMode) {
    PrintTemplateRepository templates(db());
    const KitchenTicketTemplate kitchen(templates);
    RstPrinterTarget target;
    target.paperMm = 58;
    target.mode = "text";
    RstTicketRenderRequest request{.stationName = "Grill", .waiterName = std::nullopt, .lang = "ar", .reprint = true};
    // An empty list of blocks is valid JSON but has nothing to print, so the printer's text mode
    // decides.
    storeTemplate(R"({"blocks": []})");
    EXPECT_EQ(viewEscPos(await(kitchen.render(target, sampleTicket(), request))).rasterBands, 0);
    storeTemplate(R"({"paper": {"print_width_dots": 384}, "blocks": [{"type": "doc_title", "text": "{{station.name}} {{ticket.reprint_label}}"}, {"type": "cut"}]})");
    const auto view = viewEscPos(await(kitchen.render(target, sampleTicket(), request)));
    EXPECT_GT(view.rasterBands, 0);
    EXPECT_EQ(view.rasterWidth, 384);
    // The viewer reports -1 as no code page was selected: the picture form sends no ESC t, unlike
    // the text form with its 22.
    EXPECT_EQ(view.codePage, -1);
}

}  // namespace

}  // namespace kelu

/*
 * Builds the whole shift report as a JSON layout whose labels and figures are already text, so its
 * blocks need no variables. shiftSummaryDefinition first works out the totals, then appends blocks
 * in printing order through the small helpers, and last wraps them with paper, margins and font.
 * Labels come from one table by key. The isOpen flag decides the status line, the closing time,
 * the counted figures and the closing note.
 */
#include "domain/printing/shift_summary_layout.h"

#include "domain/printing/print_value.h"
#include "domain/printing/print_variable_merge.h"
#include "base/text/two_digits.h"

#include <cstdio>
#include <map>

namespace kelu {

namespace {

struct Labels {
    const char *key, *ar, *en, *he;
};

// The keys must match those passed to L in shiftSummaryDefinition; a key missing here does not
// fail but prints as itself.
const Labels kSummaryLabels[] = {
    {"title", "ملخص الوردية", "Shift Summary", "סיכום משמרת"},
    {"statusOpen", "الوردية مفتوحة", "Shift OPEN", "המשמרת פתוחה"},
    {"statusClosed", "الوردية مغلقة", "Shift CLOSED", "המשמרת סגורה"},
    {"shiftNo", "رقم الوردية", "Shift no.", "מס׳ משמרת"},
    {"cashier", "الكاشير", "Cashier", "קופאי"},
    {"cashbox", "الصندوق", "Cash box", "קופה"},
    {"openedAt", "الفتح", "Opened", "פתיחה"},
    {"closedAt", "الإغلاق", "Closed", "סגירה"},
    {"printedAt", "وقت الطباعة", "Printed", "זמן הדפסה"},
    {"invoices", "عدد الفواتير", "Invoices", "חשבוניות"},
    {"salesTotal", "إجمالي المبيعات", "Total sales", "סה״כ מכירות"},
    {"returns", "عدد المرتجعات", "Returns", "החזרות"},
    {"returnsTotal", "المرتجعات", "Returns total", "סה״כ החזרות"},
    {"netSales", "صافي المبيعات", "Net sales", "מכירות נטו"},
    {"cash", "نقداً", "Cash", "מזומן"},
    {"card", "بطاقة", "Card", "כרטיס"},
    {"other", "طرق أخرى", "Other methods", "אמצעים אחרים"},
    {"receiptsTotal", "إجمالي المقبوضات", "Total received", "סה״כ תקבולים"},
    {"openingFloat", "الرصيد الافتتاحي", "Opening float", "יתרת פתיחה"},
    {"expectedCash", "النقد المتوقع", "Expected cash", "מזומן צפוי"},
    {"countedCash", "النقد المعدود", "Counted cash", "מזומן שנספר"},
    {"difference", "الفرق", "Difference", "הפרש"},
    {"interimNote", "تقرير مرحلي — الأرقام حتى وقت الطباعة",
     "Interim report — figures as of print time", "דוח ביניים — הנתונים נכונים למועד ההדפסה"},
    {"finalNote", "تقرير نهائي", "Final report", "דוח סופי"},
};

// Arabic serves every language other than "en" and "he".
std::string label(const std::string &key, const std::string &lang) {
    for (const auto &row : kSummaryLabels) {
        if (key != row.key) continue;
        if (lang == "en") return row.en;
        if (lang == "he") return row.he;
        return row.ar;
    }
    return key;
}

// One label and value pair for a meta block. The value is text, so numbers must be formatted
// before they come here.
PrintJson row(std::string labelText, std::string value) {
    PrintJson map = PrintJson::object();
    map["label"] = std::move(labelText);
    map["value"] = std::move(value);
    return map;
}

// A single centred bold line. The store_header type serves for the store name, the title and the
// status alike, and "size" is left out unless the line is tall.
PrintJson header(std::string line, bool tall = false) {
    PrintJson block = PrintJson::object();
    block["type"] = "store_header";
    block["align"] = "center";
    block["bold"] = true;
    if (tall) block["size"] = "tall";
    block["lines"] = PrintJson::array({std::move(line)});
    return block;
}

PrintJson divider() {
    return PrintJson{{"type", "divider"}, {"style", "dashed"}};
}

// `rows` is an array of row() objects; "bold" is written only when asked for, which here is the
// expected and counted cash.
PrintJson meta(PrintJson rows, bool bold = false) {
    PrintJson block = PrintJson::object();
    block["type"] = "meta";
    block["align"] = "center";
    if (bold) block["bold"] = true;
    block["rows"] = std::move(rows);
    return block;
}


}  // namespace

std::string shiftTimeText(const std::optional<LocalClock> &time) {
    // The dash stands for a missing time only; a default LocalClock would print 1970-01-01 00:00.
    if (!time) return "-";
    return std::to_string(time->year) + "-" + twoDigits(time->month) + "-" + twoDigits(time->day) +
           " " + twoDigits(time->hour) + ":" + twoDigits(time->minute);
}

PrintDefinition shiftSummaryDefinition(const ShiftSummaryData &detail, const std::string &cashierName,
                                       const std::string &font, const std::string &lang,
                                       const std::string &paper, const LocalClock &printedAt,
                                       double leftMarginMm, double rightMarginMm,
                                       const std::string &storeName,
                                       const std::string &currencySymbol) {
    // Two decimals whatever the currency, unlike the sale receipt, which follows its document's
    // decimals. The symbol follows after a space, so 12.5 with "$" gives "12.50 $"; an empty
    // symbol leaves no trailing space.
    auto amount = [&](double value) {
        std::string text = fixedDecimals(value, 2);
        if (!currencySymbol.empty()) text += " " + currencySymbol;
        return text;
    };
    auto L = [&](const char *key) { return label(key, lang); };

    // Only invoices of status 1 are summed: 100 and 50 with status 1 and 30 with another status
    // give 150, and returns of 20 then make net sales 130. The printed invoice count is not taken
    // from this loop but from detail.invoiceCount.
    double salesTotal = 0;
    for (const auto &invoice : detail.invoices)
        if (invoice.status == 1) salesTotal += invoice.total;
    const double netSales = salesTotal - detail.returnsTotal;
    // Returns are not taken off here; they lower net sales and have their own line in the drawer
    // block.
    const double received = detail.cashReceipts + detail.cardReceipts + detail.otherReceipts;
    // The shift's own expected cash wins, even when it is zero; the summary's figure is used only
    // when the shift has none.
    const double expected = detail.expectedCash.value_or(detail.summaryExpectedCash);
    const bool closed = !detail.isOpen;

    PrintJson blocks = PrintJson::array();
    // A blank store name adds no block, so the report then starts at the title; blank cashier and
    // cash box names drop their rows in the same way.
    if (!printIsBlank(storeName)) blocks.push_back(header(storeName));
    blocks.push_back(header(L("title"), true));
    blocks.push_back(header(detail.isOpen ? L("statusOpen") : L("statusClosed")));
    blocks.push_back(divider());

    PrintJson who = PrintJson::array();
    who.push_back(row(L("shiftNo"), "#" + std::to_string(detail.id)));
    if (!printIsBlank(cashierName)) who.push_back(row(L("cashier"), cashierName));
    if (!printIsBlank(detail.cashAccountName)) who.push_back(row(L("cashbox"), detail.cashAccountName));
    who.push_back(row(L("openedAt"), shiftTimeText(detail.openedAt)));
    // An open shift has no closing row at all, while a closed one without a recorded time shows
    // "-".
    if (closed) who.push_back(row(L("closedAt"), shiftTimeText(detail.closedAt)));
    who.push_back(row(L("printedAt"), shiftTimeText(printedAt)));
    blocks.push_back(meta(std::move(who)));
    blocks.push_back(divider());

    PrintJson sales = PrintJson::array();
    sales.push_back(row(L("invoices"), std::to_string(detail.invoiceCount)));
    sales.push_back(row(L("salesTotal"), amount(salesTotal)));
    sales.push_back(row(L("returns"), std::to_string(detail.returnCount)));
    sales.push_back(row(L("returnsTotal"), amount(detail.returnsTotal)));
    sales.push_back(row(L("netSales"), amount(netSales)));
    blocks.push_back(meta(std::move(sales)));
    blocks.push_back(divider());

    PrintJson receipts = PrintJson::array();
    receipts.push_back(row(L("cash"), amount(detail.cashReceipts)));
    receipts.push_back(row(L("card"), amount(detail.cardReceipts)));
    // The row is hidden at zero, yet `received` includes the amount in either case, so the rows
    // shown still account for the total.
    if (detail.otherReceipts != 0) receipts.push_back(row(L("other"), amount(detail.otherReceipts)));
    receipts.push_back(row(L("receiptsTotal"), amount(received)));
    blocks.push_back(meta(std::move(receipts)));
    blocks.push_back(divider());

    // Lists what moves the drawer's cash. The plus and minus are part of the label text, and the
    // amounts are printed as they come. The expected cash below is read from `detail`, not added
    // up from these rows.
    PrintJson drawer = PrintJson::array();
    drawer.push_back(row(L("openingFloat"), amount(detail.openingFloat)));
    drawer.push_back(row("+ " + L("cash"), amount(detail.cashReceipts)));
    drawer.push_back(row("- " + L("returnsTotal"), amount(detail.returnsTotal)));
    blocks.push_back(meta(std::move(drawer)));

    PrintJson count = PrintJson::array();
    count.push_back(row(L("expectedCash"), amount(expected)));
    // Counted cash and the difference need both a closed shift and a recorded value, so an interim
    // report shows the expected cash alone. The difference is printed as stored and not
    // recalculated from the two figures above it.
    if (closed && detail.countedCash) count.push_back(row(L("countedCash"), amount(*detail.countedCash)));
    if (closed && detail.overShort) count.push_back(row(L("difference"), amount(*detail.overShort)));
    blocks.push_back(meta(std::move(count), true));
    blocks.push_back(divider());

    PrintJson note = PrintJson::object();
    note["type"] = "footer_note";
    note["align"] = "center";
    note["text"] = detail.isOpen ? L("interimNote") : L("finalNote");
    blocks.push_back(std::move(note));
    blocks.push_back(PrintJson{{"type", "spacer"}, {"lines", 1}});
    blocks.push_back(PrintJson{{"type", "cut"}});

    PrintJson margins = PrintJson::object();
    margins["top"] = 3;
    margins["bottom"] = 3;
    // The caller's side margins are added to a base of 3, so a right margin of 2 gives 5; top and
    // bottom stay at 3.
    margins["right"] = rightMarginMm + 3;
    margins["left"] = leftMarginMm + 3;
    PrintJson paperMap = PrintJson::object();
    paperMap["size"] = paper;
    // Only the exact text "58mm" selects 384 dots; any other size gets 576.
    paperMap["print_width_dots"] = paper == "58mm" ? 384 : 576;
    paperMap["margins_mm"] = std::move(margins);

    PrintJson definition = PrintJson::object();
    definition["paper"] = std::move(paperMap);
    definition["render_mode"] = "image";
    definition["font"] = font;
    definition["blocks"] = std::move(blocks);
    // The labels are already in `lang`, so the definition carries no print language.
    return PrintDefinition(std::move(definition), std::nullopt);
}

}  // namespace kelu

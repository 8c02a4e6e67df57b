/*
 * Builds a fixed test receipt in code, with no variables to fill in. The title and message start
 * in Arabic and are replaced for English or Hebrew; the blocks are then appended in printing order
 * and wrapped with paper, margins and the font for that language. Paper width and margins follow
 * the same rules as in shiftSummaryDefinition.
 */
#include "domain/printing/test_page_layout.h"

#include "domain/printing/print_setup.h"

namespace kelu {

PrintDefinition testPageDefinition(const std::string &paper, const std::string &lang,
                                   double leftMarginMm, double rightMarginMm) {
    std::string title = "اختبار الطباعة";
    std::string message = "الطباعة تعمل بنجاح ✔";
    if (lang == "en") {
        title = "Test Print";
        message = "Printing works ✔";
    } else if (lang == "he") {
        title = "הדפסת בדיקה";
        message = "ההדפסה עובדת ✔";
    }
    PrintJson margins = PrintJson::object();
    margins["top"] = 3;
    margins["bottom"] = 3;
    // The caller's side margins are added to a base of 3: a left margin of 2 gives 5.
    margins["right"] = 3 + rightMarginMm;
    margins["left"] = 3 + leftMarginMm;
    PrintJson paperMap = PrintJson::object();
    paperMap["size"] = paper;
    // The size must be exactly "58mm" to get the narrow width.
    paperMap["print_width_dots"] = paper == "58mm" ? 384 : 576;
    paperMap["margins_mm"] = std::move(margins);

    PrintJson blocks = PrintJson::array();
    PrintJson head = PrintJson::object();
    head["type"] = "store_header";
    head["align"] = "center";
    head["bold"] = true;
    head["size"] = "tall";
    head["lines"] = PrintJson::array({title});
    blocks.push_back(std::move(head));
    blocks.push_back(PrintJson{{"type", "divider"}, {"style", "dashed"}});
    PrintJson body = PrintJson::object();
    body["type"] = "store_header";
    body["align"] = "center";
    body["lines"] = PrintJson::array({message, "0123456789"});
    blocks.push_back(std::move(body));
    blocks.push_back(PrintJson{{"type", "spacer"}, {"lines", 1}});
    blocks.push_back(PrintJson{{"type", "cut"}});

    PrintJson definition = PrintJson::object();
    definition["paper"] = std::move(paperMap);
    definition["render_mode"] = "image";
    definition["font"] = printFontFor(lang);
    definition["blocks"] = std::move(blocks);
    return PrintDefinition(std::move(definition), std::nullopt);
}

}  // namespace kelu

/*
 * Prints a table's QR slip through the same definition and renderer that stored templates use. The
 * layout is built in code with placeholders, and the store name, table and link are passed
 * separately as variables. Only the invitation is written straight into the layout, since it
 * depends on the language alone.
 */
#include "restaurant/print/qr_slip_image.h"

#include "data/services/printing/escpos_renderer.h"
#include "domain/printing/print_definition.h"
#include "restaurant/print/bill_print_layouts.h"

namespace kelu {

// The names in double braces must match the keys of the variables built in `render`.
nlohmann::ordered_json QrSlipImage::definition(const std::string &paperSize, const std::string &lang) {
    using Json = nlohmann::ordered_json;
    const char *invitation = lang == "en" ? "Scan to order from your phone" : "امسح الرمز للطلب من هاتفك";
    return Json{
        {"paper", rstPaperJson(paperSize)},
        {"font", "IBM Plex Sans Arabic"},
        {"blocks",
         Json::array({
             {{"type", "doc_title"}, {"align", "center"}, {"bold", true}, {"size", "wide"}, {"text", "{{store.name}}"}},
             {{"type", "doc_title"}, {"align", "center"}, {"bold", true}, {"size", "double"}, {"text", "{{table}}"}},
             {{"type", "footer_note"}, {"align", "center"}, {"text", invitation}},
             {{"type", "qr"}, {"align", "center"}, {"content", "{{url}}"}, {"size", 10}},
             {{"type", "footer_note"}, {"align", "center"}, {"text", "{{url}}"}},
             {{"type", "cut"}},
         })},
    };
}

QCoro::Task<kelu::EscPosBytes> QrSlipImage::render(std::string lang, std::string paper, std::string storeName,
                                                   std::string tableLabel, std::string url) const {
    using Json = nlohmann::ordered_json;
    // The paper value is normalised before it reaches the layout.
    const kelu::PrintDefinition slip(definition(rstPaperSize(paper), lang), std::nullopt);
    const Json vars = {{"store", {{"name", storeName}}}, {"table", tableLabel}, {"url", url}};
    // Renderer, slip and variables are locals, which keeps them alive until the awaited drawing
    // has finished.
    const kelu::EscPosRenderer renderer;
    QCoro::Task<kelu::EscPosBytes> drawing = renderer.render(slip, lang != "en", vars);
    kelu::EscPosBytes bytes = co_await drawing;
    co_return bytes;
}

}  // namespace kelu

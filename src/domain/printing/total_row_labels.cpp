/*
 * Finds the printed name of a total row by scanning a fixed table of three languages; a key that
 * is not in it comes back unchanged.
 */
#include "domain/printing/total_row_labels.h"

#include <array>
#include <string_view>

namespace kelu {

namespace {

// The views point at string literals, which live as long as the program, so the table owns no
// text.
struct RowLabel {
    std::string_view key, ar, en, he;
};

// The size is part of the type: a new label means raising 19, or the build fails. Keys such as
// "tax" and "tax_amount" share their labels, so either spelling works in a template.
constexpr std::array<RowLabel, 19> kLabels = {{
    {"subtotal", "المجموع الفرعي", "Subtotal", "סכום ביניים"},
    {"item_discount", "خصم الأصناف", "Item discount", "הנחת פריטים"},
    {"discount", "الخصم", "Discount", "הנחה"},
    {"discount_total", "إجمالي الخصم", "Total discount", "סה\"כ הנחה"},
    {"total_discount", "إجمالي الخصم", "Total discount", "סה\"כ הנחה"},
    {"service_charge", "رسوم الخدمة", "Service charge", "דמי שירות"},
    {"delivery_fee", "رسوم التوصيل", "Delivery fee", "דמי משלוח"},
    {"tax_amount", "الضريبة", "VAT", "מע\"מ"},
    {"tax", "الضريبة", "VAT", "מע\"מ"},
    {"rounding", "التقريب", "Rounding", "עיגול"},
    {"grand_total", "الإجمالي", "Total", "סה\"כ"},
    {"total", "الإجمالي", "Total", "סה\"כ"},
    {"paid", "المدفوع", "Paid", "שולם"},
    {"change", "الباقي", "Change", "עודף"},
    {"remaining", "المتبقي", "Remaining", "יתרה"},
    {"payment_method", "طريقة الدفع", "Payment method", "אמצעי תשלום"},
    {"paid_cash", "نقداً", "Cash", "מזומן"},
    {"paid_card", "بطاقة", "Card", "כרטיס"},
    {"tip", "إكرامية", "Tip", "טיפ"},
}};

}  // namespace

std::string builtInRowLabel(const std::string &key, const std::string &lang) {
    for (const auto &row : kLabels) {
        if (row.key != key) continue;
        if (lang == "en") return std::string(row.en);
        if (lang == "he") return std::string(row.he);
        return std::string(row.ar);
    }
    return key;
}

}  // namespace kelu

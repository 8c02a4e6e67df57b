/*
 * Turns the registered menu entries into the sections and items a session may see, and answers
 * questions about that result. erpMenuSections() does the filtering; the shortcuts and the path
 * check both call it, so they agree with the visible menu. It makes one pass and relies on the
 * entries arriving grouped by section, as BackOfficeRows keeps them. Nothing is cached, so each
 * call reflects the session and language of that moment.
 */
#include "presentation/erp/erp_menu.h"

#include "presentation/erp/back_office_rows.h"

#include <optional>

namespace kelu {

namespace {

// Each section's title, a key of the shared back-office texts (ErpTexts), in the sections' order.
const char *sectionTitle(ErpSection section) {
    // The switch has no default, so a compiler that warns about unhandled enum values can point
    // out a section added without a title.
    switch (section) {
    case ErpSection::main: return "erpSectionMain";
    case ErpSection::items: return "erpSectionItems";
    case ErpSection::accounts: return "erpSectionAccounts";
    case ErpSection::sales: return "erpSectionSales";
    case ErpSection::purchases: return "erpSectionPurchases";
    case ErpSection::documents: return "erpSectionDocuments";
    case ErpSection::pos: return "erpSectionPos";
    case ErpSection::reports: return "erpSectionReports";
    case ErpSection::advanced: return "erpSectionAdvanced";
    case ErpSection::settings: return "erpSectionSettings";
    }
    return "";
}

// Decides one term. An unused slot of the entry's two has no key and holds. With a null session a
// permission or feature term fails, while an advanced term holds.
bool holds(const AppSession *session, const MenuTerm &term) {
    if (!term.key) return true;
    switch (term.kind) {
    case MenuTerm::can: return session && session->can(term.key);
    case MenuTerm::feature: return session && session->hasFeature(term.key);
    case MenuTerm::advanced: return !session || session->showsAdvanced(term.key);
    }
    return false;
}

}  // namespace

std::vector<ErpMenuSection> erpMenuSections(const BackOfficeRows &rows, const AppSession *session) {
    std::vector<ErpMenuSection> sections;
    const bool advancedAccounting = !session || session->showsAdvanced("advanced_accounting");
    std::optional<ErpSection> current;
    for (const ErpMenuEntry &entry : rows.menuEntries()) {
        // A change of section starts a new one. The previous section is dropped first if all its
        // entries were hidden; the last one has no successor, so the same check is repeated after
        // the loop.
        if (sections.empty() || current != entry.section) {
            if (!sections.empty() && sections.back().items.empty()) sections.pop_back();
            sections.push_back({rows.titles().text(sectionTitle(entry.section)), {}});
            current = entry.section;
        }
        // Hides the entire advanced section on top of the entries' own terms. The section was
        // already pushed above, and being empty it is removed later.
        if (entry.section == ErpSection::advanced && !advancedAccounting) continue;
        bool visible = true;
        for (const MenuTerm &term : entry.terms) visible = visible && holds(session, term);
        if (visible) {
            const std::string group = std::string_view(entry.group).empty() ? std::string() : rows.titles().text(entry.group);
            sections.back().items.push_back({entry.icon, rows.titles().text(entry.label), entry.route, entry.hub, group});
        }
    }
    if (!sections.empty() && sections.back().items.empty()) sections.pop_back();
    return sections;
}

std::vector<ErpMenuItem> erpHubShortcuts(const BackOfficeRows &rows, const AppSession *session) {
    const std::vector<ErpMenuSection> sections = erpMenuSections(rows, session);
    std::vector<ErpMenuItem> shortcuts;
    for (const ErpMenuSection &section : sections) {
        for (const ErpMenuItem &item : section.items) {
            if (item.hub) shortcuts.push_back(item);
        }
    }
    if (shortcuts.empty()) {
        // front() is valid here because erpMenuSections() drops sections without items.
        for (const ErpMenuSection &section : sections) shortcuts.push_back(section.items.front());
    }
    return shortcuts;
}

bool erpMenuOpens(const BackOfficeRows &rows, const AppSession *session, std::string_view path) {
    for (const ErpMenuSection &section : erpMenuSections(rows, session)) {
        for (const ErpMenuItem &item : section.items) {
            if (path == item.route) return true;
            // Accepts paths below an item's route: "/erp/customers" opens "/erp/customers/5" but
            // not "/erp/customers2", where the next character is no slash. The size test comes
            // first, so the index stays inside the path.
            if (path.size() > item.route.size() && path.substr(0, item.route.size()) == item.route &&
                path[item.route.size()] == '/') {
                return true;
            }
        }
    }
    return false;
}

std::size_t erpMenuItemCount(const std::vector<ErpMenuSection> &sections) {
    std::size_t count = 0;
    for (const ErpMenuSection &section : sections) count += section.items.size();
    return count;
}

}  // namespace kelu

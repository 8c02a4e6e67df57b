// An entry of the back-office menu: the section it stands in, its place there, its icon, label
// and route, the terms a session must meet to see it, whether it is a shortcut candidate of the
// services hub and the sub-group of the top menu bar it goes into. Each feature folder declares
// the entries of its screens and registers them with its pages (PageRegistry::addMenuEntries);
// the shell keeps those no folder owns. Texts are keys, read over the folders' tables and the
// shared one (BackOfficeTitles). Plain data, Qt-free.
#pragma once

#include <array>

namespace kelu {

// The menu's sections, in the menu's order.
enum class ErpSection { main, items, accounts, sales, purchases, documents, pos, reports, advanced, settings };

// One condition of an entry: a permission to hold, a feature to have or an advanced part to
// show. A term without a key is none.
struct MenuTerm {
    enum Kind { can, feature, advanced };
    Kind kind = can;
    const char *key = nullptr;

    static constexpr MenuTerm may(const char *permission) { return {can, permission}; }
    static constexpr MenuTerm has(const char *feature) { return {MenuTerm::feature, feature}; }
    static constexpr MenuTerm shows(const char *part) { return {advanced, part}; }
};

struct ErpMenuEntry {
    ErpSection section = ErpSection::main;
    // The place within the section: smaller first, so folders that share a section interleave
    // their entries; entries of one place keep the order they were registered in.
    int order = 0;
    const char *icon = "";
    const char *label = "";  // a text key
    const char *route = "";
    std::array<MenuTerm, 2> terms{};  // every term given must hold
    bool hub = false;                 // a shortcut candidate of the services hub
    const char *group = "";           // the top menu bar's sub-group, a text key; empty: none
};

}  // namespace kelu

// What the purchasing screen tests do as a person does: pick a row of the open search sheet,
// type into a field, and find the demo company's records the tests use.
#pragma once

#include "../back_office_desk.h"
#include "support/erp_store.h"
#include "support/pump_until.h"
#include "../../presentation/kit/shown_top_level.h"

#include "presentation/kit/search_sheet.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include <algorithm>
#include <string>

namespace kelu {

// Chooses the row of the open sheet whose title holds the text, after searching for it.
inline bool pickInSheet(const QString &search, const QString &title) { return desk::pickInSheet(search, title); }

// Keys for Latin text; other scripts go in as the input method would put them.
inline void typeInto(QLineEdit *field, const QString &text) {
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    bool latin = true;
    for (const QChar c : text) latin = latin && c.unicode() < 128;
    if (latin) {
        QTest::keyClicks(field, text);
    } else {
        field->insert(text);
    }
}

inline bool hasRole(const Json &party, const char *role) {
    const Json &roles = jsonField(party, "roles");
    return roles.is_array() && std::find(roles.begin(), roles.end(), Json(role)) != roles.end();
}

// The index-th supplier of the demo company.
inline const Json &demoSupplier(ErpStore &store, int index) {
    int seen = 0;
    for (const Json &party : store.collection("parties")) {
        if (hasRole(party, "supplier") && seen++ == index) return party;
    }
    return store.collection("parties").front();
}

// The index-th active item without conversion units, or with them.
inline const Json &demoItem(ErpStore &store, int index, bool withUnits = false) {
    int seen = 0;
    for (const Json &item : store.collection("items")) {
        const bool units = !jsonField(item, "units").empty();
        if (asBool(jsonField(item, "is_active"), true) && units == withUnits && seen++ == index) return item;
    }
    return store.collection("items").back();
}

inline QString qs(const Json &value) { return QString::fromStdString(asString(value)); }

}  // namespace kelu

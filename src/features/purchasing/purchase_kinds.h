// The purchase document kinds (the path words of the purchasing API) and their labels.
#pragma once

#include <QString>

#include <cstdint>
#include <string>

namespace kelu::features::purchasing {

// "purchase-returns" for a return, else "purchase-invoices".
QString purchaseKind(bool isReturn);
// The kind's singular or plural label; a kind outside the table is its own text.
QString purchaseKindLabel(const QString &kind, bool plural = false);
// "مسودة #" and the id when the number is empty, else the number.
QString purchaseDocTitle(const std::string &number, std::int64_t id);

}  // namespace kelu::features::purchasing

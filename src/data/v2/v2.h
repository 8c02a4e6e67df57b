// V2: the paths of the tenant API that carry an id.
#pragma once

#include <QString>

namespace kelu {

class V2 {
public:
    V2() = delete;

    // The server's print payload of a POS document.
    static QString print(const QString &kind, qint64 id) {
        return QStringLiteral("/pos/print/") + kind + QLatin1Char('/') + QString::number(id);
    }
    // The PDF of a back-office document.
    static QString printDoc(const QString &kind, qint64 id) {
        return QStringLiteral("/print/") + kind + QLatin1Char('/') + QString::number(id);
    }
    static QString itemImage(qint64 id) {
        return QStringLiteral("/items/") + QString::number(id) + QStringLiteral("/image");
    }
    static QString groupImage(qint64 id) {
        return QStringLiteral("/item-groups/") + QString::number(id) + QStringLiteral("/image");
    }
    static QString itemOptions(qint64 id) {
        return QStringLiteral("/rst/items/") + QString::number(id) + QStringLiteral("/options");
    }
    static QString itemStock(qint64 id) {
        return QStringLiteral("/items/") + QString::number(id) + QStringLiteral("/stock");
    }
    static QString priceListFill(qint64 id) {
        return QStringLiteral("/price-lists/") + QString::number(id) + QStringLiteral("/fill");
    }
};

}  // namespace kelu

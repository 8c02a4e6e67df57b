// ItemSaved: tells the catalog's screens that the product form stored an item, so that the
// products list lying under the form reloads from page 1 (and only then).
#pragma once

#include <QObject>

namespace kelu::features::catalog {

class ItemSaved : public QObject {
    Q_OBJECT
public:
    static ItemSaved &instance();

signals:
    void saved();
};

}  // namespace kelu::features::catalog

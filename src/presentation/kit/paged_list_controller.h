// PagedListController: the list screen's handle on its paged list. It only asks for a reload
// (after a filter change, a new document or a deletion); the list listens. The screen creates
// and owns it, so it outlives rebuilds of the list.
#pragma once

#include <QObject>

namespace kelu {

class PagedListController : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void refresh() { emit refreshRequested(); }

signals:
    void refreshRequested();
};

}  // namespace kelu

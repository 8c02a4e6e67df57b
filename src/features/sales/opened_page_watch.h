// How the sales pages learn what became of a page they opened by route: an OpenedPageWatch,
// owned by the opening page, pushes the location and reports once the page pushed over it is
// gone, and whether that page closed after a save (closeAfterSave, which the forms call).
#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <string>

class QWidget;

namespace kelu {

class PageStack;

namespace features::sales {

class OpenedPageWatch : public QObject {
    Q_OBJECT
public:
    explicit OpenedPageWatch(QWidget *page);

    // Pushes the location; `closed` runs once this page is on top again, with whether the page
    // opened over it ended with a save.
    void open(const std::function<void(const std::string &)> &push, const std::string &location,
              std::function<void(bool saved)> closed);
    // A page over this one closes after a save.
    void noteSaved() { _saved = true; }

private:
    void _check();

    QWidget *_page;
    QPointer<PageStack> _stack;
    bool _waiting = false;
    bool _saved = false;
    std::function<void(bool)> _closed;
};

// Closes the page that holds the widget after a save: the watches of the page under it hear of
// the save, then the page is popped. Outside a page stack nothing closes.
void closeAfterSave(QWidget *widget);

}  // namespace features::sales

}  // namespace kelu

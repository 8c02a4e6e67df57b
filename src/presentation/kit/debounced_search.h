// DebouncedSearch: the search field of the back office's filter bars and lists. Every edit
// restarts a 350 ms timer; when it fires the field's text, trimmed, goes to `onSearch` once, so
// a burst of typing searches once. The clear button (shown while `setShowsClear` says the list
// holds a search) empties the field and counts as an edit of "". The field is the target of
// the desktop search command (Ctrl+F focuses it and selects its text). A pending search dies
// with the field.
//
// The bar that owns it builds the new filter when the timer fires, from the filter it holds at
// that moment: a date or status chosen while the timer ran is kept.
#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class QTimer;
class QToolButton;

namespace kelu {

class DebouncedSearch : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDelayMs = 350;

    DebouncedSearch(const QString &hint, const QString &initial, std::function<void(QString)> onSearch,
                    QWidget *parent = nullptr);

    QLineEdit *field() const { return _field; }
    QToolButton *clearButton() const { return _clear; }
    bool pending() const;
    void setShowsClear(bool shows);
    // Runs a pending search now (tests, Enter).
    void flush();

private:
    void _fire();

    QLineEdit *_field;
    QToolButton *_clear;
    QTimer *_timer;
    std::function<void(QString)> _onSearch;
};

}  // namespace kelu

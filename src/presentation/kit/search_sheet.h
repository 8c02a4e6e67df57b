// SearchSheet: the sheet of the back-office pickers. A head row with the title, the sheet's own
// buttons and a close button; a search field; and the body: a progress indicator while a search
// runs, the error text after a failure, the empty text when nothing came back, else the rows.
// It searches once with an empty text when it opens, then 350 ms after the last edit with the
// text trimmed (and at once on Enter when the sheet asks for it); a sheet that searches on each
// edit does so at once with the text as typed, except for a text of one character. Only the latest search's
// answer is applied: an older reply that comes late is dropped. Tapping a row closes the sheet
// with that row's value.
#pragma once

#include "presentation/kit/kit_icons.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QString>
#include <QTimer>

#include <any>
#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QLineEdit;
class QListWidget;
class QStackedLayout;
class QToolButton;

namespace kelu {

class BusySpinner;
class TaskLauncher;

// One row of a sheet: what it shows and the value it answers.
struct SheetRow {
    QString title;
    QString subtitle;
    std::optional<KitIcon> avatar;  // the symbol of a round avatar; none: no avatar
    std::any value;
};

struct SearchSheetSetup {
    QString title;
    QString hint;
    QString fallbackError;  // a failure that carries no server message
    QString emptyText;
    double heightShare = 0.8;  // of the window's height
    bool searchOnEnter = false;
    // Each edit searches at once with the text as it stands (not trimmed); an edit that leaves
    // exactly one character searches nothing. Off: 350 ms after the last edit, trimmed.
    bool searchEachEdit = false;
    // A failed search keeps the rows shown and tells nothing.
    bool quietFailure = false;
    std::function<QCoro::Task<std::vector<SheetRow>>(QString query)> search;
};

class SearchSheet : public QDialog {
    Q_OBJECT
public:
    static constexpr int kDebounceMs = 350;

    SearchSheet(QWidget *parent, SearchSheetSetup setup);

    // Runs a search now with the text (trimmed, unless the sheet searches on each edit).
    void searchNow(const QString &text);
    // Writes a text into the field without waiting for the pause after typing.
    void setSearchText(const QString &text);
    void setLoading(bool on);
    QString query() const;
    // Closes the sheet with a value.
    void choose(std::any value);
    void addHeadButton(QToolButton *button);

    const std::optional<std::any> &answer() const { return _answer; }
    QLineEdit *field() const { return _field; }
    QListWidget *list() const { return _list; }
    bool loading() const { return _loading; }
    QString errorText() const { return _error; }
    // What the body shows: "loading", "error", "empty" or "rows".
    QString bodyState() const;
    int searchesStarted() const { return _searches; }

signals:
    void searched();

private:
    void _show();

    SearchSheetSetup _setup;
    TaskLauncher *_launcher;
    QWidget *_head;
    QLineEdit *_field;
    QTimer _debounce;
    QStackedLayout *_body;
    BusySpinner *_spinner;
    QLabel *_errorLabel;
    QLabel *_emptyLabel;
    QListWidget *_list;
    std::vector<SheetRow> _rows;
    bool _loading = true;
    QString _error;
    int _searches = 0;
    std::optional<std::any> _answer;
};

// Makes a back-office sheet: along the bottom edge of its parent's window, at most 720 px wide,
// `heightShare` of the window's height.
void placeAsSheet(QDialog *sheet, double heightShare);
// A sheet's head row: the title in bold and, at the end, the cross that closes it without an
// answer. Further buttons go before the cross.
QWidget *sheetHead(QDialog *sheet, const QString &title);
// A sheet's search field: the hint, the search mark in front, a clear button.
QLineEdit *sheetSearchField(const QString &hint);

}  // namespace kelu

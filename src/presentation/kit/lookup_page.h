// LookupPage: the one screen of the back office's short reference lists (manufacturers,
// units, variant attributes, areas, account groups, salesmen). A LookupScreenDecl gives the
// title, the view and update rights, the form's fields and the operations that load, save and
// delete records (and an optional extra action); the screen gives the rest:
// - the lock without the view right; the whole list with its loading, error (retry) and empty
//   states, the note above the rows, pull-down and F5 to reload;
// - one card per row: the grey "stopped" chip of an inactive record, the title, the subtitle
//   when not empty and, with the update right, a delete button; a tap opens the edit form;
// - with the update right: the add button (and Ctrl+N), the extra action in the title row, the
//   delete confirmation "Delete «title»?";
// - the form dialog built from the fields (an edit leaves out the create-only fields), which
//   sends the save itself with its submission's idempotency key and stays open with the values
//   typed and the server's field errors when the save fails;
// - the success texts ("saved", "deleted", "done") and the reload after every change; any
//   failure shows the server's message or a fixed text, never nothing.
#pragma once

#include "base/json/json_utils.h"
#include "presentation/kit/card_list_page.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QPushButton;

namespace kelu {

struct FormPageDecl;
class FormDialog;

enum class LookupFieldType { text, integer, multiline, toggle };

struct LookupField {
    std::string key;
    QString label;
    LookupFieldType type = LookupFieldType::text;
    bool required = false;
    QString hint;
    // Shown only in the add form; absent from the edit form's values.
    bool createOnly = false;
    // The value shown when the row has none for this key, and in the add form.
    Json initial;
};

struct LookupRow {
    std::int64_t id = 0;
    QString title;
    QString subtitle;
    bool active = true;
    // The record's values by field key, for the edit form.
    Json values = Json::object();
};

// A named record that may be stopped (a brand, an area, an account group): its row, whose title
// is the name and whose form values are "name" and "is_active"; and those values as the form
// sends them (active unless it says otherwise).
LookupRow namedRow(std::int64_t id, const std::string &name, bool active);
struct NamedValues {
    QString name;
    bool active = true;
};
NamedValues namedValues(const Json &values);

// A load of a lookup list: the records `fetch` asks of `api`, each made a row by `row`; the api
// object stays alive while the request runs.
template <typename Api, typename T>
QCoro::Task<std::vector<LookupRow>> lookupRowsOf(std::shared_ptr<Api> api, QCoro::Task<std::vector<T>> (Api::*fetch)(),
                                                 LookupRow (*row)(const T &)) {
    const std::vector<T> records = co_await ((*api).*fetch)();
    std::vector<LookupRow> rows;
    rows.reserve(records.size());
    for (const T &record : records) rows.push_back(row(record));
    co_return rows;
}

struct LookupScreenDecl {
    QString title;
    QString objectName;
    std::string viewPermission;
    std::string updatePermission;
    std::vector<LookupField> fields;
    std::function<QCoro::Task<std::vector<LookupRow>>()> load;
    // The row id (none when adding), the form's values and the submission's idempotency key.
    std::function<QCoro::Task<void>(std::optional<std::int64_t> id, Json values, QString idempotencyKey)> save;
    std::function<QCoro::Task<void>(std::int64_t id)> remove;
    std::function<QCoro::Task<void>()> extraAction;
    QString extraActionLabel;
    QString note;
};

// Gives the declaration its load, save and removal over one endpoint object, each holding the
// object while its request runs: the load asks `fetch` for the records and makes each a row by
// `row`; `save` gets the row id (none when adding), the form's values and the submission's key.
template <typename Api, typename T>
void lookupCallsOver(LookupScreenDecl &decl, std::shared_ptr<Api> api, QCoro::Task<std::vector<T>> (Api::*fetch)(),
                     LookupRow (*row)(const T &),
                     QCoro::Task<void> (*save)(std::shared_ptr<Api>, std::optional<std::int64_t>, Json, QString),
                     QCoro::Task<void> (*remove)(std::shared_ptr<Api>, std::int64_t)) {
    decl.load = [api, fetch, row] { return lookupRowsOf(api, fetch, row); };
    decl.save = [api, save](std::optional<std::int64_t> id, Json values, QString key) {
        return save(api, id, std::move(values), std::move(key));
    };
    decl.remove = [api, remove](std::int64_t id) { return remove(api, id); };
}

class LookupPage : public CardListPage {
    Q_OBJECT
public:
    LookupPage(LookupScreenDecl decl, std::optional<AppSession> session, QWidget *parent = nullptr);

    const std::vector<LookupRow> &rows() const { return _rows; }
    QPushButton *extraButton() const { return _extra; }  // null without it or its right
    // The card of a row (by index), or null.
    QWidget *rowCard(int index) const;
    // The form's declaration for a row (none: the add form); the dialog opens it.
    FormPageDecl formFor(const std::optional<LookupRow> &row) const;
    FormDialog *openForm(const std::optional<LookupRow> &row);
    // Asks, then deletes.
    void deleteRow(const LookupRow &row);

private:
    std::vector<QWidget *> _cards();

    LookupScreenDecl _lookup;
    std::vector<LookupRow> _rows;
    QPushButton *_extra = nullptr;
};

}  // namespace kelu

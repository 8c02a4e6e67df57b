// FormFields: the widgets of a declared form. Each FormField names its key in the request
// body, its label, its kind (one-line text, whole number, text of a few lines, on/off switch),
// its check and its hint; the form builds one control per field, fills it from a record's
// values (or the field's initial value), tells whether anything was changed (dirty), checks
// every field (each refusal under its field), and gives the request body: each field's value
// by key, texts trimmed, a whole number (null for an empty text or one that is no whole
// number), a switch true or false (a switch with no value starts on), a choice its item's value
// (null for an item of empty value; a value outside the items shows the first item and is
// given back as it came until a person picks one, so a reference the list lacks is not lost).
#pragma once

#include "base/json/json_utils.h"
#include "data/network/api_exception.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QLabel;

namespace kelu {

enum class FieldKind { text, integer, multiline, toggle, choice };

// The message of a refused value; empty: accepted.
using FieldCheck = std::function<QString(const Json &value)>;

struct FormField {
    std::string key;
    QString label;
    FieldKind kind = FieldKind::text;
    FieldCheck check;
    QString hint;
    // The value shown when the record has none for this key (null: none).
    Json initial;
    // A choice's items: the value it gives (empty: null) and its label, in the list's order.
    std::vector<std::pair<std::string, QString>> choices;
};

namespace FieldChecks {
// Refuses an empty or blank text.
FieldCheck required();
}

class FormFields : public QWidget {
    Q_OBJECT
public:
    explicit FormFields(std::vector<FormField> fields, const Json &values = Json::object(), QWidget *parent = nullptr);

    // Fills the controls from a record's values; the form is clean afterwards.
    void setValues(const Json &values);
    // The request body.
    Json body() const;
    // Whether a value differs from the one the form was filled with.
    bool dirty() const { return body() != _clean; }
    // Checks every field, shows each refusal under its field, and says whether all passed.
    bool check();

    const std::vector<FormField> &fields() const { return _fields; }
    // The control of a field (QLineEdit, QPlainTextEdit, QCheckBox or QComboBox), or null.
    QWidget *editor(const std::string &key) const;
    // The refusal shown under a field (empty while none).
    QString refusal(const std::string &key) const;
    // The server's field errors of a refused body: each field shows the first message under
    // its body key (dotted for nested keys) until the next call; an empty list clears them.
    void showServerErrors(const ApiFieldErrors &errors);

signals:
    // Any edit of any control.
    void edited();

private:
    struct Control {
        QWidget *editor = nullptr;
        QLabel *note = nullptr;
    };
    Json _valueOf(std::size_t index) const;
    void _show(std::size_t index, const QString &refusal);

    std::vector<FormField> _fields;
    std::vector<Control> _controls;
    std::vector<QString> _serverErrors;
    // A choice's value that none of its items holds, by field (null: none).
    std::vector<Json> _unlisted;
    Json _clean;
};

}  // namespace kelu

/*
 * Builds one editor and one note label for each declared field, and moves values between Json and
 * those editors. setValues() fills the editors and records the resulting body as the clean state;
 * body() reads them back by field kind. check() runs the fields' own checks and showServerErrors()
 * stores the server's messages, and both show their result through _show(). _controls,
 * _serverErrors and _unlisted run parallel to _fields, so one index reaches a field's parts in
 * each.
 */
#include "presentation/kit/form_fields.h"

#include "base/text/number_text.h"
#include "core/l10n/page_texts.h"
#include "core/theme/app_style.h"
#include "core/theme/app_tokens.h"
#include "presentation/kit/form_field_parts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>


namespace kelu {

namespace {

// Text of up to four lines.
constexpr int kMultilineRows = 4;

// Null, booleans, arrays and objects give empty text. A float goes through inputNumber(), which
// makes the text for the editor.
QString textOf(const Json &value) {
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    if (value.is_number_integer()) return QString::number(value.get<std::int64_t>());
    if (value.is_number_float()) return QString::fromStdString(inputNumber(value.get<double>()));
    return {};
}

}  // namespace

namespace FieldChecks {

FieldCheck required() {
    return [](const Json &value) {
        // Text of spaces alone counts as blank; a number does not, so 0 passes.
        const bool blank = value.is_null() || (value.is_string() && QString::fromStdString(value.get<std::string>()).trimmed().isEmpty());
        return blank ? PageTexts::fieldRequired() : QString();
    };
}

}  // namespace FieldChecks

FormFields::FormFields(std::vector<FormField> fields, const Json &values, QWidget *parent)
    : QWidget(parent), _fields(std::move(fields)) {
    setObjectName(QStringLiteral("formFields"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpace::m);
    for (const FormField &field : _fields) {
        auto *column = new QVBoxLayout;
        column->setSpacing(AppSpace::xxs);
        Control control;
        const QString name = QString::fromStdString(field.key);
        switch (field.kind) {
        case FieldKind::toggle: {
            auto *box = new QCheckBox(field.label);
            // The signals chosen for the editors differ: toggled and textChanged also fire when
            // code sets a value, which is why setValues() blocks them, while activated and
            // textEdited fire only for a person's action.
            connect(box, &QCheckBox::toggled, this, &FormFields::edited);
            control.editor = box;
            break;
        }
        case FieldKind::multiline: {
            column->addWidget(formFieldLabel(field.label));
            auto *edit = new QPlainTextEdit;
            // Tab moves on to the next field instead of typing a tab character.
            edit->setTabChangesFocus(true);
            edit->setFixedHeight(edit->fontMetrics().lineSpacing() * kMultilineRows + 16);
            connect(edit, &QPlainTextEdit::textChanged, this, &FormFields::edited);
            control.editor = edit;
            break;
        }
        case FieldKind::choice: {
            column->addWidget(formFieldLabel(field.label));
            auto *box = new QComboBox;
            for (const auto &[value, label] : field.choices) box->addItem(label, QString::fromStdString(value));
            // A pick replaces a value the items did not hold.
            connect(box, &QComboBox::activated, this, [this, index = _controls.size()] {
                _unlisted[index] = Json();
                emit edited();
            });
            control.editor = box;
            break;
        }
        case FieldKind::text:
        case FieldKind::integer: {
            column->addWidget(formFieldLabel(field.label));
            auto *edit = new QLineEdit;
            if (field.kind == FieldKind::integer) edit->setInputMethodHints(Qt::ImhDigitsOnly);
            connect(edit, &QLineEdit::textEdited, this, &FormFields::edited);
            control.editor = edit;
            break;
        }
        }
        control.editor->setObjectName(QStringLiteral("field_") + name);
        column->addWidget(control.editor);
        control.note = new QLabel(field.hint);
        control.note->setObjectName(QStringLiteral("note_") + name);
        control.note->setWordWrap(true);
        control.note->setVisible(!field.hint.isEmpty());
        column->addWidget(control.note);
        layout->addLayout(column);
        // One entry goes into each parallel list for every field, whatever its kind, or the shared
        // index would slip.
        _controls.push_back(control);
        _serverErrors.emplace_back();
        _unlisted.emplace_back();
    }
    layout->addStretch(1);
    // Comes after the loop because it indexes the lists for every field, and because the clean
    // state can be read only once the editors exist.
    setValues(values);
}

void FormFields::setValues(const Json &values) {
    for (std::size_t i = 0; i < _fields.size(); ++i) {
        const FormField &field = _fields[i];
        // A missing key and an explicit null both fall back to the field's initial value, as does
        // a `values` that is no object.
        const Json value = values.is_object() && values.contains(field.key) && !values[field.key].is_null()
                               ? values[field.key]
                               : field.initial;
        QWidget *editor = _controls[i].editor;
        // Loading values must not look like editing, so the editor's signals stay blocked until
        // the end of this pass.
        QSignalBlocker quiet(editor);
        switch (field.kind) {
        // A switch with no value starts on.
        case FieldKind::toggle: static_cast<QCheckBox *>(editor)->setChecked(value.is_null() || (value.is_boolean() && value.get<bool>())); break;
        case FieldKind::multiline: static_cast<QPlainTextEdit *>(editor)->setPlainText(textOf(value)); break;
        case FieldKind::choice: {
            auto *box = static_cast<QComboBox *>(editor);
            const QString text = textOf(value);
            const int at = box->findData(text);
            box->setCurrentIndex(std::max(0, at));
            // Keeps a value the choices do not offer. With choices "a" and "b" and the value "z",
            // findData() gives -1, the box shows "a", and "z" is kept here so that body() returns
            // it until the person picks an item.
            _unlisted[i] = at < 0 && !text.isEmpty() ? Json(text.toStdString()) : Json();
            break;
        }
        case FieldKind::text:
        case FieldKind::integer: static_cast<QLineEdit *>(editor)->setText(textOf(value)); break;
        }
        _show(i, {});
    }
    // Read back from the editors and not copied from `values`, so trimming, number formatting and
    // defaults are already in the clean state and do not count as changes.
    _clean = body();
}

Json FormFields::_valueOf(std::size_t index) const {
    QWidget *editor = _controls[index].editor;
    switch (_fields[index].kind) {
    case FieldKind::toggle: return static_cast<QCheckBox *>(editor)->isChecked();
    case FieldKind::multiline: return static_cast<QPlainTextEdit *>(editor)->toPlainText().trimmed().toStdString();
    case FieldKind::choice: {
        if (!_unlisted[index].is_null()) return _unlisted[index];
        const std::string value = static_cast<QComboBox *>(editor)->currentData().toString().toStdString();
        // An item with empty data, or a box with no items, gives null and not an empty string.
        return value.empty() ? Json() : Json(value);
    }
    case FieldKind::text: return static_cast<QLineEdit *>(editor)->text().trimmed().toStdString();
    case FieldKind::integer: {
        const std::optional<std::int64_t> number =
            parseIntegerText(static_cast<QLineEdit *>(editor)->text().toStdString());
        // Text that does not parse as a whole number becomes null, as an empty field does.
        return number ? Json(*number) : Json();
    }
    }
    return {};
}

// Every declared field has its key in the result, with null where it holds no value, so two bodies
// of the same form compare key by key.
Json FormFields::body() const {
    Json out = Json::object();
    for (std::size_t i = 0; i < _fields.size(); ++i) out[_fields[i].key] = _valueOf(i);
    return out;
}

// Goes through every field even after one has failed, so the person sees each refusal at once.
// Only the local checks decide the result: a server message still on show does not make it false.
bool FormFields::check() {
    bool passed = true;
    for (std::size_t i = 0; i < _fields.size(); ++i) {
        const FormField &field = _fields[i];
        QString refusal;
        // A whole-number field is checked on its text: letters are no refusal, they give null.
        if (field.check && field.kind == FieldKind::integer) {
            refusal = field.check(static_cast<QLineEdit *>(_controls[i].editor)->text().trimmed().toStdString());
        } else if (field.check && field.kind != FieldKind::toggle) {
            refusal = field.check(_valueOf(i));
        }
        // With an empty refusal the note returns to the server's message if one is stored, else to
        // the hint.
        _show(i, refusal);
        if (!refusal.isEmpty()) passed = false;
    }
    return passed;
}

void FormFields::showServerErrors(const ApiFieldErrors &errors) {
    for (std::size_t i = 0; i < _fields.size(); ++i) {
        // Messages of the previous answer go first, so a field the server no longer names returns
        // to its hint, and an empty `errors` clears them all. A message for a key that no field
        // has is not shown.
        _serverErrors[i].clear();
        const QString key = QString::fromStdString(_fields[i].key);
        for (const auto &[field, messages] : errors) {
            if (field == key && !messages.isEmpty()) {
                _serverErrors[i] = messages.front();
                break;
            }
        }
        _show(i, {});
    }
}

// The one place that writes a note after construction. A local refusal goes before the stored
// server error, and that before the hint.
void FormFields::_show(std::size_t index, const QString &localRefusal) {
    QLabel *note = _controls[index].note;
    const QString refusal = localRefusal.isEmpty() ? _serverErrors[index] : localRefusal;
    const QString hint = _fields[index].hint;
    note->setText(refusal.isEmpty() ? hint : refusal);
    // Holds the refusal apart from the text, so refusal() can tell it from a hint; it is empty
    // when only the hint shows.
    note->setProperty("refusal", refusal);
    AppStyle::mark(note, AppStyle::toneProperty, refusal.isEmpty() ? QVariant() : QVariant(AppStyle::toneName(TextTone::error)));
    note->setVisible(!note->text().isEmpty());
}

// Null for a key the form does not declare; with a repeated key the first field answers.
QWidget *FormFields::editor(const std::string &key) const {
    for (std::size_t i = 0; i < _fields.size(); ++i) {
        if (_fields[i].key == key) return _controls[i].editor;
    }
    return nullptr;
}

QString FormFields::refusal(const std::string &key) const {
    for (std::size_t i = 0; i < _fields.size(); ++i) {
        if (_fields[i].key == key) return _controls[i].note->property("refusal").toString();
    }
    return {};
}

}  // namespace kelu

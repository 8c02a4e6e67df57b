/*
 * Builds small label, field and note groups for forms, and reduces the server's error lists to one
 * message per key. Widgets are made without a parent and get one when their layout is installed on
 * a widget, so the caller has to place what it is handed. Notes come in two forms:
 * addFormFieldNote() makes a label with fixed text, while the helpers that take a FieldNotes
 * register a line that can change later.
 */
#include "presentation/kit/form_field_parts.h"

#include "core/theme/app_style.h"
#include "core/theme/app_tokens.h"
#include "presentation/kit/field_notes.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kelu {

QLabel *formFieldLabel(const QString &text) {
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("fieldLabel"));
    return label;
}

void addFormFieldNote(QVBoxLayout *column, const QString &errorText, const QString &noteText) {
    if (errorText.isEmpty() && noteText.isEmpty()) return;
    // The error hides the note when both are given.
    const bool error = !errorText.isEmpty();
    auto *under = new QLabel(error ? errorText : noteText);
    under->setObjectName(error ? QStringLiteral("fieldError") : QStringLiteral("fieldNote"));
    if (error) AppStyle::setTone(under, TextTone::error);
    under->setWordWrap(true);
    column->addWidget(under);
}

QWidget *labelledField(const QString &label, QWidget *field, FieldNotes *notes, const std::string &key) {
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::hair);
    if (!label.isEmpty()) column->addWidget(formFieldLabel(label));
    column->addWidget(field);
    // Registered with an empty note, so the line has words only when a refusal, a server error or
    // a later setNote() supplies them.
    if (notes) notes->add(column, key, QString());
    return box;
}

QLineEdit *notedLineEdit(QVBoxLayout *column, FieldNotes &notes, const std::string &key, const QString &label,
                         const QString &value, int limit, const QString &note) {
    column->addWidget(formFieldLabel(label));
    auto *edit = new QLineEdit(value);
    edit->setObjectName(QStringLiteral("field_") + QString::fromStdString(key));
    // Set after the value, so a value longer than the limit is cut to it here.
    edit->setMaxLength(limit);
    column->addWidget(edit);
    notes.add(column, key, note);
    return edit;
}

std::map<std::string, QString> firstFieldMessages(const ApiFieldErrors &errors) {
    std::map<std::string, QString> first;
    for (const auto &[key, messages] : errors) {
        // A field with an empty message list gets no entry, so a lookup that finds the key also
        // finds a message.
        if (!messages.isEmpty()) first.emplace(key.toStdString(), messages.front());
    }
    return first;
}

// The pointer passed in is overwritten with the new layout; the returned widget owns that layout.
QWidget *sectionColumn(QVBoxLayout *&column, int spacing) {
    auto *body = new QWidget;
    column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return body;
}

}  // namespace kelu

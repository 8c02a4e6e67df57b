/*
 * Keeps one label and its fallback note for each key, and rewrites the labels from two error maps
 * on every show(). Until that call a new label has no text, and a note changed through setNote()
 * is stored but not yet seen.
 */
#include "presentation/kit/field_notes.h"

#include "core/theme/app_style.h"
#include "core/theme/app_palette.h"
#include "core/utils/q_text.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kelu {

QLabel *FieldNotes::add(QVBoxLayout *column, const std::string &key, const QString &note) {
    auto *label = new QLabel;
    label->setObjectName(QStringLiteral("under_") + qText(key));
    label->setWordWrap(true);
    column->addWidget(label);
    // Adding a key again replaces its entry, and show() no longer reaches the earlier label. The
    // map holds plain pointers, so clear() has to come before the next show() once the labels are
    // deleted.
    _lines[key] = {label, note};
    return label;
}

void FieldNotes::setNote(const std::string &key, const QString &note) {
    if (const auto found = _lines.find(key); found != _lines.end()) found->second.second = note;
}

// The notes take their colours from the sheet in force, whatever the palette handed.
void FieldNotes::show(const AppPalette &, const std::map<std::string, QString> &refusals,
                      const std::map<std::string, QString> &serverErrors) {
    for (auto &[key, entry] : _lines) {
        auto &[label, note] = entry;
        QString error;
        // The form's own refusal goes before the server's message for the same key.
        if (const auto refused = refusals.find(key); refused != refusals.end()) error = refused->second;
        else if (const auto server = serverErrors.find(key); server != serverErrors.end()) error = server->second;
        label->setText(error.isEmpty() ? note : error);
        AppStyle::setLook(label, {.size = TextSize::caption, .tone = error.isEmpty() ? TextTone::secondary : TextTone::error});
        label->setVisible(!label->text().isEmpty());
    }
}

QLabel *FieldNotes::line(const std::string &key) const {
    const auto found = _lines.find(key);
    return found == _lines.end() ? nullptr : found->second.first;
}

}  // namespace kelu

/*
 * Pairs each load with the values that announce it, then rebuilds a column of cards from it.
 * loadedBy stores what takes the load in and returns a running number; setValues runs it and
 * builds when that number comes back, and otherwise just renews the baseline that dirty compares
 * with. Refusals of the check and messages of the server are held apart, and showNotes passes both
 * to the notes.
 */
#include "presentation/kit/loaded_part.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_tokens.h"
#include "presentation/kit/form_field_parts.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kelu {

LoadedPart::LoadedPart(QString rootName, std::string loadKey) : _rootName(std::move(rootName)), _loadKey(std::move(loadKey)) {}

QWidget *LoadedPart::widget() {
    if (!_root) {
        _root = new QWidget;
        _root->setObjectName(_rootName);
        auto *layout = new QVBoxLayout(_root);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(AppSpace::m);
    }
    return _root;
}

Json LoadedPart::loadedBy(std::function<void()> take) {
    _pending = std::move(take);
    // Two loads give 1 and 2; once the second has started, values carrying 1 no longer match.
    return Json{{_loadKey, ++_loads}};
}

void LoadedPart::setValues(const Json &values) {
    if (!_pending || jsonField(values, _loadKey) != Json(_loads)) {
        // After a save: what the cards hold is what is stored.
        _clean = value();
        return;
    }
    const std::function<void()> take = std::move(_pending);
    // Cleared before the call, since a moved-from function has no defined content; the same values
    // handed in twice then take the load once.
    _pending = nullptr;
    take();
    _refusals.clear();
    _serverErrors.clear();
    widget();
    build();
    _clean = value();
}

bool LoadedPart::dirty() const { return built() && value() != _clean; }

bool LoadedPart::check() {
    takeFields();
    _refusals.clear();
    refuse(_refusals);
    showNotes();
    return _refusals.empty();
}

void LoadedPart::showServerErrors(const ApiFieldErrors &errors) {
    _serverErrors = firstFieldMessages(errors);
    showNotes();
}

void LoadedPart::build() {
    // _fields and _choices hold plain pointers to widgets that are deleted below, so they are
    // emptied first.
    _fields.clear();
    _choices.clear();
    _notes.clear();
    forgetShown();
    auto *layout = static_cast<QVBoxLayout *>(widget()->layout());
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    addCards(layout);
    showNotes();
}

void LoadedPart::showNotes() {
    if (_root) _notes.show(AppColors::paletteOf(_root), _refusals, _serverErrors);
}

QLineEdit *LoadedPart::text(QVBoxLayout *column, const std::string &key, const QString &label, const std::string &value, int limit,
                            const QString &note) {
    QLineEdit *edit = notedLineEdit(column, _notes, key, label, QString::fromStdString(value), limit, note);
    _fields[key] = edit;
    return edit;
}

QLabel *LoadedPart::under(QVBoxLayout *column, const std::string &key, const QString &note) { return _notes.add(column, key, note); }

QLineEdit *LoadedPart::field(const std::string &key) const {
    const auto found = _fields.find(key);
    return found == _fields.end() ? nullptr : found->second;
}

QComboBox *LoadedPart::choice(const std::string &key) const {
    const auto found = _choices.find(key);
    return found == _choices.end() ? nullptr : found->second;
}

QString LoadedPart::noteUnder(const std::string &key) const {
    const QLabel *line = _notes.line(key);
    // Visibility is asked relative to the root, so the text is found even while the form itself is
    // not on screen.
    return !line || !_root || !line->isVisibleTo(_root) ? QString() : line->text();
}

}  // namespace kelu

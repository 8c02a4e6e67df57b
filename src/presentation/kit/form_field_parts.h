// The pieces the kit's form fields stand on: the label above a field and the error (red) or
// note under it, a labelled field with its note line, and a form section's column.
#pragma once

#include "data/network/api_exception.h"

#include <QString>

#include <map>
#include <string>

class QLabel;
class QLineEdit;
class QVBoxLayout;
class QWidget;

namespace kelu {

class FieldNotes;

QLabel *formFieldLabel(const QString &text);
// Adds the error or, without one, the note under a field; nothing when both are empty.
void addFormFieldNote(QVBoxLayout *column, const QString &errorText, const QString &noteText = {});
// The label above the field (none when empty) and, when notes are given, the note line of the
// key under it.
QWidget *labelledField(const QString &label, QWidget *field, FieldNotes *notes = nullptr, const std::string &key = {});
// A labelled one-line field named "field_<key>" that takes at most `limit` characters, added to
// `column` with the note line of its key under it.
QLineEdit *notedLineEdit(QVBoxLayout *column, FieldNotes &notes, const std::string &key, const QString &label,
                         const QString &value, int limit, const QString &note = {});
// The first message the server gave for each field it refused, by key.
std::map<std::string, QString> firstFieldMessages(const ApiFieldErrors &errors);
// A widget with a column layout of a form section's spacing (or the one given), handed back
// through `column`.
QWidget *sectionColumn(QVBoxLayout *&column, int spacing = 10);

}  // namespace kelu

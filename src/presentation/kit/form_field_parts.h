// The pieces the kit's form fields stand on: the label above a field and the error (red) or
// note under it.
#pragma once

#include <QString>

class QLabel;
class QVBoxLayout;

namespace kelu {

QLabel *formFieldLabel(const QString &text);
// Adds the error or, without one, the note under a field; nothing when both are empty.
void addFormFieldNote(QVBoxLayout *column, const QString &errorText, const QString &noteText = {});

}  // namespace kelu

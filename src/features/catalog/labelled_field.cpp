/*
 * Stacks label, control and note in a column, and keeps helper and error apart so that one label
 * can show either.
 */
#include "features/catalog/labelled_field.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_style.h"
#include "core/theme/app_tokens.h"
#include "presentation/kit/form_field_parts.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kelu::features::catalog {

LabelledField::LabelledField(const QString &label, QWidget *editor, const QString &helper, QWidget *parent)
    : QWidget(parent), _editor(editor), _note(new QLabel), _helper(helper) {
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::xxs);
    if (!label.isEmpty()) column->addWidget(formFieldLabel(label));
    column->addWidget(editor);
    _note->setObjectName(QStringLiteral("fieldNote"));
    _note->setWordWrap(true);
    column->addWidget(_note);
    // Comes after the note is in the layout and so has a parent: making a parentless label visible
    // would open it as a window of its own.
    _showNote();
}

LabelledField *LabelledField::line(const QString &label, int maxLength, const QString &helper, QWidget *parent) {
    auto *edit = new QLineEdit;
    // Zero or less leaves the limit of QLineEdit itself.
    if (maxLength > 0) edit->setMaxLength(maxLength);
    edit->setMinimumHeight(36);
    return new LabelledField(label, edit, helper, parent);
}

// Null when the control is not a QLineEdit; text() is then empty.
QLineEdit *LabelledField::lineEdit() const { return qobject_cast<QLineEdit *>(_editor); }

QString LabelledField::text() const { return lineEdit() ? lineEdit()->text() : QString(); }

void LabelledField::setError(const QString &error) {
    _error = error;
    _showNote();
}

void LabelledField::setHelper(const QString &helper) {
    _helper = helper;
    _showNote();
}

// An error only covers the helper: setError with an empty string brings the helper back. With
// neither, the note is hidden and takes no room.
void LabelledField::_showNote() {
    const bool error = !_error.isEmpty();
    _note->setText(error ? _error : _helper);
    _note->setObjectName(error ? QStringLiteral("fieldError") : QStringLiteral("fieldNote"));
    AppStyle::setTone(_note, error ? TextTone::error : TextTone::secondary);
    _note->setVisible(!_note->text().isEmpty());
}

}  // namespace kelu::features::catalog

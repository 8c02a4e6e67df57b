/*
 * Turns a form's fields into a list of tagged strings and compares two such lists to see whether
 * anything differs. An application-wide event filter takes the first list just before the first
 * key, mouse or input method event reaches the form, and changed() builds the second on demand.
 * The filter only observes: it returns false on every path, so the events go on to their widgets.
 */
#include "presentation/kit/edit_watch.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace kelu {

namespace {

// A line edit that is part of a drop-down or a number box, which count as one field.
bool partOfAnotherField(const QLineEdit *edit) {
    // The inner line edit of a drop-down or number box is its direct child, and findChildren()
    // returns it as well. Without this test a typed number would give both an "n:" and a "t:"
    // entry.
    const QWidget *up = edit->parentWidget();
    return qobject_cast<const QComboBox *>(up) || qobject_cast<const QAbstractSpinBox *>(up);
}

}  // namespace

EditWatch::EditWatch(QWidget *form) : QObject(form), _form(form) {
    setObjectName(QStringLiteral("editWatch"));
    // Presses go to the form's child widgets, not to the form, so the filter sits on the
    // application and also covers fields added later.
    qApp->installEventFilter(this);
}

EditWatch::~EditWatch() {
    if (qApp) qApp->removeEventFilter(this);
}

QStringList EditWatch::valuesOf(const QWidget *form) {
    QStringList values;
    if (!form) return values;
    for (const QWidget *field : form->findChildren<QWidget *>()) {
        if (const auto *edit = qobject_cast<const QLineEdit *>(field)) {
            if (!edit->isReadOnly() && !partOfAnotherField(edit)) values << QStringLiteral("t:") + edit->text();
        } else if (const auto *box = qobject_cast<const QComboBox *>(field)) {
            // Text and data both count, so two items that read the same but carry different data
            // differ. Filling both places in one arg() call leaves a "%2" inside the item's text
            // alone.
            values << QStringLiteral("c:%1:%2").arg(box->currentText(), box->currentData().toString());
        } else if (const auto *number = qobject_cast<const QAbstractSpinBox *>(field)) {
            values << QStringLiteral("n:") + number->text();
        } else if (const auto *text = qobject_cast<const QTextEdit *>(field)) {
            if (!text->isReadOnly()) values << QStringLiteral("m:") + text->toPlainText();
        } else if (const auto *plain = qobject_cast<const QPlainTextEdit *>(field)) {
            if (!plain->isReadOnly()) values << QStringLiteral("m:") + plain->toPlainText();
        } else if (const auto *check = qobject_cast<const QAbstractButton *>(field)) {
            if (check->isCheckable()) values << (check->isChecked() ? QStringLiteral("b:1") : QStringLiteral("b:0"));
        }
    }
    return values;
}

// False until there is a first list to compare with.
bool EditWatch::changed() const { return _before && *_before != valuesOf(_form); }

void EditWatch::kept() { _before = valuesOf(_form); }

bool EditWatch::eventFilter(QObject *watched, QEvent *event) {
    if (_before || !_form) return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress && type != QEvent::InputMethod) return false;
    // An application filter also sees events of objects that are not widgets; the static_cast
    // below is valid only after this test.
    if (!watched->isWidgetType()) return false;
    auto *widget = static_cast<QWidget *>(watched);
    // The first touch of the form: what it holds now is what the person started from.
    if (widget == _form || _form->isAncestorOf(widget)) _before = valuesOf(_form);
    return false;
}

}  // namespace kelu

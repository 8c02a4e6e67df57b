/*
 * Builds the column and its watch on first use and passes the form's calls on to the functions the
 * screen has set.
 */
#include "presentation/kit/screen_form_part.h"

#include "presentation/kit/edit_watch.h"

#include <QVBoxLayout>

namespace kelu {

QWidget *ScreenFormPart::widget() {
    if (_widget) return _widget;
    _widget = new QWidget;
    _column = new QVBoxLayout(_widget);
    _column->setContentsMargins(0, 0, 0, 0);
    _watch = new EditWatch(_widget);
    return _widget;
}

QVBoxLayout *ScreenFormPart::column() {
    // Makes the widget first, since _column is only set there.
    widget();
    return _column;
}

void ScreenFormPart::setValues(const Json &values) {
    if (fill) fill(values);
}

bool ScreenFormPart::dirty() const {
    if (changed) return changed();
    // With no widget made yet there is no watch, and the part counts as unchanged.
    return _watch && _watch->changed();
}

void ScreenFormPart::showServerErrors(const ApiFieldErrors &errors) {
    if (showErrors) showErrors(errors);
}

void ScreenFormPart::kept() {
    if (_watch) _watch->kept();
}

}  // namespace kelu

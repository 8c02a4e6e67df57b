// A refused save told under a declared form's fields: the server refused the body (HTTP 422)
// and the form shows one of its field errors under a field. Such a refusal needs no snackbar; a
// refusal that names no field the form shows still has its message told.
#pragma once

#include <exception>

class QWidget;

namespace kelu {

class FormFields;
class FormPage;

bool toldUnderFields(std::exception_ptr error, const FormFields &form);
// Gives the form page that rule (through FailureTold).
void tellRefusalsUnderFields(FormPage *page);

// Whether the server refused the body (HTTP 422) naming at least one field.
bool refusedWithFieldErrors(std::exception_ptr error);
// Gives a form whose own controls show every field error of a refused body (a part laid out by
// its screen) the rule that such a refusal needs no snackbar.
void tellFieldRefusalsInPlace(QWidget *page);

}  // namespace kelu

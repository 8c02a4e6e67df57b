// A refused save told under a declared form's fields: the server refused the body (HTTP 422)
// and the form shows one of its field errors under a field. Such a refusal needs no snackbar; a
// refusal that names no field the form shows still has its message told.
#pragma once

#include <exception>

namespace kelu {

class FormFields;
class FormPage;

bool toldUnderFields(std::exception_ptr error, const FormFields &form);
// Gives the form page that rule (through FailureTold).
void tellRefusalsUnderFields(FormPage *page);

}  // namespace kelu

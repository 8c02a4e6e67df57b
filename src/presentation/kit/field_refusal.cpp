/*
 * Judges from a caught exception whether the form already tells the failure, and installs that
 * judgement on a page as a FailureTold check. Both rules accept status 422 alone; one then asks
 * what the form's notes show, the other whether the error names a field.
 */
#include "presentation/kit/field_refusal.h"

#include "data/network/api_exception.h"
#include "presentation/kit/failure_told.h"
#include "presentation/kit/form_fields.h"
#include "presentation/kit/form_page.h"

#include <QPointer>

namespace kelu {

bool toldUnderFields(std::exception_ptr error, const FormFields &form) {
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &api) {
        if (api.statusCode() != 422) return false;
    } catch (...) {
        return false;
    }
    // refusal() reads what the notes show at this moment, so the server's errors must be on the
    // form before this is asked.
    for (const FormField &field : form.fields()) {
        if (!form.refusal(field.key).isEmpty()) return true;
    }
    return false;
}

void tellRefusalsUnderFields(FormPage *page) {
    FailureTold::install(page, [page = QPointer<FormPage>(page)](std::exception_ptr error) {
        return page && page->form() && toldUnderFields(error, *page->form());
    });
}

bool refusedWithFieldErrors(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &api) {
        return api.statusCode() == 422 && !api.fieldErrors().empty();
    } catch (...) {
        return false;
    }
}

void tellFieldRefusalsInPlace(QWidget *page) { FailureTold::install(page, refusedWithFieldErrors); }

}  // namespace kelu

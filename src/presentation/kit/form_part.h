// FormPart: a custom section of a declared form, for what is no plain field (a lines editor, a
// party field, a group of controls that depend on one another). The part builds its widget once
// and reports to the frame what the frame needs of every section: its share of the request body,
// whether a person changed it, its check before a save and the server's field errors of a
// refused body. The frame places its widget, merges its value into the body, asks it before a
// save and before leaving; the part keeps its own state.
#pragma once

#include "base/json/json_utils.h"
#include "data/network/api_exception.h"

class QWidget;

namespace kelu {

class FormPart {
public:
    virtual ~FormPart() = default;

    // The part's widget, made on the first call; the form takes it.
    virtual QWidget *widget() = 0;
    // Its share of the body: an object whose keys join the body's; null: it adds nothing.
    virtual Json value() const { return Json(); }
    // Fills it from a record's values (all of them: it takes those of its keys); it is clean
    // afterwards.
    virtual void setValues(const Json &values) { (void)values; }
    // Whether what it holds differs from what it was filled with.
    virtual bool dirty() const { return false; }
    // Checks what it holds, shows each refusal itself, and says whether it passed.
    virtual bool check() { return true; }
    // The field errors of a refused body (all of them: it shows those of its keys), until the
    // next call; an empty list clears them.
    virtual void showServerErrors(const ApiFieldErrors &errors) { (void)errors; }
};

}  // namespace kelu

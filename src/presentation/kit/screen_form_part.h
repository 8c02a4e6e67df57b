// ScreenFormPart: the one part of a declared form whose screen lays out its controls itself (a
// header whose fields follow one another, rows that come and go, cards built again after each
// change). The part gives the screen an empty column to fill and asks the screen, through the
// functions it is handed, for what the frame needs: the part's share of the body, its check
// before a save, the server's field errors of a refused body, what a record's values fill.
// Whether a person changed it is the screen's answer when it gives one, else an EditWatch over
// the column (what the controls hold since the first key or mouse press in them).
#pragma once

#include "presentation/kit/form_part.h"

#include <QPointer>

#include <functional>

class QVBoxLayout;

namespace kelu {

class EditWatch;

class ScreenFormPart : public FormPart {
public:
    QWidget *widget() override;
    Json value() const override { return body ? body() : Json(); }
    void setValues(const Json &values) override;
    bool dirty() const override;
    bool check() override { return !passes || passes(); }
    void showServerErrors(const ApiFieldErrors &errors) override;

    // The column the screen fills (no margins), made with the widget.
    QVBoxLayout *column();
    // Takes what the controls hold now as unchanged (a form that stays open after a save).
    void kept();

    std::function<Json()> body;
    std::function<bool()> passes;
    std::function<void(const ApiFieldErrors &)> showErrors;
    std::function<void(const Json &)> fill;
    std::function<bool()> changed;

private:
    QPointer<QWidget> _widget;
    QVBoxLayout *_column = nullptr;
    EditWatch *_watch = nullptr;
};

}  // namespace kelu

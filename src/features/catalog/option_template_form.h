// OptionTemplateForm: the form of one template of the option library, declared on the kit's form
// frame, over a working copy (the library's template is not touched until the save ends well).
// Its one part shows the group editor for the copy's active values (one blank value when none is
// active) and, for a template items carry, a note that the edit reaches them only by a sync; it
// refuses an invalid template before anything is sent. The save sends the template with its
// stopped values as they came (the server keeps only what it is sent); a new template takes the
// sort position given, under the frame's submission key (a save whose answer was lost is made
// once). The frame gives the busy save and Ctrl+S, the failure's words and the question before
// a changed form goes (in the library's words), by its back control too. A save closes the form
// with the result true over the page that opened it; a form shown as a window of its own closes
// its window.
#pragma once

#include "data/models/restaurant/option_template.h"
#include "presentation/kit/form_page.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class QPushButton;

namespace kelu {

class CatalogApi;

namespace features::catalog {

class OptionGroupEditor;
class OptionTemplatePart;

class OptionTemplateForm : public FormPage {
    Q_OBJECT
public:
    OptionTemplateForm(std::shared_ptr<CatalogApi> api, std::optional<AppSession> session, std::optional<rest::OptionTemplate> stored,
                       std::int64_t sort, QWidget *parent = nullptr);

    bool saving() const { return busy(); }
    const rest::OptionTemplate &draft() const;
    OptionGroupEditor *editor() const;
    QPushButton *backButton() const { return _back; }

    void save() { submit(); }
    // Goes back as a person does: a changed form asks first.
    void leave();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    OptionTemplateForm(std::shared_ptr<CatalogApi> api, std::optional<AppSession> session, std::shared_ptr<OptionTemplatePart> part,
                       QWidget *parent);

    std::shared_ptr<OptionTemplatePart> _part;
    QPushButton *_back = nullptr;
};

}  // namespace features::catalog

}  // namespace kelu

// OptionTemplateForm: the form of one template of the option library, declared on the kit's form
// frame, over a working copy (the library's template is not touched until the save ends well).
// Its one part shows the group editor for the copy's active values (one blank value when none is
// active) and, for a template items carry, a note that the edit reaches them only by a sync; it
// refuses an invalid template before anything is sent. The save sends the template with its
// stopped values as they came (the server keeps only what it is sent); a new template takes the
// sort position given. The frame gives the busy save and Ctrl+S, the failure's words and the
// question before a changed form goes (in the library's words), by its back control too.
#pragma once

#include "data/models/restaurant/option_template.h"
#include "presentation/kit/form_page.h"

#include <QCoro/QCoroTask>

#include <functional>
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
    // closed: after a save (true) or when left (false).
    OptionTemplateForm(std::shared_ptr<CatalogApi> api, std::optional<AppSession> session, std::optional<rest::OptionTemplate> stored,
                       std::int64_t sort, std::function<void(bool saved)> closed, QWidget *parent = nullptr);

    bool saving() const { return busy(); }
    const rest::OptionTemplate &draft() const;
    OptionGroupEditor *editor() const;
    QPushButton *backButton() const { return _back; }

    void save() { submit(); }
    void leave();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    OptionTemplateForm(std::shared_ptr<CatalogApi> api, std::optional<AppSession> session, std::shared_ptr<OptionTemplatePart> part,
                       std::function<void(bool)> closed, QWidget *parent);
    void _close(bool saved);

    std::shared_ptr<OptionTemplatePart> _part;
    std::function<void(bool)> _closed;
    bool _done = false;
    QPushButton *_back = nullptr;
};

}  // namespace features::catalog

}  // namespace kelu

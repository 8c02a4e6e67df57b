// OptionTemplateForm: the form of one template of the option library, over a working copy
// (the library's template is not touched until the save ends well). It shows the group editor
// for the copy's active values (one blank value when none is active) and, for a template items
// carry, a note that the edit reaches them only by a sync. The save sends the template with its
// stopped values as they came (the server keeps only what it is sent); a new template takes
// the sort position given. Leaving after a change asks first.
#pragma once

#include "data/models/restaurant/option_template.h"
#include "presentation/kit/page.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class QPushButton;

namespace kelu {

class CatalogApi;
class InvSubmitButton;

namespace features::catalog {

class OptionGroupEditor;

class OptionTemplateForm : public Page {
    Q_OBJECT
public:
    // closed: after a save (true) or when left (false).
    OptionTemplateForm(std::shared_ptr<CatalogApi> api, std::optional<AppSession> session, std::optional<rest::OptionTemplate> stored,
                       std::int64_t sort, std::function<void(bool saved)> closed, QWidget *parent = nullptr);

    bool dirty() const { return _dirty; }
    bool saving() const { return _saving; }
    const rest::OptionTemplate &draft() const { return _draft; }
    OptionGroupEditor *editor() const { return _editor; }
    InvSubmitButton *saveButton() const { return _save; }
    QPushButton *backButton() const { return _back; }

    void save();
    void leave();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void _close(bool saved);

    std::shared_ptr<CatalogApi> _api;
    std::optional<rest::OptionTemplate> _stored;
    rest::OptionTemplate _draft;
    std::function<void(bool)> _closed;
    bool _dirty = false;
    bool _saving = false;
    bool _done = false;
    OptionGroupEditor *_editor = nullptr;
    InvSubmitButton *_save = nullptr;
    QPushButton *_back = nullptr;
};

}  // namespace features::catalog

}  // namespace kelu

// ItemOptionsPage: the option groups of one item (sizes, extras, doneness), pushed from the
// product form of a stored item. It loads the item's groups and shows the active ones with
// their active values, one card each with the group editor; a card's menu detaches a group
// from its library template, moves it up or down or deletes it. The whole list is saved in one
// PUT, the stopped groups and values sent back as they came (the server keeps only what it is
// sent). A template of the library is copied onto the item on the server, after a question
// when there are unsaved edits, and the list loads again. Leaving with unsaved edits asks
// first. Every change needs "catalog.items.update"; without it the groups show read-only. It stands
// on the kit's form frame: the frame loads the groups, saves them (the button or Ctrl+S, busy
// while it runs) and asks before changed groups go, in the options' own words.
#pragma once

#include "data/models/restaurant/option_group.h"
#include "data/models/restaurant/option_template.h"
#include "presentation/kit/form_page.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kelu {

class CatalogApi;
class SubmitButton;
class ScreenFormPart;

namespace features::catalog {

class CatalogCard;
class OptionGroupEditor;

class ItemOptionsPage : public FormPage {
    Q_OBJECT
public:
    // chooseTemplate: picks a template of the library (none: the dialog); `applied` are the
    // template ids the shown groups carry.
    using TemplateChooser = std::function<QCoro::Task<std::optional<rest::OptionTemplate>>(
        QWidget *, std::vector<rest::OptionTemplate>, std::vector<std::int64_t> applied)>;

    ItemOptionsPage(std::shared_ptr<CatalogApi> api, std::optional<AppSession> session, std::int64_t itemId, QString itemName,
                      QWidget *parent = nullptr, TemplateChooser chooseTemplate = {});

    bool dirty() const { return _dirty; }
    bool saving() const { return busy(); }
    bool mayChange() const;
    const std::vector<std::shared_ptr<rest::OptionGroup>> &groups() const { return _groups; }

    // The controls, for tests.
    QToolButton *libraryButton() const { return _library; }
    QPushButton *addGroupButton() const { return _addGroup; }
    // Null without the right to change the groups, and while they load.
    SubmitButton *saveButton() const;
    QPushButton *backButton() const { return _back; }
    std::vector<QWidget *> cards() const;
    OptionGroupEditor *editorAt(int index) const;
    // The menu entries of a card, in order: their texts and actions.
    std::vector<std::pair<QString, std::function<void()>>> menuOf(int index) const;

    void save() { submit(); }
    void addGroup();
    void addFromLibrary();
    // Closes the screen (pops it off its stack) after mayLeave: at once without unsaved edits,
    // else after the person's answer.
    void leave();

    // What a load or a save read, until the frame shows it.
    struct Read;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    ItemOptionsPage(std::shared_ptr<CatalogApi> api, std::optional<AppSession> session, std::int64_t itemId, QString itemName,
                      QWidget *parent, TemplateChooser chooseTemplate, std::shared_ptr<Read> read, std::shared_ptr<ScreenFormPart> part);
    void _showGroups(std::vector<rest::OptionGroup> loaded);
    bool _valid() const;
    QCoro::Task<void> _store(QString key);
    void _touch(bool rebuild);
    void _rebuild();
    void _setDirty(bool dirty);
    QWidget *_card(int index);
    QCoro::Task<std::optional<rest::OptionTemplate>> _choose(std::vector<rest::OptionTemplate> library,
                                                             std::vector<std::int64_t> applied);

    std::shared_ptr<CatalogApi> _api;
    std::int64_t _itemId;
    QString _itemName;
    TemplateChooser _chooseTemplate;
    std::shared_ptr<Read> _read;
    std::shared_ptr<ScreenFormPart> _part;
    std::vector<rest::OptionGroup> _loaded;
    std::vector<std::shared_ptr<rest::OptionGroup>> _groups;
    bool _dirty = false;
    bool _leaving = false;

    QVBoxLayout *_column = nullptr;
    QLabel *_empty = nullptr;
    QToolButton *_library = nullptr;
    QPushButton *_addGroup = nullptr;
    QPushButton *_back = nullptr;
};

}  // namespace features::catalog

}  // namespace kelu

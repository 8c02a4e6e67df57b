// OptionApplyDialog: copies a library template onto items: all items of an item group, and/or
// items found by name or code (searched 350 ms after the last keystroke; an empty search empties
// the results at once; an item already chosen shows disabled). "Apply" needs a group or an item
// and is busy while the request runs, when neither it nor cancel reacts. It closes with the
// number of items the template was added to; a failure keeps it open with its choices.
#pragma once

#include "data/models/catalog/item.h"
#include "data/models/restaurant/option_template.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;
class QVBoxLayout;

namespace kelu {

class CatalogApi;
class TaskLauncher;

namespace features::catalog {

class OptionApplyDialog : public QDialog {
    Q_OBJECT
public:
    OptionApplyDialog(QWidget *parent, std::shared_ptr<CatalogApi> api, rest::OptionTemplate optionTemplate);

    QComboBox *groupChoice() const { return _group; }
    QLineEdit *searchField() const { return _search; }
    QListWidget *results() const { return _results; }
    QPushButton *applyButton() const { return _apply; }
    QPushButton *cancelButton() const { return _cancel; }
    const std::vector<rest::Item> &chosenItems() const { return _chosen; }
    bool groupsLoaded() const { return _groupsLoaded; }
    bool searching() const { return _searching; }
    // The count of the last apply that ended well.
    std::shared_ptr<std::optional<std::int64_t>> added() const { return _added; }

    void submit();

private:
    void _onSearch();
    void _showResults(std::vector<rest::Item> items);
    void _showChosen();
    void _follow();

    std::shared_ptr<CatalogApi> _api;
    rest::OptionTemplate _template;
    TaskLauncher *_tasks;
    QComboBox *_group = nullptr;
    QLineEdit *_search = nullptr;
    QTimer *_timer = nullptr;
    QListWidget *_results = nullptr;
    QWidget *_chosenBox = nullptr;
    QVBoxLayout *_chosenRows = nullptr;
    QPushButton *_apply = nullptr;
    QPushButton *_cancel = nullptr;
    std::vector<rest::Item> _found;
    std::vector<rest::Item> _chosen;
    bool _groupsLoaded = false;
    bool _searching = false;
    bool _submitting = false;
    std::shared_ptr<std::optional<std::int64_t>> _added = std::make_shared<std::optional<std::int64_t>>();
};

// Shows the dialog; the number of items the template was added to, or none when cancelled.
QCoro::Task<std::optional<std::int64_t>> applyOptionTemplateTo(QWidget *context, std::shared_ptr<CatalogApi> api,
                                                               rest::OptionTemplate optionTemplate);

}  // namespace features::catalog

}  // namespace kelu

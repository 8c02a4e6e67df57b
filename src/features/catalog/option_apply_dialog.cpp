/*
 * Lets a person gather targets for a template, a group and single items, and sends them in one
 * request. Typing restarts a timer, whose end starts the search; a click on a result moves the
 * item from _found to _chosen, which is drawn as removable chips. _follow derives the state of
 * both buttons from the choices and _submitting, so it has to run after each change of these.
 * Requests go through _tasks, and their callbacks check a QPointer because the dialog may be gone
 * when the answer comes.
 */
#include "features/catalog/option_apply_dialog.h"

#include "presentation/kit/layout_emptying.h"

#include "base/text/trimmed.h"
#include "features/catalog/option_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_style.h"
#include "data/api/catalog/catalog_api.h"
#include "presentation/kit/form_field_parts.h"
#include "presentation/kit/modal_result.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/task_launcher.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace kelu::features::catalog {

namespace {

constexpr int kApplySearchDelayMs = 350;

// The arguments are taken by value so that they live in the coroutine itself: the api and the list
// of items last until the request ends, whatever becomes of the dialog.
QCoro::Task<std::int64_t> applyToItems(std::shared_ptr<CatalogApi> api, std::int64_t id, std::vector<std::int64_t> items,
                                       std::optional<std::int64_t> group) {
    co_return co_await api->applyOptionTemplate(id, std::move(items), group);
}

}  // namespace

OptionApplyDialog::OptionApplyDialog(QWidget *parent, std::shared_ptr<CatalogApi> api, rest::OptionTemplate optionTemplate)
    : QDialog(parent), _api(std::move(api)), _template(std::move(optionTemplate)), _tasks(new TaskLauncher(this, QStringLiteral("optionApply"))) {
    setObjectName(QStringLiteral("optionApplyDialog"));
    const QString title = OptionTexts::optionsApplyName().replace(QStringLiteral("{n}"), QString::fromStdString(_template.name));
    setWindowTitle(title);
    setMinimumWidth(420);
    auto *column = new QVBoxLayout(this);
    auto *heading = new QLabel(title);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    column->addWidget(heading);

    column->addWidget(formFieldLabel(OptionTexts::optionsGroupItems()));
    _group = new QComboBox;
    _group->setObjectName(QStringLiteral("applyGroup"));
    // The invalid QVariant stands for "no group"; _follow and submit test isValid(), not the id.
    _group->addItem(QStringLiteral("—"), QVariant());  // no group
    // Connected only after the first entry is in: adding it makes it current, and _follow would
    // then run before the two buttons exist.
    connect(_group, &QComboBox::currentIndexChanged, this, [this] { _follow(); });
    column->addWidget(_group);

    column->addWidget(formFieldLabel(OptionTexts::optionsSpecificItems()));
    _search = new QLineEdit;
    _search->setObjectName(QStringLiteral("applySearch"));
    _search->setPlaceholderText(OptionTexts::optionsSearchHint());
    _search->setClearButtonEnabled(true);
    column->addWidget(_search);
    _timer = new QTimer(this);
    _timer->setSingleShot(true);
    _timer->setInterval(kApplySearchDelayMs);
    connect(_search, &QLineEdit::textChanged, this, [this] { _onSearch(); });
    connect(_timer, &QTimer::timeout, this, [this] {
        const QString text = QString::fromStdString(trimmed(_search->text().toStdString()));
        if (text.isEmpty()) return;
        _searching = true;
        QPointer<OptionApplyDialog> self = this;
        _tasks->start(
            _api->searchItems(text),
            [self](std::vector<rest::Item> items) {
                if (!self) return;
                self->_searching = false;
                self->_showResults(std::move(items));
            },
            // A failed search keeps the results it shows, without a message.
            [self](std::exception_ptr) {
                if (self) self->_searching = false;
            },
            QStringLiteral("search"));
    });
    _results = new QListWidget;
    _results->setObjectName(QStringLiteral("applyResults"));
    _results->setMaximumHeight(180);
    _results->setVisible(false);
    connect(_results, &QListWidget::itemClicked, this, [this](QListWidgetItem *entry) {
        if (!(entry->flags() & Qt::ItemIsEnabled)) return;
        const int at = _results->row(entry);
        // The list's rows and _found have the same order, as _showResults fills one from the
        // other, so the row is the index.
        if (at < 0 || at >= int(_found.size())) return;
        // Copied out first, since _showResults({}) replaces _found and deletes the clicked entry.
        // Clearing the field afterwards also runs _onSearch, which stops a timer still waiting.
        _chosen.push_back(_found[std::size_t(at)]);
        _showResults({});
        _search->clear();
        _showChosen();
        _follow();
    });
    column->addWidget(_results);
    _chosenBox = new QWidget;
    _chosenRows = new QVBoxLayout(_chosenBox);
    _chosenRows->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_chosenBox);
    auto *note = new QLabel(OptionTexts::optionsNoDuplicate());
    note->setWordWrap(true);
    AppStyle::setTone(note, TextTone::secondary);
    column->addWidget(note);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    _cancel = new QPushButton(OptionTexts::optionsCancel());
    _cancel->setObjectName(QStringLiteral("applyCancel"));
    connect(_cancel, &QPushButton::clicked, this, [this] {
        if (!_submitting) reject();
    });
    _apply = new QPushButton(OptionTexts::optionsApply());
    _apply->setObjectName(QStringLiteral("applySubmit"));
    _apply->setDefault(true);
    connect(_apply, &QPushButton::clicked, this, [this] { submit(); });
    actions->addWidget(_cancel);
    actions->addWidget(_apply);
    column->addLayout(actions);
    // Sets the first state: no chips, so their box is hidden, and "Apply" off until something is
    // chosen.
    _showChosen();
    _follow();

    QPointer<OptionApplyDialog> self = this;
    _tasks->start(
        _api->groups(),
        [self](std::vector<rest::ItemGroup> groups) {
            if (!self) return;
            for (const rest::ItemGroup &group : groups) self->_group->addItem(QString::fromStdString(group.name), qlonglong(group.id));
            self->_groupsLoaded = true;
        },
        [self](std::exception_ptr) {
            // Set after a failure too: the flag tells that loading has ended, not that there are
            // groups. The choice then offers only "—", and single items can still be picked.
            if (self) self->_groupsLoaded = true;
        },
        QStringLiteral("groups"));
}

// Each change of the text starts the wait anew: with keys at 0, 200 and 300 ms, one search goes
// out at about 650 ms. Text of blanks alone counts as empty.
void OptionApplyDialog::_onSearch() {
    _timer->stop();
    if (trimmed(_search->text().toStdString()).empty()) {
        _showResults({});
        return;
    }
    _timer->start();
}

// Replaces _found and the list together, which keeps their rows in step; an empty vector hides the
// list.
void OptionApplyDialog::_showResults(std::vector<rest::Item> items) {
    _found = std::move(items);
    _results->clear();
    for (const rest::Item &item : _found) {
        QString text = QString::fromStdString(item.name);
        if (!item.sku.empty()) text += QStringLiteral("\n") + QString::fromStdString(item.sku);
        auto *entry = new QListWidgetItem(text, _results);
        // Compared by id, so an item that was chosen in an earlier search is recognised in a new
        // one. The disabled entry keeps it from entering _chosen twice.
        const bool taken = std::any_of(_chosen.begin(), _chosen.end(), [&item](const rest::Item &chosen) { return chosen.id == item.id; });
        if (taken) entry->setFlags(entry->flags() & ~Qt::ItemIsEnabled);
    }
    _results->setVisible(!_found.empty());
}

void OptionApplyDialog::_showChosen() {
    emptyLayout(_chosenRows);
    for (const rest::Item &item : _chosen) {
        auto *chip = new QPushButton(QString::fromStdString(item.name) + QStringLiteral("  ✕"));
        chip->setObjectName(QStringLiteral("chosen_%1").arg(item.id));
        chip->setToolTip(OptionTexts::optionsRemoveChosen());
        chip->setFlat(true);
        // The handler keeps a copy of the id, because `item` refers into _chosen, which changes
        // before the click and in the handler itself.
        const std::int64_t id = item.id;
        connect(chip, &QPushButton::clicked, this, [this, id] {
            if (_submitting) return;
            std::erase_if(_chosen, [id](const rest::Item &chosen) { return chosen.id == id; });
            _showChosen();
            _follow();
        });
        _chosenRows->addWidget(chip);
    }
    _chosenBox->setVisible(!_chosen.empty());
}

// A group alone or one item alone is enough for "Apply"; while a request runs both buttons are
// off.
void OptionApplyDialog::_follow() {
    const bool anything = !_chosen.empty() || _group->currentData().isValid();
    _apply->setEnabled(anything && !_submitting);
    _cancel->setEnabled(!_submitting);
}

void OptionApplyDialog::submit() {
    const QVariant group = _group->currentData();
    // submit is public and can be called without the button, so it checks the conditions itself. A
    // template without an id stops here too, as the id is dereferenced below.
    if (_submitting || !_template.id || (_chosen.empty() && !group.isValid())) return;
    // Set before the request starts, so that a second call returns above and the chips can no
    // longer be removed.
    _submitting = true;
    _follow();
    std::vector<std::int64_t> items;
    for (const rest::Item &item : _chosen) items.push_back(item.id);
    const std::optional<std::int64_t> groupId = group.isValid() ? std::optional<std::int64_t>(group.toLongLong()) : std::nullopt;
    QPointer<OptionApplyDialog> self = this;
    _tasks->start(
        applyToItems(_api, *_template.id, std::move(items), groupId),
        [self](std::int64_t added) {
            if (!self) return;
            *self->_added = added;
            // The count is stored before accept(), since applyOptionTemplateTo reads it once the
            // dialog has closed.
            self->accept();
        },
        [self](std::exception_ptr error) {
            if (!self) return;
            // Cleared before _follow, which would otherwise leave the buttons off; the choices are
            // untouched, so the person can try again.
            self->_submitting = false;
            self->_follow();
            showError(self, TaskLauncher::messageOf(error, OptionTexts::optionsApplyFailed()));
        },
        QStringLiteral("apply"));
}

QCoro::Task<std::optional<std::int64_t>> applyOptionTemplateTo(QWidget *context, std::shared_ptr<CatalogApi> api,
                                                               rest::OptionTemplate optionTemplate) {
    auto *dialog = new OptionApplyDialog(context, std::move(api), std::move(optionTemplate));
    // Taken before the wait: the shared pointer keeps the count readable afterwards without going
    // through the dialog.
    const std::shared_ptr<std::optional<std::int64_t>> added = dialog->added();
    const int result = co_await runModal(dialog);
    std::optional<std::int64_t> out;
    // Any other way of closing gives none, which differs from an accepted apply that added 0
    // items.
    if (result == QDialog::Accepted) out = *added;
    co_return out;
}

}  // namespace kelu::features::catalog

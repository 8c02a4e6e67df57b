#include "presentation/kit/list_page.h"

#include "core/l10n/page_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "presentation/kit/list_row_delegate.h"
#include "presentation/kit/paged_list_controller.h"
#include "presentation/kit/paged_list_view.h"
#include "presentation/shell/desk_command_scope.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QListView>
#include <QPushButton>
#include <QStyle>

namespace kelu {

namespace {

Page::State stateOf(PagedListModel::Shows shows) {
    switch (shows) {
    case PagedListModel::Shows::skeleton: return Page::State::loading;
    case PagedListModel::Shows::error: return Page::State::error;
    case PagedListModel::Shows::empty: return Page::State::empty;
    case PagedListModel::Shows::rows: break;
    }
    return Page::State::content;
}

}  // namespace

ListPage::ListPage(ListPageDecl decl, std::optional<AppSession> session, std::function<void(const std::string &)> go,
                   QWidget *parent)
    : Page(decl.page, std::move(session), parent), _listDecl(std::move(decl)), _go(std::move(go)) {
    if (locked()) return;
    if (!_listDecl.filters.empty()) {
        *_filter = _listDecl.filters.front().value;
        auto *row = new QHBoxLayout;
        row->setSpacing(0);
        _segments = new QButtonGroup(this);
        _segments->setExclusive(true);
        const AppPalette &palette = AppColors::paletteOf(this);
        int number = 0;
        for (const ListFilter &choice : _listDecl.filters) {
            auto *segment = new QPushButton(choice.label);
            segment->setObjectName(QStringLiteral("segment%1").arg(number));
            segment->setCheckable(true);
            segment->setChecked(number == 0);
            segment->setMinimumHeight(34);
            segment->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; padding: 0 18px; background: transparent; color: %2; } "
                                                  "QPushButton:checked { background: %3; color: %4; border-color: %3; }")
                                       .arg(palette.border.name(), palette.text.name(), palette.accent.name(),
                                            palette.surface.name()));
            _segments->addButton(segment, number);
            const QString value = choice.value;
            connect(segment, &QPushButton::clicked, this, [this, value] { setFilter(value); });
            row->addWidget(segment);
            ++number;
        }
        row->addStretch(1);
        top()->addLayout(row);
    }

    _controller = new PagedListController(this);
    std::shared_ptr<QString> filter = _filter;
    auto load = _listDecl.load;
    PagedListModel::Loader loader = [load, filter](int page) { return load(page, *filter); };
    auto *model = new PagedListModel(std::move(loader), _listDecl.rows, _listDecl.pageSize);
    _list = new PagedListView(model, _controller, emptyText(), emptyIcon());
    _list->list()->setItemDelegate(_listDecl.delegate ? _listDecl.delegate(_list->list())
                                                      : new ListRowDelegate(_list->list()));
    _list->list()->setMouseTracking(true);
    connect(_list->list(), &QListView::clicked, this, &ListPage::_openRow);
    connect(model, &PagedListModel::stateChanged, this, [this, model] { noteState(stateOf(model->shows())); });
    setLoader([this] { _controller->refresh(); });
    setContent(_list);

    if (_listDecl.create && can(_listDecl.create->permission)) {
        _create = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogNewFolder), _listDecl.create->label);
        _create->setObjectName(QStringLiteral("createAction"));
        _create->setMinimumHeight(46);
        const AppPalette &palette = AppColors::paletteOf(this);
        _create->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 23px; "
                                              "padding: 0 22px; font-weight: bold; }")
                                   .arg(palette.accent.name(), palette.surface.name()));
        auto run = [this] {
            if (_listDecl.create && _listDecl.create->run) _listDecl.create->run(*this);
        };
        connect(_create, &QPushButton::clicked, this, run);
        auto *fab = new QHBoxLayout;
        fab->addStretch(1);
        fab->addWidget(new DeskCommandScope(DeskCommand::newItem, run, _create));
        bottom()->addLayout(fab);
    }
}

void ListPage::setFilter(const QString &value) {
    *_filter = value;
    if (_segments) {
        for (int i = 0; i < static_cast<int>(_listDecl.filters.size()); ++i) {
            if (_listDecl.filters[static_cast<std::size_t>(i)].value == value) {
                if (QAbstractButton *button = _segments->button(i)) button->setChecked(true);
            }
        }
    }
    if (_controller) _controller->refresh();
}

QVariant ListRows::lookupRow(const std::string &name, bool active, int role) {
    switch (role) {
    case Qt::DisplayRole:
    case ListRole::title: return QString::fromStdString(name);
    case ListRole::chip: return active ? QString() : PageTexts::pageStopped();
    default: return {};
    }
}

void ListPage::_openRow(const QModelIndex &index) {
    if (!_listDecl.open || !_go || index.data(PagedListModel::FooterRole).toBool()) return;
    const auto *model = _list->model();
    if (index.row() >= model->dataRows()) return;
    const std::string route = _listDecl.open(model->rowAt(index.row()));
    if (!route.empty()) _go(route);
}

}  // namespace kelu

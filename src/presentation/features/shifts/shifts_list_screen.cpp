/*
 * Lists POS sessions as painted cards, page by page, and lets the user filter them, open one or
 * start a new one. The model asks the loader for a page, the loader reads _filter at that moment,
 * and sessionRowData turns a returned row into texts and colours by role, which the delegate
 * paints. A filter change and a newly opened session both end in a controller refresh, so _filter
 * has to be stored before refreshing. Without the view right the list, segments, controller and
 * open button are not built, and their pointers stay null for the methods to test.
 */
#include "presentation/features/shifts/shifts_list_screen.h"

#include "base/money/money_format.h"
#include "core/l10n/session_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/utils/fmt.h"
#include "data/api/sales/sales_api.h"
#include "presentation/features/shifts/session_figures.h"
#include "presentation/kit/list_row_delegate.h"
#include "presentation/kit/paged_list_controller.h"
#include "presentation/kit/paged_list_model.h"
#include "presentation/kit/paged_list_view.h"
#include "presentation/kit/state_views.h"
#include "presentation/kit/task_launcher.h"
#include "presentation/kit/title_label.h"
#include "presentation/shell/desk_command_scope.h"
#include "presentation/shell/routes.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QAbstractItemView>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace kelu {

namespace {

// Has to hold four text lines, since paint() divides the padded card height by four. The delegate
// and Qt::SizeHintRole share this value.
constexpr int kRowHeight = 112;

// A session row as a card: the session's lines at the start, its cash at the end.
class SessionRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The footer row keeps the standard size. Session rows take their height from the constant
    // alone, without asking the model for its size hint.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        if (index.data(PagedListModel::FooterRole).toBool()) return QStyledItemDelegate::sizeHint(option, index);
        return ListRowDelegate::fullWidth(option, kRowHeight);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        // Leaves before painter->save(), so save and restore stay paired.
        if (index.data(PagedListModel::FooterRole).toBool()) return;
        const AppPalette &palette = AppColors::paletteOf(option.widget);
        painter->save();
        const QRect card = ListRowDelegate::paintCard(painter, option);

        const bool rtl = option.direction == Qt::RightToLeft;
        const QRect inner = card.adjusted(14, 10, -14, -10);
        // A third of the width goes to the cash side and the rest, less an 8 pixel gap, to the
        // texts. With an inner width of 600, the cash side gets 200 and the text side 600 - 200 -
        // 8 = 392.
        const int endWidth = inner.width() / 3;
        const QRect end = rtl ? QRect(inner.left(), inner.top(), endWidth, inner.height())
                              : QRect(inner.right() - endWidth, inner.top(), endWidth, inner.height());
        const QRect start = rtl ? QRect(inner.left() + endWidth + 8, inner.top(), inner.width() - endWidth - 8, inner.height())
                                : QRect(inner.left(), inner.top(), inner.width() - endWidth - 8, inner.height());
        // The sides are placed by hand: alignments are absolute, the text keeps its direction.
        const Qt::Alignment startAlign = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::AlignAbsolute;
        const Qt::Alignment endAlign = (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter | Qt::AlignAbsolute;
        // Both sides use the same line height, so their rows line up: title, opened, closed and
        // sales on one side, amount, caption, over/short and its word on the other. An inner
        // height of 92 gives lines of 23.
        const int line = (inner.height()) / 4;
        QFont base = option.font;
        QFont bold = base;
        bold.setBold(true);

        // The title and the status pill.
        const QString status = index.data(SessionRowRole::status).toString();
        const QColor statusColour = index.data(SessionRowRole::statusColour).value<QColor>();
        QFontMetrics boldMetrics(bold);
        // The pill is measured first because the title may only use what it leaves. With a text
        // side of 392 and a status text 42 wide, the pill is 60 and the title is elided at 392 -
        // 60 - 8 = 324.
        const int pillWidth = boldMetrics.horizontalAdvance(status) + 18;
        QRect titleRect(start.left(), start.top(), start.width() - pillWidth - 8, line);
        if (rtl) titleRect.moveLeft(start.left() + pillWidth + 8);
        painter->setFont(bold);
        painter->setPen(palette.text);
        painter->drawText(titleRect, startAlign,
                          boldMetrics.elidedText(index.data(SessionRowRole::title).toString(), Qt::ElideRight, titleRect.width()));
        // The pill sits right after the title's visible end. A short title uses its own width; a
        // long one is capped at the title rectangle, which keeps the pill inside the text side.
        const int titleWidth = qMin(boldMetrics.horizontalAdvance(index.data(SessionRowRole::title).toString()), titleRect.width());
        QRect pill(0, start.top() + 2, pillWidth, line - 4);
        pill.moveLeft(rtl ? start.right() - titleWidth - 8 - pillWidth : start.left() + titleWidth + 8);
        QColor soft = statusColour;
        soft.setAlphaF(0.1);
        QPainterPath pillPath;
        pillPath.addRoundedRect(QRectF(pill), pill.height() / 2.0, pill.height() / 2.0);
        painter->fillPath(pillPath, soft);
        painter->setPen(AppColors::textFor(statusColour, palette));
        painter->drawText(pill, Qt::AlignCenter, status);

        painter->setFont(base);
        painter->setPen(palette.textSecondary);
        int y = start.top() + line;
        // An empty text takes no line: for a session without a closing time the sales line moves
        // up into the place of the closed line.
        for (int role : {int(SessionRowRole::opened), int(SessionRowRole::closed), int(SessionRowRole::sales)}) {
            const QString text = index.data(role).toString();
            if (text.isEmpty()) continue;
            painter->drawText(QRect(start.left(), y, start.width(), line), startAlign, text);
            y += line;
        }

        // The cash, its caption, and the over/short.
        QFont amountFont = bold;
        amountFont.setPointSizeF(amountFont.pointSizeF() * 1.15);
        painter->setFont(amountFont);
        painter->setPen(palette.text);
        // Amounts read left to right in every language.
        auto ltr = [](const QString &text) { return QChar(0x2066) + text + QChar(0x2069); };
        painter->drawText(QRect(end.left(), end.top(), end.width(), line), endAlign, ltr(index.data(SessionRowRole::cash).toString()));
        painter->setFont(base);
        painter->setPen(palette.textSecondary);
        painter->drawText(QRect(end.left(), end.top() + line, end.width(), line), endAlign,
                          index.data(SessionRowRole::cashCaption).toString());
        const QString overShort = index.data(SessionRowRole::overShort).toString();
        // The amount decides for both lines, so the word and the colour are not read when there is
        // no over/short.
        if (!overShort.isEmpty()) {
            const QColor colour = index.data(SessionRowRole::overShortColour).value<QColor>();
            painter->setFont(bold);
            painter->setPen(AppColors::textFor(colour, palette));
            painter->drawText(QRect(end.left(), end.top() + 2 * line, end.width(), line), endAlign, ltr(overShort));
            painter->setFont(base);
            painter->drawText(QRect(end.left(), end.top() + 3 * line, end.width(), line), endAlign,
                              index.data(SessionRowRole::overShortWord).toString());
        }
        painter->restore();
    }
};

QString money(double value) { return QString::fromStdString(MoneyFormat::format(value)); }

}  // namespace

// Answers one role per call and works out the figures anew each time, so nothing here can go stale
// when a row is replaced. Roles it does not know give an invalid QVariant, which leaves the view
// to its defaults.
QVariant sessionRowData(const rest::PosSessionRow &session, int role) {
    const SessionRowFigures figures = sessionRowFigures(session);
    switch (role) {
    case Qt::DisplayRole:
    case SessionRowRole::title: {
        QString title = SessionTexts::sessionNumber().replace(QStringLiteral("{n}"), QString::number(session.id));
        if (session.cashierId) title += SessionTexts::sessionCashier().replace(QStringLiteral("{n}"), QString::number(*session.cashierId));
        return title;
    }
    case SessionRowRole::opened: return SessionTexts::openedAt().replace(QStringLiteral("{d}"), Fmt::dateTime(session.openedAt));
    case SessionRowRole::closed:
        // The empty string is the signal on which the delegate skips this line.
        return session.closedAt ? SessionTexts::closedAt().replace(QStringLiteral("{d}"), Fmt::dateTime(session.closedAt)) : QString();
    case SessionRowRole::sales:
        return SessionTexts::invoicesAndSales()
            .replace(QStringLiteral("{n}"), QString::number(session.invoicesCount))
            .replace(QStringLiteral("{a}"), money(session.salesTotal));
    case SessionRowRole::cash: return money(figures.cash);
    case SessionRowRole::cashCaption: return figures.cashCaption;
    case SessionRowRole::overShort: return figures.overShort ? money(*figures.overShort) : QString();
    case SessionRowRole::overShortWord: return figures.overShortWord;
    // The fallback of 0.0 only keeps the colour valid when there is no over/short; the delegate
    // does not ask for it then.
    case SessionRowRole::overShortColour: return QVariant::fromValue(overShortTextColour(figures.overShort.value_or(0.0)));
    case SessionRowRole::status: return session.isOpen() ? SessionTexts::statusOpen() : SessionTexts::sessionStatusClosed();
    // No widget is at hand in this function, so the grey of a closed session comes from the
    // palette for a null widget. The delegate passes it through textFor() with the list's own
    // palette before writing the text.
    case SessionRowRole::statusColour: return QVariant::fromValue(session.isOpen() ? AppColor::amber : AppColors::paletteOf(nullptr).textSecondary);
    // Stored as qlonglong to match the toLongLong() with which the click handler reads it back.
    case SessionRowRole::sessionId: return QVariant::fromValue<qlonglong>(session.id);
    case Qt::SizeHintRole: return QSize(0, kRowHeight);
    default: return {};
    }
}

// Returned without a parent; the caller takes it over by adding it to a layout.
QWidget *sessionsLockedView() {
    auto *view = new EmptyView(SessionTexts::sessionsLocked(), QIcon::fromTheme(QStringLiteral("object-locked")));
    view->setObjectName(QStringLiteral("sessionsLocked"));
    return view;
}

ShiftsListScreen::ShiftsListScreen(std::optional<AppSession> session, OpenSessionApis apis,
                                   std::function<void(const std::string &)> go, QWidget *parent)
    : QWidget(parent), _session(std::move(session)), _apis(apis), _go(std::move(go)),
      _tasks(new TaskLauncher(this, QStringLiteral("shifts list"))) {
    setObjectName(QStringLiteral("shiftsListScreen"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(10);
    layout->addWidget(makeTitleLabel(SessionTexts::sessionsTitle(), 1.3, QStringLiteral("pageTitle")));
    // Leaving here keeps _list null, which is what allowed() reports. setFilter() and
    // openSession() may still be called on such a screen, hence their null checks.
    if (!_session || !_session->can("sales.sessions.view")) {
        layout->addWidget(sessionsLockedView(), 1);
        return;
    }

    auto *segmentsRow = new QHBoxLayout;
    segmentsRow->setSpacing(0);
    _segments = new QButtonGroup(this);
    _segments->setExclusive(true);
    // The order gives the button ids 0, 1 and 2, which setFilter() relies on. Moving or adding a
    // choice means changing the mapping there too.
    const std::pair<QString, std::optional<QString>> choices[] = {
        {SessionTexts::sessionFilterAll(), std::nullopt},
        {SessionTexts::statusOpen(), QStringLiteral("open")},
        {SessionTexts::sessionStatusClosed(), QStringLiteral("closed")},
    };
    int number = 0;
    for (const auto &[label, value] : choices) {
        auto *segment = new QPushButton(label);
        segment->setObjectName(QStringLiteral("segment%1").arg(number));
        segment->setCheckable(true);
        // The first segment matches the initial _filter, which is empty and means all sessions.
        segment->setChecked(number == 0);
        segment->setMinimumHeight(34);
        segment->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; padding: 0 18px; background: transparent; color: %3; } "
                                              "QPushButton:checked { background: %2; color: %4; border-color: %2; }")
                                   .arg(AppCss::color(AppColors::paletteOf(this).border), AppCss::color(AppColor::primary),
                                        AppCss::color(AppColors::paletteOf(this).text), AppCss::color(AppColor::white)));
        _segments->addButton(segment, number);
        // A plain copy, because before C++20 a lambda may not capture a structured binding; it
        // also outlives the local array.
        const std::optional<QString> filter = value;
        // Uses clicked and not toggled: setFilter() calls setChecked(), which emits toggled but
        // not clicked, so it cannot call itself again through this connection.
        connect(segment, &QPushButton::clicked, this, [this, filter] { setFilter(filter); });
        segmentsRow->addWidget(segment);
        ++number;
    }
    segmentsRow->addStretch(1);
    layout->addLayout(segmentsRow);

    _controller = new PagedListController(this);
    std::shared_ptr<SalesApi> sales = _apis.sales;
    QPointer<ShiftsListScreen> self = this;
    // Holds its own share of the API and only a guarded pointer to the screen, so a call after the
    // screen is gone neither loses the API nor touches a dead object. The lambda is no coroutine
    // itself; it merely hands on the task that sessions() returns.
    std::function<QCoro::Task<Paginated<rest::PosSessionRow>>(int)> load = [sales, self](int page) {
        // Read for each page requested, not once at construction; that is why a refresh is enough
        // to apply a new filter.
        std::optional<QString> status = self ? self->_filter : std::nullopt;
        return sales->sessions(page, std::move(status));
    };
    auto *model = new PagedListModel(PagedListModel::source<rest::PosSessionRow>(std::move(load)),
                                     [](const std::any &row, int, int role) {
                                         // The type must be the one named in source<> above, as
                                         // any_cast throws std::bad_any_cast on a mismatch.
                                         // Casting to a reference avoids copying the row for every
                                         // role.
                                         return sessionRowData(std::any_cast<const rest::PosSessionRow &>(row), role);
                                     },
                                     SalesApi::kSessionsPerPage);
    _list = new PagedListView(model, _controller, SessionTexts::sessionsNone(), style()->standardIcon(QStyle::SP_BrowserReload));
    // setItemDelegate() does not take ownership, so the list is also made the delegate's parent
    // and deletes it.
    _list->list()->setItemDelegate(new SessionRowDelegate(_list->list()));
    // The cards follow the list's width; a row never scrolls sideways.
    _list->list()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _list->list()->setMouseTracking(true);
    _list->list()->setResizeMode(QListView::Adjust);  // the cards follow the window's width
    connect(_list->list(), &QListView::clicked, this, [this](const QModelIndex &index) {
        // The footer is a row of the same model and can be clicked too, but it stands for no
        // session.
        if (index.data(PagedListModel::FooterRole).toBool()) return;
        const QVariant id = index.data(SessionRowRole::sessionId);
        if (id.isValid() && _go) _go(Routes::shiftDetail(id.toLongLong()));
    });
    layout->addWidget(_list, 1);

    // Without this right _open stays null, and openSession() takes that as its sign to do nothing.
    if (_session->can("sales.sessions.update")) {
        _open = new QPushButton(style()->standardIcon(QStyle::SP_MediaPlay), SessionTexts::openSession());
        _open->setObjectName(QStringLiteral("openSession"));
        _open->setMinimumHeight(46);
        _open->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 23px; "
                                            "padding: 0 22px; font-weight: bold; }")
                                 .arg(AppColor::primary.name()));
        connect(_open, &QPushButton::clicked, this, [this] { _tasks->start(openSession(), [] {}); });
        // The keyboard command starts the same coroutine as the button. The layout below receives
        // the scope, which was given the button, rather than the button itself.
        auto *scope = new DeskCommandScope(DeskCommand::newItem, [this] { _tasks->start(openSession(), [] {}); }, _open);
        auto *fab = new QHBoxLayout;
        fab->addStretch(1);
        fab->addWidget(scope);
        layout->addLayout(fab);
    }
}

// Stores the filter, brings the segments in line when called from code rather than by a click,
// then reloads. Choosing the current filter again also reloads the list.
void ShiftsListScreen::setFilter(std::optional<QString> status) {
    _filter = std::move(status);
    if (_segments) {
        // No filter gives 0, "open" gives 1, and any other value gives 2, the closed segment. The
        // ids follow the order of the choices in the constructor.
        const int id = !_filter ? 0 : (*_filter == QLatin1String("open") ? 1 : 2);
        if (QAbstractButton *button = _segments->button(id)) button->setChecked(true);
    }
    if (_controller) _controller->refresh();
}

// Runs the dialog and reloads the list only if a session was really opened; a dialog that reports
// false leaves the list as it is.
QCoro::Task<void> ShiftsListScreen::openSession() {
    // Taken before the co_await, because the screen can be destroyed while the dialog is up. After
    // resuming, self must be tested before any member is read.
    QPointer<ShiftsListScreen> self = this;
    if (!_open) co_return;
    std::optional<UserScopes> scopes;
    if (_session) scopes = _session->scopes;
    const bool opened = co_await showOpenSessionDialog(this, _apis, std::move(scopes));
    if (self && opened && _controller) _controller->refresh();
}

}  // namespace kelu

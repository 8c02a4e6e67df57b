/*
 * Lists the POS sessions page by page, filtered by status, and opens new ones. sessionsDecl()
 * describes the page to ListPage: its loader fetches the sessions, sessionRowData() turns each
 * into texts and colours by role, and SessionRowDelegate paints a card from those roles alone.
 * Opening a row leads to the session's detail; the create action runs openSession(), which shows
 * the dialog and refreshes after a success. The description is needed before the page exists, so
 * the two share a holder that the constructor fills.
 */
#include "features/shifts/shifts_list_page.h"

#include "base/money/money_format.h"
#include "core/theme/app_colors.h"
#include "core/utils/fmt.h"
#include "data/api/sales/sales_api.h"
#include "features/shifts/session_figures.h"
#include "features/shifts/session_texts.h"
#include "features/shifts/shifts_paths.h"
#include "presentation/kit/list_row_delegate.h"
#include "presentation/kit/paged_list_model.h"
#include "presentation/kit/paged_list_view.h"
#include "presentation/kit/task_launcher.h"

#include <QApplication>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStyle>
#include <QStyledItemDelegate>

namespace kelu {

namespace {

// Used by sizeHint() and by Qt::SizeHintRole alike. paint() splits the space inside the card into
// four lines, so a fifth line would need more height.
constexpr int kRowHeight = 112;

// A session row as a card: the session's lines at the start, its cash at the end.
class SessionRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        // The footer row is no session: it keeps the default size, and paint() draws nothing for
        // it.
        if (index.data(PagedListModel::FooterRole).toBool()) return QStyledItemDelegate::sizeHint(option, index);
        return ListRowDelegate::fullWidth(option, kRowHeight);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        if (index.data(PagedListModel::FooterRole).toBool()) return;
        const AppPalette &palette = AppColors::paletteOf(option.widget);
        // The view hands the same painter from row to row, so the fonts and pens set below must be
        // undone by the restore() at the end; an early return between the two would leave them
        // set.
        painter->save();
        const QRect card = ListRowDelegate::paintCard(painter, option);

        const bool rtl = option.direction == Qt::RightToLeft;
        const QRect inner = card.adjusted(14, 10, -14, -10);
        // A third of the width goes to the cash, the rest less a gap of 8 to the session. A card
        // 428 wide has 400 inside: 133 for the cash and 259 for the session. Right to left, the
        // two swap sides.
        const int endWidth = inner.width() / 3;
        const QRect end = rtl ? QRect(inner.left(), inner.top(), endWidth, inner.height())
                              : QRect(inner.right() - endWidth, inner.top(), endWidth, inner.height());
        const QRect start = rtl ? QRect(inner.left() + endWidth + 8, inner.top(), inner.width() - endWidth - 8, inner.height())
                                : QRect(inner.left(), inner.top(), inner.width() - endWidth - 8, inner.height());
        // The sides are placed by hand: alignments are absolute, the text keeps its direction.
        const Qt::Alignment startAlign = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::AlignAbsolute;
        const Qt::Alignment endAlign = (rtl ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter | Qt::AlignAbsolute;
        const int line = (inner.height()) / 4;
        QFont base = option.font;
        QFont bold = base;
        bold.setBold(true);

        // The title and the status pill.
        const QString status = index.data(SessionRowRole::status).toString();
        const QColor statusColour = index.data(SessionRowRole::statusColour).value<QColor>();
        QFontMetrics boldMetrics(bold);
        // The pill is measured first, and the title gets what is left. With 259 for the side and a
        // pill of 60, the title has 191 and is cut with an ellipsis beyond that, so the status is
        // never pushed out by a long title.
        const int pillWidth = boldMetrics.horizontalAdvance(status) + 18;
        QRect titleRect(start.left(), start.top(), start.width() - pillWidth - 8, line);
        if (rtl) titleRect.moveLeft(start.left() + pillWidth + 8);
        painter->setFont(bold);
        painter->setPen(palette.text);
        painter->drawText(titleRect, startAlign,
                          boldMetrics.elidedText(index.data(SessionRowRole::title).toString(), Qt::ElideRight, titleRect.width()));
        // The pill follows the title's real width, not the space reserved for it: a title 120 wide
        // puts the pill 128 from the start edge. A cut title counts with the reserved width, which
        // places the pill at the end of the side.
        const int titleWidth = qMin(boldMetrics.horizontalAdvance(index.data(SessionRowRole::title).toString()), titleRect.width());
        QRect pill(0, start.top() + 2, pillWidth, line - 4);
        pill.moveLeft(rtl ? start.right() - titleWidth - 8 - pillWidth : start.left() + titleWidth + 8);
        // The status colour at a tenth of its opacity fills the pill; the text on it uses the same
        // colour passed through textFor().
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
        for (int role : {int(SessionRowRole::opened), int(SessionRowRole::closed), int(SessionRowRole::sales)}) {
            const QString text = index.data(role).toString();
            // An empty text takes up no line. An open session without a closing time has its sales
            // on the third line, directly below the opening; a closed one has them on the fourth.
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
        // The two characters added by ltr() are Unicode's left-to-right isolate and its end, which
        // keep a minus sign on its side of the digits within right-to-left text.
        painter->drawText(QRect(end.left(), end.top(), end.width(), line), endAlign, ltr(index.data(SessionRowRole::cash).toString()));
        painter->setFont(base);
        painter->setPen(palette.textSecondary);
        painter->drawText(QRect(end.left(), end.top() + line, end.width(), line), endAlign,
                          index.data(SessionRowRole::cashCaption).toString());
        const QString overShort = index.data(SessionRowRole::overShort).toString();
        // sessionRowData() gives an empty text when there is no over/short, and the two lower
        // lines then stay blank. Otherwise the amount and its word share the pen set here.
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

// Answers one role of one session for the list. A role added to SessionRowRole needs a case here,
// or it falls to the default and comes back as an empty QVariant.
QVariant sessionRowData(const rest::PosSessionRow &session, int role) {
    const SessionRowFigures figures = sessionRowFigures(session);
    switch (role) {
    case Qt::DisplayRole:
    case SessionRowRole::title: {
        QString title = SessionTexts::sessionNumber().replace(QStringLiteral("{n}"), QString::number(session.id));
        // Session 42 of cashier 7 reads "Session #42 · cashier 7" in English; without a cashier
        // the second part is dropped.
        if (session.cashierId) title += SessionTexts::sessionCashier().replace(QStringLiteral("{n}"), QString::number(*session.cashierId));
        return title;
    }
    case SessionRowRole::opened: return SessionTexts::openedAt().replace(QStringLiteral("{d}"), Fmt::dateTime(session.openedAt));
    case SessionRowRole::closed:
        // The empty text of a session without a closing time is what makes paint() skip the line.
        return session.closedAt ? SessionTexts::closedAt().replace(QStringLiteral("{d}"), Fmt::dateTime(session.closedAt)) : QString();
    case SessionRowRole::sales:
        return SessionTexts::invoicesAndSales()
            .replace(QStringLiteral("{n}"), QString::number(session.invoicesCount))
            .replace(QStringLiteral("{a}"), money(session.salesTotal));
    case SessionRowRole::cash: return money(figures.cash);
    case SessionRowRole::cashCaption: return figures.cashCaption;
    case SessionRowRole::overShort: return figures.overShort ? money(*figures.overShort) : QString();
    case SessionRowRole::overShortWord: return figures.overShortWord;
    // Without an over/short this yields the colour for 0, which paint() does not read, as the text
    // is empty then.
    case SessionRowRole::overShortColour: return QVariant::fromValue(overShortTextColour(figures.overShort.value_or(0.0)));
    case SessionRowRole::status: return session.isOpen() ? SessionTexts::statusOpen() : SessionTexts::sessionStatusClosed();
    // The same two colours as in shiftStatusChip(), so a change must be made in both for the list
    // and the detail to agree.
    case SessionRowRole::statusColour: return QVariant::fromValue(session.isOpen() ? AppColor::amber : AppColors::paletteOf(nullptr).textSecondary);
    case SessionRowRole::sessionId: return QVariant::fromValue<qlonglong>(session.id);
    case Qt::SizeHintRole: return QSize(0, kRowHeight);
    default: return {};
    }
}

namespace {

// Runs while the page's base class is still being built, so self holds a null pointer at this
// point and must not be read here, only inside the handlers that run later.
ListPageDecl sessionsDecl(const std::shared_ptr<SalesApi> &sales, const std::shared_ptr<QPointer<ShiftsListPage>> &self) {
    ListPageDecl decl;
    decl.page.title = SessionTexts::sessionsTitle();
    decl.page.objectName = QStringLiteral("shiftsListScreen");
    decl.page.viewPermission = "sales.sessions.view";
    decl.page.lockText = SessionTexts::sessionsLocked();
    decl.page.emptyText = SessionTexts::sessionsNone();
    decl.page.emptyIcon = QApplication::style()->standardIcon(QStyle::SP_BrowserReload);
    // The second value of each filter is the status sent to the server; the empty one stands for
    // no filter.
    decl.filters = {{SessionTexts::sessionFilterAll(), QString()},
                    {SessionTexts::statusOpen(), QStringLiteral("open")},
                    {SessionTexts::sessionStatusClosed(), QStringLiteral("closed")}};
    decl.pageSize = SalesApi::kSessionsPerPage;
    // sales is captured as a shared pointer, so the loader keeps the API alive for as long as it
    // exists itself.
    decl.load = ListRows::pages<rest::PosSessionRow>([sales](int page, ListQuery query) {
        std::optional<QString> status;
        if (!query.filter.isEmpty()) status = query.filter;
        return sales->sessions(page, std::move(status));
    });
    decl.rows = ListRows::roles<rest::PosSessionRow>(&sessionRowData);
    decl.delegate = [](QObject *parent) -> QAbstractItemDelegate * { return new SessionRowDelegate(parent); };
    decl.open = ListRows::opens<rest::PosSessionRow>([](const rest::PosSessionRow &row) { return features::shifts::Paths::shiftDetail(row.id); });
    ListCreate create;
    create.label = SessionTexts::openSession();
    create.permission = "sales.sessions.update";
    // The holder is read at the click, when the constructor has long filled it; a page that is
    // gone reads as null and nothing starts.
    create.run = [self](ListPage &page) {
        if (ShiftsListPage *screen = *self) page.tasks()->start(screen->openSession(), [] {});
    };
    decl.create = std::move(create);
    return decl;
}

}  // namespace

// Creates the holder and passes it on, because the base class's declaration and the constructor's
// body must both use the same one.
ShiftsListPage::ShiftsListPage(std::optional<AppSession> session, OpenSessionApis apis,
                                   std::function<void(const std::string &)> go, QWidget *parent)
    : ShiftsListPage(std::move(session), std::move(apis), std::move(go), std::make_shared<QPointer<ShiftsListPage>>(),
                       parent) {}

// The base class is initialised before _apis, so apis.sales is read before apis is moved from. The
// body then puts the finished page into the holder.
ShiftsListPage::ShiftsListPage(std::optional<AppSession> session, OpenSessionApis apis,
                                   std::function<void(const std::string &)> go,
                                   std::shared_ptr<QPointer<ShiftsListPage>> self, QWidget *parent)
    : ListPage(sessionsDecl(apis.sales, self), std::move(session), std::move(go), parent), _apis(std::move(apis)) {
    *self = this;
    if (!list()) return;
    // The cards follow the window's width; a row never scrolls sideways.
    list()->list()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Makes the view lay its rows out again when it is resized, so that the cards take the new
    // width.
    list()->list()->setResizeMode(QListView::Adjust);
}

// Shows the dialog for a new session and reloads the list only if one was opened. Without a create
// button it does nothing.
QCoro::Task<void> ShiftsListPage::openSession() {
    QPointer<ShiftsListPage> self = this;
    if (!createButton()) co_return;
    std::optional<UserScopes> scopes;
    if (session()) scopes = session()->scopes;
    // A copy is handed to the dialog, so _apis stays whole for the next one.
    OpenSessionApis apis = _apis;
    const bool opened = co_await showOpenSessionDialog(this, std::move(apis), std::move(scopes));
    // The page may be destroyed while the dialog is awaited, so self is tested before refresh() is
    // called.
    if (self && opened) refresh();
}

}  // namespace kelu

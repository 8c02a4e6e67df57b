/*
 * Shows one POS session and closes it. The constructor registers _load() and refreshes; _load()
 * fetches the session and then its invoices, and _showContent() stores both and builds the whole
 * content anew from them. closeSession() reads the counted cash, asks for confirmation, sends the
 * close and refreshes, so the figures of the closed session are fetched again. _counted and _close
 * point into the current content and are null while there is no close card; _closing marks a close
 * request under way.
 */
#include "features/shifts/shift_detail_page.h"

#include "base/money/money_format.h"
#include "core/theme/app_tokens.h"
#include "features/shifts/session_texts.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/utils/fmt.h"
#include "data/api/sales/sales_api.h"
#include "domain/pos/cash_reckoning.h"
#include "features/shifts/session_figures.h"
#include "features/shifts/shifts_list_page.h"
#include "presentation/kit/confirm_action.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/tap_frame.h"
#include "presentation/kit/task_launcher.h"
#include "presentation/navigation/routes.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>

namespace kelu {

namespace erp {

namespace {

QString money(double value) { return QString::fromStdString(MoneyFormat::format(value)); }

// The id must be set, since it is read without a check; _showContent() tests each one first. An id
// of 42 gives #42.
QString idText(std::optional<std::int64_t> id) { return QStringLiteral("#") + QString::number(*id); }

// A value row whose value is any widget.
QWidget *valueRow(const QString &label, QWidget *value) {
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, AppSpace::hair, 0, AppSpace::hair);
    auto *caption = new QLabel(label);
    // One fixed width for the captions lines the values up in a column.
    caption->setFixedWidth(DetailRow::kLabelWidth + 40);
    layout->addWidget(caption);
    layout->addWidget(value, 1);
    return row;
}

QLabel *amountLabel(double value, const QString &name, bool emphasised = false) {
    auto *label = new QLabel(money(value));
    label->setObjectName(name);
    label->setLayoutDirection(Qt::LeftToRight);
    // Leading follows the label's own direction, set to left to right just above, so the amount
    // sits at the left of its space on an Arabic or Hebrew page too.
    label->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    if (emphasised) AppStyle::setLook(label, {.weight = TextWeight::bold, .tone = TextTone::accent});
    return label;
}

}  // namespace

// What one load brings, held together so that the page takes over its row and its invoices in one
// go.
struct ShiftDetailPage::Loaded {
    rest::PosSessionRow row;
    std::vector<rest::SalesDoc> invoices;
};

namespace {

PageDecl sessionPageDecl() {
    PageDecl decl;
    decl.title = SessionTexts::sessionWord();
    decl.objectName = QStringLiteral("sessionDetailScreen");
    decl.viewPermission = "sales.sessions.view";
    decl.lockText = SessionTexts::sessionsLocked();
    decl.loadFailedText = SessionTexts::sessionLoadFailed();
    return decl;
}

}  // namespace

ShiftDetailPage::ShiftDetailPage(std::optional<AppSession> session, std::shared_ptr<SalesApi> sales, std::int64_t sessionId,
                                     std::function<void(const std::string &)> go, QWidget *parent)
    : Page(sessionPageDecl(), std::move(session), parent), _sales(std::move(sales)), _id(sessionId), _go(std::move(go)) {
    // The loader is set before the first refresh, and after _sales and _id, which _load() reads.
    setLoader([this] { _load(); });
    refresh();
}

// Before the first load there is no row and the title is the bare word; session 42 then gives
// "Session #42" in English. _showContent() puts the new title on the label once _row is set.
QString ShiftDetailPage::title() const {
    return _row ? SessionTexts::sessionNumber().replace(QStringLiteral("{n}"), QString::number(_row->id)) : SessionTexts::sessionWord();
}

void ShiftDetailPage::_load() {
    // The widgets these point to belong to content that is about to be replaced, so they are
    // dropped first. Until a new close card is built, closeSession() returns at once.
    _counted = nullptr;
    _close = nullptr;
    // The session, then its newest invoices.
    auto fetch = [](std::shared_ptr<SalesApi> sales, std::int64_t id) -> QCoro::Task<Loaded> {
        // The lambda captures nothing and takes its inputs as parameters, which are kept in the
        // coroutine's frame; captures would die with the lambda when _load() returns, before a
        // reply comes. If either request throws, no Loaded comes out, and _row and _invoices keep
        // their former values.
        Loaded out;
        out.row = co_await sales->session(id);
        std::optional<std::int64_t> none;
        std::optional<std::int64_t> sessionId = id;
        Paginated<rest::SalesDoc> page = co_await sales->invoices(kInvoicesShown, none, sessionId);
        out.invoices = std::move(page.data);
        co_return out;
    };
    run(fetch(_sales, _id), [this](Loaded loaded) { return _showContent(std::move(loaded)); });
}

bool ShiftDetailPage::_showContent(Loaded loaded) {
    _row = std::move(loaded.row);
    _invoices = std::move(loaded.invoices);
    // Each load starts the field's text from the row: a counted cash of 150.5 becomes 150.50, a
    // missing one an empty text.
    _countedText = _row->countedCash ? QString::number(*_row->countedCash, 'f', 2) : QString();
    titleLabel()->setText(title());
    const rest::PosSessionRow &s = *_row;
    auto *host = new QWidget;
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::m);

    // Who and when.
    auto *info = new QWidget;
    auto *infoRows = new QVBoxLayout(info);
    infoRows->setContentsMargins(0, 0, 0, 0);
    infoRows->addWidget(new DetailRow(SessionTexts::sessionScreenCashier(), s.cashierId ? idText(s.cashierId) : QStringLiteral("—")));
    if (s.deviceId) infoRows->addWidget(new DetailRow(SessionTexts::device(), idText(s.deviceId)));
    if (s.warehouseId) infoRows->addWidget(new DetailRow(SessionTexts::warehouse(), idText(s.warehouseId)));
    if (s.cashAccountId) infoRows->addWidget(new DetailRow(SessionTexts::cashBox(), idText(s.cashAccountId)));
    infoRows->addWidget(new DetailRow(SessionTexts::openedLabel(), Fmt::dateTime(s.openedAt)));
    if (s.closedAt) infoRows->addWidget(new DetailRow(SessionTexts::closedLabel(), Fmt::dateTime(s.closedAt)));
    auto *salesRow = new DetailRow(SessionTexts::sessionSales(), SessionTexts::invoicesAndSales()
                                                              .replace(QStringLiteral("{n}"), QString::number(s.invoicesCount))
                                                              .replace(QStringLiteral("{a}"), money(s.salesTotal)));
    salesRow->setObjectName(QStringLiteral("salesLine"));
    infoRows->addWidget(salesRow);
    auto *infoCard = new SectionCard(SessionTexts::sessionData(), shiftStatusChip(s.status), info);
    infoCard->setObjectName(QStringLiteral("infoCard"));
    column->addWidget(infoCard);

    // The drawer.
    auto *cash = new QWidget;
    auto *cashRows = new QVBoxLayout(cash);
    cashRows->setContentsMargins(0, 0, 0, 0);
    cashRows->addWidget(valueRow(SessionTexts::openingFloat(), amountLabel(s.openingFloat, QStringLiteral("openingFloat"))));
    cashRows->addWidget(valueRow(s.isOpen() ? SessionTexts::expectedCashNow() : SessionTexts::expectedCash(),
                                 amountLabel(s.expectedCash, QStringLiteral("expectedCash"), true)));
    // Without a counted cash both rows are left out. With one, sessionDetailOverShort() has a
    // value, so its result can be read without a check.
    if (s.countedCash) {
        cashRows->addWidget(valueRow(SessionTexts::countedCash(), amountLabel(*s.countedCash, QStringLiteral("countedCash"))));
        cashRows->addWidget(valueRow(SessionTexts::overShort(), overShortText(*sessionDetailOverShort(s), true)));
    }
    auto *cashCard = new SectionCard(SessionTexts::cashReconciliation(), nullptr, cash);
    cashCard->setObjectName(QStringLiteral("cashCard"));
    column->addWidget(cashCard);

    // The close.
    if (s.isOpen() && can("sales.sessions.update")) {
        auto *form = new QWidget;
        auto *formRow = new QHBoxLayout(form);
        formRow->setContentsMargins(0, 0, 0, 0);
        // Created only for an open session and with the update right; otherwise _counted and
        // _close stay null, as _load() left them.
        _counted = new QLineEdit(_countedText);
        _counted->setObjectName(QStringLiteral("countedCash"));
        _counted->setPlaceholderText(SessionTexts::countedCash());
        // Typing is held to digits and points, so a minus sign cannot be entered. An empty field
        // and 1.2.3 still pass here; readCashAmount() decides at the close whether the text is an
        // amount.
        _counted->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), _counted));
        _counted->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        _counted->setLayoutDirection(Qt::LeftToRight);
        connect(_counted, &QLineEdit::textEdited, this, [this](const QString &text) { _countedText = text; });
        _close = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), SessionTexts::closeSession());
        _close->setObjectName(QStringLiteral("closeSession"));
        // Content rebuilt while a close is under way must not offer the button again.
        _close->setEnabled(!_closing);
        connect(_close, &QPushButton::clicked, this, [this] { tasks()->start(closeSession(), [] {}); });
        formRow->addWidget(_counted, 1);
        formRow->addWidget(_close);
        auto *closeCard = new SectionCard(SessionTexts::closeSession(), nullptr, form);
        closeCard->setObjectName(QStringLiteral("closeCard"));
        column->addWidget(closeCard);
    }

    // The invoices.
    auto *list = new QWidget;
    auto *listRows = new QVBoxLayout(list);
    listRows->setContentsMargins(0, 0, 0, 0);
    listRows->setSpacing(0);
    if (_invoices.empty()) {
        listRows->addWidget(new QLabel(SessionTexts::sessionNoInvoices()));
    }
    for (std::size_t i = 0; i < _invoices.size(); ++i) {
        const rest::SalesDoc &doc = _invoices[i];
        // A line goes above each row but the first: three invoices get two lines.
        if (i > 0) {
            auto *line = new QFrame;
            line->setFrameShape(QFrame::HLine);
            listRows->addWidget(line);
        }
        // The id is copied for the tap handler because doc refers into _invoices, which the next
        // load replaces.
        const std::int64_t invoiceId = doc.id;
        auto *row = new TapFrame([this, invoiceId] {
            if (_go) _go(Routes::invoiceDetail(invoiceId));
        });
        row->setObjectName(QStringLiteral("sessionInvoice"));
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(AppSpace::xxs, AppSpace::xs, AppSpace::xxs, AppSpace::xs);
        auto *left = new QVBoxLayout;
        auto *top = new QHBoxLayout;
        auto *number = new QLabel(QString::fromStdString(doc.number));
        // Plain text here and in the second line, so that a number or customer name holding markup
        // is shown as it is and not rendered.
        number->setTextFormat(Qt::PlainText);
        number->setLayoutDirection(Qt::LeftToRight);
        AppStyle::setWeight(number, TextWeight::bold);
        // A cancelled invoice stays readable: its number and total struck out, the total in the
        // secondary text colour, beside the chip that says so.
        const bool cancelled = doc.isCancelled();
        // A copy of the number's font, struck out only for a cancelled invoice; the total of such
        // an invoice takes over the same font below.
        QFont struck = number->font();
        struck.setStrikeOut(cancelled);
        number->setFont(struck);
        top->addWidget(number);
        if (doc.isCancelled()) top->addWidget(new StatusChip(SessionTexts::cancelledWord(), AppColor::error));
        top->addStretch(1);
        left->addLayout(top);
        // The name is left out when missing or empty, and the join then gives the date alone, with
        // no stray separator.
        QStringList parts;
        if (doc.customerName && !doc.customerName->empty()) parts << QString::fromStdString(*doc.customerName);
        parts << Fmt::date(doc.documentDate);
        auto *second = new QLabel(parts.join(QStringLiteral(" • ")));
        second->setTextFormat(Qt::PlainText);
        AppStyle::setTone(second, TextTone::secondary);
        left->addWidget(second);
        rowLayout->addLayout(left, 1);
        QLabel *total = amountLabel(doc.grandTotal, QStringLiteral("invoiceTotal"), !cancelled);
        if (cancelled) {
            AppStyle::setTone(total, TextTone::secondary);
            total->setFont(struck);
        }
        rowLayout->addWidget(total);
        listRows->addWidget(row);
    }
    // Counts the invoices loaded, not those of the session: with 250 invoices the sales line says
    // 250 and this label 100, the kInvoicesShown that were asked for.
    auto *countLabel = new QLabel(QString::number(_invoices.size()));
    countLabel->setObjectName(QStringLiteral("invoiceCount"));
    auto *invoicesCard = new SectionCard(SessionTexts::sessionInvoices(), countLabel, list);
    invoicesCard->setObjectName(QStringLiteral("invoicesCard"));
    column->addWidget(invoicesCard);
    column->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(host);
    setContent(scroll);
    return true;
}

// Closes the session with the counted cash. It suspends at the confirmation and again at the
// request, and the page may be destroyed during either, so self is tested after each before a
// member is touched. Unless there was nothing to start or the page is gone, the flow ends with
// closeFinished().
QCoro::Task<void> ShiftDetailPage::closeSession() {
    QPointer<ShiftDetailPage> self = this;
    if (_closing || !_counted) co_return;
    // Read before the question is asked, so the amount sent is the one that stood in the field at
    // the click, even if the field is edited or rebuilt meanwhile. A text that is no amount ends
    // the flow without a request.
    const std::optional<double> counted = readCashAmount(_counted->text().toStdString());
    if (!counted) {
        showError(this, SessionTexts::countedRequired());
        emit closeFinished();
        co_return;
    }
    ConfirmOptions options;
    options.confirmLabel = SessionTexts::closeAction();
    options.destructive = false;
    QString message = SessionTexts::closeWarning();
    QString heading = SessionTexts::closeSession();
    const bool yes = co_await confirmAction(this, std::move(message), std::move(heading), std::move(options));
    if (!self || !yes) {
        if (self) emit closeFinished();
        co_return;
    }
    _closing = true;
    if (_close) _close->setEnabled(false);
    // begin() comes before forTry(), and ended() follows the reply; it gets the failure, or a null
    // pointer after a success.
    _closeKey.begin(QStringLiteral("close"));
    const QString key = _closeKey.forTry();
    std::exception_ptr failure;
    // A share of its own keeps the API alive until the reply, even if the page and its _sales go
    // first.
    std::shared_ptr<SalesApi> sales = _sales;
    try {
        co_await sales->closeSession(_id, *counted, key);
    } catch (...) {
        // Kept and not handled here, so that success and failure both pass the test of self before
        // the page is used.
        failure = std::current_exception();
    }
    if (!self) co_return;
    _closeKey.ended(failure);
    if (!failure) {
        showSuccess(this, SessionTexts::sessionClosed());
        // Cleared before the refresh, since _showContent() enables the button of a new close card
        // by it.
        _closing = false;
        refresh();
    } else {
        showError(this, TaskLauncher::messageOf(failure, SessionTexts::sessionCloseFailed()));
    }
    _closing = false;
    // Tested because a reload sets it to null in _load(). After a failure the button is enabled
    // again for another try.
    if (_close) _close->setEnabled(true);
    emit closeFinished();
}

}  // namespace erp

}  // namespace kelu

/*
 * Lets a form choose a ledger account: a read-only field opens a modal sheet with a searchable
 * list. A click on the field reaches tap, which starts pickAccount; that shows an AccountSheet and
 * gives its answer back, and _change stores it in _setup, redraws the field and tells the form.
 * The sheet asks ReportsApi once when it is built and then filters the loaded accounts itself,
 * with _show choosing between spinner, message and rows. The free functions decide which accounts
 * are offered and how a row reads.
 */
#include "presentation/kit/account_picker.h"
#include "core/theme/app_tokens.h"
#include "presentation/kit/form_field_parts.h"
#include "presentation/kit/kit_icons.h"
#include "presentation/kit/font_scale.h"

#include "base/money/money_format.h"
#include "core/l10n/kit_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "data/api/reports/reports_api.h"
#include "presentation/kit/modal_result.h"
#include "presentation/kit/search_sheet.h"
#include "presentation/kit/task_launcher.h"
#include "presentation/navigation/busy_spinner.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelu {

namespace {

constexpr double kSheetShare = 0.85;
// _show fills these for the rows and AccountRowDelegate reads them back; an account without a
// balance leaves the last two unset. They begin above Qt::UserRole, the range Qt leaves to
// programs.
enum Role { SubtitleRole = Qt::UserRole + 1, BadgeRole, BalanceRole, BalanceColourRole };

bool containsLower(const std::string &text, const QString &query) {
    return QString::fromStdString(text).toLower().contains(query.toLower());
}

// One account row: the badge, the name over the subtitle, and the balance at the end.
class AccountRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const override {
        // Two text lines plus 20: paint takes 6 off at the top and at the bottom, so with a font
        // 16 high the row is 52, the box 40 and the badge 36.
        return {option.rect.width(), QFontMetrics(option.font).height() * 2 + 20};
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        if (option.state & QStyle::State_MouseOver) painter->fillRect(option.rect, option.palette.alternateBase());
        const bool rtl = option.direction == Qt::RightToLeft;
        const QRect box = option.rect.adjusted(12, 6, -12, -6);
        const int badge = std::min(36, box.height());
        const QRect circle(rtl ? box.right() - badge : box.left(), box.center().y() - badge / 2, badge, badge);
        QColor tint = AppColor::primary;
        tint.setAlphaF(0.12F);
        painter->setPen(Qt::NoPen);
        painter->setBrush(tint);
        painter->drawEllipse(circle);
        QFont small = option.font;
        small.setBold(true);
        scaleFont(small, 0.8);
        painter->setFont(small);
        const AppPalette &colours = AppColors::paletteOf(option.widget);
        painter->setPen(colours.accent);
        painter->drawText(circle, Qt::AlignCenter, index.data(BadgeRole).toString());

        QFont balanceFont = option.font;
        balanceFont.setWeight(QFont::DemiBold);
        const QString balance = index.data(BalanceRole).toString();
        const int balanceWidth = balance.isEmpty() ? 0 : QFontMetrics(balanceFont).horizontalAdvance(balance) + 12;
        // Leaves out the badge with a gap of 12 on one side and the balance on the other. In a box
        // 300 wide with a badge of 36 and a balance taking 80, the name gets 300 − 48 − 80 = 172,
        // and longer text is elided.
        QRect text = box.adjusted(rtl ? balanceWidth : badge + 12, 0, rtl ? -(badge + 12) : -balanceWidth, 0);
        // The start side (the painter mirrors left and right in a right-to-left layout).
        const Qt::Alignment side = Qt::AlignLeft;
        const QFontMetrics metrics(option.font);
        painter->setFont(option.font);
        painter->setPen(option.palette.text().color());
        painter->drawText(QRect(text.left(), text.top(), text.width(), text.height() / 2), side | Qt::AlignBottom,
                          metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, text.width()));
        painter->setPen(option.palette.placeholderText().color());
        painter->drawText(QRect(text.left(), text.center().y(), text.width(), text.height() / 2), side | Qt::AlignTop,
                          metrics.elidedText(index.data(SubtitleRole).toString(), Qt::ElideRight, text.width()));
        if (!balance.isEmpty()) {
            const QColor colour = index.data(BalanceColourRole).value<QColor>();
            painter->setFont(balanceFont);
            // An invalid colour is balanceColour's mark for zero, drawn in the plain text colour.
            painter->setPen(colour.isValid() ? AppColors::textFor(colour, colours) : option.palette.text().color());
            const QRect end(rtl ? box.left() : box.right() - balanceWidth, box.top(), balanceWidth, box.height());
            // The two characters embed the balance as left-to-right text, so a sign keeps its
            // place beside the digits in a right-to-left layout.
            painter->drawText(end, Qt::AlignCenter,
                              QChar(0x202A) + balance + QChar(0x202C));
        }
        painter->restore();
    }
};

}  // namespace

// The query is a plain substring of the name or the code, upper and lower case alike. Inactive
// accounts stay out even when it matches, and with postingOnly so do header accounts; an empty
// query passes the rest.
bool accountOffered(const rest::LedgerAccount &account, bool postingOnly, const QString &query) {
    if (!account.isActive) return false;
    if (postingOnly && account.isHeader) return false;
    if (query.isEmpty()) return true;
    return containsLower(account.name, query) || containsLower(account.code, query);
}

// A code of up to four characters stays whole and a longer one is cut to two: "1010" stays,
// "11010" gives "11".
QString accountBadge(const std::string &code) {
    const QString text = QString::fromStdString(code);
    return text.size() <= 4 ? text : text.left(2);
}

QString accountSubtitle(const rest::LedgerAccount &account) {
    QString out = QString::fromStdString(account.code) + QStringLiteral(" · ") + QString::fromStdString(account.type);
    if (account.subtype && !account.subtype->empty()) out += QStringLiteral(" · ") + QString::fromStdString(*account.subtype);
    return out;
}

// Three kinds of answer: nothing for an account without a balance, so no amount is drawn; an
// invalid QColor for zero; otherwise a colour by side. A debit account at 50 gives error and at
// −50 success; any other nature is the reverse, 50 giving success and −50 error.
std::optional<QColor> balanceColour(const rest::LedgerAccount &account) {
    if (!account.balance) return std::nullopt;
    if (MoneyFormat::isZero(account.balance)) return QColor();
    const bool debit = account.nature == "debit";
    const bool positive = *account.balance > 0;
    return debit == positive ? AppColor::error : AppColor::success;
}

AccountSheet::AccountSheet(QWidget *parent, ReportsApi &reports, bool postingOnly, const QString &title)
    : QDialog(parent), _postingOnly(postingOnly), _launcher(new TaskLauncher(this, QStringLiteral("accounts"))),
      _field(sheetSearchField(KitTexts::accountSearchHint())), _body(nullptr), _message(new QLabel),
      _list(new QListWidget) {
    setObjectName(QStringLiteral("accountSheet"));
    setWindowTitle(title);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(AppSpace::l, AppSpace::m, AppSpace::l, AppSpace::m);
    layout->setSpacing(AppSpace::sm);
    layout->addWidget(sheetHead(this, title));
    layout->addWidget(_field);
    auto *bodyBox = new QWidget;
    _body = new QStackedLayout(bodyBox);
    auto *spinnerBox = new QWidget;
    (new QVBoxLayout(spinnerBox))->addWidget(new BusySpinner(32), 0, Qt::AlignCenter);
    _message->setObjectName(QStringLiteral("accountMessage"));
    _message->setAlignment(Qt::AlignCenter);
    _message->setWordWrap(true);
    _list->setObjectName(QStringLiteral("accountRows"));
    _list->setFrameShape(QFrame::NoFrame);
    _list->setItemDelegate(new AccountRowDelegate(_list));
    _list->setMouseTracking(true);
    // _show picks the spinner by index 0, so it has to be added first.
    _body->addWidget(spinnerBox);
    _body->addWidget(_message);
    _body->addWidget(_list);
    layout->addWidget(bodyBox, 1);
    connect(_field, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Typing only filters what is loaded. During loading the text is kept and applied when the
        // accounts arrive.
        _query = text.trimmed();
        _show();
    });
    connect(_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { choose(_list->row(item)); });
    placeAsSheet(this, kSheetShare);
    _field->setFocus();
    _show();
    _launcher->start(
        reports.accounts(true),
        [this](std::vector<rest::LedgerAccount> accounts) {
            _accounts = std::move(accounts);
            // Cleared before _show, which would otherwise stay on the spinner. A failed load does
            // the same and emits loaded too.
            _loading = false;
            _show();
            emit loaded();
        },
        [this](std::exception_ptr error) {
            _error = TaskLauncher::messageOf(error, KitTexts::accountsLoadFailed());
            _loading = false;
            _show();
            emit loaded();
        });
}

std::vector<rest::LedgerAccount> AccountSheet::visible() const {
    std::vector<rest::LedgerAccount> out;
    for (const rest::LedgerAccount &account : _accounts) {
        if (accountOffered(account, _postingOnly, _query)) out.push_back(account);
    }
    return out;
}

void AccountSheet::choose(int row) {
    // Rows index _shown, which _show fills in the order of the list items. A row outside it, such
    // as -1, is ignored and the sheet stays open.
    if (row < 0 || row >= int(_shown.size())) return;
    _answer = _shown[std::size_t(row)];
    accept();
}

// The order of the checks matters: before the accounts arrive an empty list would read as no
// match, and after a failed load the error has to win over that same message.
void AccountSheet::_show() {
    if (_loading) {
        _body->setCurrentIndex(0);
        return;
    }
    if (!_error.isEmpty()) {
        _message->setText(_error);
        _body->setCurrentWidget(_message);
        return;
    }
    _shown = visible();
    if (_shown.empty()) {
        _message->setText(KitTexts::noMatchingAccounts());
        _body->setCurrentWidget(_message);
        return;
    }
    _list->clear();
    for (const rest::LedgerAccount &account : _shown) {
        auto *item = new QListWidgetItem(QString::fromStdString(account.name), _list);
        item->setData(SubtitleRole, accountSubtitle(account));
        item->setData(BadgeRole, accountBadge(account.code));
        if (const std::optional<QColor> colour = balanceColour(account)) {
            item->setData(BalanceRole, QString::fromStdString(MoneyFormat::format(account.balance)));
            item->setData(BalanceColourRole, *colour);
        }
    }
    _body->setCurrentWidget(_list);
}

QCoro::Task<std::optional<rest::LedgerAccount>> pickAccount(QWidget *context, ReportsApi &reports, bool postingOnly,
                                                            QString title) {
    // The QPointer turns null if the sheet is destroyed with its parent while the coroutine waits,
    // which then counts as no choice. title is taken by value so that it outlives the caller's
    // string; reports is a reference and has to stay alive while the sheet uses it.
    QPointer<AccountSheet> sheet = new AccountSheet(context, reports, postingOnly, title);
    const int result = co_await runModal(sheet.data());
    if (result != QDialog::Accepted || !sheet) co_return std::nullopt;
    co_return sheet->answer();
}

AccountPicker::AccountPicker(ReportsApi &reports, AccountPickerSetup setup, QWidget *parent)
    : QWidget(parent), _reports(reports), _setup(std::move(setup)),
      _launcher(new TaskLauncher(this, QStringLiteral("account picker"))), _label(formFieldLabel(_setup.label)),
      _field(new QLineEdit), _clear(new QToolButton) {
    setObjectName(QStringLiteral("accountPicker"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::hair);
    column->addWidget(_label);
    auto *row = new QHBoxLayout;
    row->setSpacing(AppSpace::xxs);
    _field->setObjectName(QStringLiteral("accountField"));
    _field->setReadOnly(true);
    _field->setEnabled(_setup.enabled);
    _field->addAction(kitIcon(KitIcon::wallet, AppColor::primary), QLineEdit::LeadingPosition);
    // QLineEdit handles the mouse itself, so the click that opens the sheet is caught by a filter.
    _field->installEventFilter(this);
    row->addWidget(_field, 1);
    _clear->setObjectName(QStringLiteral("accountClear"));
    _clear->setAutoRaise(true);
    connect(_clear, &QToolButton::clicked, this, [this] {
        // One button with two uses, decided at the click: it clears a value that may be cleared,
        // else it opens the sheet as the field does.
        if (showsClear()) {
            _change(std::nullopt);
        } else {
            tap();
        }
    });
    row->addWidget(_clear);
    column->addLayout(row);
    addFormFieldNote(column, _setup.errorText, _setup.noteText);
    _refresh();
}

void AccountPicker::_refresh() {
    const std::optional<rest::LedgerAccount> &value = _setup.value;
    // Without a value the label stands inside the empty field.
    _label->setVisible(value.has_value());
    _field->setPlaceholderText(value ? QString() : _setup.label);
    _field->setText(value ? QString::fromStdString(value->code) + QStringLiteral(" — ") + QString::fromStdString(value->name)
                          : QString());
    // Shows a long name from its start, as setText leaves the cursor at the end.
    _field->setCursorPosition(0);
    _clear->setText(showsClear() ? QStringLiteral("✕") : QString());
    _clear->setIcon(showsClear() ? QIcon() : kitIcon(KitIcon::search, palette().text().color()));
    _clear->setEnabled(_setup.enabled);
}

void AccountPicker::_change(std::optional<rest::LedgerAccount> value) {
    // Stored and drawn before the form hears of it, so a callback that reads the field finds the
    // new value.
    _setup.value = value;
    _refresh();
    if (_setup.onChanged) _setup.onChanged(std::move(value));
}

bool AccountPicker::showsClear() const { return _setup.clearable && _setup.value && _setup.enabled; }

void AccountPicker::tap() {
    // Checked here because eventFilter calls tap without looking at the enabled state.
    if (!_setup.enabled) return;
    _launcher->start(pickAccount(this, _reports, _setup.postingOnly, _setup.label),
                     [this](std::optional<rest::LedgerAccount> chosen) {
                         // No answer means nothing was chosen, and the old value stays; clearing
                         // goes only through the button.
                         if (chosen) _change(std::move(chosen));
                     });
}

bool AccountPicker::eventFilter(QObject *watched, QEvent *event) {
    if (watched == _field && event->type() == QEvent::MouseButtonRelease) tap();
    return QWidget::eventFilter(watched, event);
}

}  // namespace kelu

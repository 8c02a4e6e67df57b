/*
 * Runs the modal customer choice as a set of coroutines around one dialog. A search awaits the
 * directory, stores its rows in _results and redraws the list from them, so a clicked row number
 * is an index into those rows. Picking a row, removing the customer and creating a new one end
 * alike: _answer is filled first, then accept() is called, and showCustomerPicker copies the
 * answer as the dialog finishes. A dialog may be destroyed during a wait, so its coroutines check
 * a QPointer before touching members again.
 */
#include "presentation/kit/customer_picker.h"

#include "core/l10n/account_texts.h"
#include "core/l10n/customer_texts.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "data/network/api_exception.h"
#include "data/services/pos_customer_directory.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/dialog_actions_row.h"
#include "presentation/kit/failure_text.h"
#include "presentation/kit/modal_result.h"
#include "presentation/navigation/busy_spinner.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedLayout>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace kelu {

// Six characters are the least: "050-123" has seven and counts as a mobile, "12345" has five and
// counts as a name. A single letter also makes the query a name.
bool queryIsMobile(const QString &query) {
    static const QRegularExpression mobile(QStringLiteral("^[0-9+\\s-]{6,}$"));
    return mobile.match(query).hasMatch();
}

// Sorts the failure by rethrowing it, so `error` must hold an exception and not be null.
QString newCustomerError(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        // Either the code or the status is enough. This test comes first so that a refusal
        // carrying no status is not reported as a lost connection by the next line.
        if (e.code() == QStringLiteral("ERR_FORBIDDEN") || e.statusCode() == 403) return CustomerTexts::posCustomerForbidden();
        if (!e.statusCode()) return CustomerTexts::posCustomerNeedsOnline();
        return failureText(e);
    } catch (...) {
        // An exception of any other type gets the same text as a request that ended without a
        // status.
        return CustomerTexts::posCustomerNeedsOnline();
    }
}

namespace {

// The new-customer dialog: name and mobile, "Save & select" once a name is given.
class NewCustomerDialog : public QDialog {
public:
    NewCustomerDialog(QWidget *parent, PosCustomerDirectory &directory, const QString &name, const QString &mobile)
        : QDialog(parent), directory(directory), nameField(new QLineEdit(name)), mobileField(new QLineEdit(mobile)),
          error(new QLabel) {
        setObjectName(QStringLiteral("newCustomerDialog"));
        setWindowTitle(CustomerTexts::posNewCustomer());
        setFixedWidth(360);
        auto *layout = new QVBoxLayout(this);
        auto *title = new QLabel(CustomerTexts::posNewCustomer());
        title->setObjectName(QStringLiteral("dialogTitle"));
        layout->addWidget(title);
        nameField->setPlaceholderText(CustomerTexts::posCustomerName());
        mobileField->setPlaceholderText(CustomerTexts::posCustomerMobile());
        mobileField->setLayoutDirection(Qt::LeftToRight);
        mobileField->setInputMethodHints(Qt::ImhDialableCharactersOnly);
        layout->addWidget(nameField);
        layout->addWidget(mobileField);
        AppStyle::setTone(error, TextTone::error);
        error->setWordWrap(true);
        error->hide();
        layout->addWidget(error);
        back = DialogActionButton::cancel(AccountTexts::back());
        // A button reads "&" as a shortcut mark; the label keeps its "&".
        save = new DialogActionButton(CustomerTexts::posSaveAndSelect().replace(QLatin1Char('&'), QStringLiteral("&&")),
                                      [this] { start(); });
        save->setObjectName(QStringLiteral("saveCustomer"));
        layout->addWidget(new DialogActionsRow({back, save}));
        connect(nameField, &QLineEdit::textChanged, this, [this] { follow(); });
        connect(mobileField, &QLineEdit::returnPressed, this, [this] { start(); });
        (name.isEmpty() ? nameField : mobileField)->setFocus();
        // The prefilled name was set before textChanged was connected, so the buttons get their
        // first state here, once both exist.
        follow();
    }

    // Derives both buttons from `saving` and the name, so it has to run after each change of
    // either. A name of spaces counts as empty.
    void follow() {
        save->setEnabled(!saving && !nameField->text().trimmed().isEmpty());
        back->setEnabled(!saving);
    }

    void start() {
        // Enter in the mobile field arrives here without passing the button, so the button's
        // conditions are tested again.
        if (saving || nameField->text().trimmed().isEmpty()) return;
        // A QCoro task starts at once and runs on after its handle is dropped; run() catches the
        // request's failure itself.
        auto task = run();
        Q_UNUSED(task);
    }

    QCoro::Task<void> run() {
        QPointer<NewCustomerDialog> self = this;
        saving = true;
        error->hide();
        follow();
        QString name = nameField->text().trimmed();
        QString mobile = mobileField->text().trimmed();
        std::exception_ptr failure;
        std::optional<PosCustomer> made;
        try {
            made = co_await directory.createCustomer(std::move(name), std::move(mobile));
        } catch (...) {
            failure = std::current_exception();
        }
        // The dialog may have gone while the request ran; `self` lives in the coroutine frame and
        // can still be asked.
        if (!self) co_return;
        saving = false;
        if (made) {
            // Must be set before accept(), because the accepted signal runs the picker's handler
            // at once and that handler reads `created`.
            created = made;
            accept();
            co_return;
        }
        // The dialog stays open with its text kept, so the cashier can correct it and save again.
        error->setText(newCustomerError(failure));
        error->show();
        follow();
    }

    // Borrowed from the picker, which owns the directory.
    PosCustomerDirectory &directory;
    QLineEdit *nameField;
    QLineEdit *mobileField;
    QLabel *error;
    DialogActionButton *back = nullptr;
    DialogActionButton *save = nullptr;
    bool saving = false;
    std::optional<PosCustomer> created;
};

}  // namespace

CustomerPickerDialog::CustomerPickerDialog(QWidget *parent, PosCustomerDirectory directory, bool hasCustomer)
    : QDialog(parent), _directory(std::make_unique<PosCustomerDirectory>(std::move(directory))), _search(new QLineEdit),
      _list(new QListWidget), _empty(new QLabel(CustomerTexts::posNoCustomers())), _add(new QPushButton),
      _stack(new QStackedLayout), _debounce(new QTimer(this)) {
    setObjectName(QStringLiteral("customerPicker"));
    setWindowTitle(CustomerTexts::posPickCustomer());
    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(CustomerTexts::posPickCustomer());
    title->setObjectName(QStringLiteral("dialogTitle"));
    layout->addWidget(title);
    _search->setPlaceholderText(CustomerTexts::posSearchCustomer());
    _search->addAction(style()->standardIcon(QStyle::SP_FileDialogContentsView), QLineEdit::LeadingPosition);
    layout->addWidget(_search);
    auto *body = new QWidget;
    body->setFixedSize(420, 420);
    body->setLayout(_stack);
    auto *spinnerBox = new QWidget;
    auto *spinnerLayout = new QVBoxLayout(spinnerBox);
    spinnerLayout->addWidget(new BusySpinner(32), 0, Qt::AlignCenter);
    // The order of the pages is fixed by _show(): 0 is the spinner, 1 the list, 2 the empty text
    // with the add button. The first page added is the one shown until a search succeeds.
    _stack->addWidget(spinnerBox);
    _stack->addWidget(_list);
    auto *emptyBox = new QWidget;
    auto *emptyLayout = new QVBoxLayout(emptyBox);
    _empty->setAlignment(Qt::AlignCenter);
    emptyLayout->addStretch(1);
    emptyLayout->addWidget(_empty);
    emptyLayout->addWidget(_add, 0, Qt::AlignCenter);
    emptyLayout->addStretch(1);
    _stack->addWidget(emptyBox);
    layout->addWidget(body);

    std::vector<QWidget *> actions{DialogActionButton::cancel(AccountTexts::back())};
    if (hasCustomer) {
        _remove = new DialogActionButton(
            CustomerTexts::posRemoveCustomer(),
            [this] {
                // A pick without a customer means removal. It differs from an unset _answer, which
                // means that nothing was chosen.
                _answer = CustomerPick{};
                accept();
            },
            DialogActionKind::destructive);
        _remove->setObjectName(QStringLiteral("removeCustomer"));
        actions.push_back(_remove);
    }
    // One right governs both ways to create: the button in the action row and the one on the empty
    // page.
    const bool canCreate = _directory->canCreateCustomer();
    if (canCreate) {
        auto *create = new DialogActionButton(CustomerTexts::posNewCustomer(), [this] {
            auto task = _create();
            Q_UNUSED(task);
        });
        actions.push_back(create);
    }
    _add->setVisible(canCreate);
    connect(_add, &QPushButton::clicked, this, [this] {
        auto task = _create();
        Q_UNUSED(task);
    });
    layout->addWidget(new DialogActionsRow(actions));

    _debounce->setSingleShot(true);
    _debounce->setInterval(250);
    // Each start() restarts the running timer, so a burst of keys leads to one search, with the
    // text read when the timer fires.
    connect(_search, &QLineEdit::textEdited, this, [this] { _debounce->start(); });
    connect(_debounce, &QTimer::timeout, this, [this] {
        auto task = _search_(_search->text());
        Q_UNUSED(task);
    });
    connect(_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { pick(_list->row(item)); });
    _search->setFocus();
    // The opening search skips the timer, so the list begins to load at once.
    auto task = _search_(QString());
    Q_UNUSED(task);
}

// The timer is a child object and is deleted after this class's own members, so it is stopped
// before they go.
CustomerPickerDialog::~CustomerPickerDialog() { _debounce->stop(); }

void CustomerPickerDialog::pick(int row) {
    // Rejects -1, which QListWidget::row gives for an item it does not hold, and any row beyond
    // the current results.
    if (row < 0 || row >= static_cast<int>(_results.size())) return;
    CustomerPick pick;
    pick.customer = _results[static_cast<std::size_t>(row)];
    _answer = pick;
    accept();
}

// The query is taken by value because the coroutine can outlive the caller's string.
QCoro::Task<void> CustomerPickerDialog::_search_(QString query) {
    QPointer<CustomerPickerDialog> self = this;
    std::vector<PosCustomer> rows;
    try {
        rows = co_await _directory->searchCustomers(std::move(query));
    } catch (...) {
        // A failed search leaves what was shown.
        co_return;
    }
    if (!self) co_return;
    _loading = false;
    // The rows are replaced and redrawn without a wait between, so no click can meet a list that
    // differs from _results.
    _results = std::move(rows);
    _show();
    emit searched();
}

// Adds one item per result, in the same order, which pick() relies on. Name "Noa", code "C7", no
// mobile and balance 12.5 give "Noa", a line break, "C7", a tab and "12.50".
void CustomerPickerDialog::_show() {
    _list->clear();
    for (const PosCustomer &c : _results) {
        QStringList sub;
        if (c.code && !c.code->empty()) sub << QString::fromStdString(*c.code);
        if (c.mobile && !c.mobile->empty()) sub << QString::fromStdString(*c.mobile);
        QString text = QString::fromStdString(c.customerName);
        if (!sub.isEmpty()) text += QLatin1Char('\n') + sub.join(QStringLiteral("  •  "));
        text += QStringLiteral("\t") + QString::number(c.balance, 'f', 2);
        _list->addItem(text);
    }
    const QString query = _search->text().trimmed();
    // Uses the trimmed field text, as _create() does for the prefill.
    _add->setText(query.isEmpty() ? CustomerTexts::posNewCustomer() : CustomerTexts::posAddAsCustomer().replace(QStringLiteral("{n}"), query));
    _stack->setCurrentIndex(_results.empty() ? 2 : 1);
}

QCoro::Task<void> CustomerPickerDialog::_create() {
    QPointer<CustomerPickerDialog> self = this;
    const QString query = _search->text().trimmed();
    const bool mobile = queryIsMobile(query);
    auto *dialog = new NewCustomerDialog(this, *_directory, mobile ? QString() : query, mobile ? query : QString());
    QPointer<NewCustomerDialog> guard = dialog;
    std::optional<PosCustomer> created;
    // The customer is copied on acceptance, so nothing is read from the dialog after the wait.
    // `created` lives in this coroutine's frame, which persists while runModal is awaited.
    connect(dialog, &QDialog::accepted, this, [dialog, &created] { created = dialog->created; });
    co_await runModal(dialog);
    // Without a created customer the picker stays open and its answer is unchanged.
    if (!self || !created) co_return;
    CustomerPick pick;
    pick.customer = created;
    _answer = pick;
    accept();
}

QCoro::Task<std::optional<CustomerPick>> showCustomerPicker(QWidget *context, PosCustomerDirectory directory, bool hasCustomer) {
    auto *dialog = new CustomerPickerDialog(context, std::move(directory), hasCustomer);
    std::optional<CustomerPick> answer;
    // finished is emitted for acceptance and rejection alike. After a rejection with nothing
    // chosen the copied answer is empty.
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, &answer] { answer = dialog->answer(); });
    co_await runModal(dialog);
    co_return answer;
}

}  // namespace kelu

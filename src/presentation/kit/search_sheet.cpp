/*
 * Builds a modal picker sheet whose field feeds searches and whose stacked body shows one page at
 * a time. Edits, Enter and the opening call all end in searchNow, which marks the sheet as loading
 * and hands the setup's task to the launcher; its two callbacks store the rows or an error.
 * bodyState derives the page from _loading, _error and _rows, and _show puts it on screen, so code
 * that changes one of these calls _show afterwards. A tapped row goes through choose, which closes
 * the sheet with its value.
 */
#include "presentation/kit/search_sheet.h"
#include "core/theme/app_tokens.h"
#include "presentation/kit/kit_icons.h"
#include "presentation/kit/font_scale.h"
#include "presentation/kit/sheet_placement.h"

#include "presentation/kit/task_launcher.h"
#include "presentation/navigation/busy_spinner.h"

#include "core/theme/app_palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kelu {

namespace {

constexpr int kMaxSheetWidth = 720;

// A round avatar in the brand colour's tint with the symbol in its middle.
QIcon avatarIcon(KitIcon symbol) {
    // The pixmap holds 72 by 72 device pixels at ratio 2, so painting uses 36 px coordinates; the
    // 20 px symbol starts at 8 because (36 - 20) / 2 = 8.
    constexpr int kSide = 36;
    QPixmap pixmap(kSide * 2, kSide * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = AppColor::primary;
    tint.setAlphaF(0.12F);
    painter.setBrush(tint);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QRectF(0, 0, kSide, kSide));
    painter.drawPixmap(8, 8, kitIcon(symbol, AppColor::primary).pixmap(20, 20));
    return QIcon(pixmap);
}

}  // namespace

void placeAsSheet(QDialog *sheet, double heightShare) {
    shapeSheet(sheet, false, {.maxWidth = kMaxSheetWidth, .heightShare = heightShare});
}

QWidget *sheetHead(QDialog *sheet, const QString &title) {
    auto *head = new QWidget;
    head->setObjectName(QStringLiteral("sheetHead"));
    auto *row = new QHBoxLayout(head);
    row->setContentsMargins(0, 0, 0, 0);
    auto *heading = new QLabel(title);
    heading->setObjectName(QStringLiteral("sheetTitle"));
    QFont bold = heading->font();
    bold.setBold(true);
    scaleFont(bold, 1.15);
    heading->setFont(bold);
    row->addWidget(heading, 1);
    auto *close = new QToolButton;
    close->setObjectName(QStringLiteral("sheetClose"));
    close->setText(QStringLiteral("✕"));
    close->setAutoRaise(true);
    QObject::connect(close, &QToolButton::clicked, sheet, &QDialog::reject);
    row->addWidget(close);
    return head;
}

QLineEdit *sheetSearchField(const QString &hint) {
    auto *field = new QLineEdit;
    field->setObjectName(QStringLiteral("sheetSearch"));
    field->setPlaceholderText(hint);
    field->setClearButtonEnabled(true);
    field->addAction(kitIcon(KitIcon::search, field->palette().placeholderText().color()), QLineEdit::LeadingPosition);
    return field;
}

// _setup is declared first in the class, so it is filled before the later initialisers read its
// title, hint and empty text. _body stays null until bodyBox exists to carry it.
SearchSheet::SearchSheet(QWidget *parent, SearchSheetSetup setup)
    : QDialog(parent), _setup(std::move(setup)), _launcher(new TaskLauncher(this, QStringLiteral("search sheet"))),
      _head(sheetHead(this, _setup.title)), _field(sheetSearchField(_setup.hint)), _body(nullptr),
      _spinner(new BusySpinner(32)), _errorLabel(new QLabel), _emptyLabel(new QLabel(_setup.emptyText)),
      _list(new QListWidget) {
    setObjectName(QStringLiteral("searchSheet"));
    setWindowTitle(_setup.title);
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(AppSpace::l, AppSpace::m, AppSpace::l, AppSpace::m);
    layout->setSpacing(AppSpace::sm);
    layout->addWidget(_head);
    layout->addWidget(_field);

    auto *bodyBox = new QWidget;
    _body = new QStackedLayout(bodyBox);
    auto *spinnerBox = new QWidget;
    auto *spinnerLayout = new QVBoxLayout(spinnerBox);
    spinnerLayout->addWidget(_spinner, 0, Qt::AlignCenter);
    _errorLabel->setObjectName(QStringLiteral("sheetError"));
    _errorLabel->setAlignment(Qt::AlignCenter);
    _errorLabel->setWordWrap(true);
    _emptyLabel->setObjectName(QStringLiteral("sheetEmpty"));
    _emptyLabel->setAlignment(Qt::AlignCenter);
    _emptyLabel->setWordWrap(true);
    _list->setObjectName(QStringLiteral("sheetRows"));
    _list->setFrameShape(QFrame::NoFrame);
    _list->setUniformItemSizes(false);
    _list->setIconSize(QSize(36, 36));
    // _show picks the spinner's page by index 0, so this page has to be added first.
    _body->addWidget(spinnerBox);
    _body->addWidget(_errorLabel);
    _body->addWidget(_emptyLabel);
    _body->addWidget(_list);
    layout->addWidget(bodyBox, 1);

    _debounce.setSingleShot(true);
    _debounce.setInterval(kDebounceMs);
    connect(&_debounce, &QTimer::timeout, this, [this] { searchNow(_field->text()); });
    connect(_field, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Typing restarts the pause; in each-edit mode, going from "ab" to "a" starts nothing,
        // while clearing the field searches with an empty text.
        if (!_setup.searchEachEdit) {
            _debounce.start();
        } else if (text.size() != 1) {
            searchNow(text);
        }
    });
    if (_setup.searchOnEnter) {
        connect(_field, &QLineEdit::returnPressed, this, [this] {
            _debounce.stop();
            searchNow(_field->text());
        });
    }
    connect(_list, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        // _show adds the list's items in the order of _rows, so an item's row number is also its
        // index there.
        const int row = _list->row(item);
        if (row >= 0 && row < int(_rows.size())) choose(_rows[std::size_t(row)].value);
    });
    // Keeps a pause still running from starting a search after the sheet has closed.
    connect(this, &QDialog::finished, this, [this] { _debounce.stop(); });

    placeAsSheet(this, _setup.heightShare);
    _field->setFocus();
    searchNow(QString());
}

QString SearchSheet::query() const { return _setup.searchEachEdit ? _field->text() : _field->text().trimmed(); }

void SearchSheet::addHeadButton(QToolButton *button) {
    auto *head = static_cast<QHBoxLayout *>(_head->layout());
    // The cross is the last item, so each button goes just before it and after those added
    // earlier: with only title and cross, the first lands at index 1.
    head->insertWidget(head->count() - 1, button);
}

void SearchSheet::setSearchText(const QString &text) {
    // With the field's signals blocked, textChanged starts no search; stopping the timer also
    // drops one that earlier typing had queued.
    const QSignalBlocker quiet(_field);
    _field->setText(text);
    _debounce.stop();
}

void SearchSheet::setLoading(bool on) {
    _loading = on;
    _show();
}

void SearchSheet::choose(std::any value) {
    // Stored before accept(), so handlers of the dialog's closing signals can already read the
    // answer.
    _answer = std::move(value);
    accept();
}

void SearchSheet::searchNow(const QString &text) {
    // Drops a pending pause, so that this search is not followed by a second one for the same
    // typing.
    _debounce.stop();
    ++_searches;
    _loading = true;
    _error.clear();
    _show();
    _launcher->start(
        _setup.search(_setup.searchEachEdit ? text : text.trimmed()),
        [this](std::vector<SheetRow> rows) {
            _rows = std::move(rows);
            _loading = false;
            _show();
            emit searched();
        },
        [this](std::exception_ptr error) {
            // When quiet, _error stays empty and _rows still holds the last result, so the body
            // returns to those rows, or to the empty text if there were none.
            if (!_setup.quietFailure) _error = TaskLauncher::messageOf(error, _setup.fallbackError);
            _loading = false;
            _show();
            emit searched();
        },
        QStringLiteral("search"));
}

QString SearchSheet::bodyState() const {
    // The order ranks the states: loading hides an earlier error or rows, and an error hides rows
    // kept from the last good search.
    if (_loading) return QStringLiteral("loading");
    if (!_error.isEmpty()) return QStringLiteral("error");
    if (_rows.empty()) return QStringLiteral("empty");
    return QStringLiteral("rows");
}

void SearchSheet::_show() {
    const QString state = bodyState();
    if (state == QLatin1String("loading")) {
        _body->setCurrentIndex(0);
    } else if (state == QLatin1String("error")) {
        _errorLabel->setText(_error);
        _body->setCurrentWidget(_errorLabel);
    } else if (state == QLatin1String("empty")) {
        _body->setCurrentWidget(_emptyLabel);
    } else {
        _list->clear();
        for (const SheetRow &row : _rows) {
            QString text = row.title;
            if (!row.subtitle.isEmpty()) text += QLatin1Char('\n') + row.subtitle;
            auto *item = new QListWidgetItem(text, _list);
            if (row.avatar) item->setIcon(avatarIcon(*row.avatar));
            item->setToolTip(row.title);
        }
        _body->setCurrentWidget(_list);
    }
}

}  // namespace kelu

/*
 * Shows one invoice as a sheet at the bottom of its parent's window, with its number, status, item
 * lines, total and actions. The constructor builds all fixed parts from the invoice, then starts a
 * coroutine that parses the stored items and looks up product names; its handler keeps the lines
 * and lets _showLines add the rows. Printing is a further coroutine, which works on copies, shows
 * a message on failure and reports the outcome by signal. Loading, printing and cancelling all run
 * through the sheet's one task launcher.
 */
#include "presentation/kit/invoice_detail_sheet.h"

#include "base/json/json_utils.h"
#include "core/i18n/app_language.h"
#include "core/l10n/print_texts.h"
#include "core/l10n/sale_texts.h"
#include "core/l10n/shift_texts.h"
#include "core/l10n/text_table.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_tokens.h"
#include "data/repositories/domain_rows.h"
#include "data/repositories/product_repository.h"
#include "data/services/printing/print_message.h"
#include "data/services/printing/print_service.h"
#include "domain/pos/fmt_qty.h"
#include "presentation/kit/modal_result.h"
#include "presentation/kit/print_dialogs.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/task_launcher.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelu {

namespace {

// Returns a label without a parent; the layout it is added to takes it over. A colour that matches
// no tone of the palette gets the secondary one.
QLabel *pill(const QString &text, const QColor &colour, const AppPalette &palette) {
    auto *label = new QLabel(text);
    label->setProperty("role", QStringLiteral("pill"));
    // A text colour of the palette on a tint of it.
    AppStyle::setTone(label, AppStyle::toneIn(colour, palette).value_or(TextTone::secondary));
    // Kept as "#rrggbb" text; QColor::name() leaves out the alpha.
    label->setProperty("colour", colour.name());
    return label;
}

QFrame *detailDivider() {
    auto *line = new QFrame;
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

// A number of an item, 0 when absent; none when present and no number.
std::optional<double> itemNumber(const Json &item, const char *key) {
    // An absent or null quantity or price still gives the item a line, with 0. A value such as the
    // text "3" gives none, and the caller then drops the whole list.
    if (!item.contains(key) || item[key].is_null()) return 0.0;
    if (item[key].is_number()) return item[key].get<double>();
    return std::nullopt;
}

// Ids may be stored as text or as numbers: "A7" stays as it is and 42 becomes "42". The integer
// test has to come before is_number(), which is true for integers too. Other kinds, null included,
// give an empty text.
QString productIdText(const Json &value) {
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    if (value.is_number_integer()) return QString::number(value.get<std::int64_t>());
    if (value.is_number()) return QString::fromStdString(shortestDoubleText(value.get<double>()));
    return QString();
}

}  // namespace

// A status other than the three named, the empty one included, shows as pending, so an unknown
// value is not mistaken for a finished upload.
StatusBadgeSpec statusOf(const QString &status, const AppPalette &colours) {
    if (status == QLatin1String("sent")) return {ShiftTexts::statusSent(), colours.success};
    if (status == QLatin1String("error")) return {ShiftTexts::statusError(), colours.error};
    if (status == QLatin1String("cancelled")) return {ShiftTexts::statusCancelled(), colours.textSecondary};
    return {ShiftTexts::statusPending(), colours.warning};
}

bool invoiceCancelAllowed(const SaleInvoice &invoice, bool mayCancel) {
    // Uploaded or not, a document is cancelled only by a cashier who holds the right: a sale not
    // yet uploaded must not vanish at the hands of anyone at the till.
    return invoice.status != QLatin1String("cancelled") && mayCancel;
}

// The parameters are taken by value because the coroutine is suspended at each lookup and needs
// them after the caller's own copies may be gone. Lookups run one after another, so the lines keep
// the order of the items.
QCoro::Task<std::vector<InvoiceItemLine>> invoiceItemLines(QString itemsJson, QString language,
                                                           std::shared_ptr<ProductRepository> products) {
    // With exceptions turned off, unreadable text gives a discarded value. That is not an array,
    // so the result is simply no lines.
    const Json items = Json::parse(itemsJson.toStdString(), nullptr, false);
    std::vector<InvoiceItemLine> lines;
    if (!items.is_array()) co_return lines;
    for (const Json &item : items) {
        if (!item.is_object()) continue;
        const std::optional<double> qty = itemNumber(item, "qty");
        const std::optional<double> price = itemNumber(item, "price");
        // One bad number empties the whole result: a good first item followed by one with the
        // quantity "x" returns nothing, not one line. Elements that are not objects are merely
        // skipped.
        if (!qty || !price) co_return std::vector<InvoiceItemLine>{};
        // The contains() test is needed because reading a missing key from a const JSON object is
        // undefined behaviour.
        const QString id = productIdText(item.contains("product_id") ? item["product_id"] : Json());
        // A copy is handed to the lookup, as the id is still needed as the name when no product is
        // found.
        QString lookup = id;
        const std::optional<Product> product = co_await products->byId(std::move(lookup));
        InvoiceItemLine line;
        line.name = product ? displayNameOf(*product, language) : id;
        line.qty = *qty;
        line.price = *price;
        lines.push_back(std::move(line));
    }
    co_return lines;
}

// The price has two decimals and a point whatever the locale, so 4.5 shows as 4.50.
QString invoiceLineFigures(const InvoiceItemLine &line) {
    return QString::fromStdString(fmtQty(line.qty)) + QStringLiteral(" × ") + QString::number(line.price, 'f', 2);
}

// Codes other than "en" and "he" give the Arabic name.
QString InvoiceDetailSheet::languageName(const QString &code) {
    if (code == QLatin1String("en")) return QStringLiteral("English");
    if (code == QLatin1String("he")) return QStringLiteral("עברית");
    return QStringLiteral("العربية");
}

InvoiceDetailSheet::InvoiceDetailSheet(QWidget *parent, bool mayCancel, SaleInvoice invoice, CancelAction cancel,
                                       std::shared_ptr<PrintService> print, std::shared_ptr<ProductRepository> products)
    : QDialog(parent), _invoice(std::move(invoice)), _cancel(std::move(cancel)), _printService(std::move(print)),
      _products(std::move(products)), _tasks(new TaskLauncher(this, QStringLiteral("invoice detail"))) {
    setObjectName(QStringLiteral("invoiceDetailSheet"));
    const AppPalette &palette = AppColors::paletteOf(parent);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(AppSpace::xl, AppSpace::sm, AppSpace::xl, AppSpace::lPlus);
    layout->setSpacing(AppSpace::sm);
    auto *handle = new QFrame;
    handle->setFixedSize(40, 4);
    handle->setObjectName(QStringLiteral("sheetGrip"));
    layout->addWidget(handle, 0, Qt::AlignHCenter);

    auto *header = new QHBoxLayout;
    // The manual number stands in when the system number is absent or empty.
    const QString number = _invoice.systemNumber && !_invoice.systemNumber->isEmpty() ? *_invoice.systemNumber
                                                                                     : _invoice.manualNumber;
    _title = new QLabel(number);
    _title->setObjectName(QStringLiteral("invoiceNumber"));
    // Keeps the parts of a number with dashes or letters in order on a right-to-left screen. Plain
    // text, set next, shows characters such as "<" as they are instead of reading them as markup.
    _title->setLayoutDirection(Qt::LeftToRight);
    _title->setTextFormat(Qt::PlainText);
    QFont big = _title->font();
    big.setBold(true);
    big.setPointSizeF(big.pointSizeF() * 1.35);
    _title->setFont(big);
    header->addWidget(_title);
    const StatusBadgeSpec state = statusOf(_invoice.status, palette);
    _badge = pill(state.label, state.colour, palette);
    _badge->setObjectName(QStringLiteral("statusBadge"));
    header->addWidget(_badge);
    header->addStretch(1);
    // Without the right, or on a cancelled invoice, the button is not created at all, and
    // _cancelButton is not assigned here.
    if (invoiceCancelAllowed(_invoice, mayCancel)) {
        _cancelButton = new QToolButton;
        _cancelButton->setObjectName(QStringLiteral("cancelInvoice"));
        _cancelButton->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
        _cancelButton->setToolTip(ShiftTexts::cancelInvoice());
        connect(_cancelButton, &QToolButton::clicked, this, [this] {
            // An empty action makes the click do nothing. The sheet neither closes nor changes its
            // status badge here.
            if (_cancel) _tasks->start(_cancel(), [] {});
        });
        header->addWidget(_cancelButton);
    }
    layout->addLayout(header);

    auto *linesHost = new QWidget;
    _linesBox = new QVBoxLayout(linesHost);
    _linesBox->setContentsMargins(0, 0, 0, 0);
    _linesBox->setSpacing(AppSpace::xs);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("invoiceLines"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(linesHost);
    // The stretch gives the spare height to the lines, so a long invoice scrolls while the header,
    // total and buttons stay in view.
    layout->addWidget(scroll, 1);

    layout->addWidget(detailDivider());
    auto *totalRow = new QHBoxLayout;
    auto *totalCaption = new QLabel(SaleTexts::totalLabel());
    AppStyle::setWeight(totalCaption, TextWeight::bold);
    // Taken from the invoice, not added up from the lines, so it is right at hand even when the
    // items cannot be read.
    _total = new QLabel(QString::number(_invoice.grandTotal, 'f', 2));
    _total->setObjectName(QStringLiteral("invoiceTotal"));
    _total->setLayoutDirection(Qt::LeftToRight);
    AppStyle::setLook(_total, {.size = TextSize::headline, .weight = TextWeight::bold, .tone = TextTone::accent});
    totalRow->addWidget(totalCaption, 1);
    totalRow->addWidget(_total);
    layout->addLayout(totalRow);

    auto actionStyle = [](QPushButton *button) {
        button->setMinimumHeight(44);
        button->setProperty("role", QStringLiteral("detailAction"));
    };
    auto *actions = new QHBoxLayout;
    _printButton = new QPushButton(style()->standardIcon(QStyle::SP_FileIcon), PrintTexts::printInvoice());
    _printButton->setObjectName(QStringLiteral("printInvoice"));
    actionStyle(_printButton);
    // The constructor's parameter print hides the method of that name, so this-> is needed here
    // and in the menu entries.
    connect(_printButton, &QPushButton::clicked, this, [this] { this->print(); });
    _language = new QPushButton(style()->standardIcon(QStyle::SP_ComputerIcon), PrintTexts::choosePrintLanguage());
    _language->setObjectName(QStringLiteral("choosePrintLanguage"));
    _language->setToolTip(PrintTexts::choosePrintLanguage());
    actionStyle(_language);
    _menu = new QMenu(_language);
    for (const char *code : {"ar", "en", "he"}) {
        const QString language = QString::fromLatin1(code);
        QAction *entry = _menu->addAction(languageName(language));
        entry->setData(language);
        connect(entry, &QAction::triggered, this, [this, language] { this->print(language); });
    }
    // popup() returns at once, unlike exec(), so no nested event loop runs inside the click.
    connect(_language, &QPushButton::clicked, this, [this] { _menu->popup(_language->mapToGlobal(QPoint(0, _language->height()))); });
    actions->addWidget(_printButton, 1);
    actions->addWidget(_language, 1);
    layout->addLayout(actions);

    // This language is for the product names on the sheet; the one for printing is chosen
    // separately through the menu.
    const QString language = AppLanguage::fromCode(TextTable::current().code()).code();
    // Started last, because the handler fills _linesBox, which has to exist by then. linesReady
    // goes out after success and failure alike, so a listener does not have to handle a load that
    // ends silently.
    _tasks->start(
        invoiceItemLines(_invoice.itemsJson, language, _products),
        [this](std::vector<InvoiceItemLine> lines) {
            _lines = std::move(lines);
            _linesLoaded = true;
            _showLines();
            emit linesReady();
        },
        [this](std::exception_ptr) {
            // A failed read shows no lines; the rest of the sheet stays usable.
            _linesLoaded = true;
            emit linesReady();
        });
}

// Adds to the box without clearing it, so it must run only once per sheet. Dividers go between
// rows: three lines get two.
void InvoiceDetailSheet::_showLines() {
    for (std::size_t i = 0; i < _lines.size(); ++i) {
        if (i > 0) _linesBox->addWidget(detailDivider());
        auto *row = new QWidget;
        row->setObjectName(QStringLiteral("invoiceLine"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, AppSpace::hair, 0, AppSpace::hair);
        auto *name = new QLabel(_lines[i].name);
        name->setTextFormat(Qt::PlainText);
        name->setWordWrap(true);
        auto *figures = new QLabel(invoiceLineFigures(_lines[i]));
        figures->setObjectName(QStringLiteral("lineFigures"));
        figures->setLayoutDirection(Qt::LeftToRight);
        AppStyle::setLook(figures, {.weight = TextWeight::semibold, .tone = TextTone::secondary});
        line->addWidget(name, 1);
        line->addWidget(figures);
        _linesBox->addWidget(row);
    }
    // Pushes a few lines to the top of the area instead of spreading them over its height.
    _linesBox->addStretch(1);
}

void InvoiceDetailSheet::showEvent(QShowEvent *event) {
    QDialog::showEvent(event);
    // Along the bottom of the window, at most most of its height.
    if (QWidget *window = parentWidget() ? parentWidget()->window() : nullptr) {
        const QRect area = window->geometry();
        const int width = qMin(area.width(), 720);
        // In a window 800 high the sheet gets at most 680. The minimum of 280 is applied
        // afterwards and wins over that limit: a window 300 high would allow 255, yet the sheet is
        // given 280.
        const int height = qMin(sizeHint().height() + 40, area.height() * 85 / 100);
        resize(width, qMax(height, 280));
        // The width is read back after resize(), as the sheet's minimum size may have made it
        // wider than asked. A 720 wide sheet in a window 1000 wide starts 140 from its left edge.
        move(area.x() + (area.width() - this->width()) / 2, area.bottom() - this->height());
    }
}

// Returns at once; the outcome comes later through the printed signal.
void InvoiceDetailSheet::print(std::optional<QString> language) { _tasks->start(_print(std::move(language)), [] {}); }

QCoro::Task<void> InvoiceDetailSheet::_print(std::optional<QString> language) {
    // The sheet may be deleted while printing is awaited. This pointer then turns null, and the
    // test after the await ends the coroutine before it touches a member.
    QPointer<InvoiceDetailSheet> self = this;
    std::shared_ptr<PrintService> printer = _printService;
    SaleInvoice invoice = _invoice;
    // The job holds its own copies of the printer handle, invoice and language instead of this, so
    // it does not depend on the sheet while it runs.
    std::function<QCoro::Task<PrintResult>()> job = [printer, invoice, language]() -> QCoro::Task<PrintResult> {
        return printer->printSaleInvoice(invoice, language);
    };
    PrintResult result;
    bool thrown = false;
    try {
        result = co_await withPrintingDialog<PrintResult>(this, std::move(job));
    } catch (...) {
        // Remembered in a flag so that an exception and an unsuccessful result share the handling
        // below.
        thrown = true;
    }
    if (!self) co_return;
    if (thrown || !result.ok()) {
        const QString message = thrown ? QString() : printMessage(result);
        // An exception, or a result with no text of its own, falls back to the general failure
        // message.
        showError(this, message.isEmpty() ? PrintTexts::printFailed() : message);
    }
    emit printed(!thrown && result.ok());
}

QCoro::Task<void> showInvoiceDetailSheet(QWidget *context, bool mayCancel, SaleInvoice invoice,
                                         InvoiceDetailSheet::CancelAction cancel, std::shared_ptr<PrintService> print,
                                         std::shared_ptr<ProductRepository> products) {
    // The context becomes the parent, and showEvent takes the place and size of the sheet from
    // that parent's window.
    auto *sheet = new InvoiceDetailSheet(context, mayCancel, std::move(invoice), std::move(cancel), std::move(print),
                                         std::move(products));
    co_await runModal(sheet);
}

}  // namespace kelu

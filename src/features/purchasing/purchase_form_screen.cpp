#include "features/purchasing/purchase_form_screen.h"

#include "base/json/json_utils.h"
#include "base/money/money_format.h"
#include "base/text/number_text.h"
#include "base/text/user_number.h"
#include "core/l10n/purchasing_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "core/utils/fmt.h"
#include "data/api/catalog/catalog_api.h"
#include "data/api/inventory/inventory_api.h"
#include "data/api/parties/parties_api.h"
#include "data/api/purchasing/purchasing_api.h"
#include "data/v2/v2_api.h"
#include "features/purchasing/made_supplier.h"
#include "features/purchasing/purchase_doc_rules.h"
#include "features/purchasing/purchase_kinds.h"
#include "features/purchasing/purchasing_view_parts.h"
#include "presentation/kit/day_start.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/form_page.h"
#include "presentation/kit/inv_amount_row.h"
#include "presentation/kit/inv_date_field.h"
#include "presentation/kit/inv_submit_button.h"
#include "presentation/kit/page_return.h"
#include "presentation/kit/party_field.h"
#include "presentation/kit/pick_sheets.h"
#include "presentation/kit/snackbar.h"
#include "presentation/kit/warehouse_dropdown.h"
#include "presentation/shell/desk_command_scope.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kelu::features::purchasing {

namespace {

const std::string kCreate = "purchasing.documents.create";
const std::string kUpdate = "purchasing.documents.update";
const std::string kPost = "purchasing.documents.post";

PurchaseFormScreen::Line lineOf(rest::Item item, std::optional<std::int64_t> unitId, double qty, std::optional<double> cost,
                                double discount, std::optional<std::int64_t> originLineId) {
    PurchaseFormScreen::Line line;
    line.unitId = unitId;
    line.originLineId = originLineId;
    line.qty = qt(inputNumber(qty));
    line.cost = qt(apiAmount(cost.value_or(item.lastPurchaseCost)));
    line.discount = discount != 0 ? qt(apiAmount(discount)) : QString();
    line.item = std::move(item);
    return line;
}

PurchaseLineEntry entryOf(const PurchaseFormScreen::Line &line) {
    return PurchaseLineEntry{line.qty.toStdString(), line.cost.toStdString(), line.discount.toStdString()};
}

PageDecl formPage(const PurchaseFormArgs &args) {
    PageDecl page;
    const QString word = purchaseKindLabel(purchaseKind(args.isReturn));
    page.title = args.id ? PurchasingTexts::purEditTitle().replace(QStringLiteral("{w}"), word)
                         : PurchasingTexts::purNewTitle().replace(QStringLiteral("{w}"), word);
    page.objectName = QStringLiteral("purchaseForm");
    page.viewPermission = args.id ? kUpdate : kCreate;
    page.lockText = PurchasingTexts::purNoEditRight();
    return page;
}

// The first message of the first field error, else the error's own message.
QString refusalText(const ApiException &error) {
    for (const auto &[key, messages] : error.fieldErrors()) {
        if (!messages.isEmpty()) return messages.first();
    }
    return error.message();
}

std::map<std::string, QString> serverMessages(const ApiException &error) {
    std::map<std::string, QString> out;
    for (const auto &[key, messages] : error.fieldErrors()) {
        if (!messages.isEmpty()) out.emplace(key.toStdString(), messages.first());
    }
    return out;
}

std::string lineKey(int index, const char *key) { return "lines." + std::to_string(index) + "." + key; }


}  // namespace

struct PurchaseFormScreen::Loaded {
    std::optional<rest::PurchaseDoc> doc;
    std::optional<rest::PartyRef> supplier;
    std::optional<std::int64_t> warehouseId;
    std::vector<Line> lines;
};

namespace {

QCoro::Task<std::optional<rest::PartyRef>> supplierOf(PurchasingApis apis, std::optional<std::int64_t> id) {
    if (!id) co_return std::nullopt;
    const rest::Party party = co_await apis.parties->party(*id);
    co_return party.toRef();
}

}  // namespace

PurchaseFormScreen::PurchaseFormScreen(PurchasingApis apis, PurchaseFormArgs args, std::optional<AppSession> session,
                                       std::function<void(const std::string &)> push, std::function<void()> leave,
                                       QWidget *parent)
    : Page(formPage(args), std::move(session), parent), _apis(std::move(apis)), _args(args), _push(std::move(push)),
      _leave(std::move(leave)), _documentDate(startOfToday()) {
    // Leaving after a person changed the form asks first.
    guardEdits();
    if (!_args.isReturn || _args.id) _args.invoiceId.reset();
    if (locked()) return;
    setLoader([this] {
        _lines.clear();
        _load();
    });
    refresh();
}

QString PurchaseFormScreen::kind() const { return purchaseKind(_args.isReturn); }

void PurchaseFormScreen::_load() {
    const PurchasingApis apis = _apis;
    const PurchaseFormArgs args = _args;
    const QString kind = this->kind();
    QPointer<PurchaseFormScreen> self = this;
    auto load = [](PurchasingApis apis, PurchaseFormArgs args, QString kind) -> QCoro::Task<Loaded> {
        Loaded out;
        if (args.id) {
            rest::PurchaseDoc doc = co_await apis.purchasing->show(kind, *args.id);
            out.supplier = co_await supplierOf(apis, doc.partyId);
            out.warehouseId = doc.warehouseId;
            for (const rest::PurchaseLine &line : doc.lines) {
                rest::Item item = co_await apis.catalog->item(line.itemId);
                // A draft return keeps the invoice lines it returns.
                const std::optional<std::int64_t> origin = line.originLineId;
                out.lines.push_back(lineOf(std::move(item), line.itemUnitId, line.qty, line.unitCost, line.discountAmount, origin));
            }
            out.doc = std::move(doc);
            co_return out;
        }
        out.supplier = co_await supplierOf(apis, args.supplierId);
        if (args.invoiceId) {
            const QString invoices = PurchasingApi::kInvoices;
            rest::PurchaseDoc invoice = co_await apis.purchasing->show(invoices, *args.invoiceId);
            if (invoice.partyId) out.supplier = co_await supplierOf(apis, invoice.partyId);
            out.warehouseId = invoice.warehouseId;
            for (const rest::PurchaseLine &line : invoice.lines) {
                const std::optional<double> open = returnableQty(line.qty, line.qtyBase, line.returnedQtyBase);
                if (!open) continue;
                rest::Item item = co_await apis.catalog->item(line.itemId);
                out.lines.push_back(lineOf(std::move(item), line.itemUnitId, *open, line.unitCost, 0, line.id));
            }
        }
        co_return out;
    };
    run(load(apis, args, kind), [self](Loaded loaded) {
        if (!self) return false;
        PurchaseFormScreen &form = *self;
        form._supplier = std::move(loaded.supplier);
        form._warehouseId = loaded.warehouseId;
        form._lines.clear();
        for (Line &line : loaded.lines) form._lines.push_back(std::make_shared<Line>(std::move(line)));
        if (const auto &doc = loaded.doc) {
            form._documentDate = doc->documentDate ? startOfDay(*doc->documentDate) : startOfToday();
            form._dueDate = doc->dueDate;
            form._reference = qt(doc->supplierReference.value_or(""));
            form._notes = qt(doc->notes.value_or(""));
            form._discountPercent = doc->discountPercent != 0 ? qt(shortestDoubleText(doc->discountPercent)) : QString();
            form._discountAmount = doc->discountAmount != 0 ? qt(shortestDoubleText(doc->discountAmount)) : QString();
            // An edited return made from an invoice stays linked to it.
            if (doc->originId) {
                form._originType = doc->originType;
                form._originId = doc->originId;
            }
        } else if (form._args.invoiceId) {
            form._originType = "purchase_invoice";
            form._originId = form._args.invoiceId;
        }
        form._buildForm();
        return true;
    });
}

void PurchaseFormScreen::chooseSupplier(std::optional<rest::PartyRef> supplier) {
    if (supplier) _supplier = std::move(supplier);
}

void PurchaseFormScreen::addItem(rest::Item item) {
    for (const auto &line : _lines) {
        if (line->item.id == item.id) {
            line->qty = qt(inputNumber(userNumberOrZero(line->qty.toStdString()) + 1));
            _rebuildLines();
            return;
        }
    }
    const std::optional<std::int64_t> unit = defaultPurchaseUnit(item);
    _lines.push_back(std::make_shared<Line>(lineOf(std::move(item), unit, 1, std::nullopt, 0, std::nullopt)));
    _rebuildLines();
}

void PurchaseFormScreen::removeLine(int index) {
    if (index < 0 || index >= int(_lines.size())) return;
    _lines.erase(_lines.begin() + index);
    _serverErrors = shiftedLineErrors(_serverErrors, index);
    _rebuildLines();
}

void PurchaseFormScreen::_buildForm() {
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    _form = new QWidget;
    _form->setObjectName(QStringLiteral("purchaseFormBody"));
    auto *column = new QVBoxLayout(_form);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(12);
    _headNotes.clear();
    QPointer<PurchaseFormScreen> self = this;

    // The header.
    QVBoxLayout *head = nullptr;
    QWidget *headBody = sectionColumn(head);
    PartyFieldSetup supplier;
    supplier.value = _supplier;
    supplier.onChanged = [self](std::optional<rest::PartyRef> value) {
        if (self) self->chooseSupplier(std::move(value));
    };
    if (_push) {
        std::function<void(const std::string &)> push = _push;
        supplier.pick.newSupplier = [self, push]() -> QCoro::Task<std::optional<rest::PartyRef>> {
            QPointer<QWidget> page = self.data();
            return newSupplierOver(page, push);
        };
    }
    _supplierField = new SupplierField(*_apis.parties, std::move(supplier));
    head->addWidget(labelledField({}, _supplierField, &_headNotes, "party_id"));
    WarehouseDropdownSetup warehouse;
    warehouse.label = PurchasingTexts::purWarehouse();
    warehouse.value = _warehouseId;
    warehouse.activeOnly = true;
    warehouse.autoSelect = true;
    if (session()) warehouse.scopes = session()->scopes;
    warehouse.onChanged = [self](std::optional<rest::Warehouse> value) {
        if (self) self->_warehouseId = value ? std::optional<std::int64_t>(value->id) : std::nullopt;
    };
    head->addWidget(labelledField({}, new WarehouseDropdown(*_apis.inventory, std::move(warehouse)), &_headNotes, "warehouse_id"));
    InvDateFieldSetup date;
    date.label = PurchasingTexts::purDate();
    date.value = _documentDate;
    date.onChanged = [self](std::optional<QDateTime> value) {
        if (self && value) self->_documentDate = *value;
    };
    head->addWidget(labelledField({}, new InvDateField(std::move(date)), &_headNotes, "document_date"));
    InvDateFieldSetup due;
    due.label = PurchasingTexts::purDueDate();
    due.value = _dueDate;
    due.clearable = true;
    due.onChanged = [self](std::optional<QDateTime> value) {
        if (self) self->_dueDate = value;
    };
    head->addWidget(labelledField({}, new InvDateField(std::move(due)), &_headNotes, "due_date"));
    auto *reference = new QLineEdit(_reference);
    reference->setObjectName(QStringLiteral("supplierReference"));
    reference->setMaxLength(60);
    connect(reference, &QLineEdit::textChanged, this, [this](const QString &text) { _reference = text; });
    head->addWidget(labelledField(PurchasingTexts::supplierReferenceField(), reference, &_headNotes, "supplier_reference"));
    column->addWidget(new SectionCard(PurchasingTexts::purHeaderSection(), nullptr, headBody));

    // The lines.
    auto *linesHead = new QHBoxLayout;
    _linesCaption = new QLabel;
    _linesCaption->setObjectName(QStringLiteral("linesCaption"));
    QFont bold = _linesCaption->font();
    bold.setBold(true);
    _linesCaption->setFont(bold);
    linesHead->addWidget(_linesCaption, 1);
    _addItem = new QPushButton(QStringLiteral("+ ") + PurchasingTexts::purAddItem());
    _addItem->setObjectName(QStringLiteral("addItem"));
    connect(_addItem, &QPushButton::clicked, this, [this] {
        QPointer<PurchaseFormScreen> guard = this;
        tasks()->start(pickItem(this, *_apis.catalog), [guard](std::optional<rest::Item> item) {
            if (guard && item) guard->addItem(std::move(*item));
        });
    });
    linesHead->addWidget(_addItem);
    column->addLayout(linesHead);
    auto *linesHolder = new QWidget;
    _linesBox = new QVBoxLayout(linesHolder);
    _linesBox->setContentsMargins(0, 0, 0, 0);
    _linesBox->setSpacing(8);
    column->addWidget(linesHolder);

    // Discounts, tax and notes.
    QVBoxLayout *disc = nullptr;
    QWidget *discBody = sectionColumn(disc);
    auto *discRow = new QHBoxLayout;
    QLineEdit *percent = decimalField(QStringLiteral("discountPercent"), _discountPercent);
    connect(percent, &QLineEdit::textChanged, this, [this](const QString &text) {
        _discountPercent = text;
        _refreshEstimate();
    });
    QLineEdit *amount = decimalField(QStringLiteral("discountAmount"), _discountAmount);
    connect(amount, &QLineEdit::textChanged, this, [this](const QString &text) {
        _discountAmount = text;
        _refreshEstimate();
    });
    discRow->addWidget(labelledField(PurchasingTexts::purDiscountPercent(), percent, &_headNotes, "discount_percent"), 1);
    discRow->addWidget(labelledField(PurchasingTexts::purDiscountAmount(), amount, &_headNotes, "discount_amount"), 1);
    disc->addLayout(discRow);
    auto *tax = new QCheckBox(PurchasingTexts::purPricesIncludeTax());
    tax->setObjectName(QStringLiteral("pricesIncludeTax"));
    tax->setChecked(_pricesIncludeTax);
    connect(tax, &QCheckBox::toggled, this, [this](bool on) { _pricesIncludeTax = on; });
    disc->addWidget(tax);
    auto *notes = new QPlainTextEdit(_notes);
    notes->setObjectName(QStringLiteral("notes"));
    notes->setFixedHeight(notes->fontMetrics().lineSpacing() * 3 + 16);
    connect(notes, &QPlainTextEdit::textChanged, this, [this, notes] {
        QString text = notes->toPlainText();
        if (text.size() > 255) {
            text.truncate(255);
            const QSignalBlocker quiet(notes);
            notes->setPlainText(text);
        }
        _notes = text;
    });
    disc->addWidget(labelledField(PurchasingTexts::purNotes(), notes, &_headNotes, "notes"));
    column->addWidget(new SectionCard(PurchasingTexts::purDiscountSection(), nullptr, discBody));

    // The estimate.
    QVBoxLayout *est = nullptr;
    QWidget *estBody = sectionColumn(est);
    auto *subtotal = new InvAmountRow(PurchasingTexts::purSubtotal(), 0);
    _subtotalLabel = subtotal->amountLabel();
    _subtotalLabel->setObjectName(QStringLiteral("estimateSubtotal"));
    est->addWidget(subtotal);
    auto *discount = new InvAmountRow(PurchasingTexts::purDiscount(), 0, AppColors::paletteOf(this).error);
    _discountRow = discount;
    _discountLabel = discount->amountLabel();
    _discountLabel->setObjectName(QStringLiteral("estimateDiscount"));
    est->addWidget(discount);
    auto *net = new InvAmountRow(PurchasingTexts::purNet(), 0);
    _netLabel = net->amountLabel();
    _netLabel->setObjectName(QStringLiteral("estimateNet"));
    est->addWidget(net);
    auto *note = new QLabel(PurchasingTexts::purEstimateNote());
    note->setWordWrap(true);
    QFont small = note->font();
    small.setPointSizeF(small.pointSizeF() * 0.9);
    note->setFont(small);
    est->addWidget(note);
    column->addWidget(new SectionCard(PurchasingTexts::purEstimateSection(), nullptr, estBody));

    // The save buttons, below the scrolling form.
    auto *actions = new QWidget;
    auto *buttons = new QHBoxLayout(actions);
    buttons->setContentsMargins(0, 0, 0, 0);
    _draft = new InvSubmitButton(PurchasingTexts::purSaveDraft(), style()->standardIcon(QStyle::SP_DialogSaveButton),
                                 [this] { submit(false); });
    _draft->setObjectName(QStringLiteral("saveDraft"));
    buttons->addWidget(new DeskCommandScope(DeskCommand::save, [this] { submit(false); }, _draft), 1);
    if (can(kPost)) {
        _postButton = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), PurchasingTexts::purSaveAndPost());
        _postButton->setObjectName(QStringLiteral("saveAndPost"));
        _postButton->setProperty("role", QStringLiteral("outlined"));
        connect(_postButton, &QPushButton::clicked, this, [this] { submit(true); });
        buttons->addWidget(_postButton, 1);
    }
    setActions(actions);
    column->addStretch(1);

    scroll->setWidget(_form);
    setContent(scroll);
    _rebuildLines();
}

QWidget *PurchaseFormScreen::_lineWidget(const std::shared_ptr<Line> &line, int index) {
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("lineCard"));
    card->setFrameShape(QFrame::StyledPanel);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(6);
    auto *top = new QHBoxLayout;
    auto *name = new QLabel(qt(line->item.name));
    name->setObjectName(QStringLiteral("lineName"));
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    name->setWordWrap(true);
    top->addWidget(name, 1);
    auto *total = new QLabel(amountText(purchaseLineTotal(entryOf(*line))));
    total->setObjectName(QStringLiteral("lineTotal"));
    total->setFont(bold);
    top->addWidget(total);
    auto *remove = new QToolButton;
    remove->setObjectName(QStringLiteral("removeLine"));
    remove->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    remove->setToolTip(PurchasingTexts::purRemoveLine());
    remove->setAutoRaise(true);
    remove->setStyleSheet(QStringLiteral("QToolButton { color: %1; }").arg(AppColors::paletteOf(this).error.name()));
    std::weak_ptr<Line> weak = line;
    connect(remove, &QToolButton::clicked, this, [this, weak] {
        const std::shared_ptr<Line> target = weak.lock();
        const auto at = std::find(_lines.begin(), _lines.end(), target);
        if (at != _lines.end()) removeLine(int(at - _lines.begin()));
    });
    top->addWidget(remove);
    column->addLayout(top);

    if (!line->item.units.empty()) {
        auto *unit = new QComboBox;
        unit->setObjectName(QStringLiteral("lineUnit"));
        const QString base = line->item.baseUnit ? qt(line->item.baseUnit->name) : PurchasingTexts::purBaseUnit();
        unit->addItem(base, QVariant());
        for (const rest::ItemUnit &one : line->item.units) {
            const QString label = one.factor != 1 ? qt(one.name) + QStringLiteral(" (×") + qtyText(one.factor) + QLatin1Char(')') : qt(one.name);
            unit->addItem(label, QVariant::fromValue<qlonglong>(one.id));
        }
        // A unit that is not among the item's shows the base entry and is kept until another is chosen.
        unit->setCurrentIndex(std::max(0, line->unitId ? unit->findData(QVariant::fromValue<qlonglong>(*line->unitId)) : 0));
        connect(unit, &QComboBox::activated, this, [this, weak, unit](int chosen) {
            const std::shared_ptr<Line> target = weak.lock();
            if (!target) return;
            const QVariant value = unit->itemData(chosen);
            target->unitId = value.isValid() ? std::optional<std::int64_t>(value.toLongLong()) : std::nullopt;
        });
        column->addWidget(labelledField(PurchasingTexts::purUnit(), unit, &_lineNotes, lineKey(index, "item_unit_id")));
    }
    auto *fields = new QHBoxLayout;
    const auto addField = [&](const char *which, const QString &label, QString Line::*text, const char *key) {
        QLineEdit *field = decimalField(QString::fromLatin1(which), line.get()->*text);
        connect(field, &QLineEdit::textChanged, this, [this, weak, text, total](const QString &value) {
            if (const std::shared_ptr<Line> target = weak.lock()) {
                target.get()->*text = value;
                total->setText(amountText(purchaseLineTotal(entryOf(*target))));
                _refreshEstimate();
                _refreshNotes();
            }
        });
        fields->addWidget(labelledField(label, field, &_lineNotes, lineKey(index, key)), 1);
    };
    addField("qty", PurchasingTexts::purQty(), &Line::qty, "qty");
    addField("cost", PurchasingTexts::purUnitCost(), &Line::cost, "unit_cost");
    addField("discount", PurchasingTexts::purLineDiscount(), &Line::discount, "discount_amount");
    column->addLayout(fields);
    return card;
}

void PurchaseFormScreen::_rebuildLines() {
    if (!_linesBox) return;
    for (QWidget *card : _lineCards) {
        _linesBox->removeWidget(card);
        card->deleteLater();
    }
    _lineCards.clear();
    _lineNotes.clear();
    for (std::size_t i = 0; i < _lines.size(); ++i) {
        QWidget *card = _lineWidget(_lines[i], int(i));
        _linesBox->addWidget(card);
        _lineCards.push_back(card);
    }
    _linesCaption->setText(PurchasingTexts::purLines().replace(QStringLiteral("{n}"), QString::number(_lines.size())));
    _refreshEstimate();
    _refreshNotes();
}

void PurchaseFormScreen::_refreshEstimate() {
    if (!_subtotalLabel) return;
    std::vector<PurchaseLineEntry> entries;
    for (const auto &line : _lines) entries.push_back(entryOf(*line));
    const PurchaseEstimate estimate = purchaseEstimate(entries, _discountPercent.toStdString(), _discountAmount.toStdString());
    _subtotalLabel->setText(moneyText(estimate.subtotal));
    _discountLabel->setText(moneyText(estimate.headerDiscount));
    _discountRow->setVisible(estimate.headerDiscount > 0);
    _netLabel->setText(moneyText(estimate.net));
}

void PurchaseFormScreen::_refreshNotes() {
    const AppPalette &palette = AppColors::paletteOf(this);
    const std::map<std::string, QString> &server = _serverErrors;
    _headNotes.show(palette, {}, server);
    // A number that does not read is said under its field before any server error.
    std::map<std::string, QString> refusals;
    for (std::size_t i = 0; i < _lines.size(); ++i) {
        if (numberTextInvalid(_lines[i]->qty.toStdString())) refusals[lineKey(int(i), "qty")] = PurchasingTexts::purBadNumber();
        if (numberTextInvalid(_lines[i]->cost.toStdString())) refusals[lineKey(int(i), "unit_cost")] = PurchasingTexts::purBadNumber();
    }
    _lineNotes.show(palette, refusals, server);
}

QWidget *PurchaseFormScreen::lineCard(int index) const {
    return index >= 0 && index < int(_lineCards.size()) ? _lineCards[std::size_t(index)] : nullptr;
}

QLineEdit *PurchaseFormScreen::lineField(int index, const char *which) const {
    QWidget *card = lineCard(index);
    return card ? card->findChild<QLineEdit *>(QString::fromLatin1(which)) : nullptr;
}

QLabel *PurchaseFormScreen::lineTotalLabel(int index) const {
    QWidget *card = lineCard(index);
    return card ? card->findChild<QLabel *>(QStringLiteral("lineTotal")) : nullptr;
}

QComboBox *PurchaseFormScreen::lineUnit(int index) const {
    QWidget *card = lineCard(index);
    return card ? card->findChild<QComboBox *>(QStringLiteral("lineUnit")) : nullptr;
}

QLabel *PurchaseFormScreen::lineNote(int index, const std::string &key) const {
    return _lineNotes.line("lines." + std::to_string(index) + "." + key);
}

QLineEdit *PurchaseFormScreen::field(const char *name) const {
    return _form ? _form->findChild<QLineEdit *>(QString::fromLatin1(name)) : nullptr;
}

QLabel *PurchaseFormScreen::estimateLabel(const char *name) const {
    if (!qstrcmp(name, "subtotal")) return _subtotalLabel;
    if (!qstrcmp(name, "discount")) return _discountLabel;
    return _netLabel;
}

void PurchaseFormScreen::_setSaving(bool on) {
    _saving = on;
    if (_draft) _draft->setBusy(on);
    if (_postButton) _postButton->setEnabled(!on);
}

void PurchaseFormScreen::submit(bool post) {
    if (_saving || state() != State::content) return;
    tasks()->start(_save(post), [] {}, [](std::exception_ptr) {}, QStringLiteral("save"));
}

QCoro::Task<void> PurchaseFormScreen::_save(bool post) {
    QPointer<PurchaseFormScreen> self = this;
    PurchaseDraft draft;
    draft.documentDate = Fmt::apiDate(_documentDate).toStdString();
    if (_supplier) draft.partyId = _supplier->id;
    draft.warehouseId = _warehouseId;
    if (_dueDate) draft.dueDate = Fmt::apiDate(*_dueDate).toStdString();
    draft.supplierReference = _reference.toStdString();
    draft.discountPercent = _discountPercent.toStdString();
    draft.discountAmount = _discountAmount.toStdString();
    draft.pricesIncludeTax = _pricesIncludeTax;
    draft.notes = _notes.toStdString();
    draft.originType = _originType;
    draft.originId = _originId;
    for (const auto &line : _lines) {
        PurchaseDraftLine one;
        one.itemId = line->item.id;
        one.unitId = line->unitId;
        one.originLineId = line->originLineId;
        one.entry = entryOf(*line);
        draft.lines.push_back(std::move(one));
    }
    const PurchaseCheck check = checkPurchase(draft, post);
    if (check.fault != PurchaseFault::none) {
        const QString name = check.line < _lines.size() ? qt(_lines[check.line]->item.name) : QString();
        QString message;
        switch (check.fault) {
        case PurchaseFault::noSupplier: message = PurchasingTexts::purChooseSupplier(); break;
        case PurchaseFault::noLines: message = PurchasingTexts::purAddOneItem(); break;
        case PurchaseFault::noWarehouse: message = PurchasingTexts::purWarehouseBeforePost(); break;
        case PurchaseFault::badPercent: message = PurchasingTexts::purPercentRange(); break;
        case PurchaseFault::badQty: message = PurchasingTexts::purBadQty().replace(QStringLiteral("{n}"), name); break;
        case PurchaseFault::badCost: message = PurchasingTexts::purBadCost().replace(QStringLiteral("{n}"), name); break;
        case PurchaseFault::badDiscount: message = PurchasingTexts::purBadDiscount().replace(QStringLiteral("{n}"), name); break;
        case PurchaseFault::none: break;
        }
        showError(this, message);
        co_return;
    }
    Json header = purchaseHeaderBody(draft);
    std::vector<rest::DocLineInput> lines = purchaseLineInputs(draft);
    const QString kind = this->kind();
    const std::shared_ptr<PurchasingApi> api = _apis.purchasing;
    const std::optional<std::int64_t> existing = _args.id;

    _setSaving(true);
    _serverErrors.clear();
    _refreshNotes();
    // A retry of a save whose answer was lost sends the same key: the server applies it once.
    if (_submissionKey.isEmpty()) _submissionKey = V2Api::newKey();
    const QString key = _submissionKey;
    std::optional<ApiException> refused;
    bool failed = false;
    bool answered = false;
    rest::PurchaseDoc saved;
    try {
        if (existing) {
            saved = co_await api->update(kind, *existing, std::move(header), std::move(lines), key);
        } else {
            saved = co_await api->create(kind, std::move(header), std::move(lines), key);
        }
    } catch (const ApiException &error) {
        refused = error;
        answered = submissionAnswered(std::current_exception());
    } catch (...) {
        failed = true;
    }
    if (!self) co_return;
    if (!(refused || failed) || answered) _submissionKey.clear();
    if (refused || failed) {
        _setSaving(false);
        if (refused) {
            _serverErrors = serverMessages(*refused);
            _refreshNotes();
            showError(this, refusalText(*refused));
        } else {
            showError(this, PurchasingTexts::purSaveFailed());
        }
        co_return;
    }
    std::optional<QString> postFailure;
    if (post) {
        try {
            co_await api->post(kind, saved.id);
        } catch (const ApiException &error) {
            postFailure = refusalText(error);
        } catch (...) {
            postFailure = PurchasingTexts::purPostFailed();
        }
        if (!self) co_return;
    }
    _setSaving(false);
    if (postFailure) {
        showError(this, PurchasingTexts::purSavedNotPosted().replace(QStringLiteral("{id}"), QString::number(saved.id)).replace(QStringLiteral("{e}"), *postFailure));
    } else {
        showSuccess(this, post ? PurchasingTexts::purPosted() : PurchasingTexts::purDraftSaved());
    }
    if (!closeWithResult(this, true) && _leave) _leave();
}

}  // namespace kelu::features::purchasing

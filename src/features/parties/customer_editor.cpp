/*
 * Builds the cards of the customer form and holds their contents in one CustomerDraft, _draft.
 * loaded() hands the data to _take(), which fills the draft and the option lists; addCards()
 * builds the widgets from them, so the lists must be in place first. Check boxes, segments and
 * dropdowns write to _draft as the user acts, while line edits and the notes stay in their widgets
 * until _current() copies them for value(). Contacts and addresses are edited in dialogs and
 * stored in _draft, and their rows are rebuilt after each change.
 */
#include "features/parties/customer_editor.h"

#include "core/theme/app_tokens.h"
#include "core/utils/q_text.h"
#include "features/parties/customer_screen_texts.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "features/parties/party_entry_dialogs.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/form_field_parts.h"
#include "presentation/kit/modal_result.h"
#include "presentation/kit/page.h"
#include "presentation/kit/tap_frame.h"
#include "presentation/kit/task_launcher.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelu::features::parties {

namespace {

QWidget *card(const QString &title, QWidget *trailing, QWidget *content, const char *name) {
    auto *section = new SectionCard(title, trailing, content);
    section->setObjectName(QString::fromLatin1(name));
    return section;
}

}  // namespace

CustomerEditor::CustomerEditor(std::string currency)
    : LoadedPart(QStringLiteral("customerFormColumn"), "customer_load"), _currency(std::move(currency)) {
    // A new party takes the store's currency.
    _draft.currency = _currency;
}

Json CustomerEditor::loaded(CustomerFormData data) {
    // The data is moved into the lambda and out again into _take(), which is why the lambda is
    // mutable; after one call its captured data is spent.
    return loadedBy([this, data = std::move(data)]() mutable { _take(std::move(data)); });
}

void CustomerEditor::_take(CustomerFormData loaded) {
    _areas = std::move(loaded.areas);
    _groups = std::move(loaded.groups);
    _salesmen = std::move(loaded.salesmen);
    _priceLists = std::move(loaded.priceLists);
    if (loaded.party) {
        // A stored party brings its own currency and price list, even when it has no list; the
        // defaults below are for new parties only.
        _draft = CustomerDraft::of(*loaded.party, loaded.creditLimitNull);
    } else {
        _draft = CustomerDraft{};
        _draft.currency = _currency;
        // Only the first list marked default is taken; with none marked, the price list stays
        // unset and payload() leaves its key out.
        for (const rest::PriceList &list : _priceLists) {
            if (list.isDefault) {
                _draft.priceListId = list.id;
                break;
            }
        }
    }
}

// Works on a copy, so reading the form does not change _draft. What the user picked is already in
// the copy; only line edits and the notes are fetched here, so a new text field needs a line of
// its own or its typed text is missing from the payload.
CustomerDraft CustomerEditor::_current() const {
    CustomerDraft current = _draft;
    // Before the form is built there are no widgets to read, and the draft alone is the answer.
    if (!built()) return current;
    // The keys must match those given to text() in the section methods, since field() looks the
    // widgets up by them.
    const auto text = [this](const char *key) { return field(key)->text().toStdString(); };
    current.code = text("code");
    current.name = text("name");
    current.nameEn = text("name_en");
    current.taxNumber = text("tax_number");
    current.idNumber = text("id_number");
    current.mobile = text("mobile");
    current.phone = text("phone");
    current.email = text("email");
    current.currency = text("currency");
    current.paymentTerm = text("payment_terms_days");
    current.creditLimit = text("credit_limit");
    // The salesman card is built even for other parties, so this field exists whatever the roles
    // are.
    current.commissionRate = text("salesman.commission_rule.rate");
    current.notes = _notes->toPlainText().toStdString();
    return current;
}

Json CustomerEditor::value() const { return _current().payload(); }

void CustomerEditor::refuse(std::map<std::string, QString> &refusals) {
    if (!namePasses(_draft.name)) refusals["name"] = CustomerScreenTexts::customerEnterName();
    if (!currencyPasses(_draft.currency)) refusals["currency"] = CustomerScreenTexts::currencyCheck();
    if (!paymentTermPasses(_draft.paymentTerm)) refusals["payment_terms_days"] = CustomerScreenTexts::paymentTermCheck();
    if (!creditLimitPasses(_draft.creditLimit)) refusals["credit_limit"] = CustomerScreenTexts::amountCheck();
    if (_draft.hasRole("salesman") && !commissionRatePasses(_draft.commissionRate)) {
        refusals["salesman.commission_rule.rate"] = CustomerScreenTexts::rateCheck();
    }
}

// Builds a labelled choice whose first entry means none and whose other entries carry their id as
// item data. The handler keeps value, which points into _draft, so the draft must outlive the
// connection; _take() assigns to _draft in place, which keeps the address valid.
QComboBox *CustomerEditor::_dropdown(QVBoxLayout *column, const std::string &key, const QString &label,
                                       const std::vector<std::pair<std::int64_t, std::string>> &options,
                                       std::optional<std::int64_t> *value, const QString &helper) {
    column->addWidget(formFieldLabel(label));
    auto *box = new QComboBox;
    box->setObjectName(QStringLiteral("choice_") + qText(key));
    // An invalid QVariant marks the none entry; the handler turns it into nullopt, and payload()
    // then omits the key.
    box->addItem(CustomerScreenTexts::customerNone(), QVariant());
    for (const auto &[id, name] : options) box->addItem(qText(name), QVariant::fromValue<qlonglong>(id));
    // An id that is not among the entries shows no choice and stays until one is picked.
    const int shown = *value ? box->findData(QVariant::fromValue<qlonglong>(**value)) : 0;
    // findData() gives -1 for an unknown id, which clears the shown choice. With options 3 and 7,
    // a draft holding 7 selects index 2 and a draft holding 9 selects nothing.
    box->setCurrentIndex(shown);
    // With no options the box cannot be used, so an id already in the draft is sent back as it is.
    box->setEnabled(!options.empty());
    // activated fires on a user's pick and not on setCurrentIndex(), so showing the form does not
    // overwrite the stored id.
    QObject::connect(box, &QComboBox::activated, context(), [box, value](int index) {
        const QVariant id = box->itemData(index);
        *value = id.isValid() ? std::optional<std::int64_t>(id.toLongLong()) : std::nullopt;
    });
    column->addWidget(box);
    under(column, key, helper);
    keepChoice(key, box);
    return box;
}

void CustomerEditor::addCards(QVBoxLayout *layout) {
    layout->addWidget(_basicSection());
    layout->addWidget(_classificationSection());
    layout->addWidget(_contactSection());
    layout->addWidget(_financeSection());
    // Built for every party and only hidden for those without the role: the role box can then show
    // it at once, and _current() can read its rate field. Hiding keeps what was typed, but
    // payload() drops the profile while the role is off.
    _salesmanCard = _salesmanSection();
    _salesmanCard->setVisible(_draft.hasRole("salesman"));
    layout->addWidget(_salesmanCard);
    layout->addWidget(_contactsSection());
    layout->addWidget(_addressesSection());
}

QWidget *CustomerEditor::_basicSection() {
    QVBoxLayout *layout = nullptr;
    QWidget *box = sectionColumn(layout, 4);
    text(layout, "code", CustomerScreenTexts::customerCode(), _draft.code, 20, CustomerScreenTexts::codeNote());
    QLineEdit *name = text(layout, "name", CustomerScreenTexts::customerName(), _draft.name, 150);
    QLineEdit *nameEn = text(layout, "name_en", CustomerScreenTexts::customerNameEn(), _draft.nameEn, 150);
    QObject::connect(name, &QLineEdit::returnPressed, nameEn, qOverload<>(&QWidget::setFocus));

    auto *kinds = new QHBoxLayout;
    kinds->setSpacing(0);
    auto *group = new QButtonGroup(box);
    const std::pair<const char *, QString> kindRows[] = {{"person", CustomerScreenTexts::kindPerson()},
                                                         {"company", CustomerScreenTexts::kindCompany()}};
    for (const auto &[code, label] : kindRows) {
        auto *segment = new QPushButton(label);
        segment->setObjectName(QStringLiteral("kind_") + QString::fromLatin1(code));
        segment->setCheckable(true);
        // A stored kind outside these two leaves both segments unchecked and goes back unchanged
        // until one is clicked.
        segment->setChecked(_draft.kind == code);
        segment->setProperty("role", QStringLiteral("kindSegment"));
        group->addButton(segment);
        const std::string kind = code;
        QObject::connect(segment, &QPushButton::clicked, context(), [this, kind] { _draft.kind = kind; });
        kinds->addWidget(segment);
    }
    kinds->addStretch(1);
    layout->addLayout(kinds);
    text(layout, "tax_number", CustomerScreenTexts::taxNumber(), _draft.taxNumber, 30);
    text(layout, "id_number", CustomerScreenTexts::idNumber(), _draft.idNumber, 30);

    _active = new QCheckBox(CustomerScreenTexts::customerStatus());
    _active->setObjectName(QStringLiteral("activeSwitch"));
    _active->setChecked(_draft.active);
    auto *activeNote = new QLabel(_draft.active ? CustomerScreenTexts::filterActive() : CustomerScreenTexts::filterSuspended());
    activeNote->setObjectName(QStringLiteral("activeNote"));
    QObject::connect(_active, &QCheckBox::toggled, context(), [this, activeNote](bool on) {
        _draft.active = on;
        activeNote->setText(on ? CustomerScreenTexts::filterActive() : CustomerScreenTexts::filterSuspended());
    });
    layout->addWidget(_active);
    layout->addWidget(activeNote);

    const std::tuple<const char *, QString, QString> roleRows[] = {
        {"customer", CustomerScreenTexts::roleCustomer(), CustomerScreenTexts::roleCustomerNote()},
        {"supplier", CustomerScreenTexts::roleSupplier(), CustomerScreenTexts::roleSupplierNote()},
        {"salesman", CustomerScreenTexts::roleSalesman(), CustomerScreenTexts::roleSalesmanNote()},
    };
    for (const auto &[code, label, note] : roleRows) {
        auto *check = new QCheckBox(label);
        check->setObjectName(QStringLiteral("role_") + QString::fromLatin1(code));
        check->setChecked(_draft.hasRole(code));
        const std::string role = code;
        // clicked is not raised by setChecked(), so the call inside does not run this handler
        // again. Roles outside the three rows stay in the draft and count for the last-role rule:
        // a party with "customer" and one such role can have "customer" unchecked.
        QObject::connect(check, &QCheckBox::clicked, context(), [this, check, role](bool on) {
            const bool held = _draft.setRole(role, on);
            // The last role stays checked.
            check->setChecked(held);
            // addCards() builds the salesman card after this section, so the pointer is tested
            // before use.
            if (role == "salesman" && _salesmanCard) _salesmanCard->setVisible(held);
        });
        layout->addWidget(check);
        auto *subtitle = new QLabel(note);
        AppStyle::setLook(subtitle, {.size = TextSize::caption, .tone = TextTone::secondary});
        subtitle->setWordWrap(true);
        layout->addWidget(subtitle);
        _roles[role] = check;
    }
    return card(CustomerScreenTexts::basicData(), nullptr, box, "basicSection");
}

QWidget *CustomerEditor::_classificationSection() {
    QVBoxLayout *layout = nullptr;
    QWidget *box = sectionColumn(layout, 4);
    std::vector<std::pair<std::int64_t, std::string>> areas, groups, salesmen, lists;
    for (const rest::Area &area : _areas) areas.emplace_back(area.id, area.name);
    for (const rest::PartyGroup &group : _groups) groups.emplace_back(group.id, group.name);
    for (const rest::Salesman &salesman : _salesmen) salesmen.emplace_back(salesman.id, salesman.name);
    for (const rest::PriceList &list : _priceLists) lists.emplace_back(list.id, list.name);
    _dropdown(layout, "area_id", CustomerScreenTexts::area(), areas, &_draft.areaId);
    _dropdown(layout, "group_id", CustomerScreenTexts::partyGroup(), groups, &_draft.groupId);
    _dropdown(layout, "salesman_id", CustomerScreenTexts::salesman(), salesmen, &_draft.salesmanId,
              salesmen.empty() ? CustomerScreenTexts::noSalesmenNote() : QString());
    _dropdown(layout, "price_list_id", CustomerScreenTexts::priceList(), lists, &_draft.priceListId,
              lists.empty() ? CustomerScreenTexts::noPriceListsNote() : QString());
    return card(CustomerScreenTexts::pricing(), nullptr, box, "classificationSection");
}

QWidget *CustomerEditor::_contactSection() {
    QVBoxLayout *layout = nullptr;
    QWidget *box = sectionColumn(layout, 4);
    text(layout, "mobile", CustomerScreenTexts::mobile(), _draft.mobile, 30)->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    text(layout, "phone", CustomerScreenTexts::phone(), _draft.phone, 30)->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    text(layout, "email", CustomerScreenTexts::emailLong(), _draft.email, 150)->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    layout->addWidget(formFieldLabel(CustomerScreenTexts::notes()));
    // The notes are a multi-line box made outside text(), so _current() reads them through _notes
    // and not through field().
    _notes = new QPlainTextEdit(qText(_draft.notes));
    _notes->setObjectName(QStringLiteral("field_notes"));
    _notes->setFixedHeight(_notes->fontMetrics().lineSpacing() * 3 + 16);
    QObject::connect(_notes, &QPlainTextEdit::textChanged, context(), [this] {
        // At most 2,000 characters.
        if (_notes->toPlainText().size() > 2000) {
            // setPlainText() raises textChanged again; the nested call finds no more than 2,000
            // and does nothing. A paste that brings the text to 2,100 keeps the first 2,000.
            // Replacing the text also puts the cursor at the start, so it is moved to the end for
            // typing to go on there. The count is in UTF-16 units, so an emoji usually takes two
            // or more.
            QTextCursor cursor = _notes->textCursor();
            _notes->setPlainText(_notes->toPlainText().left(2000));
            cursor.movePosition(QTextCursor::End);
            _notes->setTextCursor(cursor);
        }
    });
    layout->addWidget(_notes);
    under(layout, "notes", {});
    return card(CustomerScreenTexts::contact(), nullptr, box, "contactSection");
}

QWidget *CustomerEditor::_financeSection() {
    QVBoxLayout *layout = nullptr;
    QWidget *box = sectionColumn(layout, 4);
    QLineEdit *currency = text(layout, "currency", CustomerScreenTexts::customerCurrency(), _draft.currency, 3);
    // The input hints steer on-screen keyboards and do not validate; payload() upper-cases the
    // currency whatever case was typed.
    currency->setInputMethodHints(Qt::ImhUppercaseOnly);
    text(layout, "payment_terms_days", CustomerScreenTexts::paymentTermDays(), _draft.paymentTerm, 10)
        ->setInputMethodHints(Qt::ImhDigitsOnly);
    QLineEdit *limit = text(layout, "credit_limit", CustomerScreenTexts::creditLimit(), _draft.creditLimit, 20,
                             CustomerScreenTexts::creditLimitNote());
    limit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The note follows the text: empty is no limit, 0 is no credit at all.
    QObject::connect(limit, &QLineEdit::textChanged, context(), [this](const QString &text) {
        // The parsed number is compared, not the text, so "0", "0.00" and " 0 " all bring up the
        // zero note; text that does not parse falls back to the general one.
        const std::optional<double> value = parseDecimalText(text.trimmed().toStdString());
        notes().setNote("credit_limit", value && *value == 0 ? CustomerScreenTexts::creditLimitZeroNote()
                                                                 : CustomerScreenTexts::creditLimitNote());
        showNotes();
    });
    layout->addWidget(formFieldLabel(CustomerScreenTexts::creditPolicy()));
    auto *policy = new QComboBox;
    policy->setObjectName(QStringLiteral("choice_credit_policy"));
    const std::pair<const char *, QString> policies[] = {{"allow", CustomerScreenTexts::allowPolicy()},
                                                         {"warn", CustomerScreenTexts::warnPolicy()},
                                                         {"block", CustomerScreenTexts::blockPolicy()}};
    // The codes are what the draft and the payload carry; the labels are for display only.
    for (const auto &[code, label] : policies) policy->addItem(label, QString::fromLatin1(code));
    // A policy outside the three shows nothing chosen and goes back unchanged.
    policy->setCurrentIndex(policy->findData(qText(_draft.creditPolicy)));
    QObject::connect(policy, &QComboBox::activated, context(), [this, policy](int index) {
        const QString code = policy->itemData(index).toString();
        _draft.creditPolicy = code.isEmpty() ? "allow" : code.toStdString();
    });
    layout->addWidget(policy);
    keepChoice("credit_policy", policy);
    under(layout, "credit_policy", {});
    return card(CustomerScreenTexts::finance(), nullptr, box, "financeSection");
}

QWidget *CustomerEditor::_salesmanSection() {
    QVBoxLayout *layout = nullptr;
    QWidget *box = sectionColumn(layout, 4);
    auto *active = new QCheckBox(CustomerScreenTexts::activeSalesman());
    active->setObjectName(QStringLiteral("salesmanActive"));
    active->setChecked(_draft.salesmanActive);
    QObject::connect(active, &QCheckBox::toggled, context(), [this](bool on) { _draft.salesmanActive = on; });
    layout->addWidget(active);
    layout->addWidget(formFieldLabel(CustomerScreenTexts::commissionBasis()));
    auto *basis = new QComboBox;
    basis->setObjectName(QStringLiteral("choice_commission_type"));
    basis->addItem(CustomerScreenTexts::ofSales(), QStringLiteral("percent_of_sales"));
    basis->addItem(CustomerScreenTexts::ofCollection(), QStringLiteral("percent_of_collection"));
    // As with the credit policy, a stored basis outside the two entries shows nothing chosen and
    // stays in the draft until one is picked.
    basis->setCurrentIndex(basis->findData(qText(_draft.commissionType)));
    QObject::connect(basis, &QComboBox::activated, context(), [this, basis](int index) {
        const QString code = basis->itemData(index).toString();
        _draft.commissionType = code.isEmpty() ? "percent_of_sales" : code.toStdString();
    });
    layout->addWidget(basis);
    // The dotted key follows the nesting that payload() sends: salesman, then commission_rule,
    // then rate.
    text(layout, "salesman.commission_rule.rate", CustomerScreenTexts::commissionRate(), _draft.commissionRate, 10,
          CustomerScreenTexts::commissionNote())
        ->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return card(CustomerScreenTexts::salesmanCard(), nullptr, box, "salesmanSection");
}

namespace {

QToolButton *addButton(const QString &tooltip, const char *name) {
    auto *button = new QToolButton;
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QStringLiteral("+"));
    button->setToolTip(tooltip);
    return button;
}

// One line for a contact or an address: tapping the frame runs open, the button at its end runs
// remove. An empty subtitle adds no label, so the title stands alone.
QWidget *entryRow(const QString &marker, const QString &title, const QString &subtitle, std::function<void()> open,
                  std::function<void()> remove) {
    auto *row = new TapFrame(std::move(open));
    row->setObjectName(QStringLiteral("entryRow"));
    row->setCursor(Qt::PointingHandCursor);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(AppSpace::hair, AppSpace::xxs, AppSpace::hair, AppSpace::xxs);
    auto *mark = new QLabel(marker);
    AppStyle::setTone(mark, TextTone::accent);
    layout->addWidget(mark);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *titleLabel = new QLabel(title);
    titleLabel->setObjectName(QStringLiteral("entryTitle"));
    texts->addWidget(titleLabel);
    if (!subtitle.isEmpty()) {
        auto *sub = new QLabel(subtitle);
        sub->setObjectName(QStringLiteral("entrySubtitle"));
        AppStyle::setLook(sub, {.size = TextSize::caption, .tone = TextTone::secondary});
        texts->addWidget(sub);
    }
    layout->addLayout(texts, 1);
    auto *removeButton = new QToolButton;
    removeButton->setObjectName(QStringLiteral("removeEntry"));
    removeButton->setText(QStringLiteral("✕"));
    removeButton->setToolTip(CustomerScreenTexts::customerRemove());
    // row is the context object, so the connection ends with the row and the callback cannot run
    // after it is gone.
    QObject::connect(removeButton, &QToolButton::clicked, row, std::move(remove));
    layout->addWidget(removeButton);
    return row;
}

void clearRows(QVBoxLayout *rows) {
    // takeAt() returns null once the layout is empty, which ends the loop, and hands over
    // ownership of the item, so it is deleted here. The widget goes through deleteLater() because
    // a refill can start from a click on the remove button inside that very row; deleting it at
    // once would destroy the button during its own signal.
    while (QLayoutItem *item = rows->takeAt(0)) {
        if (QWidget *widget = item->widget()) widget->deleteLater();
        delete item;
    }
}

QLabel *noneLine(const QString &text) {
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("noEntries"));
    AppStyle::setTone(label, TextTone::secondary);
    return label;
}

}  // namespace

QWidget *CustomerEditor::_contactsSection() {
    QVBoxLayout *layout = nullptr;
    QWidget *box = sectionColumn(layout, 4);
    // _fillContacts() writes into this layout, so it has to be set first. The add button goes to
    // the card and not among the rows, where clearRows() would delete it.
    _contactRows = layout;
    _fillContacts();
    QToolButton *add = addButton(CustomerScreenTexts::addContact(), "addContact");
    QObject::connect(add, &QToolButton::clicked, context(), [this] { editContact(std::nullopt); });
    return card(CustomerScreenTexts::contacts(), add, box, "contactsSection");
}

QWidget *CustomerEditor::_addressesSection() {
    QVBoxLayout *layout = nullptr;
    QWidget *box = sectionColumn(layout, 4);
    _addressRows = layout;
    _fillAddresses();
    QToolButton *add = addButton(CustomerScreenTexts::addAddress(), "addAddress");
    QObject::connect(add, &QToolButton::clicked, context(), [this] { editAddress(std::nullopt); });
    return card(CustomerScreenTexts::addresses(), add, box, "addressesSection");
}

// Rebuilds every row from the draft; call it after any change to the contacts. Rows hold
// positions, not contacts, so after removing the first of three, the old rows would act on the
// wrong entries or past the end.
void CustomerEditor::_fillContacts() {
    clearRows(_contactRows);
    if (_draft.contacts.empty()) _contactRows->addWidget(noneLine(CustomerScreenTexts::noContacts()));
    for (std::size_t i = 0; i < _draft.contacts.size(); ++i) {
        const rest::PartyContact &contact = _draft.contacts[i];
        QStringList parts;
        // Missing and empty parts are skipped, so no separator is left dangling: a title and an
        // email without a phone give "title · email".
        for (const std::optional<std::string> &part : {contact.title, contact.phone, contact.email}) {
            if (part && !part->empty()) parts << qText(*part);
        }
        _contactRows->addWidget(entryRow(contact.isPrimary ? QStringLiteral("★") : QStringLiteral("●"), qText(contact.name),
                                         parts.join(QStringLiteral(" · ")), [this, i] { editContact(i); },
                                         [this, i] { removeContact(i); }));
    }
}

void CustomerEditor::_fillAddresses() {
    clearRows(_addressRows);
    if (_draft.addresses.empty()) _addressRows->addWidget(noneLine(CustomerScreenTexts::noAddresses()));
    for (std::size_t i = 0; i < _draft.addresses.size(); ++i) {
        const rest::PartyAddress &address = _draft.addresses[i];
        // Any type but "shipping" is shown as billing; the stored type itself is not touched.
        QStringList parts{address.type == "shipping" ? CustomerScreenTexts::shipping() : CustomerScreenTexts::billing()};
        if (address.city && !address.city->empty()) parts << qText(*address.city);
        _addressRows->addWidget(entryRow(address.isDefault ? QStringLiteral("★") : QStringLiteral("⌖"), qText(address.address),
                                         parts.join(QStringLiteral(" · ")), [this, i] { editAddress(i); },
                                         [this, i] { removeAddress(i); }));
    }
}

// Opens the dialog for a new contact when index is empty, or for the entry at that position. The
// draft changes only once the dialog is accepted; a cancel leaves it as it was.
void CustomerEditor::editContact(std::optional<std::size_t> index) {
    if (!_owner) return;
    std::optional<rest::PartyContact> current;
    // A position past the end opens the dialog without a contact, and the handler below then
    // appends the result.
    if (index && *index < _draft.contacts.size()) current = _draft.contacts[*index];
    auto *dialog = new ContactDialog(current, _owner);
    // The handler holds a QPointer, which turns null when the dialog is destroyed, so it does not
    // read a deleted dialog.
    QPointer<ContactDialog> shown = dialog;
    QObject::connect(dialog, &QDialog::accepted, context(), [this, shown, index] {
        if (!shown || !shown->result()) return;
        if (index && *index < _draft.contacts.size()) _draft.contacts[*index] = *shown->result();
        else _draft.contacts.push_back(*shown->result());
        _fillContacts();
    });
    // The exit code is ignored: accepted has its own handler above, and a rejected dialog has
    // nothing to store.
    _owner->tasks()->start(runModal(dialog), [](int) {});
}

// Follows the steps of editContact(), with the same meaning of index; the dialog also gets the
// loaded areas.
void CustomerEditor::editAddress(std::optional<std::size_t> index) {
    if (!_owner) return;
    std::optional<rest::PartyAddress> current;
    if (index && *index < _draft.addresses.size()) current = _draft.addresses[*index];
    auto *dialog = new AddressDialog(current, _areas, _owner);
    QPointer<AddressDialog> shown = dialog;
    QObject::connect(dialog, &QDialog::accepted, context(), [this, shown, index] {
        if (!shown || !shown->result()) return;
        if (index && *index < _draft.addresses.size()) _draft.addresses[*index] = *shown->result();
        else _draft.addresses.push_back(*shown->result());
        _fillAddresses();
    });
    _owner->tasks()->start(runModal(dialog), [](int) {});
}

void CustomerEditor::removeContact(std::size_t index) {
    // Erasing at or past the end is undefined, so a position that no longer exists is ignored.
    if (index >= _draft.contacts.size()) return;
    _draft.contacts.erase(_draft.contacts.begin() + static_cast<std::ptrdiff_t>(index));
    // Gives the remaining rows their new positions: after entry 0 of three goes, the former
    // entries 1 and 2 become 0 and 1.
    _fillContacts();
}

void CustomerEditor::removeAddress(std::size_t index) {
    if (index >= _draft.addresses.size()) return;
    _draft.addresses.erase(_draft.addresses.begin() + static_cast<std::ptrdiff_t>(index));
    // Also brings back the line for no addresses when the last entry was removed.
    _fillAddresses();
}

QCheckBox *CustomerEditor::roleBox(const std::string &role) const {
    // Null for a role without a box, and for every role before _basicSection() has filled the map,
    // so callers must test the result.
    const auto found = _roles.find(role);
    return found == _roles.end() ? nullptr : found->second;
}

}  // namespace kelu::features::parties

/*
 * Builds the widgets of both dialogs in their constructors and turns them back into an entry in
 * save(). Contact fields are found again by object name, while the address dialog keeps pointers
 * to its widgets. In the address dialog the drop-downs write into _copy as soon as the user picks,
 * but texts and the check box are read only on save. Both saves fill _result before accept(), so
 * the caller reads result() after the dialog was accepted; without a save it stays empty.
 */
#include "features/parties/party_entry_dialogs.h"

#include "base/text/trimmed.h"
#include "features/parties/customer_screen_texts.h"
#include "presentation/kit/dialog_action_button.h"
#include "presentation/kit/dialog_actions_row.h"
#include "presentation/kit/form_field_parts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kelu::features::parties {

namespace {

// Turns blank input into "no value", so an optional field left empty, or holding only spaces, is
// kept as absent and not as an empty string.
std::optional<std::string> presentText(const QString &text) {
    const std::string value = trimmed(text.toStdString());
    if (value.empty()) return std::nullopt;
    return value;
}

// Adds a label and a line edit below it. The object name is what ContactDialog::field() searches
// for, so it must be unique within the dialog. The layout is already set on the dialog, which
// therefore owns the edit; the returned pointer is for further setup only.
QLineEdit *entryField(QVBoxLayout *layout, const QString &name, const QString &label, const std::optional<std::string> &value) {
    layout->addWidget(formFieldLabel(label));
    auto *edit = new QLineEdit(QString::fromStdString(value.value_or(std::string())));
    edit->setObjectName(name);
    layout->addWidget(edit);
    return edit;
}

void addEntryActions(QVBoxLayout *layout, std::function<void()> save) {
    layout->addWidget(new DialogActionsRow({DialogActionButton::cancel(),
                                            new DialogActionButton(CustomerScreenTexts::customerSave(), std::move(save))}));
}

}  // namespace

ContactDialog::ContactDialog(std::optional<rest::PartyContact> contact, QWidget *parent) : QDialog(parent) {
    setObjectName(QStringLiteral("contactDialog"));
    setWindowTitle(contact ? CustomerScreenTexts::editContact() : CustomerScreenTexts::newContact());
    // For a new contact this is a default entry, so the fields below can be filled the same way in
    // both cases.
    const rest::PartyContact copy = contact.value_or(rest::PartyContact{});
    // No widget shows the id, so it is kept aside for save() to put back; otherwise an edited
    // contact would lose its identity.
    _id = copy.id;
    auto *layout = new QVBoxLayout(this);
    entryField(layout, QStringLiteral("name"), CustomerScreenTexts::customerName(), contact ? std::optional(copy.name) : std::nullopt);
    entryField(layout, QStringLiteral("title"), CustomerScreenTexts::position(), copy.title);
    // The hints here and on the e-mail guide the input method, such as an on-screen keyboard; they
    // don't check the text.
    entryField(layout, QStringLiteral("phone"), CustomerScreenTexts::phone(), copy.phone)->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    entryField(layout, QStringLiteral("email"), CustomerScreenTexts::email(), copy.email)->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    _primary = new QCheckBox(CustomerScreenTexts::primaryContact());
    _primary->setObjectName(QStringLiteral("primary"));
    _primary->setChecked(copy.isPrimary);
    layout->addWidget(_primary);
    addEntryActions(layout, [this] { save(); });
    setMinimumWidth(360);
}

// Gives null for a name that no line edit carries. save() uses the result directly, so its four
// names must stay equal to those set in the constructor.
QLineEdit *ContactDialog::field(const QString &name) const { return findChild<QLineEdit *>(name); }

void ContactDialog::save() {
    const std::optional<std::string> name = presentText(field(QStringLiteral("name"))->text());
    if (!name) return;
    // Starts from an empty contact, where AddressDialog::save() starts from _copy. A field added
    // to the contact must therefore be set here as well to reach the result.
    rest::PartyContact contact;
    contact.id = _id;
    contact.name = *name;
    contact.title = presentText(field(QStringLiteral("title"))->text());
    contact.phone = presentText(field(QStringLiteral("phone"))->text());
    contact.email = presentText(field(QStringLiteral("email"))->text());
    contact.isPrimary = _primary->isChecked();
    _result = contact;
    accept();
}

AddressDialog::AddressDialog(std::optional<rest::PartyAddress> address, std::vector<rest::Area> areas, QWidget *parent)
    : QDialog(parent), _copy(address.value_or(rest::PartyAddress{})) {
    setObjectName(QStringLiteral("addressDialog"));
    setWindowTitle(address ? CustomerScreenTexts::editAddress() : CustomerScreenTexts::newAddress());
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(formFieldLabel(CustomerScreenTexts::address()));
    _address = new QPlainTextEdit(QString::fromStdString(_copy.address));
    _address->setObjectName(QStringLiteral("address"));
    // Room for two lines of text plus 16 pixels for the frame and margins: a line spacing of 18
    // gives a height of 52.
    _address->setFixedHeight(_address->fontMetrics().lineSpacing() * 2 + 16);
    layout->addWidget(_address);
    _city = entryField(layout, QStringLiteral("city"), CustomerScreenTexts::city(), _copy.city);
    // Without areas there is no box and _area stays null, while the area id already in _copy goes
    // through a save unchanged.
    if (!areas.empty()) {
        layout->addWidget(formFieldLabel(CustomerScreenTexts::area()));
        _area = new QComboBox;
        _area->setObjectName(QStringLiteral("area"));
        // The invalid QVariant marks "none"; the handler below tells it from a real id with
        // isValid().
        _area->addItem(CustomerScreenTexts::customerNone(), QVariant());
        for (const rest::Area &area : areas) _area->addItem(QString::fromStdString(area.name), QVariant::fromValue<qlonglong>(area.id));
        // With areas 4 and 9 loaded, area 9 gives index 2, no area gives 0 (the "none" entry), and
        // area 5 isn't found and gives -1.
        const int shown = _copy.areaId ? _area->findData(QVariant::fromValue<qlonglong>(*_copy.areaId)) : 0;
        // An area not among the loaded ones shows nothing chosen and stays unless another is picked.
        _area->setCurrentIndex(shown);
        // The activated signal comes only from a pick by the user, not from setCurrentIndex, so
        // showing the first choice can't overwrite _copy. The type box below relies on the same.
        connect(_area, &QComboBox::activated, this, [this](int index) {
            const QVariant id = _area->itemData(index);
            _copy.areaId = id.isValid() ? std::optional<std::int64_t>(id.toLongLong()) : std::nullopt;
        });
        layout->addWidget(_area);
    }
    layout->addWidget(formFieldLabel(CustomerScreenTexts::addressType()));
    _type = new QComboBox;
    _type->setObjectName(QStringLiteral("type"));
    _type->addItem(CustomerScreenTexts::billing(), QStringLiteral("billing"));
    _type->addItem(CustomerScreenTexts::shipping(), QStringLiteral("shipping"));
    // A type that is neither of the two shows nothing chosen, and its text stays in _copy until
    // the user picks one.
    _type->setCurrentIndex(_copy.type == "shipping" ? 1 : _copy.type == "billing" ? 0 : -1);
    connect(_type, &QComboBox::activated, this, [this](int index) { _copy.type = _type->itemData(index).toString().toStdString(); });
    layout->addWidget(_type);
    _default = new QCheckBox(CustomerScreenTexts::defaultAddress());
    _default->setObjectName(QStringLiteral("default"));
    _default->setChecked(_copy.isDefault);
    layout->addWidget(_default);
    addEntryActions(layout, [this] { save(); });
    setMinimumWidth(380);
}

void AddressDialog::save() {
    const std::optional<std::string> text = presentText(_address->toPlainText());
    if (!text) return;
    // Starting from _copy carries over the picked area and type, and whatever of the address this
    // dialog doesn't show.
    rest::PartyAddress out = _copy;
    out.address = *text;
    out.city = presentText(_city->text());
    out.isDefault = _default->isChecked();
    _result = out;
    accept();
}

}  // namespace kelu::features::parties

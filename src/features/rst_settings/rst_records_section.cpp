/*
 * Gives the record tabs their shared cards, buttons, dialog and delete. The kind passed by the
 * subclass is built into the object names and the id property, and cardOf and setBusy find the
 * widgets again by these names instead of keeping lists. A subclass calls setCardColumn before it
 * fills cards and addFoot before the first setBusy, because _cards and _add are null until then
 * and are used without a test.
 */
#include "features/rst_settings/rst_records_section.h"

#include "core/theme/app_colors.h"
#include "core/theme/app_tokens.h"
#include "core/theme/rst_colors.h"
#include "features/rst_settings/rst_settings_parts.h"
#include "presentation/kit/task_launcher.h"
#include "rst_kit/rst_icons.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kelu {

RstRecordsSection::RstRecordsSection(RstSettingsHost host, QString kind, QWidget *parent)
    : RstSettingsSection(std::move(host), parent), _kind(std::move(kind)) {}

// Lowers only the first letter: "Area" gives "areaId" and "DiningTable" would give
// "diningTableId". newCard and cardOf both go through here, so they can't disagree on the name.
QByteArray RstRecordsSection::_idProperty() const { return (_kind.left(1).toLower() + _kind.mid(1) + QStringLiteral("Id")).toLatin1(); }

QWidget *RstRecordsSection::cardOf(std::int64_t id) const {
    const QByteArray property = _idProperty();
    for (QWidget *card : findChildren<QWidget *>(QStringLiteral("rst%1Card").arg(_kind)))
        if (card->property(property.constData()).toLongLong() == id) return card;
    return nullptr;
}

void RstRecordsSection::setBusy(bool on) {
    _busy = on;
    _add->setEnabled(!on);
    for (const QString &name : {QStringLiteral("rst%1Edit").arg(_kind), QStringLiteral("rst%1Delete").arg(_kind)})
        for (QWidget *button : findChildren<QWidget *>(name)) button->setEnabled(!on);
}

// Clears the old cards in either case; on false the caller has nothing more to add.
bool RstRecordsSection::startCards(bool none, const char *emptyKey) {
    clearList(_cards);
    if (none) _cards->addWidget(new RstEmpty(text(emptyKey)));
    return !none;
}

// The card has no parent yet; addCard puts it in the column, which gives it one.
QFrame *RstRecordsSection::newCard(std::int64_t id) const {
    auto *card = new QFrame;
    card->setObjectName(QStringLiteral("rst%1Card").arg(_kind));
    card->setProperty(_idProperty().constData(), qint64(id));
    return card;
}

void RstRecordsSection::addCard(QFrame *card) { _cards->addWidget(card); }

void RstRecordsSection::addFoot(const QString &label, std::function<void()> onAdd) {
    _add = new QPushButton(rstIcon(RstIcon::plus, AppColor::white, 20), label, this);
    _add->setObjectName(QStringLiteral("rstAdd%1").arg(_kind));
    connect(_add, &QPushButton::clicked, this, std::move(onAdd));
    auto *addRow = new QHBoxLayout;
    addRow->addStretch();
    addRow->addWidget(_add);
    addRow->setContentsMargins(AppSpace::l, AppSpace::s, AppSpace::l, AppSpace::l);
    // The row goes into the tab's own layout, not the cards' column, so startCards never clears
    // it. The cast is unchecked and needs that layout to be a QVBoxLayout.
    static_cast<QVBoxLayout *>(layout())->addLayout(addRow);
}

void RstRecordsSection::addEditDelete(QBoxLayout *row, std::function<void()> edit, std::function<void()> remove) {
    const AppPalette &palette = AppColors::paletteOf(this);
    const auto button = [&](const char *part, RstIcon icon, const QColor &colour, const char *tip, std::function<void()> pressed) {
        auto *out = new QToolButton;
        out->setObjectName(QStringLiteral("rst%1%2").arg(_kind, QLatin1String(part)));
        out->setIcon(rstIcon(icon, colour, 20));
        out->setToolTip(text(tip));
        out->setAutoRaise(true);
        // Cards may be rebuilt during a change, after setBusy has passed over the old buttons.
        out->setEnabled(!_busy);
        connect(out, &QToolButton::clicked, this, std::move(pressed));
        row->addWidget(out);
    };
    button("Edit", RstIcon::receiptLong, palette.accent, "edit", std::move(edit));
    button("Delete", RstIcon::cancel, RstColor::red, "delete", std::move(remove));
}

void RstRecordsSection::openRecordDialog(QDialog *dialog, std::function<void()> accepted) {
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // A QPointer, so recordDialog gives null again once the closed dialog is deleted.
    _dialog = dialog;
    connect(dialog, &QDialog::accepted, this, std::move(accepted));
    // open returns at once, so the result arrives only through the accepted signal connected
    // above.
    dialog->open();
}

void RstRecordsSection::deleteRecord(const QString &name, const QString &confirmKey, const QString &path) {
    if (_busy) return;
    tasks()->start(confirmedDelete(name, confirmKey, path), [] {});
}

}  // namespace kelu

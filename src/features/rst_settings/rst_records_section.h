// RstRecordsSection: a tab of the restaurant settings whose records show as cards in one column,
// with "add" at the foot of the tab. The parts are named after the record's kind ("Area"): each
// card rst<Kind>Card with the record's id in its property <kind>Id, its edit and delete buttons
// rst<Kind>Edit and rst<Kind>Delete, the add button rstAdd<Kind>. While a change runs the tab is
// busy and these buttons take no press; a record's dialog is open one at a time over the tab.
#pragma once

#include "features/rst_settings/rst_settings_section.h"

#include <QPointer>

#include <functional>

class QBoxLayout;
class QDialog;
class QFrame;
class QPushButton;

namespace kelu {

class RstRecordsSection : public RstSettingsSection {
    Q_OBJECT
public:
    bool busy() const { return _busy; }
    QWidget *cardOf(std::int64_t id) const;
    QPushButton *addButton() const { return _add; }

protected:
    RstRecordsSection(RstSettingsHost host, QString kind, QWidget *parent);

    void setBusy(bool on) override;
    // The cards' column (the subclass makes it); emptied by `startCards`, which puts the text of
    // `emptyKey` in the cards' place and answers false when there are no records.
    void setCardColumn(QVBoxLayout *cards) { _cards = cards; }
    bool startCards(bool none, const char *emptyKey);
    // A card of the record with this id, and the card filled put at the end of the column.
    QFrame *newCard(std::int64_t id) const;
    void addCard(QFrame *card);
    // The add button under the scrolling column, at the end of the reading direction.
    void addFoot(const QString &label, std::function<void()> onAdd);
    // The record's edit and delete buttons at the end of `row`.
    void addEditDelete(QBoxLayout *row, std::function<void()> edit, std::function<void()> remove);
    // Opens `dialog` over the tab, deleted when it closes; `accepted` runs when it is accepted.
    void openRecordDialog(QDialog *dialog, std::function<void()> accepted);
    QDialog *recordDialog() const { return _dialog; }
    // Asks before the record named `name` is deleted at `path` (nothing while busy).
    void deleteRecord(const QString &name, const QString &confirmKey, const QString &path);

private:
    QByteArray _idProperty() const;

    QString _kind;
    bool _busy = false;
    QVBoxLayout *_cards = nullptr;
    QPushButton *_add = nullptr;
    QPointer<QDialog> _dialog;
};

}  // namespace kelu

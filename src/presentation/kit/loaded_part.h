// LoadedPart: a custom part of a declared form that makes cards of its own from what the form's
// load brought (the lookups and the record edited: the customer form's and the user form's
// editors). The form's load hands its answer to the part (`loadedBy`), and the values that come
// back tell the frame's setValues to build the cards from it; a load whose answer the frame drops
// leaves the cards as they are. The body the cards were built with, or saved as, is what
// "changed" is measured against. The part keeps its one-line fields and drop-downs by body key
// and the lines under its fields (its check's refusals, else the server's field errors of the
// last refused body, until the next save, else their notes); the receiver of its widgets'
// signals goes with the part. A part declares what it takes of a load, its cards, its body and
// its refusals.
#pragma once

#include "presentation/kit/field_notes.h"
#include "presentation/kit/form_part.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace kelu {

// One lookup of a form's load: its value, or the empty value when it fails (its choice then
// offers nothing). The task starts when made, so a lookup the session may not make is not made.
template <typename T>
QCoro::Task<T> orEmpty(QCoro::Task<T> fetch) {
    try {
        co_return co_await std::move(fetch);
    } catch (...) {
        co_return T{};
    }
}

class LoadedPart : public FormPart {
public:
    // rootName: the object name of the part's column; loadKey: the key of the values that carry a
    // load to setValues.
    LoadedPart(QString rootName, std::string loadKey);

    QWidget *widget() override;
    void setValues(const Json &values) override;
    bool dirty() const override;
    bool check() override;
    void showServerErrors(const ApiFieldErrors &errors) override;

    // The one-line field and the drop-down of a body key, or null.
    QLineEdit *field(const std::string &key) const;
    QComboBox *choice(const std::string &key) const;
    // The text under a field (its refusal, the server's message, or its note); empty while it
    // does not show.
    QString noteUnder(const std::string &key) const;

protected:
    // What a load brought, as what takes it in (run by setValues, before the cards are built),
    // and the values that tell setValues so.
    Json loadedBy(std::function<void()> take);
    // Makes the cards again from what the part holds: the controls of the old ones go at once
    // with everything in them (never call it inside a signal of one of them).
    void build();
    void showNotes();
    // A one-line field named "field_<key>" of at most `limit` characters, with its note line.
    QLineEdit *text(QVBoxLayout *column, const std::string &key, const QString &label, const std::string &value, int limit,
                    const QString &note = {});
    QLabel *under(QVBoxLayout *column, const std::string &key, const QString &note);
    void keepField(const std::string &key, QLineEdit *edit) { _fields[key] = edit; }
    void keepChoice(const std::string &key, QComboBox *box) { _choices[key] = box; }
    // Whether the cards were built (a load arrived).
    bool built() const { return !_fields.empty(); }
    bool hasField(const std::string &key) const { return _fields.contains(key); }
    QObject *context() const { return _context.get(); }
    QWidget *root() const { return _root; }
    FieldNotes &notes() { return _notes; }

    // The cards, added to the part's column in their order.
    virtual void addCards(QVBoxLayout *column) = 0;
    // Before a check: what the fields hold goes into the part's draft.
    virtual void takeFields() = 0;
    // What is refused of the draft, by body key.
    virtual void refuse(std::map<std::string, QString> &refusals) = 0;
    // The part's own controls by key, forgotten before a build.
    virtual void forgetShown() {}

private:
    QString _rootName;
    std::string _loadKey;
    // The receiver of its widgets' signals: they go with the part, whatever outlives it.
    std::unique_ptr<QObject> _context = std::make_unique<QObject>();
    std::function<void()> _pending;
    std::int64_t _loads = 0;
    Json _clean;
    std::map<std::string, QString> _refusals;
    std::map<std::string, QString> _serverErrors;
    QPointer<QWidget> _root;
    std::map<std::string, QLineEdit *> _fields;
    std::map<std::string, QComboBox *> _choices;
    FieldNotes _notes;
};

}  // namespace kelu

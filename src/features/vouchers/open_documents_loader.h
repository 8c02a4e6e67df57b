// OpenDocumentsLoader: the open documents of the party a voucher screen has chosen now. Choosing
// a party empties the list and loads that party's; loading again keeps the list until the answer
// comes. An answer for a party that is no longer the chosen one is dropped, so a screen never
// shows, nor settles, another party's documents. A failure keeps the list and says why.
#pragma once

#include "data/models/treasury/open_document.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kelu {

class TaskLauncher;
class TreasuryApi;

namespace features::vouchers {

class OpenDocumentsLoader : public QObject {
    Q_OBJECT
public:
    // kind: "receipts" or "payments"; role: "customer" or "supplier"; failText: the message of
    // a failure that carries none.
    OpenDocumentsLoader(std::shared_ptr<TreasuryApi> treasury, QString kind, QString role, QString failText, QObject *owner);

    const std::vector<rest::OpenDocument> &documents() const { return _documents; }
    bool loading() const { return _loading; }

    // A party chosen (none: no party): the list empties and, with a party, loads.
    void choose(std::optional<std::int64_t> partyId);
    // The chosen party's list again.
    void reload();

signals:
    void changed();
    void failed(const QString &message);

private:
    std::shared_ptr<TreasuryApi> _treasury;
    QString _kind;
    QString _role;
    QString _failText;
    TaskLauncher *_tasks;
    std::optional<std::int64_t> _party;
    std::vector<rest::OpenDocument> _documents;
    bool _loading = false;
};

}  // namespace features::vouchers

}  // namespace kelu

/*
 * Each request remembers the party id it was made for, and its callbacks compare that id with the
 * one chosen now before they touch the list or the loading flag. Choosing goes through reload when
 * there is a party, so both ways in share one request path and tell the screen through the same
 * signals.
 */
#include "features/vouchers/open_documents_loader.h"

#include "data/api/treasury/treasury_api.h"
#include "presentation/kit/task_launcher.h"

#include <QPointer>

namespace kelu::features::vouchers {

OpenDocumentsLoader::OpenDocumentsLoader(std::shared_ptr<TreasuryApi> treasury, QString kind, QString role, QString failText, QObject *owner)
    : QObject(owner), _treasury(std::move(treasury)), _kind(std::move(kind)), _role(std::move(role)), _failText(std::move(failText)),
      _tasks(new TaskLauncher(this, QStringLiteral("open documents"))) {}

void OpenDocumentsLoader::choose(std::optional<std::int64_t> partyId) {
    _party = partyId;
    _documents.clear();
    // Cleared here because the answer of a request still running for the former party returns
    // early and would leave the flag set.
    _loading = false;
    if (_party) {
        reload();
        return;
    }
    emit changed();
}

void OpenDocumentsLoader::reload() {
    if (!_party) return;
    _loading = true;
    emit changed();
    const std::int64_t asked = *_party;
    QPointer<OpenDocumentsLoader> self = this;
    // With 5 asked and 8 chosen since, the answer for 5 fails this test; so does one arriving
    // after the loader is destroyed.
    const auto current = [self, asked] { return self && self->_party == asked; };
    _tasks->start(
        _treasury->openDocuments(_kind, asked, _role),
        [self, current](std::vector<rest::OpenDocument> documents) {
            if (!current()) return;
            self->_documents = std::move(documents);
            self->_loading = false;
            emit self->changed();
        },
        [self, current](std::exception_ptr error) {
            if (!current()) return;
            self->_loading = false;
            emit self->failed(TaskLauncher::messageOf(error, self->_failText));
            emit self->changed();
        },
        QStringLiteral("open"));
}

}  // namespace kelu::features::vouchers

// The question asked when a sign-in is refused because the account is signed in elsewhere: the
// other sessions the server listed, and whether to sign them out and go on.
#pragma once

#include "base/json/json_utils.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QString>

#include <optional>
#include <vector>

namespace kelu {

class DialogActionButton;

enum class ConflictSessionKind { web, pos, other };

// One other session as the dialog shows it.
struct ConflictSessionRow {
    ConflictSessionKind kind = ConflictSessionKind::other;
    QString title;   // "kind_label", then " — " and the device when there is one
    QString detail;  // "IP: " + ip and last activity, each when present, joined by " · "
    bool operator==(const ConflictSessionRow &) const = default;
};

// The rows of the reply's "sessions" list, in order; items that are no objects are skipped and a
// reply without the list gives none.
std::vector<ConflictSessionRow> conflictRows(const std::optional<Json> &body);

class SessionConflictDialog : public QDialog {
    Q_OBJECT
public:
    SessionConflictDialog(const std::vector<ConflictSessionRow> &rows, QWidget *parent = nullptr);
    DialogActionButton *yesButton() const { return _yes; }
    DialogActionButton *noButton() const { return _no; }

private:
    DialogActionButton *_yes = nullptr;
    DialogActionButton *_no = nullptr;
};

// Shows the question over `context`; true only for yes.
QCoro::Task<bool> askSessionTakeOver(QWidget *context, std::optional<Json> body);

}  // namespace kelu

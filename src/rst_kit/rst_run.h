// runRst: the one way a restaurant screen runs a gateway command. The action gets the user
// action's idempotency key, made once per call of runRst (or given by the caller), and is run
// again with that same key on every retry, so a command whose answer was lost is never applied
// twice: the hub answers a key it has already run with the stored result.
//
// A refusal (RstException) is logged (warning, orders, "command rejected: " + code); when the
// screen is gone nothing more happens; HUB_UNAVAILABLE asks to retry (askRetry) and runs the
// action again when the user says so; any other code shows RstStrings::error as an error
// message. Any other failure is logged as "unexpected ui error" and shows "err.generic". With
// `refusalText`, both texts are its words for the code instead. The caller gets the result, or
// none after a failure that was handled.
#pragma once

#include "core/l10n/rst_strings.h"

#include <QCoro/QCoroTask>
#include <QDialog>
#include <QString>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

class QWidget;

namespace kelu {

class DialogActionButton;
class RstException;

using RstJson = nlohmann::ordered_json;
using RstAction = std::function<QCoro::Task<RstJson>(QString idempotencyKey)>;
// The words a screen shows for a refused command's code ("generic" for a failure of another
// kind), when it takes them from a table of its own (the desk screens' LanStrings::error).
using RstRefusalText = std::function<QString(const QString &code)>;

QCoro::Task<std::optional<RstJson>> runRst(QWidget *screen, const RstStrings &strings, RstAction action,
                                           QString idempotencyKey = {}, RstRefusalText refusalText = {});

// The text a refusal shows.
QString rstErrorText(const RstStrings &strings, const RstException &error);

// The dialog of a lost connection: what became of the command is unknown, and retrying is safe.
class RstRetryDialog : public QDialog {
    Q_OBJECT
public:
    RstRetryDialog(QWidget *parent, const RstStrings &strings);
    DialogActionButton *retryButton() const { return _retry; }
    DialogActionButton *cancelButton() const { return _cancel; }

private:
    DialogActionButton *_retry = nullptr;
    DialogActionButton *_cancel = nullptr;
};

// True only when the user chose retry.
QCoro::Task<bool> askRetry(QWidget *screen, const RstStrings &strings);

// A message in the message bar: an error shows red for 5 s, anything else green for 2 s.
void showRstMessage(QWidget *screen, const QString &text, bool error = false);

// Whether the screen is still there and shown.
bool rstScreenShown(const QWidget *screen);

}  // namespace kelu

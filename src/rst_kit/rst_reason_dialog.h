// RstReasonDialog: the reason for a cancellation or a void, under the step's title; confirm does
// nothing while the field is blank, and the reason it gives is trimmed. askReason shows it and
// gives the reason, or none when the dialog was cancelled.
#pragma once

#include "core/l10n/rst_strings.h"

#include <QCoro/QCoroTask>
#include <QDialog>

#include <optional>

class QLineEdit;

namespace kelu {

class DialogActionButton;

class RstReasonDialog : public QDialog {
    Q_OBJECT
public:
    RstReasonDialog(QWidget *parent, const QString &title, const RstStrings &strings);
    QLineEdit *field() const { return _field; }
    DialogActionButton *confirmButton() const { return _confirm; }
    DialogActionButton *cancelButton() const { return _cancel; }
    // The trimmed reason once confirmed.
    const std::optional<QString> &reason() const { return _reason; }

private:
    QLineEdit *_field = nullptr;
    DialogActionButton *_confirm = nullptr;
    DialogActionButton *_cancel = nullptr;
    std::optional<QString> _reason;
};

// The trimmed, non-blank reason, or none.
QCoro::Task<std::optional<QString>> askReason(QWidget *parent, const QString &title, const RstStrings &strings);

}  // namespace kelu

// confirmAction: a yes/no question in a modal dialog. True only when the confirm button is
// pressed; cancel, a click outside, Escape or closing give false.
#pragma once

#include <QDialog>
#include <QIcon>
#include <QString>
#include <QCoro/QCoroTask>

namespace kelu {

class DialogActionButton;

struct ConfirmOptions {
    QString cancelLabel;   // empty: the cancel text
    QString confirmLabel;  // empty: the confirm text
    bool destructive = true;
    QIcon icon;            // none: no icon area
};

class ConfirmDialog : public QDialog {
    Q_OBJECT
public:
    ConfirmDialog(QWidget *parent, const QString &message, const QString &title,
                  const ConfirmOptions &options);
    DialogActionButton *confirmButton() const { return _confirm; }
    DialogActionButton *cancelButton() const { return _cancel; }
    bool hasIcon() const { return _hasIcon; }
    QColor iconColour() const { return _iconColour; }

private:
    DialogActionButton *_confirm = nullptr;
    DialogActionButton *_cancel = nullptr;
    bool _hasIcon = false;
    QColor _iconColour;
};

QCoro::Task<bool> confirmAction(QWidget *context, QString message, QString title,
                                ConfirmOptions options = {});

}  // namespace kelu

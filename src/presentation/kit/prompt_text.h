// promptText: asks for one line of text in a modal dialog. Completes with the text trimmed, or
// none when it is empty or blank, or the dialog is cancelled or dismissed. Enter confirms.
#pragma once

#include <QDialog>
#include <QString>
#include <QCoro/QCoroTask>

#include <optional>
class QLabel;
class QLineEdit;

namespace kelu {

class DialogActionButton;

struct PromptOptions {
    QString confirmLabel;  // empty: "حفظ"
    QString initial;
};

class PromptDialog : public QDialog {
    Q_OBJECT
public:
    PromptDialog(QWidget *parent, const QString &hint, int maxLength, const QString &title,
                 const PromptOptions &options);
    QLineEdit *field() const { return _field; }
    QLabel *counter() const { return _counter; }
    DialogActionButton *confirmButton() const { return _confirm; }
    DialogActionButton *cancelButton() const { return _cancel; }
    // The answer after acceptance: the trimmed text, none when blank.
    std::optional<QString> answer() const;
    static std::optional<QString> answerOf(const QString &text);

private:
    QLineEdit *_field;
    QLabel *_counter;
    DialogActionButton *_confirm = nullptr;
    DialogActionButton *_cancel = nullptr;
};

QCoro::Task<std::optional<QString>> promptText(QWidget *context, QString hint, int maxLength,
                                               QString title, PromptOptions options = {});

}  // namespace kelu

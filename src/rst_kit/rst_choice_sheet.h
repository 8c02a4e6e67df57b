// The restaurant screens' small dialogs' common parts:
//   rstDialogTitle: a dialog's bold 19 px centred title.
//   rstAnswerOf: shows a dialog window-modally and gives what it answered as it closed.
//   RstChoiceSheet: a bottom sheet of a title and buttons, closed with the chosen one's value
//     (askChoice shows one; none when it is closed without a choice).
#pragma once

#include "presentation/kit/modal_result.h"

#include <QAbstractButton>
#include <QCoro/QCoroTask>
#include <QDialog>
#include <QPointer>

#include <optional>
#include <type_traits>
#include <vector>

class QLabel;

namespace kelu {

QLabel *rstDialogTitle(const QString &text);

// The dialog is gone after.
template <typename Dialog, typename Answer>
QCoro::Task<std::remove_cvref_t<Answer>> rstAnswerOf(Dialog *made, Answer (Dialog::*read)() const) {
    QPointer<Dialog> dialog = made;
    std::remove_cvref_t<Answer> answer{};
    QObject::connect(made, &QDialog::finished, made, [&answer, dialog, read] {
        if (dialog) answer = (dialog.data()->*read)();
    });
    co_await runModal(made);
    co_return answer;
}

class RstChoiceSheet : public QDialog {
    Q_OBJECT
public:
    struct Choice {
        QString value;
        QString label;
        std::optional<QColor> colour; // a danger or success entry's colour
    };
    RstChoiceSheet(QWidget *parent, const QString &title, std::vector<Choice> choices, bool wrapped = false);
    const std::optional<QString> &chosen() const { return _chosen; }
    // The button of a value, or null.
    QAbstractButton *button(const QString &value) const;

private:
    std::optional<QString> _chosen;
};

QCoro::Task<std::optional<QString>> askChoice(QWidget *parent, const QString &title,
                                              std::vector<RstChoiceSheet::Choice> choices, bool wrapped = false);

}  // namespace kelu

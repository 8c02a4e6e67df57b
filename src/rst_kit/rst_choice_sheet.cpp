/*
 * Builds a sheet from a list of choices, one button each, and turns the button pressed into an
 * awaited answer. askChoice creates the dialog and hands it to rstAnswerOf, which reads chosen()
 * when the dialog finishes. The answer stays empty unless a button was pressed.
 */
#include "rst_kit/rst_choice_sheet.h"
#include "core/theme/app_tokens.h"

#include "rst_kit/rst_big_button.h"

#include "presentation/kit/sheet_placement.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelu {

QLabel *rstDialogTitle(const QString &text) {
    auto *title = new QLabel(text);
    title->setObjectName(QStringLiteral("rstDialogTitle"));
    QFont f = title->font();
    f.setPixelSize(AppTokens::px(TextSize::titleLarge));
    f.setBold(true);
    title->setFont(f);
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    return title;
}

RstChoiceSheet::RstChoiceSheet(QWidget *parent, const QString &title, std::vector<Choice> choices, bool wrapped)
    : QDialog(parent) {
    setObjectName(QStringLiteral("rstChoiceSheet"));
    setWindowTitle(title);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(AppSpace::xl, AppSpace::m, AppSpace::xl, AppSpace::xl);
    layout->setSpacing(AppSpace::sm);
    addSheetHandle(layout);
    layout->addWidget(rstDialogTitle(title));
    auto *grid = new QGridLayout;
    grid->setSpacing(AppSpace::sm);
    // Wrapped choices fill rows of five: the seventh (i = 6) lands in row 1, column 1.
    const int columns = wrapped ? 5 : 1;
    int i = 0;
    for (const Choice &choice : choices) {
        const QString value = choice.value;
        auto *button = new RstBigButton(choice.label, [this, value] {
            // Stored before accept(), because that emits finished, the signal on which rstAnswerOf
            // reads the value.
            _chosen = value;
            accept();
        }, std::nullopt, choice.colour, !wrapped);
        // button() looks a choice up by this name, so two choices with equal values cannot be told
        // apart there.
        button->setObjectName(QStringLiteral("rstChoice_") + value);
        grid->addWidget(button, i / columns, i % columns);
        ++i;
    }
    layout->addLayout(grid);
    shapeSheet(this, opensWideSheet(parent), SheetShape{std::nullopt, 640, std::nullopt});
}

QAbstractButton *RstChoiceSheet::button(const QString &value) const {
    return findChild<QAbstractButton *>(QStringLiteral("rstChoice_") + value);
}

QCoro::Task<std::optional<QString>> askChoice(QWidget *parent, const QString &title,
                                              std::vector<RstChoiceSheet::Choice> choices, bool wrapped) {
    return rstAnswerOf(new RstChoiceSheet(parent, title, std::move(choices), wrapped), &RstChoiceSheet::chosen);
}

}  // namespace kelu

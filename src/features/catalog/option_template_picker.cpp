/*
 * Lets a person pick one template of the library in a modal dialog. The dialog has one button per
 * template, and a click stores a copy of that template in the shared `_chosen` and accepts.
 * pickOptionTemplate runs the dialog and hands back that copy, or nothing when the dialog ends in
 * another way.
 */
#include "features/catalog/option_template_picker.h"

#include "core/theme/app_tokens.h"
#include "features/catalog/option_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_css.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_style.h"
#include "presentation/kit/modal_result.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kelu::features::catalog {

OptionTemplatePicker::OptionTemplatePicker(QWidget *parent, std::vector<rest::OptionTemplate> library,
                                           const std::vector<std::int64_t> &applied)
    : QDialog(parent), _library(std::move(library)) {
    setObjectName(QStringLiteral("optionTemplatePicker"));
    setWindowTitle(OptionTexts::optionsFromLibraryTip());
    auto *column = new QVBoxLayout(this);
    auto *title = new QLabel(OptionTexts::optionsFromLibraryTip());
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);
    for (std::size_t at = 0; at < _library.size(); ++at) {
        const rest::OptionTemplate &entry = _library[at];
        // A template without an id cannot be matched against the applied ones, so it stays open to
        // choice.
        const bool done = entry.id && std::find(applied.begin(), applied.end(), *entry.id) != applied.end();
        auto *button = new QPushButton;
        button->setObjectName(QStringLiteral("template_%1").arg(entry.id.value_or(0)));
        button->setFlat(true);
        button->setEnabled(!done);
        button->setMinimumHeight(40);
        // The button has no text of its own; the labels laid out inside it carry the name and the
        // count, and clicks on them still reach the button.
        auto *line = new QHBoxLayout(button);
        line->setContentsMargins(AppSpace::s, 0, AppSpace::s, 0);
        auto *name = new QLabel(QString::fromStdString(entry.name));
        AppStyle::setTone(name, done ? TextTone::secondary : TextTone::primary);
        auto *count = new QLabel(done ? OptionTexts::optionsApplied()
                                      : QString::number(entry.values.size()) + OptionTexts::optionsValuesSuffix());
        count->setObjectName(QStringLiteral("templateCount"));
        AppStyle::setTone(count, TextTone::secondary);
        line->addWidget(name, 1);
        line->addWidget(count);
        // Captures the index into the dialog's own `_library`, which keeps its order after the
        // buttons are made. The choice is stored before accept(), so it is in place when the
        // waiting caller goes on.
        connect(button, &QPushButton::clicked, this, [this, at] {
            *_chosen = _library[at];
            accept();
        });
        column->addWidget(button);
    }
}

QCoro::Task<std::optional<rest::OptionTemplate>> pickOptionTemplate(QWidget *context, std::vector<rest::OptionTemplate> library,
                                                                    std::vector<std::int64_t> applied) {
    auto *dialog = new OptionTemplatePicker(context, std::move(library), applied);
    // The shared holder is taken before the wait, so the choice can be read afterwards without
    // touching the dialog, which may be gone by then.
    const std::shared_ptr<std::optional<rest::OptionTemplate>> chosen = dialog->chosen();
    const int result = co_await runModal(dialog);
    std::optional<rest::OptionTemplate> out;
    if (result == QDialog::Accepted) out = *chosen;
    co_return out;
}

}  // namespace kelu::features::catalog

/*
 * Builds the plain widgets that the treasury's forms and details are put together from, and the
 * texts that go into them. The widgets are created without a parent, so the caller has to place
 * them in a layout or another widget that takes them over. For a failed save, the result of
 * firstFieldError can go straight into showFieldError, which hides the line again when the text is
 * empty.
 */
#include "features/treasury/treasury_form_parts.h"

#include "base/money/money_format.h"
#include "core/theme/app_style.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_palette.h"
#include "core/theme/app_tokens.h"
#include "presentation/kit/form_field_parts.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelu::features::treasury {

QLabel *fieldErrorLine(const QString &objectName) {
    auto *line = new QLabel;
    line->setObjectName(objectName);
    line->setWordWrap(true);
    line->hide();
    return line;
}

void showFieldError(QLabel *line, const QString &error) {
    AppStyle::setTone(line, TextTone::error);
    line->setText(error);
    line->setVisible(!error.isEmpty());
}

QWidget *labelledField(const QString &label, QWidget *editor, QLabel *errorLine) {
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpace::xxs);
    column->addWidget(formFieldLabel(label));
    column->addWidget(editor);
    // A null error line is allowed and leaves just the label and the editor.
    if (errorLine) column->addWidget(errorLine);
    return box;
}

QScrollArea *scrollingColumn(QVBoxLayout *&column) {
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget;
    column = new QVBoxLayout(body);
    column->setContentsMargins(AppSpace::l, AppSpace::s, AppSpace::l, AppSpace::l);
    column->setSpacing(AppSpace::m);
    // Set only after the body has its layout, as QScrollArea requires; the scroll area then owns
    // the body.
    scroll->setWidget(body);
    return scroll;
}

QString moneyText(double value) { return QString::fromStdString(MoneyFormat::format(value)); }
QString amountText(double value) { return QString::fromStdString(MoneyFormat::amount(value)); }

QString firstFieldError(const ApiFieldErrors &errors, const QString &key) {
    for (const auto &[field, messages] : errors) {
        // A matching entry without messages is passed over, so a key with an empty list gives the
        // same empty text as a key that is absent.
        if (field == key && !messages.isEmpty()) return messages.front();
    }
    return {};
}

}  // namespace kelu::features::treasury

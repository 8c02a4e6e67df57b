/*
 * Takes the form's fields out of the page's scroll area and puts them back inside a card on a
 * padded holder. A second call changes nothing, since the scroll area then holds the holder and
 * not the fields.
 */
#include "presentation/kit/fields_card.h"

#include "core/theme/app_tokens.h"
#include "presentation/kit/detail_widgets.h"
#include "presentation/kit/form_page.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace kelu {

void putFieldsInCard(FormPage *page, const QString &title) {
    FormFields *fields = page->form();
    auto *scroll = qobject_cast<QScrollArea *>(page->content());
    if (!fields || !scroll || scroll->widget() != fields) return;
    // takeWidget() gives the fields up undeleted; setWidget() on its own would delete the widget
    // it replaces.
    scroll->takeWidget();
    // The scroll area filled the fields' background; on the card they show the card's.
    fields->setAutoFillBackground(false);
    auto *holder = new QWidget;
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(AppSpace::l, AppSpace::m, AppSpace::l, AppSpace::l);
    column->setSpacing(AppSpace::m);
    column->addWidget(new SectionCard(title, nullptr, fields));
    column->addStretch(1);
    scroll->setWidget(holder);
}

}  // namespace kelu

// The fields of a declared form (FormPage) in one titled card, inset from the page's edges as
// the back office's detail cards are, instead of bare under the page's title.
#pragma once

#include <QString>

namespace kelu {

class FormPage;

// Puts the page's fields in a card headed by the title; a locked page (no fields) is left as it is.
void putFieldsInCard(FormPage *page, const QString &title);

}  // namespace kelu

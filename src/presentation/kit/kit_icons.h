// The small line icons of the kit's fields and sheets, painted (no icon font is carried): the
// search mark, a person, a delivery truck, a wallet, a calendar, a warehouse and a clock.
#pragma once

#include <QColor>
#include <QIcon>

namespace kelu {

enum class KitIcon { search, person, truck, wallet, calendar, warehouse, clock };

QIcon kitIcon(KitIcon icon, const QColor &colour, int side = 20);

}  // namespace kelu

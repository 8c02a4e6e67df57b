// The words of a held-cart outcome in the current language; empty for success.
#pragma once

#include "features/till/held_cart.h"

#include <QString>

namespace kelu {

QString heldCartMessage(const HeldCartResult &result);

}  // namespace kelu

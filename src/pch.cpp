#include "pch.h"

namespace kelu {


}  // namespace kelu

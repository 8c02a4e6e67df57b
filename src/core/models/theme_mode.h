// The interface's colour mode: light, dark or following the system.
#pragma once

namespace kelu {

enum class ThemeMode { Light, Dark, System };

}  // namespace kelu

// The interface's colour mode: light, dark or following the system.
#pragma once

enum class ThemeMode { Light, Dark, System };

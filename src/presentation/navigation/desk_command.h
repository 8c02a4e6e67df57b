// The five application commands of the desktop keyboard layer.
#pragma once

namespace kelu {

enum class DeskCommand {
    newItem,  // Ctrl+N
    search,   // Ctrl+F
    save,     // Ctrl+S
    print,    // Ctrl+P
    refresh,  // F5
};

}  // namespace kelu

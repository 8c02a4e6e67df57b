// Levels and categories of the program's structured log, written into each record by name.
#pragma once

#include <string_view>

namespace kelu {

// In rising order of severity.
enum class LogLevel { debug, info, warn, error };

enum class LogCategory {
    app,      // start-up, screens, images
    orders,   // restaurant orders and commands, unexpected screen errors
    posting,  // turning restaurant bills into sales
    printing, // print jobs
    sync,     // cloud and LAN synchronisation
};

constexpr std::string_view logLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::debug: return "debug";
    case LogLevel::info: return "info";
    case LogLevel::warn: return "warn";
    case LogLevel::error: return "error";
    }
    return "info";
}

constexpr std::string_view logCategoryName(LogCategory category) {
    switch (category) {
    case LogCategory::app: return "app";
    case LogCategory::orders: return "orders";
    case LogCategory::posting: return "posting";
    case LogCategory::printing: return "printing";
    case LogCategory::sync: return "sync";
    }
    return "app";
}

}  // namespace kelu

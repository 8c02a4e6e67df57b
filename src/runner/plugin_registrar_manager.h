// One PluginRegistrar per runner registrar handle, kept until the runner destroys the handle.
#pragma once

#include "runner/plugin_registrar.h"
#include "runner/plugin_registrar_c_api.h"

#include <map>
#include <memory>

namespace kelu::runner {

class PluginRegistrarManager {
public:
    static PluginRegistrarManager &instance();

    // The registrar of the handle, made on first request.
    PluginRegistrar *registrarFor(KeluDesktopPluginRegistrarRef registrar);

private:
    static void onRegistrarDestroyed(KeluDesktopPluginRegistrarRef registrar);

    std::map<KeluDesktopPluginRegistrarRef, std::unique_ptr<PluginRegistrar>> _registrars;
};

}  // namespace kelu::runner

// The plug-in's view of one runner registrar: its messenger and the plug-in objects it owns.
#pragma once

#include "runner/plugin.h"
#include "runner/plugin_messenger.h"
#include "runner/plugin_registrar_c_api.h"

#include <memory>
#include <vector>

namespace kelu::runner {

class PluginRegistrar {
public:
    explicit PluginRegistrar(KeluDesktopPluginRegistrarRef registrar);
    // The plug-in objects go first, then the messenger and its handlers.
    ~PluginRegistrar();
    PluginRegistrar(const PluginRegistrar &) = delete;
    PluginRegistrar &operator=(const PluginRegistrar &) = delete;

    BinaryMessenger *messenger() { return _messenger.get(); }
    void addPlugin(std::unique_ptr<Plugin> plugin);

private:
    std::unique_ptr<PluginMessenger> _messenger;
    std::vector<std::unique_ptr<Plugin>> _plugins;
};

}  // namespace kelu::runner

/*
 * Ties plug-in objects to one runner registrar; they are destroyed while the messenger still
 * exists, so their destructors can still use it.
 */
#include "runner/plugin_registrar.h"

namespace kelu::runner {

PluginRegistrar::PluginRegistrar(KeluDesktopPluginRegistrarRef registrar)
    : _messenger(std::make_unique<PluginMessenger>(
          registrar->api, registrar->api->registrar_get_messenger(registrar))) {}

PluginRegistrar::~PluginRegistrar() {
    _plugins.clear();
    _messenger.reset();
}

void PluginRegistrar::addPlugin(std::unique_ptr<Plugin> plugin) {
    _plugins.push_back(std::move(plugin));
}

}  // namespace kelu::runner

/*
 * Maps runner handles to the C++ registrars made for them. The first request for a handle creates
 * its registrar and asks the runner to report the handle's destruction; that report removes and
 * destroys the registrar.
 */
#include "runner/plugin_registrar_manager.h"

namespace kelu::runner {

PluginRegistrarManager &PluginRegistrarManager::instance() {
    static PluginRegistrarManager manager;
    return manager;
}

PluginRegistrar *PluginRegistrarManager::registrarFor(KeluDesktopPluginRegistrarRef registrar) {
    auto found = _registrars.find(registrar);
    if (found != _registrars.end())
        return found->second.get();
    auto made = std::make_unique<PluginRegistrar>(registrar);
    PluginRegistrar *result = made.get();
    _registrars.emplace(registrar, std::move(made));
    registrar->api->registrar_set_destruction_handler(registrar,
                                                      &PluginRegistrarManager::onRegistrarDestroyed);
    return result;
}

void PluginRegistrarManager::onRegistrarDestroyed(KeluDesktopPluginRegistrarRef registrar) {
    // The C callback carries no user data, so the map is reached through the single instance.
    auto &registrars = instance()._registrars;
    auto found = registrars.find(registrar);
    if (found == registrars.end())
        return;
    // Out of the map first: a plug-in's destructor may look for its registrar.
    std::unique_ptr<PluginRegistrar> gone = std::move(found->second);
    registrars.erase(found);
}

}  // namespace kelu::runner

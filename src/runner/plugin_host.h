// The program's side of plug-in libraries: loads them, gives each a registrar over the C
// interface and owns the messenger through which the program calls their channels.
//
// One host lives for the program's run (main() makes it after the QApplication); it destroys its
// registrars before the application goes, so plug-ins can release what they made.
#pragma once

#include "runner/host_messenger.h"
#include "runner/plugin_registrar_c_api.h"

#include <QtCore/QString>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kelu::runner {

class PluginHost {
public:
    // File name and register function of the HTML-to-PDF plug-in shipped beside the program.
    static constexpr const char *kLintelLibrary = "liblintel_plugin.so";
    static constexpr const char *kLintelRegisterFunction = "LintelPluginCApiRegisterWithRegistrar";

    PluginHost();
    ~PluginHost();
    PluginHost(const PluginHost &) = delete;
    PluginHost &operator=(const PluginHost &) = delete;

    // The host of this run, or null while none exists.
    static PluginHost *current();

    // Before the QApplication is made: the web engine of the plug-in shares GL contexts.
    static void prepareApplication();

    BinaryMessenger *messenger() { return &_messenger; }

    // Opens a plug-in library, resolves its register function and calls it with a new
    // registrar. False, with the reason in error, when the library or the function is missing.
    bool loadPlugin(const QString &libraryPath, const char *registerFunction,
                    QString *error = nullptr);
    // The HTML-to-PDF plug-in from the executable's folder.
    bool loadBundledPlugins(QString *error = nullptr);

    struct Registrar;
    struct ResponseHandle;

private:
    friend struct HostApi;

    void setPluginHandler(Registrar *registrar, const char *channel, KeluMessageCallback callback,
                          void *userData);
    void sendResponse(const KeluMessageResponseHandle *handle, const uint8_t *data, size_t size);

    HostMessenger _messenger;
    std::vector<std::unique_ptr<Registrar>> _registrars;
    // Which registrar set the handler of a channel.
    std::map<std::string, Registrar *> _channelOwners;
    std::map<const KeluMessageResponseHandle *, std::unique_ptr<ResponseHandle>> _openResponses;
};

}  // namespace kelu::runner

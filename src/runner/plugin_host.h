// The program's side of plug-in libraries: loads them, gives each a registrar over the C
// interface and owns the messenger through which the program calls their channels.
//
// One host lives for the program's run (main() makes it after the QApplication); it destroys its
// registrars before the application goes, so plug-ins can release what they made.
#pragma once

#include "runner/host_messenger.h"
#include "runner/plugin_registrar_c_api.h"

#include <QtCore/QString>

#include <functional>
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

    // Before the QApplication is made, for a program that loads a plug-in at its start: the web
    // engine of the plug-in shares GL contexts, and the application then makes their global
    // share context as it starts.
    static void prepareApplication();

    // Called once, just before the first plug-in library is loaded: a program that loads its
    // plug-ins late readies there what they need of the application.
    void setBeforeFirstLoad(std::function<void()> prepare) { _beforeFirstLoad = std::move(prepare); }

    BinaryMessenger *messenger() { return &_messenger; }

    // Opens a plug-in library, resolves its register function and calls it with a new
    // registrar. False, with the reason in error, when the library or the function is missing.
    bool loadPlugin(const QString &libraryPath, const char *registerFunction,
                    QString *error = nullptr);
    // Told why a plug-in loaded at its first call could not be loaded.
    using LoadFailure = std::function<void(const QString &reason)>;
    // The plug-in's channels answer from the start, but the library is loaded only by the first
    // message on one of them, which then goes to the handler the plug-in set: what the plug-in
    // brings (its libraries and their start) costs nothing until it is used. False, with the
    // reason in error, when the library file is missing. A load that fails at that first message
    // is told to onFailure, once; the channels then answer empty ("not implemented").
    bool loadPluginOnFirstCall(const QString &libraryPath, const char *registerFunction,
                               std::vector<std::string> channels, QString *error = nullptr,
                               LoadFailure onFailure = {});
    // The HTML-to-PDF plug-in from the executable's folder, loaded at the first call on its
    // channel: the web engine it links is not needed before a document is printed.
    bool loadBundledPlugins(QString *error = nullptr, LoadFailure onFailure = {});

    struct Registrar;
    struct ResponseHandle;

private:
    friend struct HostApi;

    void setPluginHandler(Registrar *registrar, const char *channel, KeluMessageCallback callback,
                          void *userData);
    void sendResponse(const KeluMessageResponseHandle *handle, const uint8_t *data, size_t size);
    struct Deferred;
    void loadDeferred(Deferred &deferred);

    HostMessenger _messenger;
    std::function<void()> _beforeFirstLoad;
    std::vector<std::unique_ptr<Registrar>> _registrars;
    // Which registrar set the handler of a channel.
    std::map<std::string, Registrar *> _channelOwners;
    std::map<const KeluMessageResponseHandle *, std::unique_ptr<ResponseHandle>> _openResponses;
};

}  // namespace kelu::runner

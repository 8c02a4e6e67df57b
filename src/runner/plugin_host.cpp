/*
 * Loads plug-in libraries and connects them to the host's messenger through a table of C
 * functions. loadPlugin hands a library's register function a registrar, through which the plug-in
 * sets channel callbacks, sends messages and answers those it receives. Loading can also be put
 * off: placeholder handlers hold the channels until a first message loads the library and is
 * passed on to it. _channelOwners records which registrar holds a channel, and _openResponses
 * keeps the reply of a delivered message until the plug-in answers.
 */
#include "runner/plugin_host.h"

#include "runner/lintel_channel.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QLibrary>
#include <QtCore/QLoggingCategory>

#include <utility>

// Carries the registrar as well as the host, so that a handler set through it is recorded under
// the plug-in that set it.
struct KeluBinaryMessenger {
    kelu::runner::PluginHost *host;
    kelu::runner::PluginHost::Registrar *registrar;
};

struct KeluMessageResponseHandle {
    kelu::runner::BinaryReply reply;
};

namespace kelu::runner {

namespace {
// The first host built, until it is destroyed; another host built in the meantime does not replace
// it.
PluginHost *g_current = nullptr;
}

Q_LOGGING_CATEGORY(lcRunner, "runner")

struct PluginHost::Registrar {
    // Plug-ins receive the addresses of this handle and of the messenger below, so a registrar
    // must not move in memory. The host therefore keeps registrars by unique_ptr.
    KeluDesktopPluginRegistrar handle;
    KeluBinaryMessenger messenger;
    KeluRegistrarDestroyedCallback destroyed = nullptr;
};

// A plug-in waiting for the first message on one of its channels.
struct PluginHost::Deferred {
    QString libraryPath;
    std::string registerFunction;
    std::vector<std::string> channels;
    LoadFailure onFailure;
    bool tried = false;
};

// The address of the inner handle is what the plug-in gets, and it is also the key in
// _openResponses.
struct PluginHost::ResponseHandle {
    KeluMessageResponseHandle handle;
};

// The function table handed to plug-ins.
struct HostApi {
    static PluginHost::Registrar *registrarOf(KeluDesktopPluginRegistrarRef registrar) {
        return static_cast<PluginHost::Registrar *>(registrar->runner_data);
    }

    static KeluBinaryMessengerRef getMessenger(KeluDesktopPluginRegistrarRef registrar) {
        return &registrarOf(registrar)->messenger;
    }

    static void setDestructionHandler(KeluDesktopPluginRegistrarRef registrar,
                                      KeluRegistrarDestroyedCallback callback) {
        registrarOf(registrar)->destroyed = callback;
    }

    static void setCallback(KeluBinaryMessengerRef messenger, const char *channel,
                            KeluMessageCallback callback, void *userData) {
        if (!messenger || !channel)
            return;
        messenger->host->setPluginHandler(messenger->registrar, channel, callback, userData);
    }

    static void sendResponse(KeluBinaryMessengerRef messenger,
                             const KeluMessageResponseHandle *handle, const uint8_t *data,
                             size_t size) {
        if (messenger)
            messenger->host->sendResponse(handle, data, size);
    }

    static bool send(KeluBinaryMessengerRef messenger, const char *channel, const uint8_t *data,
                     size_t size, KeluBinaryReply reply, void *userData) {
        if (!messenger || !channel)
            return false;
        // Copied because delivery is queued and happens after this call returns. Null data gives
        // an empty message, whatever the size says.
        std::vector<uint8_t> message(data, data + (data ? size : 0));
        messenger->host->_messenger.send(
            channel, std::move(message), [reply, userData](const uint8_t *answer, size_t length) {
                // A plug-in may pass no reply function; the answer is then dropped.
                if (reply)
                    reply(answer, length, userData);
            });
        return true;
    }

    static const KeluRunnerApi *table() {
        // One table, built on first use and shared by all registrars until the process ends.
        static const KeluRunnerApi api{
            sizeof(KeluRunnerApi), &getMessenger, &setDestructionHandler, &setCallback,
            &sendResponse,         &send,
        };
        return &api;
    }
};

PluginHost::PluginHost() {
    if (!g_current)
        g_current = this;
}

PluginHost::~PluginHost() {
    // Newest first; each plug-in hears of its registrar's end while the messenger still works.
    while (!_registrars.empty()) {
        // Off the list but kept alive by this local: the callback gets its handle, and the loop
        // below compares its address.
        std::unique_ptr<Registrar> registrar = std::move(_registrars.back());
        _registrars.pop_back();
        if (registrar->destroyed)
            registrar->destroyed(&registrar->handle);
        // The plug-in's remaining handlers must go in this same turn, as they hold a pointer to
        // the messenger inside the registrar, which is destroyed at the end of it.
        for (auto it = _channelOwners.begin(); it != _channelOwners.end();) {
            if (it->second == registrar.get()) {
                _messenger.setMessageHandler(it->first, nullptr);
                it = _channelOwners.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Replies still open are dropped without being called.
    _openResponses.clear();
    if (g_current == this)
        g_current = nullptr;
}

PluginHost *PluginHost::current() {
    return g_current;
}

void PluginHost::prepareApplication() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

bool PluginHost::loadPlugin(const QString &libraryPath, const char *registerFunction,
                            QString *error) {
    // The hook is taken out of the member before it is called, so it runs once, ahead of the first
    // load attempt, even if that load then fails.
    if (_beforeFirstLoad)
        std::exchange(_beforeFirstLoad, {})();
    // Never unloaded: the plug-in's code runs until the process ends.
    QLibrary library(libraryPath);
    // The QLibrary object going out of scope does not unload the library; only an explicit
    // unload() would.
    if (!library.load()) {
        const QString reason = library.errorString();
        qCWarning(lcRunner) << "plug-in library not loaded:" << reason;
        if (error)
            *error = reason;
        return false;
    }
    auto registerPlugin =
        reinterpret_cast<KeluPluginRegisterFunction>(library.resolve(registerFunction));
    if (!registerPlugin) {
        const QString reason = library.errorString();
        qCWarning(lcRunner) << "plug-in register function missing:" << reason;
        if (error)
            *error = reason;
        return false;
    }
    auto registrar = std::make_unique<Registrar>();
    registrar->handle = {sizeof(KeluDesktopPluginRegistrar), HostApi::table(), registrar.get()};
    registrar->messenger = {this, registrar.get()};
    Registrar *made = registrar.get();
    // Stored before registering, because the plug-in may already set handlers from inside its
    // register function. The move passes on ownership only, so the raw pointer stays valid.
    _registrars.push_back(std::move(registrar));
    registerPlugin(&made->handle);
    return true;
}

bool PluginHost::loadPluginOnFirstCall(const QString &libraryPath, const char *registerFunction,
                                       std::vector<std::string> channels, QString *error,
                                       LoadFailure onFailure) {
    // Only the file's presence is checked now. A library that does not load, or lacks its register
    // function, shows up at the first message and is reported through onFailure.
    if (!QFileInfo(libraryPath).isFile()) {
        const QString reason = QStringLiteral("%1: no such file").arg(libraryPath);
        qCWarning(lcRunner) << "plug-in library not loaded:" << reason;
        if (error)
            *error = reason;
        return false;
    }
    auto deferred = std::make_shared<Deferred>(
        Deferred{libraryPath, registerFunction, std::move(channels), std::move(onFailure)});
    for (const std::string &channel : deferred->channels) {
        // The copy of this handler that runs keeps the plug-in's record alive while it replaces
        // itself.
        _messenger.setMessageHandler(
            channel, [this, deferred, channel](const uint8_t *data, size_t size, BinaryReply reply) {
                loadDeferred(*deferred);
                // The message goes to the plug-in's handler now, before any message sent after it.
                BinaryMessageHandler handler = _messenger.handler(channel);
                // Empty when the load failed or the plug-in set no handler for this channel, since
                // loadDeferred has removed the placeholder by then.
                if (handler)
                    handler(data, size, std::move(reply));
                else
                    reply(nullptr, 0);
            });
    }
    return true;
}

void PluginHost::loadDeferred(Deferred &deferred) {
    if (deferred.tried)
        return;
    // Set before the load, so that there is one attempt for all the channels together, even if it
    // fails or messages arrive while it runs.
    deferred.tried = true;
    for (const std::string &channel : deferred.channels) {
        // Placeholders go before the load, so that this cannot remove a handler the plug-in is
        // about to set. If one stayed after a failed load, its own lookup would find it again and
        // it would call itself without end. A channel that already has an owner keeps its handler.
        if (_channelOwners.count(channel) == 0)
            _messenger.setMessageHandler(channel, nullptr);
    }
    QString reason;
    if (!loadPlugin(deferred.libraryPath, deferred.registerFunction.c_str(), &reason) &&
        deferred.onFailure)
        deferred.onFailure(reason);
}

bool PluginHost::loadBundledPlugins(QString *error, LoadFailure onFailure) {
    // Looked for beside the executable, not in the working directory.
    const QString path =
        QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kLintelLibrary));
    return loadPluginOnFirstCall(path, kLintelRegisterFunction, {LintelChannel::kChannel}, error,
                                 std::move(onFailure));
}

void PluginHost::setPluginHandler(Registrar *registrar, const char *channel,
                                  KeluMessageCallback callback, void *userData) {
    const std::string name(channel);
    if (!callback) {
        auto owner = _channelOwners.find(name);
        // A registrar can remove only a handler it owns; a request for another plug-in's channel
        // is ignored.
        if (owner != _channelOwners.end() && owner->second == registrar) {
            _messenger.setMessageHandler(name, nullptr);
            _channelOwners.erase(owner);
        }
        return;
    }
    KeluBinaryMessenger *messenger = &registrar->messenger;
    // The latest registrar takes the channel over, so the end of an earlier owner no longer
    // removes this handler.
    _channelOwners[name] = registrar;
    _messenger.setMessageHandler(
        name, [this, messenger, name, callback, userData](const uint8_t *data, size_t size,
                                                          BinaryReply reply) {
            auto response = std::make_unique<ResponseHandle>();
            response->handle.reply = std::move(reply);
            const KeluMessageResponseHandle *handle = &response->handle;
            // Recorded before the callback runs, because the plug-in may answer from inside it.
            // The message struct lasts only for the call, while the handle stays valid until it is
            // answered or the host is destroyed.
            _openResponses.emplace(handle, std::move(response));
            const KeluPlatformMessage message{sizeof(KeluPlatformMessage), name.c_str(), data, size,
                                              handle};
            callback(messenger, &message, userData);
        });
}

void PluginHost::sendResponse(const KeluMessageResponseHandle *handle, const uint8_t *data,
                              size_t size) {
    // An unknown handle (already answered, or never given) is ignored.
    auto found = _openResponses.find(handle);
    if (found == _openResponses.end())
        return;
    // Taken out of the map before the reply is called, so that a second answer with this handle,
    // even one made during the reply, finds nothing.
    std::unique_ptr<ResponseHandle> response = std::move(found->second);
    _openResponses.erase(found);
    if (response->handle.reply)
        response->handle.reply(data, size);
}

}  // namespace kelu::runner

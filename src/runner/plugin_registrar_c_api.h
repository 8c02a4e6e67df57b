// The C interface between the program (the runner) and a plug-in library.
//
// The runner calls a plug-in's register function with a registrar handle. Everything the plug-in
// may ask of the runner goes through the function table in that handle, so a plug-in links
// against nothing of the program and the two sides share no state but what crosses here. All
// calls happen on the runner's UI thread.
#pragma once

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#if defined(_WIN32)
#define KELU_PLUGIN_EXPORT __declspec(dllexport)
#else
#define KELU_PLUGIN_EXPORT __attribute__((visibility("default")))
#endif

typedef struct KeluBinaryMessenger *KeluBinaryMessengerRef;
typedef struct KeluMessageResponseHandle KeluMessageResponseHandle;
typedef struct KeluDesktopPluginRegistrar KeluDesktopPluginRegistrar;
typedef KeluDesktopPluginRegistrar *KeluDesktopPluginRegistrarRef;

// One incoming message on a channel. The response handle must be answered exactly once with
// messenger_send_response; an empty answer means "no handler for this message".
typedef struct KeluPlatformMessage {
    size_t struct_size;
    const char *channel;
    const uint8_t *message;
    size_t message_size;
    const KeluMessageResponseHandle *response_handle;
} KeluPlatformMessage;

typedef void (*KeluMessageCallback)(KeluBinaryMessengerRef messenger,
                                    const KeluPlatformMessage *message, void *user_data);
typedef void (*KeluBinaryReply)(const uint8_t *reply, size_t reply_size, void *user_data);
typedef void (*KeluRegistrarDestroyedCallback)(KeluDesktopPluginRegistrarRef registrar);

typedef struct KeluRunnerApi {
    size_t struct_size;
    // The messenger of the registrar; valid for the registrar's life.
    KeluBinaryMessengerRef (*registrar_get_messenger)(KeluDesktopPluginRegistrarRef registrar);
    // Called once when the runner destroys the registrar (at the latest at shutdown).
    void (*registrar_set_destruction_handler)(KeluDesktopPluginRegistrarRef registrar,
                                              KeluRegistrarDestroyedCallback callback);
    // Sets (or, with a null callback, removes) the handler of one channel.
    void (*messenger_set_callback)(KeluBinaryMessengerRef messenger, const char *channel,
                                   KeluMessageCallback callback, void *user_data);
    // Answers one incoming message; the handle is invalid afterwards.
    void (*messenger_send_response)(KeluBinaryMessengerRef messenger,
                                    const KeluMessageResponseHandle *handle, const uint8_t *data,
                                    size_t data_size);
    // Sends a message to a channel of the runner; the reply (empty when nobody handles the
    // channel) reaches the callback once, later. False when the message could not be sent.
    bool (*messenger_send)(KeluBinaryMessengerRef messenger, const char *channel,
                           const uint8_t *message, size_t message_size, KeluBinaryReply reply,
                           void *user_data);
} KeluRunnerApi;

struct KeluDesktopPluginRegistrar {
    size_t struct_size;
    const KeluRunnerApi *api;
    void *runner_data;  // the runner's own, opaque to plug-ins
};

// The signature of a plug-in library's register function.
typedef void (*KeluPluginRegisterFunction)(KeluDesktopPluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif

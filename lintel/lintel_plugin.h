// The HTML-to-PDF plug-in: the method channel "lintel" and its one method "renderToPdf".
#pragma once

#include "runner/method_call.h"
#include "runner/method_result.h"
#include "runner/plugin.h"

#include <memory>

namespace kelu::runner {
class PluginRegistrar;
}

namespace lintel {

class LintelPlugin : public kelu::runner::Plugin {
public:
    static constexpr const char *kChannel = "lintel";
    static constexpr const char *kRenderToPdf = "renderToPdf";

    // Registers the channel on the registrar's messenger and hands the plug-in to the registrar.
    static void install(kelu::runner::PluginRegistrar *registrar);

    // Reads a call's arguments into a render job for the queue, or answers it at once.
    static void dispatchCall(const kelu::runner::MethodCall &call,
                             std::unique_ptr<kelu::runner::MethodResult> result);

    // The render engine's web objects go with the plug-in, before the application ends.
    ~LintelPlugin() override;
};

}  // namespace lintel

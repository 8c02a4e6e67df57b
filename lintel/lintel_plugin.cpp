// Entry point of the HTML-to-PDF plug-in library.
#include "lintel_plugin.h"

#include "engine_switches.h"
#include "pdf_render_queue.h"
#include "render_errors.h"

#include "runner/method_channel.h"
#include "runner/plugin_registrar.h"
#include "runner/plugin_registrar_c_api.h"
#include "runner/plugin_registrar_manager.h"
#include "runner/standard_method_codec.h"

namespace lintel {

using kelu::runner::EncodableMap;
using kelu::runner::EncodableValue;

namespace {

// The pointer aims into the map, so it is valid only as long as the call's arguments; null means
// the key is absent.
const EncodableValue *lookUp(const EncodableMap &arguments, const char *key) {
    auto found = arguments.find(EncodableValue(key));
    return found == arguments.end() ? nullptr : &found->second;
}

// 64-bit floats as they are, integers converted, anything else 80 mm.
double widthInchesOf(const EncodableMap &arguments) {
    const EncodableValue *width = lookUp(arguments, "widthInches");
    if (width) {
        // Zero, negative or non-finite values pass through as they are; the queue answers those
        // with a print error once the height is known.
        if (const auto *real = width->getIf<double>())
            return *real;
        if (width->isInteger())
            return double(width->integerValue());
    }
    return 80.0 / 25.4;
}

// A missing key and a value that is not a string both give an empty path, which the queue takes as
// no folder given.
QString folderOf(const EncodableMap &arguments, const char *key) {
    const EncodableValue *folder = lookUp(arguments, key);
    const auto *text = folder ? folder->getIf<std::string>() : nullptr;
    return text ? QString::fromUtf8(text->data(), qsizetype(text->size())) : QString();
}

}  // namespace

void LintelPlugin::install(kelu::runner::PluginRegistrar *registrar) {
    // Early enough, since the queue makes the profile only with its first job.
    applyEngineSwitches();
    auto channel = std::make_unique<kelu::runner::MethodChannel>(
        registrar->messenger(), kChannel, &kelu::runner::StandardMethodCodec::instance());
    auto plugin = std::make_unique<LintelPlugin>();
    // The handler captures nothing, so it depends on neither the channel object nor the plug-in.
    channel->setMethodCallHandler(
        [](const kelu::runner::MethodCall &call,
           std::unique_ptr<kelu::runner::MethodResult> result) {
            dispatchCall(call, std::move(result));
        });
    registrar->addPlugin(std::move(plugin));
    // The handler stays with the messenger.
    channel.reset();
}

void LintelPlugin::dispatchCall(const kelu::runner::MethodCall &call,
                                std::unique_ptr<kelu::runner::MethodResult> result) {
    if (call.method != kRenderToPdf) {
        result->notImplemented();
        return;
    }
    const auto *arguments = call.arguments.getIf<EncodableMap>();
    if (!arguments) {
        result->error(errors::kArgs, errors::kArgsNotMap);
        return;
    }
    const EncodableValue *html = lookUp(*arguments, "html");
    // A missing html and one of another type get the same error; an empty string is accepted.
    const auto *htmlText = html ? html->getIf<std::string>() : nullptr;
    if (!htmlText) {
        result->error(errors::kArgs, errors::kArgsNoHtml);
        return;
    }
    PdfRenderJob job;
    job.html = *htmlText;
    job.widthInches = widthInchesOf(*arguments);
    job.userDataFolder = folderOf(*arguments, "userDataFolder");
    job.browserExecutableFolder = folderOf(*arguments, "browserExecutableFolder");
    // The queue owns the answer from here on; result is empty after the move.
    job.result = std::shared_ptr<kelu::runner::MethodResult>(std::move(result));
    // An idle queue starts the job within this call.
    PdfRenderQueue::instance().enqueue(std::move(job));
}

LintelPlugin::~LintelPlugin() {
    // The queue object outlives the plug-in, so its pages and profile have to be deleted
    // explicitly.
    PdfRenderQueue::instance().shutdown();
}

}  // namespace lintel

// C linkage keeps the exported name unmangled, so a host can find it by that name.
extern "C" KELU_PLUGIN_EXPORT void
LintelPluginCApiRegisterWithRegistrar(KeluDesktopPluginRegistrarRef registrar) {
    lintel::LintelPlugin::install(
        kelu::runner::PluginRegistrarManager::instance().registrarFor(registrar));
}

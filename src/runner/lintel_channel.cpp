/*
 * Turns a render request into one awaited method call. The overload with a messenger packs the
 * parameters into a map keyed by name and awaits invokeMethodAsync on a channel made for this
 * call; the other one takes the messenger from the current plug-in host and delegates. The reply
 * is passed on unchanged, errors included.
 */
#include "runner/lintel_channel.h"

#include "runner/method_channel_task.h"
#include "runner/plugin_host.h"
#include "runner/standard_method_codec.h"

namespace kelu::runner {

namespace {
// QString holds UTF-16, while string values on the channel are UTF-8.
EncodableValue utf8(const QString &text) {
    return EncodableValue(text.toUtf8().toStdString());
}
}  // namespace

// The strings are taken by value, because a coroutine can outlive the arguments of its caller once
// it suspends.
QCoro::Task<MethodReply> LintelChannel::renderToPdf(BinaryMessenger *messenger, QString html,
                                                    double widthInches, QString userDataFolder,
                                                    std::optional<QString> browserExecutableFolder) {
    // Must come before the channel is made, as MethodChannel uses its messenger pointer without a
    // check.
    if (!messenger)
        co_return MethodReply::notImplemented();
    EncodableMap arguments{
        {EncodableValue("html"), utf8(html)},
        {EncodableValue("widthInches"), EncodableValue(widthInches)},
        {EncodableValue("userDataFolder"), utf8(userDataFolder)},
        {EncodableValue("browserExecutableFolder"),
         browserExecutableFolder ? utf8(*browserExecutableFolder) : EncodableValue()},
    };
    MethodChannel channel(messenger, kChannel, &StandardMethodCodec::instance());
    // Named values only: temporaries inside a co_await expression are not safe with every
    // compiler.
    QCoro::Task<MethodReply> call =
        invokeMethodAsync(channel, kRenderToPdf, EncodableValue(std::move(arguments)));
    MethodReply reply = co_await call;
    co_return reply;
}

QCoro::Task<MethodReply> LintelChannel::renderToPdf(QString html, double widthInches,
                                                    QString userDataFolder,
                                                    std::optional<QString> browserExecutableFolder) {
    PluginHost *host = PluginHost::current();
    // Without a host a null messenger goes down, which the other overload answers as not
    // implemented.
    QCoro::Task<MethodReply> call =
        renderToPdf(host ? host->messenger() : nullptr, std::move(html), widthInches,
                    std::move(userDataFolder), std::move(browserExecutableFolder));
    MethodReply reply = co_await call;
    co_return reply;
}

}  // namespace kelu::runner

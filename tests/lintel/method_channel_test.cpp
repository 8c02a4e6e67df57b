// Method channels over the program's messenger: answers arrive through the event loop, exactly
// once, and a call nobody answers properly still gets an answer.
#include "runner/host_messenger.h"
#include "runner/method_channel.h"
#include "runner/method_channel_task.h"
#include "runner/standard_method_codec.h"
#include "support/pump_until.h"

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

namespace kelu {

using namespace kelu::runner;

namespace {

// QCoro::waitFor runs an event loop until the task is done, so a reply that is queued for the loop
// can arrive while the test stands still here. The channel and its messenger must stay alive for
// the whole call.
MethodReply callAndWait(const MethodChannel &channel, const std::string &method,
                        EncodableValue arguments = {}) {
    return QCoro::waitFor(invokeMethodAsync(channel, method, std::move(arguments)));
}

}  // namespace

TEST(MethodChannel, ChannelWithoutHandlerIsNotImplemented) {
    HostMessenger messenger;
    MethodChannel channel(&messenger, "nobody", &StandardMethodCodec::instance());
    EXPECT_TRUE(callAndWait(channel, "anything").isNotImplemented());
}

TEST(MethodChannel, HandlerRunsLaterAndAnswersOnce) {
    HostMessenger messenger;
    MethodChannel channel(&messenger, "echo", &StandardMethodCodec::instance());
    // True while invokeMethod is still on the stack. The handler copies it into ranInsideSend, so
    // a handler run straight from the send would leave that flag true.
    bool insideSend = true;
    bool ranInsideSend = false;
    channel.setMethodCallHandler([&](const MethodCall &call, std::unique_ptr<MethodResult> result) {
        ranInsideSend = insideSend;
        result->success(call.arguments);
        result->error("late", "a second answer is ignored");
    });
    std::vector<MethodReply> replies;
    channel.invokeMethod("echo", EncodableValue("مرحبا"),
                         [&](MethodReply reply) { replies.push_back(std::move(reply)); });
    // Cleared after the send has returned and before the loop is pumped, or the two cases could
    // not be told apart.
    insideSend = false;
    ASSERT_TRUE(pumpUntil([&] { return !replies.empty(); }));
    // A second answer would be queued behind the first.
    QCoreApplication::processEvents();
    EXPECT_FALSE(ranInsideSend);
    ASSERT_EQ(replies.size(), 1u);
    ASSERT_TRUE(replies[0].isSuccess());
    EXPECT_EQ(*replies[0].value.getIf<std::string>(), "مرحبا");
}

TEST(MethodChannel, DroppedResultAndUndecodableCallStillAnswer) {
    HostMessenger messenger;
    MethodChannel channel(&messenger, "drop", &StandardMethodCodec::instance());
    // The handler owns the result and lets it go without answering. Its destruction must still
    // produce a reply, or the wait below would not end.
    channel.setMethodCallHandler([](const MethodCall &, std::unique_ptr<MethodResult>) {});
    EXPECT_TRUE(callAndWait(channel, "x").isNotImplemented());

    std::vector<MethodReply> replies;
    // Sent as raw bytes, past the channel's own encoder: an int32 stands where the method name
    // must be a string. The handler is not what answers here; the failed decoding comes back as an
    // error envelope with the code "codec".
    messenger.send("drop", {3, 1, 0, 0, 0}, [&](const uint8_t *data, size_t size) {
        replies.push_back(StandardMethodCodec::instance().decodeEnvelope(data, size));
    });
    ASSERT_TRUE(pumpUntil([&] { return !replies.empty(); }));
    // Gives a second reply, had one been queued, the chance to arrive before the count is checked.
    QCoreApplication::processEvents();
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_TRUE(replies[0].isError());
    EXPECT_EQ(replies[0].code, "codec");
}

}  // namespace kelu

// A plug-in the host loads at the first call on its channels, when it cannot be loaded: a missing
// file is refused at once; a file that is no library answers every call on its channels "not
// implemented" and its failure is told once.
#include "runner/method_channel.h"
#include "runner/method_channel_task.h"
#include "runner/plugin_host.h"
#include "runner/standard_method_codec.h"

#include <QCoro/QCoroTask>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

namespace kelu {

using namespace kelu::runner;

TEST(PluginHost, PluginLoadedAtItsFirstCallThatCannotLoadAnswersNotImplemented) {
    PluginHost host;
    QString error;
    EXPECT_FALSE(host.loadPluginOnFirstCall(QStringLiteral("/nonexistent/libnone.so"), "register", {"none"},
                                            &error));
    EXPECT_TRUE(error.contains(QStringLiteral("libnone.so"))) << error.toStdString();

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("libbroken.so"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a library");
    }
    QStringList failures;
    ASSERT_TRUE(host.loadPluginOnFirstCall(path, "register", {"broken", "also-broken"}, &error,
                                           [&failures](const QString &reason) { failures << reason; }));
    const MethodChannel first(host.messenger(), "broken", &StandardMethodCodec::instance());
    const MethodChannel second(host.messenger(), "also-broken", &StandardMethodCodec::instance());
    for (const MethodChannel *channel : {&first, &second, &first}) {
        const MethodReply reply = QCoro::waitFor(invokeMethodAsync(*channel, "anything", EncodableValue()));
        EXPECT_TRUE(reply.isNotImplemented());
    }
    ASSERT_EQ(failures.size(), 1);
    EXPECT_FALSE(failures.front().isEmpty());
}

}  // namespace kelu

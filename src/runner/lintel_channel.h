// The program's call of the HTML-to-PDF plug-in: the method "renderToPdf" on the channel
// "lintel".
#pragma once

#include "runner/binary_messenger.h"
#include "runner/method_reply.h"

#include <QCoro/QCoroTask>
#include <QtCore/QString>

#include <optional>

namespace kelu::runner {

struct LintelChannel {
    static constexpr const char *kChannel = "lintel";
    static constexpr const char *kRenderToPdf = "renderToPdf";

    // Sends {"html", "widthInches", "userDataFolder", "browserExecutableFolder"} (the last as
    // null when none) and gives back the plug-in's answer: on success a string value, the PDF's
    // path. Without a messenger (no plug-in host) the answer is "not implemented".
    static QCoro::Task<MethodReply> renderToPdf(BinaryMessenger *messenger, QString html,
                                                double widthInches, QString userDataFolder,
                                                std::optional<QString> browserExecutableFolder);
    // The same over the running program's plug-in host.
    static QCoro::Task<MethodReply> renderToPdf(QString html, double widthInches,
                                                QString userDataFolder,
                                                std::optional<QString> browserExecutableFolder);
};

}  // namespace kelu::runner

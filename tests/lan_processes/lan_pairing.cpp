/*
 * Carries out the pairing as a fixed exchange of command lines between two running processes, each
 * step using what an earlier one answered. The first unexpected answer ends it, with that
 * process's log in the failure.
 */
#include "lan_pairing.h"

#include "lan_role_process.h"

namespace kelu {

namespace {

QString unexpected(const LanRoleProcess &process, const QString &answer) {
    return QStringLiteral("the %1 answered \"%2\"; its output:\n%3").arg(process.role(), answer, process.log());
}

}  // namespace

LanPairing pairWithHub(LanRoleProcess &hub, LanRoleProcess &terminal, const QString &deviceRole, int port) {
    LanPairing result;
    const QString code = hub.ask(QStringLiteral("code ") + deviceRole);
    // The answer must look like "code 123456": its second word, six characters long, is what the
    // terminal types next.
    if (!code.startsWith(QLatin1String("code ")) || answerWord(code, 1).size() != 6) {
        result.failure = unexpected(hub, code);
        return result;
    }
    const QString asked = terminal.ask(QStringLiteral("pair 127.0.0.1 %1 %2").arg(port).arg(answerWord(code, 1)));
    if (asked != QLatin1String("asked")) {
        result.failure = unexpected(terminal, asked);
        return result;
    }
    const QString approved = hub.ask(QStringLiteral("approve"));
    if (approved != QLatin1String("approved")) {
        result.failure = unexpected(hub, approved);
        return result;
    }
    // Wait for the work screen before reading the uuid; for "waiter" the whole answer must be
    // "screen work waiter", so a terminal given another role fails here.
    const QString work = terminal.ask(QStringLiteral("screen work"));
    if (work != QStringLiteral("screen work ") + deviceRole) {
        result.failure = unexpected(terminal, work);
        return result;
    }
    const QString uuid = terminal.ask(QStringLiteral("uuid"));
    result.uuid = answerWord(uuid, 1);
    if (result.uuid.isEmpty()) {
        result.failure = unexpected(terminal, uuid);
        return result;
    }
    // Not checked here: the caller compares this answer with the text it expects.
    result.hubState = hub.ask(QStringLiteral("state %1 connected").arg(result.uuid));
    return result;
}

}  // namespace kelu

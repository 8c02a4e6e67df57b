// The keychain store where no platform credential store is reachable: every call fails, and no
// secret is kept anywhere else.
#include "core/services/keychain_secure_store.h"
#include "support/wait_outcome.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QDirIterator>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace kelu {

namespace {

// Decides from the session bus address alone; an unset variable and an empty one both count as
// having no store.
bool hasSecureStore() {
    return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS");
}

// Searches the folder and its subfolders for a file whose raw bytes contain the needle. Files that
// cannot be opened are passed over, and a missing folder gives false.
bool fileHolds(const QString &folder, const QByteArray &needle) {
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (file.open(QIODevice::ReadOnly) && file.readAll().contains(needle)) return true;
    }
    return false;
}

TEST(KeychainSecureStore, WithoutAPlatformStoreAWriteFailsAndNothingFallsBackToAFile) {
    // With a reachable store the write could succeed and leave the test's token in the user's own
    // keychain, so the test does not run there.
    if (hasSecureStore()) GTEST_SKIP() << "a platform credential store may be reachable here";
    KeychainSecureStore store(QStringLiteral("kelu-test"));
    const QByteArray secret = "s3cret-token-for-the-keychain-test";
    const auto outcome = waitOutcome(store.write(QStringLiteral("device_token"), QString::fromLatin1(secret)));
    // Stops the test when the write did not fail, because rethrow_exception needs a non-null
    // exception.
    ASSERT_TRUE(outcome.exception);
    EXPECT_THROW(std::rethrow_exception(outcome.exception), SecureStoreError);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    EXPECT_FALSE(fileHolds(config, secret));
}

}  // namespace

}  // namespace kelu

// The secrets file: closed to everyone but its user, found again by a store opened later, and
// never a reason to fail when it holds something else.
#include "core/services/file_secure_store.h"
#include "support/wait_outcome.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace kelu {

namespace {

// Keeps the nine permission bits and drops the file type bits, so the result compares directly
// with 0600. A failed stat is reported without stopping the test, as a function that returns a
// value cannot use ASSERT; the zeroed struct then gives mode 0.
mode_t modeOf(const QString &path) {
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    return info.st_mode & 0777;
}

}  // namespace

TEST(FileSecureStore, KeepsItsSecretsForTheNextRunInAFileOnlyItsUserReads) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The folder is made when it is missing.
    const QString path = dir.filePath(QStringLiteral("app/secrets.json"));
    {
        FileSecureStore store(path);
        // Reading and removing an absent key must both succeed while neither the file nor its
        // folder exists yet.
        EXPECT_EQ(valueOf(store.read(QStringLiteral("a"))), std::nullopt);
        finish(store.remove(QStringLiteral("a")));
        EXPECT_FALSE(QFile::exists(path)) << "removing nothing writes nothing";
        finish(store.write(QStringLiteral("a"), QStringLiteral("one")));
        // The value is itself JSON text with quotes, so it has to be escaped inside the file and
        // come back as the same characters.
        finish(store.write(QStringLiteral("b"), QStringLiteral("{\"json\": \"two\"}")));
        EXPECT_EQ(modeOf(path), mode_t(0600));
    }
    // A second store on the same path has to find the values in the file, as the first one is gone
    // by now.
    FileSecureStore again(path);
    EXPECT_EQ(valueOf(again.read(QStringLiteral("a"))), QStringLiteral("one"));
    EXPECT_EQ(valueOf(again.read(QStringLiteral("b"))), QStringLiteral("{\"json\": \"two\"}"));
    finish(again.remove(QStringLiteral("a")));
    // Fresh stores read the file again, so the removal of "a" and the survival of "b" are checked
    // on disk and not in what the open store remembers.
    EXPECT_EQ(valueOf(FileSecureStore(path).read(QStringLiteral("a"))), std::nullopt);
    EXPECT_EQ(valueOf(FileSecureStore(path).read(QStringLiteral("b"))), QStringLiteral("{\"json\": \"two\"}"));
    EXPECT_EQ(modeOf(path), mode_t(0600));
}

TEST(FileSecureStore, AFileOfSomethingElseHoldsNothingAndOneOpenToOthersIsClosedFirst) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("secrets.json"));
    // Three ways to hold no usable secret: text that is not JSON, JSON that is not an object, and
    // an object whose value for "a" is a number instead of text.
    for (const QByteArray &content : {QByteArray("not json"), QByteArray("[1, 2]"), QByteArray("{\"a\": 5}")}) {
        SCOPED_TRACE(content.toStdString());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
        file.close();
        // The mode is set again in each pass because the pass before left the file at 0600.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
        FileSecureStore store(path);
        EXPECT_EQ(valueOf(store.read(QStringLiteral("a"))), std::nullopt);
        // Checked before the write, so opening and reading alone must already have closed the file
        // to others.
        EXPECT_EQ(modeOf(path), mode_t(0600));
        finish(store.write(QStringLiteral("a"), QStringLiteral("kept")));
        EXPECT_EQ(valueOf(store.read(QStringLiteral("a"))), QStringLiteral("kept"));
    }
}

}  // namespace kelu

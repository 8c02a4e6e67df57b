// A device's pairing key stays in the secure store; its row keeps only a fingerprint that
// names the key without being usable as it. Writing the device row with that fingerprint
// leaves no trace of the key in the database file.
#include "data/db/db_test_support.h"

#include "core/services/memory_secure_store.h"
#include "data/db/tables/restaurant/lan_pairing_key.h"
#include "data/db/tables/restaurant/staff_device_tables.h"

#include <QCryptographicHash>
#include <QFile>

#include <stdexcept>

namespace kelu {

namespace {

// The key of pairing by proof: the SHA-256 of the cloud-issued LAN secret.
QByteArray keyOf(const char *secret) { return QCryptographicHash::hash(secret, QCryptographicHash::Sha256); }

// A secure store whose writes fail, as one that cannot keep a secret safely does.
class FailingStore : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString) override { co_return std::nullopt; }
    QCoro::Task<void> write(QString, QString) override {
        throw SecureStoreError("no secure store");
        co_return;
    }
    QCoro::Task<void> remove(QString) override { co_return; }
};

} // namespace

using LanPairingKey = DbTest;

TEST_F(LanPairingKey, TheFingerprintNamesTheKeyWithoutBeingIt) {
    const QByteArray key = keyOf("cloud secret 1");
    const QString fingerprint = db::lanPairingKeyFingerprint(key);
    EXPECT_EQ(fingerprint.size(), 64);
    EXPECT_EQ(fingerprint, db::lanPairingKeyFingerprint(key));
    // Neither the key's hex nor the plain hash of it.
    EXPECT_NE(fingerprint, QString::fromLatin1(key.toHex()));
    EXPECT_NE(fingerprint, QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex()));
    EXPECT_NE(fingerprint,
              QString::fromLatin1(QCryptographicHash::hash(key.toHex(), QCryptographicHash::Sha256).toHex()));

    EXPECT_TRUE(db::lanPairingKeyMatches(key, fingerprint));
    EXPECT_TRUE(db::lanPairingKeyMatches(key, fingerprint.toUpper()));
    EXPECT_FALSE(db::lanPairingKeyMatches(keyOf("cloud secret 2"), fingerprint));
    EXPECT_FALSE(db::lanPairingKeyMatches(key, fingerprint.left(63)));
    EXPECT_FALSE(db::lanPairingKeyMatches(key, QString()));
}

TEST_F(LanPairingKey, TheKeyLivesInTheSecureStoreAndTheRowHoldsTheFingerprint) {
    MemorySecureStore store;
    const QString device = QStringLiteral("5b1e2c1a-0d7e-4c43-9a5e-2f9a7f3c8d11");
    const QByteArray key = keyOf("cloud secret 1");
    const QString fingerprint = await(db::storeLanPairingKey(store, device, key));
    EXPECT_TRUE(store.contains(QStringLiteral("rst.lan_pairing_key.") + device));

    await(db().run([device, fingerprint](DbConnection &c) {
        AppDatabase::rstDevices().insert(c, RstDevicesCompanion::insert(device, {.lanSecretHash = fingerprint}));
    }));
    const auto row = await(db().run([](DbConnection &c) { return AppDatabase::rstDevices().select(c).front(); }));
    ASSERT_TRUE(row.lanSecretHash);
    const auto loaded = await(db::loadLanPairingKey(store, device, *row.lanSecretHash));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, key);
    _db.reset();

    // Nothing in the file spells the key, in hex or in bytes.
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    QFile wal(path() + QStringLiteral("-wal"));
    if (wal.open(QIODevice::ReadOnly)) bytes += wal.readAll();
    EXPECT_TRUE(bytes.contains(fingerprint.toLatin1()));
    EXPECT_FALSE(bytes.contains(key.toHex()));
    EXPECT_FALSE(bytes.contains(key));

    // A fingerprint of another key, a damaged entry or a forgotten key give nothing.
    EXPECT_FALSE(await(db::loadLanPairingKey(store, device, db::lanPairingKeyFingerprint(keyOf("other")))));
    await(store.write(QStringLiteral("rst.lan_pairing_key.") + device,
                      QStringLiteral("zz") + QString::fromLatin1(key.toHex().mid(2))));
    EXPECT_FALSE(await(db::loadLanPairingKey(store, device, fingerprint)));
    await(db::forgetLanPairingKey(store, device));
    EXPECT_FALSE(store.contains(QStringLiteral("rst.lan_pairing_key.") + device));
    EXPECT_FALSE(await(db::loadLanPairingKey(store, device, fingerprint)));
}

TEST_F(LanPairingKey, BadInputIsRefusedBeforeAnythingIsStored) {
    MemorySecureStore store;
    for (const QString &uuid :
         {QString(), QStringLiteral("../other"), QStringLiteral("a b"), QString(65, QLatin1Char('a'))})
        EXPECT_THROW(db::lanPairingKeyStoreKey(uuid), std::invalid_argument) << uuid.toStdString();
    EXPECT_THROW(await(db::storeLanPairingKey(store, QStringLiteral("dev-1"), QByteArray(16, 'k'))),
                 std::invalid_argument);
    EXPECT_FALSE(store.contains(QStringLiteral("rst.lan_pairing_key.dev-1")));
    // A store that cannot keep the key hands back no fingerprint to write.
    FailingStore failing;
    EXPECT_THROW(await(db::storeLanPairingKey(failing, QStringLiteral("dev-1"), keyOf("s"))), SecureStoreError);
}

}  // namespace kelu

// Staff PINs: proofs bound to challenges, failure counting and lockouts that survive a restart,
// approvals, and the LAN crypto values both ends compute alike.
#include "rst_hub_fixture.h"

#include "data/db/db_connection.h"
#include "data/db/tables/sync_meta.h"
#include "data/repositories/product_storage.h"

namespace kelu {

namespace {

// Fixture whose tests share one PIN record, made from 1234 and given to both user 12 and user 13.
// Its helpers take a new challenge from the hub, build a proof for it from a PIN and the record,
// and hand both to the verifier. Failures and locks add up per user within a test, so the order of
// the calls matters, and time passes by moving the fixture's clock. The plain test at the end
// needs no hub and checks the crypto values alone.
class RstPinTest : public RstHubTest {
protected:
    // User 12 is the usable one. User 13 has the right record but is inactive, and user 14 has a
    // record with zero iterations, so neither can pass even with 1234.
    void SetUp() override {
        RstHubTest::SetUp();
        record = pinRecord(QStringLiteral("1234"));
        await(config->replaceStaff(Json::array({{{"user_id", 12}, {"name", "Dana"}, {"pos_role", "MANAGER"},
                                                 {"pin_hash", record.toStdString()}},
                                                {{"user_id", 13}, {"name", "Eli"}, {"pin_hash", record.toStdString()},
                                                 {"active", false}},
                                                {{"user_id", 14}, {"name", "Bad"}, {"pin_hash", "pbkdf2-sha256$0$AA==$AA=="}}})));
    }
    // Each try needs its own challenge: a used one would fail with VALIDATION_FAILED and would not
    // count as a wrong PIN.
    RstException wrong(std::int64_t user = 12) {
        const QString c = pins->challenge();
        return failure(pins->verify(proofFor(QStringLiteral("9999"), record, c), user, c));
    }
    // Hands back the task unawaited, so a caller can await the actor or pass the task to failure()
    // when a refusal is expected.
    QCoro::Task<RstActor> right(std::int64_t user = 12) {
        const QString c = pins->challenge();
        return pins->verify(proofFor(QStringLiteral("1234"), record, c), user, c);
    }
    // Runs one full round of five wrong PINs. It needs a user without a running lock and without
    // counted failures, or the first four would not all give PIN_INVALID. For 2 minutes the fifth
    // must report 120000 ms.
    void lockOut(std::int64_t expectedMinutes) {
        for (int i = 0; i < 4; ++i) EXPECT_EQ(wrong().code(), "PIN_INVALID");
        RstException locked = wrong();
        EXPECT_EQ(locked.code(), "PIN_LOCKED");
        EXPECT_EQ(locked.details()["retry_after_ms"], expectedMinutes * 60000);
    }
    QString record;
};

} // namespace

TEST_F(RstPinTest, FourFailuresCountDownTheFifthLocksAndTheLockSurvivesARestart) {
    // The count is what is left after the failure, so the first of five tries reports 4 and the
    // fourth reports 1.
    for (int remaining : {4, 3, 2, 1}) {
        RstException e = wrong();
        EXPECT_EQ(e.code(), "PIN_INVALID");
        EXPECT_EQ(e.message(), std::nullopt);
        EXPECT_EQ(e.details(), (Json{{"remaining", remaining}}));
    }
    RstException locked = wrong();
    EXPECT_EQ(locked.code(), "PIN_LOCKED");
    EXPECT_EQ(locked.details(), (Json{{"retry_after_ms", 60000}}));

    // Even the right PIN is refused while the lock lasts, also after a restart.
    clock = clock.addSecs(20);
    EXPECT_EQ(failure(right()).code(), "PIN_LOCKED");
    restartHub();
    RstException afterRestart = failure(right());
    EXPECT_EQ(afterRestart.code(), "PIN_LOCKED");
    // Of the 60 seconds 20 have passed, which leaves 40000 ms. Neither the restart nor the tries
    // refused in between start the lock anew.
    EXPECT_EQ(afterRestart.details()["retry_after_ms"], 40000);

    // Clearing the catalog keeps the lock table.
    await(db().run([](DbConnection &c) { ProductStorage::clearCatalog(c); }));
    // Read straight from the file, so the check does not lean on what the running hub holds in
    // memory.
    EXPECT_EQ(RawDb(path()).number("SELECT COUNT(*) FROM sync_meta WHERE key = 'rst.pin_failures'"), 1);
    restartHub();
    EXPECT_EQ(failure(right()).code(), "PIN_LOCKED");

    // Consecutive locks last 1, 2, 4, 8, 15, 15 minutes; a success starts again at 1.
    for (std::int64_t minutes : {2, 4, 8, 15, 15}) {
        // 16 minutes outlast even the longest lock of 15, so every round starts unlocked while the
        // length of the previous lock is still remembered.
        clock = clock.addSecs(16 * 60);
        lockOut(minutes);
    }
    clock = clock.addSecs(16 * 60);
    RstActor dana = await(right());
    EXPECT_EQ(dana.userId, 12);
    EXPECT_EQ(dana.role, "MANAGER");
    // Without the success just before, this lock would again last 15 minutes.
    lockOut(1);
}

TEST_F(RstPinTest, FailuresCountPerUserAndUnknownOrInactiveStaffFailLikeAWrongPin) {
    // 1234 is the right PIN for 13, 77 is no staff member and the record of 14 is unusable, yet
    // each gets the answer of a first wrong PIN. The reply thus does not tell which ids exist.
    EXPECT_EQ(failure(right(13)).details()["remaining"], 4);
    EXPECT_EQ(failure(right(77)).details()["remaining"], 4);
    EXPECT_EQ(failure(right(14)).details()["remaining"], 4);
    // Still 4, since the three failures above were counted under other user ids.
    EXPECT_EQ(wrong(12).details()["remaining"], 4);
}

TEST_F(RstPinTest, TheProofIsBoundToOneChallengeAndTheStoredRecordCannotMakeIt) {
    const QString c = pins->challenge();
    const QString proof = proofFor(QStringLiteral("1234"), record, c);
    // 44 characters are 32 bytes in Base64.
    EXPECT_EQ(proof.size(), 44);
    // The successful check spends the challenge, which the replay below relies on.
    EXPECT_EQ(await(pins->verify(proof, 12, c)).userId, 12);
    // The same proof again: its challenge is spent (no try counted) ...
    RstException spent = failure(pins->verify(proof, 12, c));
    EXPECT_EQ(spent.code(), "VALIDATION_FAILED");
    EXPECT_EQ(spent.message(), "challenge");
    // ... and for a fresh challenge it is wrong.
    const QString c2 = pins->challenge();
    EXPECT_EQ(failure(pins->verify(proof, 12, c2)).code(), "PIN_INVALID");
    // What the stored record holds, sent as a proof, is wrong too.
    auto parsed = LanCrypto::parsePinHash(record);
    const QString c3 = pins->challenge();
    // The record's check value has the form of a proof but is not tied to c3, so knowing the
    // record alone is not enough.
    EXPECT_EQ(failure(pins->verify(QString::fromLatin1(parsed->check.toBase64()), 12, c3)).code(), "PIN_INVALID");
    // A challenge runs out after two minutes.
    const QString c4 = pins->challenge();
    // One second past the limit. The proof below is correct for c4, so its age is the sole reason
    // for the refusal.
    clock = clock.addSecs(RstPinVerifier::kChallengeSeconds + 1);
    EXPECT_EQ(failure(pins->verify(proofFor(QStringLiteral("1234"), record, c4), 12, c4)).message(), "challenge");
}

TEST_F(RstPinTest, LockListOffersSaltAndIterationsOfUsableRecordsOnly) {
    // Of the three staff members only 12 is left: 13 is inactive and the record of 14 has zero
    // iterations.
    Json list = await(gateway->staffWithPin());
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["user_id"], 12);
    EXPECT_EQ(list[0]["iterations"], 1000);
    EXPECT_EQ(list[0]["salt"].get<std::string>(), LanCrypto::parsePinHash(record)->salt.toBase64().toStdString());
    // In turn: the fourth field is missing, the scheme is another one, the iterations are
    // negative, and the salt is not Base64. Each must give no value rather than throw.
    for (const char *bad : {"pbkdf2-sha256$1000$AA==", "sha1$1000$AA==$AA==", "pbkdf2-sha256$-3$AA==$AA==",
                            "pbkdf2-sha256$1000$!!$AA=="})
        EXPECT_EQ(LanCrypto::parsePinHash(QString::fromLatin1(bad)), std::nullopt) << bad;
}

TEST_F(RstPinTest, ApprovalRaisesTheActorAndItsProofIsNeverStored) {
    seedFloor();
    // The commands below run as this kitchen actor, who may not open a session alone.
    actor = RstActor::fromStaff(std::string("kds-1"), "Kim", "{}", "KITCHEN", 30);
    // Without the right the command is refused; an approval that is no map changes nothing, a
    // malformed one is refused before anything.
    EXPECT_EQ(failure(gateway->send(QStringLiteral("OPEN_SESSION"), Json{{"table_id", 1}, {"approval", 5}})).code(),
              "NOT_AUTHORIZED");
    // Here user_id is text instead of a number and the challenge is absent.
    RstException malformed = failure(gateway->send(
        QStringLiteral("OPEN_SESSION"), Json{{"table_id", 1}, {"approval", {{"user_id", "12"}, {"pin_proof", "x"}}}}));
    EXPECT_EQ(malformed.code(), "VALIDATION_FAILED");
    EXPECT_EQ(malformed.message(), "approval");
    EXPECT_EQ(rows("rst_sessions"), 0);

    const QString c = pins->challenge();
    const QString proof = proofFor(QStringLiteral("1234"), record, c);
    // The proof is that of user 12, a manager, whose right carries the kitchen actor's command.
    Json approval = {{"user_id", 12}, {"pin_proof", proof.toStdString()}, {"challenge", c.toStdString()}};
    Json opened = sendOk(QStringLiteral("OPEN_SESSION"), Json{{"table_id", 1}, {"approval", approval}}, QStringLiteral("k1"));
    EXPECT_EQ(opened["status"], "OPEN");
    RawDb raw(path());
    EXPECT_EQ(raw.text("SELECT payload_json FROM rst_events").find("\"approved_by\":12") != std::string::npos, true);
    // Joins the texts of events, command log, outbox and sync_meta into one string, so a single
    // search covers them all.
    const std::string everything = raw.text(
        "SELECT group_concat(x, '|') FROM (SELECT payload_json AS x FROM rst_events UNION ALL "
        "SELECT result_json FROM rst_command_log UNION ALL SELECT payload_json FROM rst_outbox UNION ALL "
        "SELECT value FROM sync_meta)");
    EXPECT_EQ(everything.find(proof.toStdString()), std::string::npos);
    EXPECT_EQ(everything.find(c.toStdString()), std::string::npos);
    // Within the approval only user_id stays, which still tells who approved. Other keys pass
    // unchanged.
    const Json redacted = RstPinVerifier::redacted(Json{{"approval", approval}, {"a", 1}});
    EXPECT_EQ(redacted, (Json{{"approval", {{"user_id", 12}}}, {"a", 1}}));
}

TEST(LanCrypto, ValuesBothEndsComputeAlike) {
    // RFC 8018 test vector of PBKDF2-HMAC-SHA256 ("password", "salt", 1 iteration).
    EXPECT_EQ(LanCrypto::hex(LanCrypto::pbkdf2("password", "salt", 1)),
              "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
    EXPECT_EQ(LanCrypto::sha256Hex(QStringLiteral("abc")),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    const QString nonce = LanCrypto::nonce();
    // 16 bytes give 24 Base64 characters, the last two being padding.
    EXPECT_EQ(nonce.size(), 24);
    EXPECT_TRUE(nonce.endsWith(QStringLiteral("==")));
    const QString token = LanCrypto::newLocalToken();
    EXPECT_EQ(token.size(), 64);
    EXPECT_EQ(LanCrypto::unhex(token), QByteArray::fromHex(token.toLatin1()));
    // The odd fifth digit is dropped: 0a and ff remain. A character that is no hex digit throws
    // instead.
    EXPECT_EQ(LanCrypto::unhex(QStringLiteral("0aff1")), QByteArray("\x0a\xff", 2));
    EXPECT_THROW(LanCrypto::unhex(QStringLiteral("zz")), std::invalid_argument);
    const QByteArray key = LanCrypto::codeKey(QStringLiteral("123456"), QStringLiteral("pos-1"), QStringLiteral("hn"));
    EXPECT_EQ(key.size(), 32);
    EXPECT_EQ(LanCrypto::cloudKeyFromSecret(QStringLiteral("s")), LanCrypto::sha256("s"));
    // The signed text starts with hn, then dn and d, unlike the order of the arguments. Both ends
    // must join the parts in this same order or their proofs will not match.
    EXPECT_EQ(LanCrypto::deviceProof(key, "d", "dn", "hn", "pos-1", "fp"),
              LanCrypto::hex(LanCrypto::hmacSha256(key, "hn|dn|d|pos-1|fp")));
    EXPECT_EQ(LanCrypto::hubProof(key, "dn", "hn", "fp").size(), 64);
    // The two proofs differ under the same key and nonces, so one side's proof cannot be sent back
    // as the other's.
    EXPECT_NE(LanCrypto::hubProof(key, "dn", "hn", "fp"), LanCrypto::deviceProof(key, "d", "dn", "hn", "pos-1", "fp"));
    // A relay showing another certificate gets other proofs.
    EXPECT_NE(LanCrypto::deviceProof(key, "d", "dn", "hn", "pos-1", "fp"),
              LanCrypto::deviceProof(key, "d", "dn", "hn", "pos-1", "fq"));
    EXPECT_NE(LanCrypto::hubProof(key, "dn", "hn", "fp"), LanCrypto::hubProof(key, "dn", "hn", "fq"));
}

}  // namespace kelu

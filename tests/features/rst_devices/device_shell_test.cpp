// A restaurant LAN device's screens against a real hub server over TLS on 127.0.0.1 with its UDP
// discovery on loopback: the device shell finds the hub, pairs by the code the hub shows, follows
// the link's phases, unlocks with a staff PIN and shows "disabled" once the hub revokes it. Also
// the phase table, a lock screen whose staff could not be read, and the pictures of the code entry
// and the PIN lock in Arabic and English.
#include "../../restaurant/lan_hub_fixture.h"
#include "../../rst_kit/rst_pictures.h"
#include "../../app/lan_device_steps.h"

#include "core/services/preference_store.h"
#include "core/services/storage_service.h"
#include "features/rst_devices/device_code_entry.h"
#include "features/rst_devices/device_panels.h"
#include "features/rst_devices/device_shell.h"
#include "features/rst_devices/pin_lock_gate.h"
#include "restaurant/lan/lan_device_link.h"
#include "restaurant/lan/lan_discovery_responder.h"
#include "restaurant/lan/lan_hub_client.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>

namespace kelu {

namespace {

// The discovery responder is given this tag and the device has it in its preferences, so both
// sides speak of the same tenant.
const QString kTag = QStringLiteral("0123456789abcdef");

// One LAN device: its own database file, preferences, secure store, hub client and link.
struct LinkedDevice {
    // Members are destroyed in reverse order, and this order matters: the link goes before the
    // client, database and storage it was built over, and the folder goes last, once the files in
    // it are no longer in use.
    QTemporaryDir dir;
    std::unique_ptr<AppDatabase> db;
    std::shared_ptr<StorageService> storage;
    MemorySecureStore secrets;
    // Names the device to the hub: the client is built with it, and the tests revoke the device by
    // it.
    QString uuid = QUuid::createUuid().toString(QUuid::WithoutBraces);
    std::unique_ptr<LanHubClient> client;
    std::unique_ptr<LanDeviceLink> link;
};

// A seeded hub with its server and discovery responder, and one device that has never been paired.
// SetUp builds the link but does not start it; that is left to the shell or to the test itself.
class DeviceShellTest : public LanHubTest {
protected:
    void SetUp() override {
        LanHubTest::SetUp();
        seedFloor();
        seedStaff();
        startServer();
        LanDiscoveryResponder::Readings readings;
        // The readings are callbacks, asked when needed rather than copied now, so a pairing
        // window opened in the middle of a test is seen. Without a server there is no port and no
        // open pairing.
        readings.port = [this]() -> std::optional<int> { return server ? server->port() : std::nullopt; };
        readings.fingerprint = [] { return identity().fingerprint(); };
        readings.pairingOpen = [this] { return server && server->pairingWindow().has_value(); };
        responder = std::make_unique<LanDiscoveryResponder>(hubPos, kTag, QStringLiteral("Hub"), readings);
        // Port 0 lets the system pick a free port, so runs side by side do not collide. The port
        // is known only after this call, which is why the responder starts before the link's
        // options read boundPort().
        responder->start(QHostAddress::LocalHost, 0);
        d.db = openDb(d.dir.filePath(QStringLiteral("device.sqlite")));
        // The storage has a secure store of its own; the link is handed d.secrets, a separate one.
        d.storage = await(StorageService::create(PreferenceStore::open(d.dir.filePath(QStringLiteral("prefs.json"))),
                                                 std::make_unique<MemorySecureStore>()));
        await(d.storage->savePrefString(QStringLiteral("rst.lan.tenant_tag"), kTag));
        d.client = std::make_unique<LanHubClient>(QStringLiteral("Waiter 1"), d.uuid);
        LanDeviceLinkOptions options;
        // Retries count in units of 10 ms and the jitter is a constant 1.0, so the waits between
        // attempts are short and do not vary from run to run.
        options.backoffUnit = std::chrono::milliseconds(10);
        options.jitter = [] { return 1.0; };
        options.udp.port = *responder->boundPort();
        options.udp.listen = std::chrono::milliseconds(1500);
        // Searches go to loopback alone, so a real hub on the network of the machine running the
        // tests is not asked.
        options.udp.targets = [] { return QStringList{QStringLiteral("127.0.0.1")}; };
        // The other way of finding a hub always comes back empty here, which leaves UDP discovery,
        // or an address typed by hand, as the only way to the hub.
        LanHubBrowse browse = [](std::optional<QString>, QString) -> QCoro::Task<std::vector<HubOffer>> {
            co_return std::vector<HubOffer>{};
        };
        d.link = std::make_unique<LanDeviceLink>(*d.client, *d.db, browse, *d.storage, d.secrets, options);
    }
    // Users go before what they use: the shell holds bare pointers to the link and the client, the
    // link was built over the client, and the responder's readings look at the server, so it is
    // gone before the base fixture tears down.
    void TearDown() override {
        shell.reset();
        d.link.reset();
        d.client.reset();
        responder.reset();
        LanHubTest::TearDown();
    }

    // Shows the device shell over the fixture's link and client. The callbacks capture bare
    // pointers by value, which stay good because TearDown drops the shell first.
    void showShell() {
        DeviceShellServices services;
        services.link = d.link.get();
        services.client = d.client.get();
        LanDeviceLink *link = d.link.get();
        services.start = [link]() -> QCoro::Task<void> {
            link->start();
            co_return;
        };
        // The reset only counts its calls and clears nothing, so the tests can tell that it was
        // asked for and how often.
        int *resets = &resetCount;
        services.reset = [resets]() -> QCoro::Task<void> {
            ++*resets;
            co_return;
        };
        services.storedRole = QStringLiteral("waiter");
        LanHubClient *client = d.client.get();
        // Floor work sits behind the PIN lock, with a label standing for the floor; other kinds of
        // work get a plain label without a lock. The stored role "waiter" leads to the floor.
        services.workScreen = [client](DeviceWork work) -> QWidget * {
            if (work != DeviceWork::floor) return new QLabel(QStringLiteral("other"));
            return new PinLockGate(*client, LanStrings::of(AppLanguage::en), [] {
                auto *floor = new QLabel(QStringLiteral("floor"));
                // The test recognises the unlocked work screen by this object name.
                floor->setObjectName(QStringLiteral("testFloor"));
                return floor;
            });
        };
        shell = std::make_unique<DeviceShell>(std::move(services));
        shell->resize(800, 640);
        shell->show();
    }
    // Waits for the page, since the link's phases change while events run and not within the call
    // that caused them.
    bool shows(DeviceShellPage screen) { return eventually([&] { return shell->screen() == screen; }); }
    template <typename T>
    T *shown() const {
        // Null when there is no shell or the current panel is of another type. Fetch it again
        // after a page change, as the panel held before may have been replaced.
        return shell ? qobject_cast<T *>(shell->current()) : nullptr;
    }

    std::unique_ptr<LanDiscoveryResponder> responder;
    LinkedDevice d;
    std::unique_ptr<DeviceShell> shell;
    int resetCount = 0;
};

}  // namespace

// Checks the choice of page as a plain function of the link's phase, whether the device is linked,
// and whether the user asked for manual entry; no hub or widget is involved.
TEST(DeviceShellScreenTable, FirstMatchWins) {
    using P = LanLinkPhase;
    using S = DeviceShellPage;
    struct Case {
        P phase;
        bool linked;
        bool manual;
        S screen;
    };
    // A linked device that loses the hub keeps its work screen, marked offline, but needsCode wins
    // over being linked. Being online without being linked still shows searching. Manual entry
    // counts only in some phases: with it set and no link, needsCode and revoked show the address
    // entry, while online shows searching.
    for (const Case &c : {Case{P::searching, false, false, S::searching}, Case{P::online, false, false, S::searching},
                          Case{P::online, true, false, S::work}, Case{P::searching, true, false, S::workOffline},
                          Case{P::syncingConfig, true, true, S::workOffline}, Case{P::syncingConfig, false, false, S::syncing},
                          Case{P::needsCode, true, false, S::codeEntry}, Case{P::needsCode, false, true, S::manualEntry},
                          Case{P::revoked, false, true, S::manualEntry}, Case{P::revoked, true, false, S::revoked},
                          Case{P::updateRequired, false, false, S::updateRequired},
                          Case{P::online, false, true, S::searching}}) {
        // The phase is an enum class and does not print by itself, so it goes into the message as
        // a number.
        EXPECT_EQ(deviceShellScreen(c.phase, c.linked, c.manual), c.screen)
            << int(c.phase) << " linked " << c.linked << " manual " << c.manual;
    }
    // "kds" and "queue_display" have work of their own; "pos" and "waiter" both get the floor.
    EXPECT_EQ(deviceWorkOf(QStringLiteral("kds")), DeviceWork::kitchen);
    EXPECT_EQ(deviceWorkOf(QStringLiteral("queue_display")), DeviceWork::queue);
    EXPECT_EQ(deviceWorkOf(QStringLiteral("pos")), DeviceWork::floor);
    EXPECT_EQ(deviceWorkOf(QStringLiteral("waiter")), DeviceWork::floor);
}

TEST(DevicePairingErrorText, AWrongCodeSaysHowManyTriesAreLeftAndOtherFailuresTheirText) {
    const LanStrings &en = LanStrings::of(AppLanguage::en);
    // The function under test takes an exception pointer, so each exception is wrapped the way a
    // catch block would hand it over.
    const auto text = [&](RstException e) { return pairingErrorText(std::make_exception_ptr(e), en); };
    // The tries left are added in brackets only when the hub sent them: remaining 3 gives
    // "Incorrect code (3)", no detail gives the bare text.
    EXPECT_EQ(text(RstException(RstError::pairingCodeInvalid, std::nullopt, {{"remaining", 3}})), QStringLiteral("Incorrect code (3)"));
    EXPECT_EQ(text(RstException(RstError::pairingCodeInvalid)), QStringLiteral("Incorrect code"));
    EXPECT_EQ(text(RstException(RstError::pinLocked)), QStringLiteral("Account temporarily locked. Try again shortly"));
}

TEST_F(DeviceShellTest, PairsByCodeUnlocksWithAPinAndIsLockedOutWhenRevoked) {
    PictureLanguage keep;
    // The texts below are compared with the English ones, so the language is fixed before the
    // shell is built.
    PictureLanguage::use(AppLanguage::en);
    showShell();
    // No credentials: the hub found by discovery asks for a code; no window is open yet.
    ASSERT_TRUE(shows(DeviceShellPage::codeEntry));
    auto *entry = shown<DeviceCodeEntry>();
    ASSERT_NE(entry, nullptr);
    // Five characters are not enough.
    QTest::keyClicks(entry->codeField(), QStringLiteral("12345"));
    EXPECT_FALSE(entry->pairButton()->isEnabled());

    // Opened on the server directly, as staff would at the hub; the window carries the code that
    // the device has to enter.
    const LanPairingWindow window = server->openPairing(QStringLiteral("waiter"), std::nullopt);
    // The link sees the open window on its next search.
    ASSERT_TRUE(eventually([&] { return d.link->pendingOffer().has_value(); }));
    // Picks a code certain to be wrong: 000000, or 111111 in the one case where the hub drew
    // 000000.
    const QString wrong = window.code == QLatin1String("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
    // setText replaces the five characters typed before; key clicks would have added to them.
    entry->codeField()->setText(wrong);
    ASSERT_TRUE(eventually([&] { return entry->pairButton()->isEnabled(); }));
    // Made before the click, so an end that comes at once is still recorded.
    QSignalSpy ended(entry, &DeviceCodeEntry::pairingEnded);
    entry->pairButton()->click();
    // wait() sees only signals that arrive while it waits, so one already recorded is accepted
    // through the count. The same pattern is used for the PIN below.
    ASSERT_TRUE(ended.wait(60000) || ended.count() > 0);
    const LanStrings &en = LanStrings::of(AppLanguage::en);
    // The shell may have swapped the panel meanwhile, so the old pointer is read only if it is
    // still the one shown. The text is compared by its start because the number of tries left may
    // follow it.
    if (shell->screen() == DeviceShellPage::codeEntry && shown<DeviceCodeEntry>() == entry) {
        EXPECT_TRUE(entry->errorLabel()->text().startsWith(en.error(QStringLiteral("PAIRING_CODE_INVALID"))))
            << entry->errorLabel()->text().toStdString();
    }

    // The right code: the hub approves, the configuration is copied and the work screen shows.
    ASSERT_TRUE(eventually([&] {
        // Takes whichever code entry is shown now and waits until it is idle, since the one from
        // before the wrong code may be gone or still busy.
        auto *now = shown<DeviceCodeEntry>();
        if (!now || now->busy()) return false;
        entry = now;
        return true;
    }));
    // The same window's code still works after one wrong try.
    entry->codeField()->setText(window.code);
    entry->pair();
    ASSERT_TRUE(shows(DeviceShellPage::work));
    EXPECT_TRUE(shell->linked());
    EXPECT_EQ(shell->role(), QStringLiteral("waiter"));
    EXPECT_FALSE(shell->offlineBanner()->isVisible());
    // findChild searches descendants only, so a gate that is itself the work screen has to be
    // found by the cast.
    auto *gate = shell->workScreen()->findChild<PinLockGate *>();
    if (!gate) gate = qobject_cast<PinLockGate *>(shell->workScreen());
    ASSERT_NE(gate, nullptr);

    // The PIN lock: the hub's staff by name, then the keypad.
    PinLockPage *lock = gate->lockScreen();
    ASSERT_NE(lock, nullptr);
    ASSERT_TRUE(eventually([&] { return lock->loaded(); }));
    ASSERT_EQ(lock->nameCards().size(), 1u);
    EXPECT_EQ(lock->nameCards()[0]->text(), QStringLiteral("Dana"));
    lock->nameCards()[0]->click();
    // Three digits leave the unlock button off and the fourth turns it on. Three more clicks make
    // seven in all, of which six are kept.
    for (const char *digit : {"9", "9", "9"}) lock->keyButton(QString::fromLatin1(digit))->click();
    EXPECT_FALSE(lock->unlockButton()->isEnabled());
    lock->keyButton(QStringLiteral("9"))->click();
    EXPECT_TRUE(lock->unlockButton()->isEnabled());
    for (int i = 0; i < 3; ++i) lock->keyButton(QStringLiteral("9"))->click();
    EXPECT_EQ(lock->pin(), QStringLiteral("999999"));  // a seventh digit is not taken
    QSignalSpy verified(lock, &PinLockPage::verifyEnded);
    lock->unlockButton()->click();
    // While the hub checks, digits are inert.
    lock->key(QStringLiteral("1"));
    ASSERT_TRUE(verified.wait(60000) || verified.count() > 0);
    EXPECT_EQ(lock->error(), en.error(QStringLiteral("PIN_INVALID")));
    EXPECT_EQ(lock->promptLabel()->text(), QStringLiteral("Incorrect PIN"));
    // A refused PIN is emptied, so the next try starts from nothing and needs no backspaces.
    EXPECT_TRUE(lock->pin().isEmpty());
    // Backspace on an empty PIN clears the message and nothing else.
    lock->key(QStringLiteral("backspace"));
    EXPECT_FALSE(lock->error());
    for (const char *digit : {"1", "2", "3", "4"}) lock->keyButton(QString::fromLatin1(digit))->click();
    lock->unlockButton()->click();
    // Once unlocked, the gate no longer has a lock screen, so the lock pointer must not be used
    // from here on.
    ASSERT_TRUE(eventually([&] { return gate->unlocked() && gate->lockScreen() == nullptr; }));
    ASSERT_NE(gate->workScreen(), nullptr);
    EXPECT_EQ(gate->workScreen()->objectName(), QStringLiteral("testFloor"));
    // The client now holds the user the hub verified, not merely an unlocked screen.
    EXPECT_EQ(d.client->currentUser()["user_id"], 12);

    // Revoked on the hub: the device shows that it was disabled, with its reset.
    await(server->revoke(d.uuid));
    ASSERT_TRUE(shows(DeviceShellPage::revoked));
    auto *terminal = shown<DeviceTerminalPanel>();
    ASSERT_NE(terminal, nullptr);
    EXPECT_EQ(terminal->messageLabel()->text(), en[QStringLiteral("revoked")]);
    ASSERT_NE(terminal->button(), nullptr);
    terminal->button()->click();
    // The reset runs as a coroutine, so the count is waited for rather than read straight after
    // the click.
    ASSERT_TRUE(eventually([&] { return resetCount == 1; }));
    // The fixture's reset does nothing but count, so it is not what stopped the link.
    EXPECT_FALSE(d.link->isRunning());
}

TEST_F(DeviceShellTest, TheSearchingPanelOffersManualEntryAndALongPressResetsAtOnce) {
    // Nothing answers on the discovery port: the device keeps searching.
    responder.reset();
    showShell();
    ASSERT_TRUE(shows(DeviceShellPage::searching));
    auto *waiting = shown<DeviceWaitingPanel>();
    ASSERT_NE(waiting, nullptr);
    ASSERT_NE(waiting->hintLabel(), nullptr);
    ASSERT_NE(waiting->firstButton(), nullptr);
    ASSERT_NE(waiting->secondButton(), nullptr);
    waiting->firstButton()->click();
    ASSERT_TRUE(shows(DeviceShellPage::manualEntry));
    auto *manual = shown<DeviceCodeEntry>();
    ASSERT_NE(manual, nullptr);
    QTest::keyClicks(manual->codeField(), QStringLiteral("123456"));
    // A full code alone is not enough when typing an address. With the host filled in the button
    // comes on without the port being touched, and a port that is no number turns it off again.
    EXPECT_FALSE(manual->pairButton()->isEnabled());  // no host yet
    QTest::keyClicks(manual->hostField(), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(manual->pairButton()->isEnabled());
    manual->portField()->setText(QStringLiteral("port"));
    EXPECT_FALSE(manual->pairButton()->isEnabled());
    manual->backButton()->click();
    ASSERT_TRUE(shows(DeviceShellPage::searching));
    // Fetched anew: the shell has been to the manual entry and back since the first pointer was
    // taken.
    waiting = shown<DeviceWaitingPanel>();
    ASSERT_NE(waiting, nullptr);
    // The button is held down until the reset has been counted and released only afterwards, so
    // the reset must come from the holding itself and not from the release.
    QTest::mousePress(waiting->indicator(), Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return resetCount == 1; }));
    QTest::mouseRelease(waiting->indicator(), Qt::LeftButton);
}

// Paired by hand, then revoked: the device shows that it was disabled, not the address entry it
// was paired from.
TEST_F(DeviceShellTest, ADevicePairedByHandShowsItWasDisabledOnceRevoked) {
    // Without the responder nothing announces the hub, so the device can reach it only by the
    // typed address.
    responder.reset();
    showShell();
    const LanPairingWindow window = server->openPairing(QStringLiteral("waiter"), std::nullopt);
    // The code is padded on the left to six characters, so a code of 42 would be typed as 000042;
    // a six-digit code stays as it is.
    ASSERT_TRUE(lan_steps::pairByHand(shell.get(), QStringLiteral("127.0.0.1"), *server->port(),
                                      window.code.rightJustified(6, QLatin1Char('0'))));
    ASSERT_TRUE(shows(DeviceShellPage::work));
    // This is what decides the page after the revoke: an unlinked device in the revoked phase with
    // manual still set would show the address entry, as the phase table has it.
    EXPECT_FALSE(shell->manual());
    await(server->revoke(d.uuid));
    ASSERT_TRUE(shows(DeviceShellPage::revoked));
}

// The lock screen over a hub client that has not reached the hub yet: not "no staff with a PIN"
// but what failed and a retry, which, the device online, shows the hub's staff by name.
TEST_F(DeviceShellTest, ALockScreenThatCouldNotReadTheStaffSaysSoAndItsRetryReadsThem) {
    const LanStrings &strings = LanStrings::of(TextTable::current());
    // Built straight over the client, without a shell and before the link has started, so its
    // first read of the staff has no hub to go to.
    PinLockPage lock(*d.client, strings, [] {});
    lock.resize(520, 560);
    lock.show();
    QWidget *failure = lock.failureView();
    ASSERT_TRUE(eventually([&] { return failure->isVisibleTo(&lock); }));
    EXPECT_FALSE(lock.loaded());
    // A list that could not be read must not pass for an empty one, which would tell staff that
    // nobody has a PIN.
    EXPECT_EQ(lock.noStaffLabel(), nullptr);
    EXPECT_TRUE(lock.nameCards().empty());
    EXPECT_EQ(failure->findChild<QLabel *>(QStringLiteral("pinFailureTitle"))->text(), strings[QStringLiteral("staff_load_failed")]);
    EXPECT_FALSE(failure->findChild<QLabel *>(QStringLiteral("pinFailureText"))->text().isEmpty());

    d.link->start();
    const LanPairingWindow window = server->openPairing(QStringLiteral("waiter"), std::nullopt);
    // The phase alone is not enough: the device can already need a code from a search made before
    // the window opened, so the offer is awaited as well.
    ASSERT_TRUE(eventually([&] { return d.link->phase() == LanLinkPhase::needsCode && d.link->pendingOffer(); }));
    await(d.link->pairWithCode(window.code));
    ASSERT_TRUE(eventually([&] { return d.link->phase() == LanLinkPhase::online; }));
    auto *retry = failure->findChild<QAbstractButton *>(QStringLiteral("pinRetry"));
    ASSERT_NE(retry, nullptr);
    QTest::mouseClick(retry, Qt::LeftButton);
    ASSERT_TRUE(eventually([&] { return lock.loaded() && lock.nameCards().size() == 1u; }));
    // The failure view is hidden rather than deleted, which is why the pointer taken at the start
    // can still be asked.
    EXPECT_FALSE(failure->isVisibleTo(&lock));
    EXPECT_TRUE(lock.nameCards()[0]->isVisibleTo(&lock));
    EXPECT_EQ(lock.nameCards()[0]->text(), QStringLiteral("Dana"));
}

TEST_F(DeviceShellTest, PicturesOfTheCodeEntryAndThePinLock) {
    LanDeviceLink *link = d.link.get();
    // Each piece is given as a maker that reads the current language when called, so the texts
    // follow the language being pictured.
    shootRstPiece(QStringLiteral("device-code-entry"), [link](QWidget *) -> QWidget * {
        return new DeviceCodeEntry(*link, LanStrings::of(TextTable::current()), false, {}, [] {}, [] {});
    }, QSize(520, 620));
    shootRstPiece(QStringLiteral("device-manual-entry"), [link](QWidget *) -> QWidget * {
        // The manual form gets only the first callback and the form for a found hub only the last
        // two; the flag before them chooses between the forms.
        return new DeviceCodeEntry(*link, LanStrings::of(TextTable::current()), true, [] {}, {}, {});
    }, QSize(520, 680));
    // The lock screen over a hub client that knows the hub: names, then the keypad with a refusal.
    d.link->start();
    // The PIN lock reads its names from the hub, so the device is paired and online before either
    // of its pictures is taken.
    const LanPairingWindow second = server->openPairing(QStringLiteral("waiter"), std::nullopt);
    ASSERT_TRUE(eventually([&] { return d.link->phase() == LanLinkPhase::needsCode && d.link->pendingOffer(); }));
    await(d.link->pairWithCode(second.code));
    ASSERT_TRUE(eventually([&] { return d.link->phase() == LanLinkPhase::online; }));
    LanHubClient *client = d.client.get();
    shootRstPiece(QStringLiteral("device-pin-names"), [client](QWidget *) -> QWidget * {
        // The lock loads its names after it is built, so the picture waits until loaded() holds;
        // otherwise it could show an empty list.
        return new PinLockPage(*client, LanStrings::of(TextTable::current()), [] {});
    }, QSize(520, 560), [](QWidget *piece) { return static_cast<PinLockPage *>(piece)->loaded(); });
    shootRstPiece(QStringLiteral("device-pin-pad"), [client](QWidget *) -> QWidget * {
        auto *lock = new PinLockPage(*client, LanStrings::of(TextTable::current()), [] {});
        // A name can be picked only after the staff has arrived, so the choice and the two digits
        // wait for the signal. The lock is also the connection's context, so the connection ends
        // with it.
        QObject::connect(lock, &PinLockPage::staffLoaded, lock, [lock] {
            lock->select(0);
            for (const char *digit : {"1", "2"}) lock->key(QString::fromLatin1(digit));
        });
        return lock;
    }, QSize(520, 720), [](QWidget *piece) { return static_cast<PinLockPage *>(piece)->selected(); });
    shootRstPiece(QStringLiteral("device-searching"), [](QWidget *) -> QWidget * {
        const LanStrings &s = LanStrings::of(TextTable::current());
        // The buttons have empty actions, as they are only pictured. Their order matches the
        // shell's, where the first button leads to the manual entry.
        return new DeviceWaitingPanel(s[QStringLiteral("searching")], s[QStringLiteral("no_hub")], [] {},
                                      DeviceButton{s[QStringLiteral("manual_address")], {}},
                                      DeviceButton{s[QStringLiteral("cancel_pairing")], {}});
    }, QSize(520, 420));
    shootRstPiece(QStringLiteral("device-revoked"), [](QWidget *) -> QWidget * {
        const LanStrings &s = LanStrings::of(TextTable::current());
        return new DeviceTerminalPanel(RstIcon::block, s[QStringLiteral("revoked")],
                                       DeviceButton{s[QStringLiteral("reset_device")], {}});
    }, QSize(520, 360));
}

}  // namespace kelu

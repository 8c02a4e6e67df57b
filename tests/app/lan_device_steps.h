// The steps a person takes on the LAN devices' screens, shared by the tests that run the hub and
// its devices in one process and those that run each in a process of its own: on the hub's
// devices screen "Add device" for a role, the code it shows, the approval, a device's row, its
// state and its revocation; on a device's shell the hub's address and code typed by hand and a
// staff PIN on the lock. Each step waits for what it needs with a generous limit.
#pragma once

#include "../presentation/kit/shown_top_level.h"

#include "features/rst_devices/device_code_entry.h"
#include "features/rst_devices/device_panels.h"
#include "features/rst_devices/device_shell.h"
#include "features/rst_devices/pin_lock_gate.h"
#include "features/rst_hub/hub_devices_page.h"
#include "presentation/kit/confirm_action.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace kelu::lan_steps {

constexpr int kLimitMs = 60000;

inline QDialog *shownDialog(const char *name) {
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QDialog *>(widget);
            dialog && dialog->isVisible() && dialog->objectName() == QLatin1String(name))
            return dialog;
    return nullptr;
}

inline QDialog *waitDialog(const char *name) {
    QDialog *found = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (found = shownDialog(name)) != nullptr; }, kLimitMs)) << name;
    return found;
}

// The hub's devices screen while its page is shown (over the floor), or null.
inline HubDevicesPage *devicesScreen() {
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) continue;
        for (auto *screen : window->findChildren<HubDevicesPage *>())
            if (screen->isVisible()) return screen;
    }
    return nullptr;
}

// The devices page around the screen (its bar with the back arrow), or null.
inline QWidget *devicesPage() {
    HubDevicesPage *screen = devicesScreen();
    return screen ? screen->parentWidget() : nullptr;
}

// Back from the devices page to the floor: its back arrow.
inline bool leaveDevices() {
    QWidget *page = devicesPage();
    auto *back = page ? page->findChild<QAbstractButton *>(QStringLiteral("rstBack")) : nullptr;
    EXPECT_NE(back, nullptr) << "the devices page's back control";
    if (!back) return false;
    QTest::mouseClick(back, Qt::LeftButton);
    return QTest::qWaitFor([] { return devicesScreen() == nullptr; }, kLimitMs);
}

// "Add device": the dialog that asks for the device's role.
inline QDialog *openAddDevice(HubDevicesPage *screen) {
    screen->addButton()->click();
    return waitDialog("addDeviceDialog");
}

// The role chosen in the add dialog and the code asked for: the code dialog, its code shown.
inline QDialog *askPairingCode(QDialog *roles, const QString &role) {
    if (!roles) return nullptr;
    auto *choice = roles->findChild<QComboBox *>(QStringLiteral("addDeviceRole"));
    EXPECT_NE(choice, nullptr);
    if (!choice) return nullptr;
    const int index = choice->findData(role);
    EXPECT_GE(index, 0) << role.toStdString();
    choice->setCurrentIndex(index);
    roles->findChild<QPushButton *>(QStringLiteral("addDeviceGo"))->click();
    return waitDialog("pairCodeDialog");
}

inline QString pairingCodeOf(QDialog *codeDialog) {
    auto *code = codeDialog ? codeDialog->findChild<QLabel *>(QStringLiteral("pairCode")) : nullptr;
    return code ? code->text() : QString();
}

// The operator's yes to the device that asked with the code.
inline bool approvePairing() {
    QDialog *approval = waitDialog("pairApproval");
    if (!approval) return false;
    approval->findChild<QPushButton *>(QStringLiteral("pairApprove"))->click();
    return true;
}

inline QWidget *deviceRow(HubDevicesPage *screen, const QString &uuid) {
    if (!screen) return nullptr;
    for (QWidget *row : screen->rows())
        if (row->property("deviceUuid").toString() == uuid) return row;
    return nullptr;
}

// What the device's row says of it ("role · state"), empty without the row.
inline QString deviceStateText(HubDevicesPage *screen, const QString &uuid) {
    QWidget *row = deviceRow(screen, uuid);
    QLabel *state = row ? row->findChild<QLabel *>(QStringLiteral("hubDeviceState")) : nullptr;
    return state ? state->text() : QString();
}

// The row's revoke button and the confirmation's yes.
inline bool revokeDevice(HubDevicesPage *screen, const QString &uuid) {
    QWidget *row = deviceRow(screen, uuid);
    EXPECT_NE(row, nullptr) << uuid.toStdString();
    auto *unlink = row ? row->findChild<QPushButton *>(QStringLiteral("hubDeviceRevoke")) : nullptr;
    EXPECT_NE(unlink, nullptr);
    if (!unlink) return false;
    unlink->click();
    ConfirmDialog *confirm = nullptr;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (confirm = shownTopLevel<ConfirmDialog>()) != nullptr; }, kLimitMs));
    if (!confirm) return false;
    confirm->accept();
    return true;
}

// On a device that looks for its hub: the way to type the hub's address, then the address, the
// port and the code, and the pair button.
inline bool pairByHand(DeviceShell *device, const QString &host, int port, const QString &code) {
    if (!QTest::qWaitFor([&] { return device->screen() == DeviceShellPage::searching; }, kLimitMs)) {
        ADD_FAILURE() << "the device does not look for its hub";
        return false;
    }
    auto *waiting = qobject_cast<DeviceWaitingPanel *>(device->current());
    EXPECT_NE(waiting, nullptr);
    if (!waiting) return false;
    QTest::mouseClick(waiting->firstButton(), Qt::LeftButton);
    DeviceCodeEntry *entry = nullptr;
    if (!QTest::qWaitFor([&] { return (entry = qobject_cast<DeviceCodeEntry *>(device->current())) != nullptr; }, kLimitMs) ||
        !entry->hostField()) {
        ADD_FAILURE() << "no entry of the hub's address";
        return false;
    }
    entry->hostField()->clear();
    QTest::keyClicks(entry->hostField(), host);
    entry->portField()->clear();
    QTest::keyClicks(entry->portField(), QString::number(port));
    QTest::keyClicks(entry->codeField(), code);
    EXPECT_TRUE(entry->pairButton()->isEnabled());
    if (!entry->pairButton()->isEnabled()) return false;
    QTest::mouseClick(entry->pairButton(), Qt::LeftButton);
    return true;
}

// A tap on the name card of the staff member on the lock; false when the lock shows no such name.
inline bool chooseStaff(PinLockPage *lock, const std::string &name) {
    for (std::size_t i = 0; i < lock->staff().size(); ++i) {
        if (lock->staff()[i].value("name", std::string()) != name) continue;
        QTest::mouseClick(lock->nameCards()[i], Qt::LeftButton);
        return lock->selected();
    }
    ADD_FAILURE() << "no staff card of " << name;
    return false;
}

// The PIN's digits on the keypad, then the unlock key.
inline void typePin(PinLockPage *lock, const QString &pin) {
    for (const QChar digit : pin) QTest::mouseClick(lock->keyButton(QString(digit)), Qt::LeftButton);
    QTest::mouseClick(lock->unlockButton(), Qt::LeftButton);
}

}  // namespace kelu::lan_steps

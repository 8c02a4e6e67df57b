// The root window's key: a context only while a root window is attached and alive.
#include "core/services/app_navigator_key.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace kelu {

namespace {

TEST(AppNavigatorKeyTest, GivesTheAttachedRootWindowOnlyWhileItLives) {
    AppNavigatorKey &key = appNavigatorKey();
    EXPECT_EQ(&key, &appNavigatorKey()) << "one key for the process";
    key.attach(nullptr);
    EXPECT_EQ(key.currentContext(), nullptr) << "no screen shown yet";

    auto root = std::make_unique<QWidget>();
    key.attach(root.get());
    EXPECT_EQ(key.currentContext(), root.get());

    // A replaced root window takes the old one's place; a destroyed one leaves no context behind.
    auto next = std::make_unique<QWidget>();
    key.attach(next.get());
    EXPECT_EQ(key.currentContext(), next.get());
    next.reset();
    EXPECT_EQ(key.currentContext(), nullptr);
    root.reset();
    EXPECT_EQ(key.currentContext(), nullptr);
}

}  // namespace

}  // namespace kelu

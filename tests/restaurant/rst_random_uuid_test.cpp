// The hub's random UUIDs: version 4 with the RFC 4122 variant, in the text form without braces,
// and never the same twice, also past the end of a thread's block of random bytes and across
// threads drawing at once.
#include "restaurant/hub/rst_crypto.h"

#include <QRegularExpression>
#include <QSet>
#include <QUuid>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace kelu {
namespace {

// More than the UUIDs of several blocks.
constexpr int kDraws = 1000;

std::vector<QString> draw(int count) {
    std::vector<QString> out;
    out.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) out.push_back(RstCrypto::randomUuid());
    return out;
}

TEST(RstRandomUuid, is_a_version_4_uuid_in_its_text_form_and_never_repeats) {
    static const QRegularExpression form(
        QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$"));
    QSet<QString> seen;
    for (const QString &text : draw(kDraws)) {
        ASSERT_TRUE(form.match(text).hasMatch()) << text.toStdString();
        const QUuid uuid(text);
        EXPECT_EQ(uuid.version(), QUuid::Random) << text.toStdString();
        EXPECT_EQ(uuid.variant(), QUuid::DCE) << text.toStdString();
        EXPECT_FALSE(seen.contains(text)) << text.toStdString();
        seen.insert(text);
    }
}

TEST(RstRandomUuid, threads_drawing_at_once_never_give_the_same_uuid) {
    std::vector<std::vector<QString>> drawn(4);
    std::vector<std::thread> threads;
    for (auto &list : drawn) threads.emplace_back([&list] { list = draw(kDraws); });
    for (std::thread &t : threads) t.join();
    QSet<QString> seen;
    for (const auto &list : drawn)
        for (const QString &text : list) seen.insert(text);
    EXPECT_EQ(seen.size(), qsizetype(drawn.size()) * kDraws);
}

} // namespace
} // namespace kelu

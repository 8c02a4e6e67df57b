/*
 * Renders a small Arabic receipt definition to ESC/POS bytes, then decodes them with the viewer
 * and checks the resulting text lines, feeds, cut and picture. A second case feeds the viewer a
 * hand-made job that ends too early.
 */
#include "domain/printing/escpos_text_renderer.h"
#include "support/printing/escpos_viewer.h"

#include <QDir>
#include <gtest/gtest.h>

namespace kelu {
namespace {

using kelu::testing::viewEscPos;

TEST(EscPosViewerTest, TextJobsComeBackAsLinesAndAPicture) {
    const auto d = PrintDefinition::fromJsonString(R"({"paper":{"size":"58mm"},"blocks":[
        {"type":"doc_title","text":"الباقي","size":"double","bold":true},
        {"type":"meta","rows":[{"label":"Total","value":"5.00"}]},
        {"type":"divider"},{"type":"spacer","lines":2},{"type":"cut"}]})", "ar");
    const auto bytes = EscPosTextRenderer().render(d, true, PrintJson::object());
    const auto view = viewEscPos(bytes, 384);
    ASSERT_TRUE(view.error.isEmpty()) << view.error.toStdString();
    EXPECT_EQ(view.codePage, 22);
    ASSERT_EQ(view.lines.size(), 3u);
    // Presentation forms in visual order: yeh final, qaf initial, alef final, beh initial, lam
    // initial, alef isolated.
    EXPECT_EQ(view.lines[0].text, QString::fromUtf8("\uFEF2\uFED7\uFE8E\uFE91\uFEDF\uFE8D"));
    EXPECT_EQ(view.lines[0].size, 0x11);
    EXPECT_TRUE(view.lines[0].bold);
    EXPECT_EQ(view.lines[0].align, 1);
    // Right-to-left row in visual order, value at the left edge: 4 + 5 characters leave 32 - 9 =
    // 23 spaces.
    EXPECT_EQ(view.lines[1].text, QStringLiteral("5.00") + QString(32 - 9, ' ') + QStringLiteral("Total"));
    EXPECT_EQ(view.lines[2].text, QString(32, '-'));
    // The spacer block accounts for 2 of the fed lines; the other 3 come from no spacer.
    EXPECT_EQ(view.fedLines, 2 + 3);
    EXPECT_EQ(view.cuts, 1);
    EXPECT_TRUE(view.cutIsLast);
    EXPECT_EQ(view.image.width(), 384);
    EXPECT_GE(kelu::testing::inkRows(view.image).first, 0);
    QDir().mkpath(QStringLiteral(KELU_BUILD_DIR "/print-previews"));
    EXPECT_TRUE(kelu::testing::saveEscPosPng(bytes, QStringLiteral(KELU_BUILD_DIR "/print-previews/text-58mm.png"), 384));
}

TEST(EscPosViewerTest, ReportsCutShortCommands) {
    // After the reset, the GS v 0 header promises 72 bytes by 2 rows, 144 bytes, but only one
    // follows.
    const std::vector<std::uint8_t> bytes = {0x1B, 0x40, 0x1D, 0x76, 0x30, 0x00, 72, 0, 2, 0, 0xFF};
    const auto view = viewEscPos(bytes);
    EXPECT_FALSE(view.error.isEmpty());
    EXPECT_EQ(view.rasterRows, 0);
}

}  // namespace
}  // namespace kelu

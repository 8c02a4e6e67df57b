// Every family a template may name is carried in the program, so a receipt never falls back to
// whatever font the system has, and each draws the scripts it is chosen for.
#include "data/services/printing/print_fonts.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QRawFont>

#include <gtest/gtest.h>

namespace kelu {

TEST(PrintFonts, EveryPrintFamilyIsCarriedWithItsScripts) {
    struct Case {
        const char *family;
        const char *sample;  // text of the family's main script
    };
    const Case cases[] = {
        {"IBM Plex Sans Arabic", "فاتورة"}, {"Tajawal", "فاتورة"},   {"Cairo", "فاتورة"},
        {"Almarai", "فاتورة"},              {"Amiri", "فاتورة"},     {"Noto Naskh Arabic", "فاتورة"},
        {"Heebo", "חשבונית"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.family);
        for (bool bold : {false, true}) {
            const QFont font = kelu::PrintFonts::font(QString::fromUtf8(c.family), 24, bold);
            EXPECT_EQ(QFontInfo(font).family(), QString::fromUtf8(c.family));
            const QRawFont raw = QRawFont::fromFont(font);
            for (const QChar ch : QString::fromUtf8(c.sample) + QStringLiteral("Total 0123")) {
                EXPECT_TRUE(raw.supportsCharacter(ch)) << QString(ch).toStdString();
            }
        }
    }
}

}  // namespace kelu

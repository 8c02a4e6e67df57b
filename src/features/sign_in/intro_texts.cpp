/*
 * Holds the introduction's texts as one macro list and expands it twice, so rows and getters
 * cannot drift apart. The first expansion feeds KELU_TEXT_ROWS for the rows behind table(); the
 * second defines one IntroTexts getter per row, which looks its text up through the k_ name of its
 * key. A new text therefore needs a row here and a matching declaration in the class.
 */
#include "features/sign_in/intro_texts.h"

namespace kelu {

namespace {

// One row per key: key, Arabic, English, Hebrew. "{site}" stands for the vendor's web site;
// %1 and %2 are the arguments of a formatted text, in the order of its parameters.
#define KELU_INTRO_TEXTS(X) \
    X(landingBadge, "نظام نقاط بيع سحابي", "Cloud point-of-sale system", "מערכת קופה בענן") \
    X(heroTitle1, "نقطة بيع لمحلّك،", "A point of sale for your shop,", "קופה לחנות שלך,") \
    X(heroTitle2, "بسيطة من أول عملية بيع.", "simple from the very first sale.", "פשוטה מהמכירה הראשונה.") \
    X(heroSubtitle, "قيلو مصمَّم لأصحاب المتاجر لا لخبراء التقنية. افتح الصندوق، سجّل البيع، اطبع الإيصال — بكل سهولة.", "Kelu is built for shop owners, not tech experts. Open the register, ring up the sale, print the receipt — keep it easy.", "קלואה נבנתה לבעלי חנויות, לא למומחי טכנולוגיה. פתח את הקופה, רשום את המכירה, הדפס קבלה — פשוט וקל.") \
    X(heroCheck1, "بلا تدريب", "No training needed", "ללא צורך בהדרכה") \
    X(heroCheck2, "بالعربية بالكامل", "Fully localized", "בעברית מלאה") \
    X(heroCheck3, "يعمل بلا إنترنت", "Works offline", "עובד ללא אינטרנט") \
    X(feature1Title, "سهل من اليوم الأول", "Easy from day one", "קל מהיום הראשון") \
    X(feature1Body, "افتح وابدأ البيع خلال دقائق. إذا احتجت شرحاً، فنحن أخطأنا في التصميم.", "Open it and start selling in minutes. If you need a manual, we designed it wrong.", "פתח והתחל למכור תוך דקות. אם צריך חוברת הדרכה, תכננו לא נכון.") \
    X(feature2Title, "يعمل حتى بلا إنترنت", "Works even offline", "עובד גם בלי אינטרנט") \
    X(feature2Body, "انقطع النت؟ استمر بالبيع بشكل طبيعي، وتتم المزامنة تلقائياً عند عودته.", "Internet down? Keep selling as usual — everything syncs when it returns.", "האינטרנט נפל? המשך למכור כרגיל — הכול יסונכרן כשיחזור.") \
    X(feature3Title, "مبيعاتك بلمحة", "Your sales at a glance", "המכירות שלך במבט אחד") \
    X(feature3Body, "كم بعت اليوم؟ ما الأكثر مبيعاً؟ جواب واضح على شاشة واحدة — بلا جداول محاسبة.", "How much did you sell today? What sells best? One clear screen — no spreadsheets.", "כמה מכרת היום? מה נמכר הכי טוב? מסך אחד ברור — בלי גיליונות.") \
    X(footerText, "صُنع لأصحاب المتاجر", "Made for shop owners", "נבנה לבעלי חנויות") \
    X(switchToDark, "داكن 🌙", "Dark 🌙", "כהה 🌙") \
    X(switchToLight, "فاتح ☀", "Light ☀", "בהיר ☀") \

KELU_TEXT_ROWS(KELU_INTRO_TEXTS)

}  // namespace

// The table is built on the first call and kept until the program ends, so the returned reference
// stays valid and later calls share it.
const TextTable &IntroTexts::table() {
    static const TextTable rows(kRows);
    return rows;
}

// Only the key is used; the three language columns are accepted because each row passes four
// arguments. For landingBadge this defines IntroTexts::landingBadge(), returning
// table()[k_landingBadge].
#define KELU_TEXT_GETTER(name, ar, en, he) \
    QString IntroTexts::name() { return table()[k_##name]; }
KELU_INTRO_TEXTS(KELU_TEXT_GETTER)
#undef KELU_TEXT_GETTER

}  // namespace kelu

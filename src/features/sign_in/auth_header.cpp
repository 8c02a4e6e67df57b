/*
 * Lays out the wordmark, the language segments and the brightness toggle in one row, and turns
 * clicks into calls on two controllers held by reference, which must outlive the widget. Labels
 * and checked states are worked out once, in the constructor. Nothing here refreshes them, so a
 * new language or theme shows only in a newly built header.
 */
#include "features/sign_in/auth_header.h"

#include "core/brand/brand_word_arc.h"
#include "core/i18n/locale_controller.h"
#include "core/theme/app_tokens.h"
#include "features/sign_in/intro_texts.h"
#include "core/theme/app_colors.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_controller.h"
#include "presentation/kit/task_launcher.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelu {

QString AuthHeader::segmentLabel(AppLanguage language) {
    // Any value other than en gets the Arabic label, so a further language in kOffered needs its
    // own case here.
    return language == AppLanguage::en ? QStringLiteral("EN") : QStringLiteral("عربي");
}

QString AuthHeader::themeToggleLabel(bool darkShown) {
    return darkShown ? IntroTexts::switchToLight() : IntroTexts::switchToDark();
}

AuthHeader::AuthHeader(LocaleController &locale, ThemeController &theme, bool compact, QWidget *parent)
    : QWidget(parent), _locale(locale), _theme(theme),
      _launcher(new TaskLauncher(this, QStringLiteral("sign-in header"))) {
    setObjectName(QStringLiteral("authHeader"));
    setAttribute(Qt::WA_StyledBackground);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(compact ? AppSpace::m : AppSpace::xxlPlus, compact ? AppSpace::s : AppSpace::m, compact ? AppSpace::m : AppSpace::xxlPlus, compact ? AppSpace::s : AppSpace::m);

    // The wordmark: the product's Arabic name over the brand arc, always right to left.
    auto *wordmark = new QWidget;
    auto *stack = new QVBoxLayout(wordmark);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    auto *word = new QLabel(QStringLiteral("قـيلو"));
    word->setObjectName(QStringLiteral("wordmark"));
    word->setLayoutDirection(Qt::RightToLeft);
    stack->addWidget(word, 0, Qt::AlignHCenter);
    stack->addWidget(new BrandWordArc(56), 0, Qt::AlignHCenter);
    row->addWidget(wordmark);
    // Takes the free width, so the switch and the toggle sit at the far end, which is the left in
    // a right-to-left layout.
    row->addStretch(1);

    // The language switch: one segment per offered language, the current one filled.
    auto *switchBox = new QFrame;
    switchBox->setObjectName(QStringLiteral("languageSwitch"));
    auto *segments = new QHBoxLayout(switchBox);
    segments->setContentsMargins(AppSpace::hair, AppSpace::hair, AppSpace::hair, AppSpace::hair);
    segments->setSpacing(AppSpace::hair);
    const AppLanguage current = locale.value();
    // The same index fills _segments and reads kOffered; segment() relies on that match, so both
    // arrays must keep the same length.
    for (std::size_t i = 0; i < kOffered.size(); ++i) {
        const AppLanguage language = kOffered[i];
        auto *button = new QPushButton(segmentLabel(language));
        button->setObjectName(QStringLiteral("lang-") + language.code());
        button->setCheckable(true);
        button->setChecked(current == language);
        button->setCursor(Qt::PointingHandCursor);
        // Each language's name in its own script's face; the current one filled.
        button->setProperty("latin", language == AppLanguage::en);
        button->setProperty("selected", current == language);
        connect(button, &QPushButton::clicked, this, [this, language, button] {
            // A checkable button flips itself before clicked arrives. This puts it back in step
            // with the stored language: pressing EN while Arabic is current leaves EN unchecked,
            // and pressing the current segment leaves it checked.
            button->setChecked(_locale.value() == language);
            if (_locale.value() == language) return;
            _launcher->start(_locale.setLanguage(language), [] {});
        });
        segments->addWidget(button);
        _segments[i] = button;
    }
    row->addWidget(switchBox, 0, Qt::AlignVCenter);

    _themeToggle = new QPushButton(themeToggleLabel(darkShown()));
    _themeToggle->setObjectName(QStringLiteral("themeToggle"));
    _themeToggle->setCursor(Qt::PointingHandCursor);
    connect(_themeToggle, &QPushButton::clicked, this, [this] {
        // Decided at the click from what is on screen, and stored as an explicit mode: if the
        // system mode resolves to dark, a press stores Light and the system mode is left.
        const ThemeMode next = darkShown() ? ThemeMode::Light : ThemeMode::Dark;
        _launcher->start(_theme.setMode(next), [] {});
    });
    row->addSpacing(AppSpace::s);
    row->addWidget(_themeToggle, 0, Qt::AlignVCenter);
}

// Returns null for a language that is not offered, so the caller has to check.
QPushButton *AuthHeader::segment(AppLanguage language) const {
    for (std::size_t i = 0; i < kOffered.size(); ++i) {
        if (kOffered[i] == language) return _segments[i];
    }
    return nullptr;
}

bool AuthHeader::darkShown() const { return AppTheme::forMode(_theme.mode(), _locale.value()).isDark(); }

}  // namespace kelu

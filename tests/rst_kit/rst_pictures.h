// Pictures of the restaurant kit for a person to look at: each piece built anew in Arabic and in
// English, in the light and the dark theme, under build/screens/rst_kit as
// "<name>-<ar|en>-<light|dark>.png". Each picture's texts are read against their background too:
// the texts that do not read come back, each after the picture's name.
#pragma once

#include "presentation/kit/picture_language.h"
#include "support/pump_until.h"
#include "support/text_contrast.h"

#include "core/theme/app_theme.h"

#include <QApplication>
#include <QDir>
#include <QVBoxLayout>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

namespace kelu {

// `ready`, when given, is waited for before each picture is taken.
inline std::vector<std::string> shootRstPiece(const QString &name, const std::function<QWidget *(QWidget *host)> &build,
                          QSize size = QSize(480, 0), const std::function<bool(QWidget *piece)> &ready = {}) {
    const QString folder = QStringLiteral(KELU_BUILD_DIR "/screens/rst_kit");
    QDir().mkpath(folder);
    PictureLanguage keep;
    std::vector<std::string> unreadable;
    for (const AppLanguage language : {AppLanguage(AppLanguage::ar), AppLanguage(AppLanguage::en)}) {
        for (const bool dark : {false, true}) {
            PictureLanguage::use(language);
            const AppTheme theme = dark ? AppTheme::dark(language) : AppTheme::light(language);
            QWidget host;
            theme.applyTo(&host);
            host.setAutoFillBackground(true);
            QPalette palette = host.palette();
            palette.setColor(QPalette::Window, theme.colors().background);
            host.setPalette(palette);
            auto *layout = new QVBoxLayout(&host);
            layout->setContentsMargins(16, 16, 16, 16);
            QWidget *piece = build(&host);
            layout->addWidget(piece);
            if (size.height() > 0) host.resize(size);
            else host.resize(size.width(), host.sizeHint().height());
            host.show();
            QApplication::processEvents();
            if (ready) pumpUntil([&] { return ready(piece); });
            // Layouts that place their items on a resize settle over a few passes.
            for (int pass = 0; pass < 4; ++pass) QApplication::processEvents();
            const QString file = QStringLiteral("%1-%2-%3")
                                     .arg(name, language == AppLanguage::ar ? QStringLiteral("ar") : QStringLiteral("en"),
                                          dark ? QStringLiteral("dark") : QStringLiteral("light"));
            host.grab().save(QStringLiteral("%1/%2.png").arg(folder, file));
            for (const std::string &text : unreadableTexts(&host)) unreadable.push_back(file.toStdString() + ": " + text);
        }
    }
    return unreadable;
}

}  // namespace kelu

// Writes a widget as it looks in Arabic and in English, right to left and left to right, under
// build/screens/<folder> as "<name>-ar.png" and "<name>-en.png", for a person to look at.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QWidget>

namespace kelu {

inline void shootDirections(QWidget *widget, const QString &name, const QString &folder = QStringLiteral("kit")) {
    const QString path = QStringLiteral(KELU_BUILD_DIR "/screens/") + folder;
    QDir().mkpath(path);
    for (const auto direction : {Qt::RightToLeft, Qt::LeftToRight}) {
        widget->setLayoutDirection(direction);
        QCoreApplication::processEvents();
        widget->grab().save(QStringLiteral("%1/%2-%3.png").arg(path, name, direction == Qt::RightToLeft ? "ar" : "en"));
    }
}

}  // namespace kelu

// typeKeys: types a text into a widget key by key, each key carrying its character, as a
// keyboard of any script does (QTest::keyClicks knows ASCII only).
#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

namespace kelu {

inline void typeKeys(QWidget *widget, const QString &text) {
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

}  // namespace kelu

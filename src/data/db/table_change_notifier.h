// Tells the UI thread which tables committed writes touched, after each commit (never after a
// rollback). Watches listen here; the LAN configuration restore marks every table at once.
#pragma once

#include <QObject>
#include <QSet>
#include <QString>

namespace kelu {

class TableChangeNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void publish(const QSet<QString> &tables) {
        if (!tables.isEmpty()) emit tablesChanged(tables);
    }

signals:
    void tablesChanged(const QSet<QString> &tables);
};

}  // namespace kelu

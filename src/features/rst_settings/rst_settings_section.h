// RstSettingsSection: the base of a tab of the restaurant settings screen. It holds the host it
// was built with, the tab's one task launcher and a scrolling body. When the screen's setup data
// is replaced (a reload), the screen hands the section its new host; `hostChanged` tells whether
// the setup data is another object than before.
#pragma once

#include "features/rst_settings/rst_settings_host.h"

#include <QWidget>

class QScrollArea;
class QVBoxLayout;

namespace kelu {

class TaskLauncher;

class RstSettingsSection : public QWidget {
    Q_OBJECT
public:
    explicit RstSettingsSection(RstSettingsHost host, QWidget *parent = nullptr);

    const RstSettingsHost &host() const { return _host; }
    void setHost(RstSettingsHost host);

protected:
    virtual void hostChanged(bool setupReplaced) = 0;
    // The section's busy flag as its buttons show it.
    virtual void setBusy(bool) {}
    // After a change's answer: on success the configuration pull, the reload and "saved"; the
    // busy flag goes off either way (while the section is there).
    QCoro::Task<void> finishChange(RstApiResult result);
    // PUTs `body` to the restaurant's settings; on success the configuration pull, the reload and
    // "saved". Whether the settings took it (false too when the section went meanwhile).
    QCoro::Task<bool> putSettings(nlohmann::ordered_json body);
    // Asks "delete" with the text of `confirmKey` naming the record `name`, then DELETEs `path`.
    QCoro::Task<void> confirmedDelete(QString name, QString confirmKey, QString path);
    // A column of cards added to the scrolling column, and emptying it.
    QVBoxLayout *addCardList();
    static void clearList(QVBoxLayout *list);
    // The column of cards of `list` (the cards 10 apart, at its edges).
    static QVBoxLayout *cardColumnOf(QWidget *list);
    TaskLauncher *tasks() const { return _tasks; }
    // The scrolling column the section fills, and the widget that holds it.
    QVBoxLayout *column() const { return _column; }
    QWidget *columnWidget() const { return _content; }
    QScrollArea *scroll() const { return _scroll; }
    QString text(const char *key) const { return _host.text(key); }

private:
    RstSettingsHost _host;
    TaskLauncher *_tasks = nullptr;
    QScrollArea *_scroll = nullptr;
    QWidget *_content = nullptr;
    QVBoxLayout *_column = nullptr;
};

}  // namespace kelu

// The update prompt: once per run, shortly after start, ask the vendor's release service whether
// a newer build exists and, when one does, offer to open its download page. UpdateDialog is the
// question; AppUpdatePrompt the one-time flow. Only an https download address is opened; a
// missing or refused address ends in one error message naming the vendor's site.
#pragma once

#include "data/models/updates/app_update_info.h"

#include <QDialog>
#include <QPointer>
#include <QUrl>
#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
class QLabel;

namespace kelu {

class AppUpdateService;
class DialogActionButton;

class UpdateDialog : public QDialog {
    Q_OBJECT
public:
    UpdateDialog(const rest::AppUpdateInfo &info, QWidget *parent);
    DialogActionButton *yesButton() const { return _yes; }
    DialogActionButton *noButton() const { return _no; }
    QLabel *requiredLabel() const { return _required; }  // null unless mandatory
    QLabel *notesLabel() const { return _notes; }        // null without notes

private:
    DialogActionButton *_yes;
    DialogActionButton *_no;
    QLabel *_required = nullptr;
    QLabel *_notes = nullptr;
};

class AppUpdatePrompt {
public:
    // `context`: the window to ask on now (null: none, and the prompt stops); `openUrl`: asks the
    // platform to open an address in the browser, false when it could not.
    AppUpdatePrompt(AppUpdateService &service, std::function<QWidget *()> context,
                    std::function<bool(const QUrl &)> openUrl = {});
    ~AppUpdatePrompt();
    AppUpdatePrompt(const AppUpdatePrompt &) = delete;
    AppUpdatePrompt &operator=(const AppUpdatePrompt &) = delete;

    // Runs the flow two seconds after the next frame.
    void schedule();
    // The flow; at most once in the life of the prompt, whatever its outcome. Never fails.
    QCoro::Task<void> run();
    bool ran() const { return _ran; }

private:
    AppUpdateService &_service;
    std::function<QWidget *()> _context;
    std::function<bool(const QUrl &)> _openUrl;
    bool _ran = false;
    // Bounds the scheduled start and tells a flow still under way that the prompt is gone.
    QObject _guard;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace kelu

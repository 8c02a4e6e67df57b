// The hidden page a render job loads its document into.
//
// It shows the one document it was given and nothing else: every later navigation of the main
// frame (links, scripts, redirects, refreshes) is refused, new windows are not opened and script
// dialogs are answered at once without showing anything. No host object is exposed to the
// document's scripts; the job's own scripts run in a separate script world.
#pragma once

#include <QWebEnginePage>

namespace lintel {

class RenderPage : public QWebEnginePage {
    Q_OBJECT
public:
    RenderPage(QWebEngineProfile *profile, QObject *parent = nullptr);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg,
                          const QString &defaultValue, QString *result) override;

private:
    bool _documentRequested = false;
};

}  // namespace lintel

// The hidden page a render job loads its document into.
//
// It shows the one document it was given and nothing else: the document's own scripts do not
// run, no request leaves it but for the document's images over https (data: images need none),
// every later navigation of the main frame (links, refreshes, redirects) is refused, new windows
// are not opened and script dialogs are answered at once without showing anything. The job's
// own scripts run in a separate script world, which the document cannot see.
#pragma once

#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>

namespace lintel {

// Lets through the page's own document and its images over https or data: URLs; blocks the rest.
class RenderRequestFilter : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;
    void interceptRequest(QWebEngineUrlRequestInfo &info) override;
};

class RenderPage : public QWebEnginePage {
    Q_OBJECT
public:
    RenderPage(QWebEngineProfile *profile, QObject *parent = nullptr);

    // Whether the page has rendered a document and may take the next.
    bool ready() const { return _ready; }
    void markReady() { _ready = true; }
    // Loads the job's document: the one navigation of the main frame that is let through.
    void showDocument(const QString &html);

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage *createWindow(WebWindowType type) override;
    void javaScriptAlert(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptConfirm(const QUrl &securityOrigin, const QString &msg) override;
    bool javaScriptPrompt(const QUrl &securityOrigin, const QString &msg,
                          const QString &defaultValue, QString *result) override;

private:
    RenderRequestFilter _filter;
    bool _documentRequested = false;
    bool _ready = false;
};

}  // namespace lintel

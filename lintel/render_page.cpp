#include "render_page.h"

#include <QWebEngineSettings>

namespace lintel {

RenderPage::RenderPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent) {
    QWebEngineSettings *s = settings();
    s->setAttribute(QWebEngineSettings::PrintElementBackgrounds, true);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
}

bool RenderPage::acceptNavigationRequest(const QUrl &, NavigationType, bool isMainFrame) {
    if (!isMainFrame)
        return true;
    // The first request is the job's own document.
    if (_documentRequested)
        return false;
    _documentRequested = true;
    return true;
}

QWebEnginePage *RenderPage::createWindow(WebWindowType) {
    return nullptr;
}

void RenderPage::javaScriptAlert(const QUrl &, const QString &) {}

bool RenderPage::javaScriptConfirm(const QUrl &, const QString &) {
    return false;
}

bool RenderPage::javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *) {
    return false;
}

}  // namespace lintel

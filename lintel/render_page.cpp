/*
 * Two gates control what a page may load: acceptNavigationRequest decides whether a navigation may
 * start, and the request filter then judges each request by its resource type and URL scheme. The
 * constructor sets the engine's switches and attaches the filter before any document is given.
 * showDocument opens the navigation gate for one document, and the first main-frame request closes
 * it again.
 */
#include "render_page.h"

#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>

namespace lintel {

// Blocks by default: a resource type without a case of its own, such as a style sheet, font or
// subframe, leaves the flag false. An image over plain http is blocked too.
void RenderRequestFilter::interceptRequest(QWebEngineUrlRequestInfo &info) {
    const QString scheme = info.requestUrl().scheme();
    bool allowed = false;
    switch (info.resourceType()) {
    case QWebEngineUrlRequestInfo::ResourceTypeMainFrame:
        // The document itself, handed over as a data: URL; which navigation may follow is the
        // page's decision.
        allowed = scheme == QLatin1String("data");
        break;
    case QWebEngineUrlRequestInfo::ResourceTypeImage:
        allowed = scheme == QLatin1String("https") || scheme == QLatin1String("data");
        break;
    default:
        break;
    }
    info.block(!allowed);
}

RenderPage::RenderPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent) {
    QWebEngineSettings *s = settings();
    // The height script runs in its own script world, untouched by this.
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, false);
    s->setAttribute(QWebEngineSettings::PrintElementBackgrounds, true);
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
    setUrlRequestInterceptor(&_filter);
}

void RenderPage::showDocument(const QString &html) {
    // Must come before setHtml, whose own navigation request has to find the flag clear. Otherwise
    // the second document of a reused page would be refused.
    _documentRequested = false;
    setHtml(html);
}

// A subframe's request passes here without touching the flag, so it can't use up the document's
// one navigation.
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

// False counts as a cancelled prompt, so the result string is left unwritten.
bool RenderPage::javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *) {
    return false;
}

}  // namespace lintel

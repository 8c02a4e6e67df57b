// The render engine of the plug-in: a process-wide queue of render jobs, run one at a time.
//
// A job loads its HTML into a hidden page, measures the laid-out document's height with a
// script of its own, prints the page to a PDF of the job's paper width and that height, and
// answers its call with the file's path or an error. Each job has 25 s from its start (the
// variable LINTEL_RENDER_TIMEOUT_MS, when set to a positive number, gives another limit). The web
// profile (the browser engine's state) is made once, the page for each job.
//
// Everything runs on the UI thread; a completion that arrives after its job has ended is ignored.
#pragma once

#include "pdf_render_job.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QTimer>

#include <deque>
#include <memory>
#include <vector>

class QWebEngineProfile;

namespace lintel {

class PdfOutputFile;
class RenderPage;

class PdfRenderQueue : public QObject {
    Q_OBJECT
public:
    static constexpr int kJobTimeoutMs = 25000;

    static PdfRenderQueue &instance();

    void enqueue(PdfRenderJob job);
    // Drops the waiting jobs and the running one without an answer and releases the web engine
    // objects; called when the plug-in goes, while the application still exists.
    void shutdown();

private:
    PdfRenderQueue();
    ~PdfRenderQueue() override;

    void startNextJob();
    void createEnvironment();
    void createController();
    void navigateCurrentJob();
    void onNavigationCompleted();
    void pollHeightMessage();
    void onWebMessage(const QString &message);
    void printCurrentJob(int32_t heightPx);
    void onPrintToPdfCompleted(const QByteArray &pdf);
    void onTimeout();
    void finishSuccess(const QString &path);
    void finishError(const char *code, const char *message);
    void finish(bool ok, const std::string &pathOrCode, const std::string &message);
    // reuse: keep the page for the next job (when no other waits).
    void detachWebView(bool reuse = false);
    static int jobTimeoutMs();

    std::deque<PdfRenderJob> _jobs;
    QWebEngineProfile *_environment = nullptr;
    RenderPage *_webView = nullptr;
    // The next job's page, made and warmed while the queue is idle or the current job prints.
    RenderPage *_sparePage = nullptr;
    // Pages of ended jobs waiting for their deferred deletion.
    std::vector<QPointer<RenderPage>> _retiredPages;
    std::shared_ptr<kelu::runner::MethodResult> _currentResult;
    QString _currentHtml;
    std::unique_ptr<PdfOutputFile> _currentPdf;
    QString _userDataFolder;
    QString _browserExecutableFolder;
    double _widthInches = 80.0 / 25.4;
    // The CSS width the document is measured and printed at.
    int32_t _widthPx = 302;
    bool _busy = false;
    bool _printed = false;
    // Tells a completion whether its job is still the running one.
    quint64 _jobSerial = 0;
    QTimer _jobTimer;
    QTimer _pollTimer;
};

}  // namespace lintel

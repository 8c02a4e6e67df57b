#include "pdf_render_queue.h"

#include "page_metrics.h"
#include "pdf_output_file.h"
#include "render_errors.h"
#include "render_page.h"

#include <QtCore/QDir>
#include <QtCore/QLoggingCategory>
#include <QtCore/QMargins>
#include <QtCore/QSize>
#include <QtGui/QPageLayout>
#include <QtGui/QPageSize>
#include <QWebEngineProfile>
#include <QWebEngineScript>

namespace lintel {

namespace {

Q_LOGGING_CATEGORY(lcLintel, "lintel")

constexpr int kHeightPollMs = 8;

// Measures the document at the job's view width and leaves "H:" and its height, once, as soon as
// the fonts are ready or after 500 ms; it runs in the job's own script world, where the
// document's scripts can neither see nor change it. When the fonts are ready already (as they
// mostly are once the document has loaded), it measures at once and its result is the message.
const char *const kHeightScript =
    "(function(){var s=false;function send(){if(s)return;s=true;"
    "var r=document.documentElement,w=r.style.width;r.style.width='%1px';"
    "var h=Math.ceil(Math.max(document.body?document.body.scrollHeight:0,r.scrollHeight));"
    "r.style.width=w;window.__lintelMessage='H:'+h;}"
    "try{if(document.fonts&&document.fonts.status==='loaded'){send();}else{"
    "if(document.fonts&&document.fonts.ready){document.fonts.ready.then(send);}"
    "setTimeout(send,500);}}catch(e){setTimeout(send,50);}"
    "return typeof window.__lintelMessage==='string'?window.__lintelMessage:null;})();";

const char *const kReadMessageScript =
    "typeof window.__lintelMessage==='string'?window.__lintelMessage:null";

}  // namespace

PdfRenderQueue &PdfRenderQueue::instance() {
    // Never destroyed: the web engine objects must go while the application exists, which
    // shutdown() sees to; nothing else of the queue needs tearing down at unload.
    static PdfRenderQueue *queue = new PdfRenderQueue();
    return *queue;
}

PdfRenderQueue::PdfRenderQueue() {
    _jobTimer.setSingleShot(true);
    _jobTimer.setTimerType(Qt::PreciseTimer);
    connect(&_jobTimer, &QTimer::timeout, this, &PdfRenderQueue::onTimeout);
    _pollTimer.setSingleShot(true);
    connect(&_pollTimer, &QTimer::timeout, this, &PdfRenderQueue::pollHeightMessage);
}

PdfRenderQueue::~PdfRenderQueue() = default;

int PdfRenderQueue::jobTimeoutMs() {
    bool ok = false;
    const int limit = qEnvironmentVariableIntValue("LINTEL_RENDER_TIMEOUT_MS", &ok);
    return ok && limit > 0 ? limit : kJobTimeoutMs;
}

void PdfRenderQueue::enqueue(PdfRenderJob job) {
    _jobs.push_back(std::move(job));
    if (!_busy)
        startNextJob();
}

void PdfRenderQueue::startNextJob() {
    if (_jobs.empty())
        return;
    PdfRenderJob job = std::move(_jobs.front());
    _jobs.pop_front();
    _busy = true;
    _printed = false;
    ++_jobSerial;
    _currentResult = std::move(job.result);
    _currentHtml = QString::fromUtf8(job.html.data(), qsizetype(job.html.size()));
    _widthInches = job.widthInches;
    _widthPx = layoutWidthPx(job.widthInches);
    _userDataFolder = job.userDataFolder;
    _browserExecutableFolder = job.browserExecutableFolder;
    _jobTimer.start(jobTimeoutMs());
    if (!_environment)
        createEnvironment();
    createController();
}

void PdfRenderQueue::createEnvironment() {
    // The folders of the job that needs the profile first; later jobs' folders are not used
    // while it exists. The engine's own binaries come with the platform, so the browser folder
    // has nothing to choose here.
    if (_userDataFolder.isEmpty()) {
        _environment = new QWebEngineProfile();
    } else {
        _environment = new QWebEngineProfile(QStringLiteral("lintel"));
        _environment->setPersistentStoragePath(_userDataFolder);
        _environment->setCachePath(QDir(_userDataFolder).filePath(QStringLiteral("cache")));
    }
}

void PdfRenderQueue::createController() {
    // The page of the last job that ended well, else a new one.
    if (_sparePage && _sparePage->ready()) {
        _webView = _sparePage;
        _sparePage = nullptr;
    } else {
        _webView = new RenderPage(_environment);
    }
    const quint64 serial = _jobSerial;
    connect(_webView, &QWebEnginePage::loadFinished, this, [this, serial](bool) {
        if (serial == _jobSerial && _busy)
            onNavigationCompleted();
    });
    navigateCurrentJob();
}

void PdfRenderQueue::navigateCurrentJob() {
    // A document the engine refuses (too large, say) ends by the timer.
    _webView->showDocument(_currentHtml);
}

void PdfRenderQueue::onNavigationCompleted() {
    if (!_webView || _printed)
        return;
    // The height comes back with the script when it could measure at once; else it is polled.
    const quint64 serial = _jobSerial;
    _webView->runJavaScript(QString::fromLatin1(kHeightScript).arg(_widthPx),
                            QWebEngineScript::ApplicationWorld,
                            [this, serial](const QVariant &value) {
                                if (serial != _jobSerial || !_busy || _printed)
                                    return;
                                if (value.typeId() == QMetaType::QString)
                                    onWebMessage(value.toString());
                            });
    if (!_pollTimer.isActive())
        _pollTimer.start(kHeightPollMs);
}

void PdfRenderQueue::pollHeightMessage() {
    if (!_busy || _printed || !_webView)
        return;
    const quint64 serial = _jobSerial;
    _webView->runJavaScript(QString::fromLatin1(kReadMessageScript),
                            QWebEngineScript::ApplicationWorld,
                            [this, serial](const QVariant &value) {
                                if (serial != _jobSerial || !_busy || _printed)
                                    return;
                                if (value.typeId() == QMetaType::QString)
                                    onWebMessage(value.toString());
                                if (_busy && !_printed && serial == _jobSerial)
                                    _pollTimer.start(kHeightPollMs);
                            });
}

void PdfRenderQueue::onWebMessage(const QString &message) {
    const std::optional<int32_t> height =
        parseHeightMessage(std::u16string_view(reinterpret_cast<const char16_t *>(message.utf16()),
                                               size_t(message.size())));
    if (height)
        printCurrentJob(*height);
}

void PdfRenderQueue::printCurrentJob(int32_t heightPx) {
    // Only the first height of a job counts.
    if (_printed)
        return;
    _printed = true;
    _pollTimer.stop();
    _currentPdf = PdfOutputFile::create();
    if (!_currentPdf) {
        qCWarning(lcLintel) << "no private folder for PDF output under" << QDir::tempPath();
        finishError(errors::kPrint, errors::kPrintCallFailed);
        return;
    }
    if (!isPrintableWidth(_widthInches)) {
        finishError(errors::kPrint, errors::kPrintFailed);
        return;
    }
    const QPageLayout layout(QPageSize(QSizeF(_widthInches, pageHeightInches(heightPx, _widthInches)),
                                       QPageSize::Inch, QString(), QPageSize::ExactMatch),
                             QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
    if (!layout.isValid()) {
        finishError(errors::kPrint, errors::kPrintFailed);
        return;
    }
    const quint64 serial = _jobSerial;
    _webView->printToPdf(
        [this, serial](const QByteArray &pdf) {
            if (serial == _jobSerial && _busy)
                onPrintToPdfCompleted(pdf);
        },
        layout);
}

void PdfRenderQueue::onPrintToPdfCompleted(const QByteArray &pdf) {
    if (pdf.isEmpty() || !_currentPdf || !_currentPdf->writeAndKeep(pdf)) {
        finishError(errors::kPrint, errors::kPrintFailed);
        return;
    }
    finishSuccess(_currentPdf->path());
}

void PdfRenderQueue::onTimeout() {
    if (_busy)
        finishError(errors::kTimeout, errors::kTimeoutMessage);
}

void PdfRenderQueue::finishSuccess(const QString &path) {
    finish(true, path.toUtf8().toStdString(), std::string());
}

void PdfRenderQueue::finishError(const char *code, const char *message) {
    finish(false, code, message);
}

void PdfRenderQueue::finish(bool ok, const std::string &pathOrCode, const std::string &message) {
    std::shared_ptr<kelu::runner::MethodResult> result = std::move(_currentResult);
    _currentResult.reset();
    _jobTimer.stop();
    // A page that rendered its job well renders the next one: a page of its own per job costs
    // the engine a new frame each time. A page that failed or timed out goes.
    detachWebView(ok);
    // A failed job's file (empty or partly written) goes with it.
    _currentPdf.reset();
    _busy = false;
    _printed = false;
    ++_jobSerial;
    if (result) {
        if (ok)
            result->success(kelu::runner::EncodableValue(pathOrCode));
        else
            result->error(pathOrCode, message);
    }
    // The answer is out before the next job starts.
    startNextJob();
}

void PdfRenderQueue::detachWebView(bool reuse) {
    _pollTimer.stop();
    if (_webView) {
        disconnect(_webView, nullptr, this, nullptr);
        if (reuse && !_sparePage) {
            _webView->markReady();
            _sparePage = _webView;
            _webView = nullptr;
            return;
        }
        // Later: this may run inside one of the page's own callbacks.
        _webView->deleteLater();
        std::erase_if(_retiredPages, [](const QPointer<RenderPage> &page) { return page.isNull(); });
        _retiredPages.emplace_back(_webView);
        _webView = nullptr;
    }
}

void PdfRenderQueue::shutdown() {
    _jobTimer.stop();
    _pollTimer.stop();
    ++_jobSerial;
    _busy = false;
    _printed = false;
    _currentResult.reset();
    _currentPdf.reset();
    std::deque<PdfRenderJob> dropped;
    dropped.swap(_jobs);
    dropped.clear();
    if (_webView) {
        disconnect(_webView, nullptr, this, nullptr);
        delete _webView;
        _webView = nullptr;
    }
    delete _sparePage;
    _sparePage = nullptr;
    // Pages go before their profile.
    for (const QPointer<RenderPage> &page : _retiredPages)
        delete page.data();
    _retiredPages.clear();
    delete _environment;
    _environment = nullptr;
}

}  // namespace lintel

// The HTML-to-PDF plug-in as the program uses it: the real library is loaded at run time by the
// first call on the method channel "lintel", registered with a plug-in host and called over it.
#include "resource_stand_in.h"

#include "runner/method_channel.h"
#include "runner/method_channel_task.h"
#include "runner/plugin_host.h"
#include "runner/standard_method_codec.h"
#include "support/pump_until.h"

#include <QCoro/QCoroTask>
#include <QCoro/QCoroTimer>
#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QEventLoop>
#include <QtCore/QFileInfo>
#include <QtCore/QRegularExpression>
#include <QtCore/QTemporaryDir>
#include <QtPdf/QPdfDocument>
#include <gtest/gtest.h>

#include <unistd.h>

namespace kelu {

using namespace kelu::runner;

namespace {

constexpr double k80mm = 80.0 / 25.4;
constexpr double kPointsPerInch = 72.0;
// The engine prints pages of whole points.
constexpr double kWidthTolerancePt = 0.75;
// The limit of the jobs that are meant to run out of time.
constexpr int kShortLimitMs = 2000;
constexpr int kLoadedMachineLimitMs = 120000;

// The page of the 1000 px document: its height (750 pt) and a few points to spare.
bool fitsTallDocument(double heightPt) {
    return heightPt >= 750.0 && heightPt <= 756.0;
}

struct Ink {
    int darkPixels = 0;
    QRect box;
};

Ink inkOf(const QImage &image) {
    Ink ink;
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    for (int y = 0; y < gray.height(); ++y) {
        const uchar *row = gray.constScanLine(y);
        for (int x = 0; x < gray.width(); ++x) {
            if (row[x] < 128) {
                ++ink.darkPixels;
                ink.box |= QRect(x, y, 1, 1);
            }
        }
    }
    return ink;
}

struct RenderedPdf {
    int pages = 0;
    QSizeF pointSize;
    QImage image;  // first page at 144 dpi on white
};

RenderedPdf rasterise(const QString &path) {
    RenderedPdf out;
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None)
        return out;
    out.pages = document.pageCount();
    out.pointSize = document.pagePointSize(0);
    const QSize pixels = (out.pointSize * 2.0).toSize();
    QImage page = document.render(0, pixels);
    out.image = QImage(pixels, QImage::Format_ARGB32);
    out.image.fill(Qt::white);
    QPainter painter(&out.image);
    painter.drawImage(0, 0, page);
    return out;
}

QString pathOf(const MethodReply &reply) {
    const auto *text = reply.value.getIf<std::string>();
    return text ? QString::fromStdString(*text) : QString();
}

}  // namespace

class LintelPluginTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_userData = new QTemporaryDir();
        s_host = new PluginHost();
        s_loaded = s_host->loadPluginOnFirstCall(QStringLiteral(KELU_BUILD_DIR "/bin/liblintel_plugin.so"),
                                                 PluginHost::kLintelRegisterFunction, {"lintel"}, &s_loadError,
                                                 [](const QString &reason) { s_loadError = reason; });
        s_engineMappedBeforeCalls = webEngineMapped();
    }
    static void TearDownTestSuite() {
        delete s_host;
        s_host = nullptr;
        delete s_userData;
        s_userData = nullptr;
    }

    void SetUp() override {
        ASSERT_TRUE(s_loaded) << s_loadError.toStdString();
        ASSERT_TRUE(_tmp.isValid());
        _oldTmpDir = qgetenv("TMPDIR");
        _oldRuntimeDir = qgetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(_tmp.path()));
        qunsetenv("XDG_RUNTIME_DIR");
        // The product's 25 s limit can end a healthy render on a machine under full load; a test
        // of the limit sets one of its own.
        qputenv("LINTEL_RENDER_TIMEOUT_MS", QByteArray::number(kLoadedMachineLimitMs));
    }
    void TearDown() override {
        restore("TMPDIR", _oldTmpDir);
        restore("XDG_RUNTIME_DIR", _oldRuntimeDir);
        qunsetenv("LINTEL_RENDER_TIMEOUT_MS");
    }
    static void restore(const char *name, const QByteArray &value) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    static MethodChannel channel() {
        return MethodChannel(s_host->messenger(), "lintel", &StandardMethodCodec::instance());
    }
    static EncodableValue renderArgs(const QString &html, EncodableValue width = EncodableValue(k80mm)) {
        return EncodableValue(EncodableMap{
            {EncodableValue("html"), EncodableValue(html.toUtf8().toStdString())},
            {EncodableValue("widthInches"), std::move(width)},
            {EncodableValue("userDataFolder"),
             EncodableValue(s_userData->path().toUtf8().toStdString())},
            {EncodableValue("browserExecutableFolder"), EncodableValue()},
        });
    }
    static MethodReply call(EncodableValue arguments, const std::string &method = "renderToPdf") {
        return QCoro::waitFor(invokeMethodAsync(channel(), method, std::move(arguments)));
    }

    QString privateFolder() const {
        return QDir(_tmp.path()).filePath(QStringLiteral("lintel-%1").arg(::getuid()));
    }
    QStringList pdfFilesLeft() const {
        return QDir(privateFolder()).entryList({QStringLiteral("kupdf_*")}, QDir::Files);
    }

    // Whether the web engine's code is in the process.
    static bool webEngineMapped() {
        QFile maps(QStringLiteral("/proc/self/maps"));
        return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
    }

    static PluginHost *s_host;
    static QTemporaryDir *s_userData;
    static bool s_loaded;
    static bool s_engineMappedBeforeCalls;
    static QString s_loadError;
    QTemporaryDir _tmp;
    QByteArray _oldTmpDir;
    QByteArray _oldRuntimeDir;
};

PluginHost *LintelPluginTest::s_host = nullptr;
QTemporaryDir *LintelPluginTest::s_userData = nullptr;
bool LintelPluginTest::s_loaded = false;
bool LintelPluginTest::s_engineMappedBeforeCalls = true;
QString LintelPluginTest::s_loadError;

namespace {
const QString kArabicReceipt = QStringLiteral(
    "<!doctype html><html dir=\"rtl\" lang=\"ar\"><head><meta charset=\"utf-8\"><style>"
    "body{margin:0;font-family:'DejaVu Sans';font-size:18px}</style></head><body>"
    "<h2>فاتورة مبيعات</h2><p>المجموع: ١٢٫٥٠ ريال</p><p>شكراً لزيارتكم</p></body></html>");

QString shapingDocument(const QString &text) {
    return QStringLiteral("<html><body style=\"margin:0\"><p style=\"font:48px 'DejaVu Sans';"
                          "margin:0;padding:8px\" dir=\"rtl\">%1</p></body></html>")
        .arg(text);
}

QString tallDocument(const QString &extra = QString()) {
    return QStringLiteral("<html><head>%1</head><body style=\"margin:0\">"
                          "<div style=\"height:1000px;background:#000\"></div></body></html>")
        .arg(extra);
}
}  // namespace

TEST_F(LintelPluginTest, WebEngineComesWithTheFirstCall) {
    // Nothing of the web engine before a call on the channel; the first call brings it and is
    // answered by the plug-in.
    EXPECT_FALSE(s_engineMappedBeforeCalls);
    const MethodReply reply = call(renderArgs(kArabicReceipt));
    ASSERT_TRUE(reply.isSuccess()) << reply.code << " " << reply.message;
    EXPECT_TRUE(QFile::remove(pathOf(reply)));
    EXPECT_TRUE(webEngineMapped());
}

TEST_F(LintelPluginTest, RendersArabicHtmlToAPrivatePdfOfTheRequestedWidth) {
    const MethodReply reply = call(renderArgs(kArabicReceipt));
    ASSERT_TRUE(reply.isSuccess()) << reply.code << " " << reply.message;
    const QString path = pathOf(reply);
    ASSERT_FALSE(path.isEmpty());

    const RenderedPdf pdf = rasterise(path);
    ASSERT_EQ(pdf.pages, 1);
    EXPECT_NEAR(pdf.pointSize.width(), k80mm * kPointsPerInch, kWidthTolerancePt);
    const Ink ink = inkOf(pdf.image);
    EXPECT_GT(ink.darkPixels, 500) << "the text left no ink";
    // Right to left: the ink hugs the right edge.
    EXPECT_GT(ink.box.right(), pdf.image.width() * 9 / 10);

    // Written exclusively into the user's own folder, under a name nobody can guess.
    const QFileInfo file(path);
    EXPECT_EQ(file.absolutePath(), QFileInfo(privateFolder()).absoluteFilePath());
    const QFileInfo folder(privateFolder());
    EXPECT_EQ(folder.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_FALSE(file.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther));
    const QRegularExpression name(QStringLiteral("^kupdf_%1_\\d+_\\d+_[A-Za-z0-9]{12}\\.pdf$")
                                      .arg(QCoreApplication::applicationPid()));
    EXPECT_TRUE(name.match(file.fileName()).hasMatch()) << file.fileName().toStdString();
    // The plug-in never deletes what it answered with: the caller does.
    EXPECT_TRUE(QFile::remove(path));
}

TEST_F(LintelPluginTest, ArabicLettersAreJoined) {
    // Five joined behs take far less room than the same letters kept apart by zero-width
    // non-joiners, which leave each in its wide isolated form.
    const MethodReply joined = call(renderArgs(shapingDocument(QStringLiteral("ببببب"))));
    const MethodReply apart = call(renderArgs(shapingDocument(
        QStringLiteral("ب\u200Cب\u200Cب\u200Cب\u200Cب"))));
    ASSERT_TRUE(joined.isSuccess()) << joined.message;
    ASSERT_TRUE(apart.isSuccess()) << apart.message;
    const Ink joinedInk = inkOf(rasterise(pathOf(joined)).image);
    const Ink apartInk = inkOf(rasterise(pathOf(apart)).image);
    ASSERT_GT(joinedInk.darkPixels, 100);
    ASSERT_GT(apartInk.darkPixels, 100);
    EXPECT_LT(joinedInk.box.width() * 10, apartInk.box.width() * 8)
        << joinedInk.box.width() << " vs " << apartInk.box.width();
}

TEST_F(LintelPluginTest, PageWidthFollowsTheArgumentAndHeightTheDocument) {
    struct Case {
        const char *what;
        EncodableValue width;
        double widthInches;
    };
    const std::vector<Case> cases = {
        {"64-bit float", EncodableValue(58.0 / 25.4), 58.0 / 25.4},
        {"32-bit integer", EncodableValue(int32_t(3)), 3.0},
        {"64-bit integer", EncodableValue(int64_t(2)), 2.0},
        {"string falls back to 80 mm", EncodableValue("wide"), k80mm},
        {"null falls back to 80 mm", EncodableValue(), k80mm},
    };
    for (const Case &c : cases) {
        const MethodReply reply = call(renderArgs(tallDocument(), c.width));
        ASSERT_TRUE(reply.isSuccess()) << c.what << ": " << reply.message;
        const RenderedPdf pdf = rasterise(pathOf(reply));
        EXPECT_EQ(pdf.pages, 1) << c.what;
        EXPECT_NEAR(pdf.pointSize.width(), c.widthInches * kPointsPerInch, kWidthTolerancePt)
            << c.what;
        EXPECT_TRUE(fitsTallDocument(pdf.pointSize.height())) << c.what << " " << pdf.pointSize.height();
    }
}

TEST_F(LintelPluginTest, BadCallsAreAnsweredAtOnce) {
    struct Case {
        const char *what;
        std::string method;
        EncodableValue arguments;
        MethodReply::Kind kind;
        std::string code;
        std::string message;
    };
    const auto htmlAs = [](EncodableValue html) {
        return EncodableValue(EncodableMap{{EncodableValue("html"), std::move(html)}});
    };
    const std::vector<Case> cases = {
        {"other method", "print", renderArgs("<p>x</p>"), MethodReply::Kind::NotImplemented, "", ""},
        {"letter case", "RenderToPdf", renderArgs("<p>x</p>"), MethodReply::Kind::NotImplemented, "", ""},
        {"no arguments", "renderToPdf", EncodableValue(), MethodReply::Kind::Error, "args",
         "معاملات غير صالحة"},
        {"a list", "renderToPdf", EncodableValue(EncodableList{EncodableValue("html")}),
         MethodReply::Kind::Error, "args", "معاملات غير صالحة"},
        {"no html", "renderToPdf",
         EncodableValue(EncodableMap{{EncodableValue("widthInches"), EncodableValue(2.0)}}),
         MethodReply::Kind::Error, "args", "html مفقود"},
        {"html null", "renderToPdf", htmlAs(EncodableValue()), MethodReply::Kind::Error, "args",
         "html مفقود"},
        {"html a number", "renderToPdf", htmlAs(EncodableValue(int32_t(5))),
         MethodReply::Kind::Error, "args", "html مفقود"},
    };
    // A job that cannot finish holds the queue meanwhile: the bad calls are answered without
    // waiting for it.
    ResourceStandIn hanging;
    // Long enough that a loaded machine answers every bad call before the held job gives up.
    qputenv("LINTEL_RENDER_TIMEOUT_MS", QByteArray::number(15000));
    std::optional<MethodReply> held;
    const MethodChannel lintel = channel();
    lintel.invokeMethod("renderToPdf",
                        renderArgs(QStringLiteral("<img src=\"%1\">").arg(hanging.httpsUrl(QStringLiteral("/x")))),
                        [&held](MethodReply r) { held = std::move(r); });
    for (const Case &c : cases) {
        const MethodReply reply = call(c.arguments, c.method);
        EXPECT_FALSE(held.has_value()) << c.what << ": answered only after the running job";
        EXPECT_EQ(reply.kind, c.kind) << c.what;
        EXPECT_EQ(reply.code, c.code) << c.what;
        EXPECT_EQ(reply.message, c.message) << c.what;
        EXPECT_TRUE(reply.details.isNull()) << c.what;
    }
    ASSERT_TRUE(pumpUntil([&held] { return held.has_value(); }, std::chrono::minutes(2)));
    EXPECT_EQ(held->code, "timeout");
    EXPECT_TRUE(pdfFilesLeft().isEmpty());
}

TEST_F(LintelPluginTest, PageThatNeverFinishesTimesOutAndLeavesNothing) {
    // An image whose server never answers keeps the document from ever finishing. The same
    // document with an image that fails at once prints (within the job's usual limit), so the
    // time-out below is the hanging image's doing.
    ResourceStandIn dropping(ResourceStandIn::Tls::Drop);
    const auto waiting = [](const ResourceStandIn &server) {
        return QStringLiteral("<p>قيد الانتظار</p><img src=\"%1\">").arg(server.httpsUrl(QStringLiteral("/logo.png")));
    };
    const MethodReply control = call(renderArgs(waiting(dropping)));
    ASSERT_TRUE(control.isSuccess()) << control.code << " " << control.message;
    QFile::remove(pathOf(control));

    ResourceStandIn hanging;
    qputenv("LINTEL_RENDER_TIMEOUT_MS", QByteArray::number(kShortLimitMs));
    QElapsedTimer clock;
    clock.start();
    const MethodReply reply = call(renderArgs(waiting(hanging)));
    const qint64 elapsed = clock.elapsed();
    ASSERT_TRUE(reply.isError());
    EXPECT_EQ(reply.code, "timeout");
    EXPECT_EQ(reply.message, "انتهت مهلة تصيير PDF");
    EXPECT_GE(elapsed, kShortLimitMs - 50);
    // Far below the usual 25 s: the job's own limit ended it.
    EXPECT_LT(elapsed, 20000);
    EXPECT_TRUE(pdfFilesLeft().isEmpty());
}

TEST_F(LintelPluginTest, JobsRunOneAtATimeEachWithItsOwnLimit) {
    ResourceStandIn a, b, c(ResourceStandIn::Tls::Drop);
    // The last job must finish inside the same limit that ends the two hanging ones, so the
    // limit is wide enough for a page with a failing image on a machine under full load.
    constexpr int kJobLimitMs = 8000;
    qputenv("LINTEL_RENDER_TIMEOUT_MS", QByteArray::number(kJobLimitMs));
    const auto page = [](const ResourceStandIn &server) {
        return renderArgs(QStringLiteral("<p>مستند</p><img src=\"%1\">").arg(server.httpsUrl(QStringLiteral("/i.png"))));
    };
    QElapsedTimer clock;
    clock.start();
    struct Answer {
        int job;
        MethodReply reply;
        qint64 atMs;
    };
    std::vector<Answer> answers;
    QEventLoop loop;
    const MethodChannel lintel = channel();
    const std::vector<EncodableValue> jobs = {page(a), page(b), page(c)};
    for (int i = 0; i < int(jobs.size()); ++i) {
        lintel.invokeMethod("renderToPdf", jobs[i], [&, i](MethodReply reply) {
            answers.push_back({i, std::move(reply), clock.elapsed()});
            if (answers.size() == 3)
                loop.quit();
        });
    }
    // A guard only: the answers end the wait.
    QTimer::singleShot(180000, &loop, &QEventLoop::quit);
    loop.exec();
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0].job, 0);
    EXPECT_EQ(answers[1].job, 1);
    EXPECT_EQ(answers[2].job, 2);
    EXPECT_EQ(answers[0].reply.code, "timeout");
    EXPECT_EQ(answers[1].reply.code, "timeout");
    ASSERT_TRUE(answers[2].reply.isSuccess()) << answers[2].reply.code << " " << answers[2].reply.message << " at " << answers[0].atMs << ", " << answers[1].atMs << ", " << answers[2].atMs;
    // The second job had a whole limit of its own, counted from the first one's answer.
    EXPECT_GE(answers[1].atMs - answers[0].atMs, kJobLimitMs - 50);
    // A job's document asks for its image only once the job before it has been answered.
    const auto requestedOnOurClock = [&clock](const ResourceStandIn &server) {
        return server.requestedAt(QStringLiteral("tls")) + clock.elapsed() - server.clock().elapsed();
    };
    if (b.wasRequested(QStringLiteral("tls"))) {
        EXPECT_GE(requestedOnOurClock(b) + 1, answers[0].atMs);
    }
    ASSERT_TRUE(c.wasRequested(QStringLiteral("tls")))
        << "answers at " << answers[0].atMs << ", " << answers[1].atMs << ", " << answers[2].atMs
        << " ms; b requested: " << b.wasRequested(QStringLiteral("tls"));
    EXPECT_GE(requestedOnOurClock(c) + 1, answers[1].atMs);
    EXPECT_EQ(pdfFilesLeft().size(), 1);
}

TEST_F(LintelPluginTest, FailedPrintRemovesItsFile) {
    const MethodReply reply = call(renderArgs(QStringLiteral("<p>x</p>"), EncodableValue(0.0)));
    ASSERT_TRUE(reply.isError());
    EXPECT_EQ(reply.code, "print");
    EXPECT_EQ(reply.message, "PrintToPdf فشل");
    EXPECT_TRUE(pdfFilesLeft().isEmpty());
    // The queue goes on with the next job.
    EXPECT_TRUE(call(renderArgs(QStringLiteral("<p>y</p>"))).isSuccess());
}

TEST_F(LintelPluginTest, OutputFolderIsTheUsersOwn) {
    const auto ownerOnly = [](const QString &folder) {
        return !(QFileInfo(folder).permissions() &
                 (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                  QFile::WriteOther | QFile::ExeOther));
    };
    const auto folderOf = [](const MethodReply &reply) {
        return QFileInfo(pathOf(reply)).absolutePath();
    };

    // A link planted in the expected folder's place is not followed: a fresh folder of our own
    // serves instead, and printing goes on.
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), privateFolder()));
    const MethodReply planted = call(renderArgs(QStringLiteral("<p>x</p>")));
    ASSERT_TRUE(planted.isSuccess()) << planted.message;
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
    const QString fresh = folderOf(planted);
    EXPECT_TRUE(fresh.startsWith(QFileInfo(privateFolder()).absoluteFilePath() + QLatin1Char('-')))
        << fresh.toStdString();
    EXPECT_FALSE(QFileInfo(fresh).isSymLink());
    EXPECT_TRUE(ownerOnly(fresh));
    EXPECT_TRUE(QFile::remove(pathOf(planted)));
    ASSERT_TRUE(QFile::remove(privateFolder()));

    // A folder of ours left open to others is closed again before use.
    ASSERT_TRUE(QDir().mkdir(privateFolder()));
    QFile::setPermissions(privateFolder(), QFile::Permissions(0x7777));
    const MethodReply reopened = call(renderArgs(QStringLiteral("<p>x</p>")));
    ASSERT_TRUE(reopened.isSuccess()) << reopened.message;
    EXPECT_EQ(folderOf(reopened), QFileInfo(privateFolder()).absoluteFilePath());
    EXPECT_TRUE(ownerOnly(privateFolder()));

    // The per-user runtime folder comes first when it is the user's alone.
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const MethodReply inRuntime = call(renderArgs(QStringLiteral("<p>x</p>")));
    ASSERT_TRUE(inRuntime.isSuccess()) << inRuntime.message;
    const QString runtimeFolder = QDir(runtime.path()).filePath(QStringLiteral("lintel"));
    EXPECT_EQ(folderOf(inRuntime), QFileInfo(runtimeFolder).absoluteFilePath());
    EXPECT_TRUE(ownerOnly(runtimeFolder));

    // One open to others is not used.
    QFile::setPermissions(runtime.path(), QFile::Permissions(0x7777));
    const MethodReply openRuntime = call(renderArgs(QStringLiteral("<p>x</p>")));
    ASSERT_TRUE(openRuntime.isSuccess()) << openRuntime.message;
    EXPECT_EQ(folderOf(openRuntime), QFileInfo(privateFolder()).absoluteFilePath());
}

TEST_F(LintelPluginTest, DocumentLoadsOnlyItsImagesOverHttpsAndDataUrls) {
    ResourceStandIn server, secure(ResourceStandIn::Tls::Drop);
    // A black data: image prints; nothing plain-HTTP is fetched (image, style sheet, font,
    // frame, prefetch); an https image is asked for.
    const QString blackPng = QStringLiteral(
        "data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAAAAAA6fptVAAAACklEQVR4nGNgAAAAAgAB"
        "SK+kcQAAAABJRU5ErkJggg==");
    const QString html = QStringLiteral(
        "<html><head><link rel=\"stylesheet\" href=\"%1\"><link rel=\"prefetch\" href=\"%2\">"
        "<style>@font-face{font-family:x;src:url(%3)}body{margin:0;font-family:x}</style></head>"
        "<body><img src=\"%4\" style=\"display:block;width:200px;height:200px\">"
        "<img src=\"%5\"><img src=\"%6\"><iframe src=\"%7\"></iframe><p>نص</p></body></html>")
        .arg(server.url(QStringLiteral("/style.css")), server.url(QStringLiteral("/prefetch")),
             server.url(QStringLiteral("/font.ttf")), blackPng, server.url(QStringLiteral("/plain.png")),
             secure.httpsUrl(QStringLiteral("/logo.png")), server.url(QStringLiteral("/frame")));
    const MethodReply reply = call(renderArgs(html));
    ASSERT_TRUE(reply.isSuccess()) << reply.message;
    const RenderedPdf pdf = rasterise(pathOf(reply));
    // 200 CSS px at 144 dpi: about 300 dots a side, black.
    EXPECT_GT(inkOf(pdf.image).darkPixels, 250 * 250);
    EXPECT_TRUE(server.requests().empty()) << server.requests().front().path.toStdString();
    EXPECT_TRUE(secure.wasRequested(QStringLiteral("tls")));
}

TEST_F(LintelPluginTest, DocumentStaysPutAndSeesNoHostObjects) {
    ResourceStandIn server;
    // The document tries to go elsewhere, to open windows, to find a host object or the job's
    // own message, and to forge a height; none of it may work.
    const QString script = QStringLiteral(
        "<meta http-equiv=\"refresh\" content=\"0;url=%1\">"
        "<script>"
        "window.__lintelMessage='H:5';"
        "window.open('%2');"
        "setTimeout(function(){location.href='%1';},0);"
        "setInterval(function(){"
        "if(window.qt||(window.chrome&&window.chrome.webview)||"
        "(window.__lintelMessage&&window.__lintelMessage!=='H:5'))"
        "{new Image().src='%3';}},5);"
        "</script>")
                               .arg(server.url(QStringLiteral("/away")),
                                    server.url(QStringLiteral("/popup")),
                                    server.url(QStringLiteral("/exposed")));
    const MethodReply reply = call(renderArgs(tallDocument(script)));
    ASSERT_TRUE(reply.isSuccess()) << reply.message;
    const RenderedPdf pdf = rasterise(pathOf(reply));
    // The page is the document's own 1000 px, not the forged 5 px.
    EXPECT_EQ(pdf.pages, 1);
    EXPECT_TRUE(fitsTallDocument(pdf.pointSize.height())) << pdf.pointSize.height();
    EXPECT_GT(inkOf(pdf.image).darkPixels, 1000);
    // Give a late navigation the chance to show itself.
    QCoro::waitFor(QCoro::sleepFor(std::chrono::milliseconds(200)));
    EXPECT_FALSE(server.wasRequested(QStringLiteral("/away")));
    EXPECT_FALSE(server.wasRequested(QStringLiteral("/popup")));
    EXPECT_FALSE(server.wasRequested(QStringLiteral("/exposed")));
}

}  // namespace kelu

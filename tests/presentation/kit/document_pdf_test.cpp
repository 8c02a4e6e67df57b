// The document PDF against the tenant API stand-in: a server PDF opens in the print preview,
// Ctrl+P does the same and nothing while busy, a 403 shows its message, a reply that comes after
// the screen was left shows nothing, and the caller's "lang" replaces the interface language.
#include "presentation/kit/shown_top_level.h"
#include "support/pump_until.h"
#include "support/tenant_fixture.h"

#include "data/v2/v2_api.h"
#include "presentation/kit/document_pdf.h"
#include "presentation/kit/pdf_button.h"
#include "presentation/kit/snackbar.h"
#include "presentation/navigation/desk_shortcuts.h"

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QTest>
#include <QToolButton>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace kelu {

namespace {

const QString kPath = QStringLiteral("/api/v2/print/receipts/5");

// A real two-page PDF, as the server renders a document.
QByteArray twoPagePdf() {
    // The buffer writes straight into these bytes, so they are declared first and outlive both the
    // buffer and the writer.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPageSize(QPageSize(QPageSize::A5));
    QPainter painter(&writer);
    painter.drawText(100, 100, QStringLiteral("Receipt voucher 5"));
    writer.newPage();
    painter.drawText(100, 100, QStringLiteral("page two"));
    // Ending the painter is what completes the PDF: its closing tables go into the buffer only
    // now, so bytes taken before this call would be a cut-off file.
    painter.end();
    return bytes;
}

QPrintPreviewDialog *shownPreview() { return shownTopLevel<QPrintPreviewDialog>(); }

class DocumentPdfTest : public TenantFixture {
protected:
    void SetUp() override {
        TenantFixture::SetUp();
        v2 = std::make_shared<V2Api>(client, api.baseUrl());
        window.resize(900, 600);
        page = new QWidget(&window);
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(page);
        window.show();
    }
    // The click and Ctrl+P test ends with a preview still open. The search is repeated after each
    // close, so the loop ends once no preview is shown.
    void TearDown() override {
        while (QPrintPreviewDialog *dialog = shownPreview()) dialog->close();
    }
    // Declared before the window, so it is destroyed after it: the buttons on the page go first,
    // then the API object they were given.
    std::shared_ptr<V2Api> v2;
    QWidget window;
    // Owned by the window. A test that deletes it early sets it to null; Qt takes a deleted child
    // out of its parent, so the window does not delete it again.
    QWidget *page = nullptr;
};

}  // namespace

TEST_F(DocumentPdfTest, AServerPdfOpensInThePrintPreviewByClickAndByCtrlP) {
    api.route("GET", kPath, [](const StandInRequest &) {
        return StandInReply::raw(200, twoPagePdf(), "application/pdf");
    });
    auto *button = new PdfButton(*v2, QStringLiteral("receipts"), 5, QStringLiteral("سند قبض 5"), page);
    button->show();
    EXPECT_EQ(button->button()->toolTip(), QStringLiteral("طباعة PDF (Ctrl+P)"));
    QTest::mouseClick(button->button(), Qt::LeftButton);
    // The click starts the request at once, so the busy state is checked before the event loop has
    // had a chance to deliver the reply.
    EXPECT_TRUE(button->busy());
    EXPECT_FALSE(button->button()->isEnabled());
    ASSERT_TRUE(pumpUntil([] { return shownPreview() != nullptr; }));
    // Busy ends while the preview is still open: it covers the fetch and the opening, not the time
    // the user spends in the preview.
    ASSERT_TRUE(pumpUntil([&] { return !button->busy(); }));
    const QList<StandInRequest> sent = api.requestsTo("GET", kPath);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_FALSE(QUrlQuery(sent[0].query).queryItemValue(QStringLiteral("lang")).isEmpty());
    shownPreview()->close();
    // The old preview must be gone before the shortcut is tried, or the last check of this test
    // could find it and pass without a new one.
    ASSERT_TRUE(pumpUntil([] { return shownPreview() == nullptr; }));

    // Ctrl+P prints the page's document; pressed again while busy it does nothing.
    DeskShortcuts shortcuts;
    page->setFocus();
    QTest::keyClick(page, Qt::Key_P, Qt::ControlModifier);
    EXPECT_TRUE(button->busy());
    QTest::keyClick(page, Qt::Key_P, Qt::ControlModifier);
    ASSERT_TRUE(pumpUntil([&] { return !button->busy(); }));
    // One request from the click and one from the first Ctrl+P. A third would mean that the press
    // made while busy got through.
    EXPECT_EQ(api.requestsTo("GET", kPath).size(), 2);
    EXPECT_NE(shownPreview(), nullptr);
}

TEST_F(DocumentPdfTest, A403ShowsItsMessageAndALateReplyAfterLeavingShowsNothing) {
    api.route("GET", kPath, [](const StandInRequest &) {
        return StandInReply::error(403, QStringLiteral("ERR_FORBIDDEN"), QStringLiteral("forbidden"));
    });
    Outcome<Done> shown = waitOutcome(openDocumentPdf(page, *v2, QStringLiteral("/print/receipts/5"), QStringLiteral("x")));
    // The refusal is handled inside the task, which tells the user and ends normally, so the
    // caller has no exception to catch.
    ASSERT_TRUE(shown.ok());
    Snackbar *snack = Snackbar::showingOn(page);
    ASSERT_NE(snack, nullptr);
    // The text is the screen's own wording for a 403, not the "forbidden" that the server sent.
    EXPECT_EQ(snack->message(), QStringLiteral("لا تملك صلاحية طباعة هذا المستند"));
    EXPECT_EQ(shownPreview(), nullptr);
    snack->close();
    // Wait until the first snackbar is gone, so that the final check cannot mistake it for one
    // raised by the late reply.
    ASSERT_TRUE(pumpUntil([&] { return Snackbar::showingOn(&window) == nullptr; }));

    // The user leaves the page before the answer comes.
    api.enqueue("GET", kPath, StandInReply::error(403, QStringLiteral("ERR_FORBIDDEN")).after(300));
    auto task = openDocumentPdf(page, *v2, QStringLiteral("/print/receipts/5"), QStringLiteral("x"));
    // The reply is held back 300 ms, so the page is destroyed while the task is still waiting for
    // it.
    delete page;
    page = nullptr;
    // Running the task to its end first makes the next check meaningful: the reply has been dealt
    // with by then, and not merely not arrived.
    ASSERT_TRUE(waitOutcome(std::move(task)).ok());
    EXPECT_EQ(Snackbar::showingOn(&window), nullptr);
}

TEST(DocumentPdfQuery, TheCallersLangReplacesTheInterfaceLanguage) {
    const Json plain = documentPdfQuery(Json());
    ASSERT_TRUE(plain.contains("lang"));
    EXPECT_FALSE(asString(plain["lang"]).empty());
    const Json chosen = documentPdfQuery(Json{{"lang", "en"}, {"copy", 2}});
    EXPECT_EQ(asString(chosen["lang"]), "en");
    EXPECT_EQ(asInt(chosen["copy"], 0), 2);
    // The query keeps "lang" in front of "copy"; keys sorted by name would begin with "copy".
    EXPECT_EQ(chosen.begin().key(), "lang");
}

}  // namespace kelu

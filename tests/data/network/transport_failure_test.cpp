// The texts and kinds of transport failures, and the trust anchors.
#include "transport_texts.h"

#include "support/test_ca.h"

#include "core/i18n/app_language.h"
#include "core/l10n/text_table.h"
#include "data/network/transport_failure.h"
#include "data/network/trust_store.h"

#include <gtest/gtest.h>

namespace kelu {

namespace {

const QString kGenericError = QStringLiteral("حدث خطأ غير متوقع. حاول مرة أخرى.");

}  // namespace

// Runs a table of failures through mapTransportError and checks the text, the kind and the missing
// status code of the result. The expected texts are Arabic, so the test relies on Arabic being the
// current language when it runs.
TEST(TransportFailure, EachFailureGetsItsTextAndKind) {
    struct Case {
        TransportFailure failure;
        // UTF-8 text of the underlying error. It is empty in the rows whose failure value alone
        // decides the outcome.
        const char *errorText;
        QString message;
        ApiErrorKind kind;
    };
    // A connection failure is split further by its error text: a mention of a handshake, TLS or a
    // certificate, in upper or lower case, gives the insecure-connection message, while
    // "Connection refused" gives the account message. Both stay of kind network, so the message is
    // what tells them apart.
    const std::vector<Case> cases = {
        {TransportFailure::timeout, "", kNetworkErrorSetup, ApiErrorKind::network},
        {TransportFailure::certificate, "", kConnectionInsecure, ApiErrorKind::network},
        {TransportFailure::badResponse, "", kServerBusy, ApiErrorKind::server},
        {TransportFailure::cancelled, "", kGenericError, ApiErrorKind::unknown},
        {TransportFailure::connection, "SSL handshake failed", kConnectionInsecure,
         ApiErrorKind::network},
        {TransportFailure::connection, "the HANDSHAKE broke", kConnectionInsecure,
         ApiErrorKind::network},
        {TransportFailure::connection, "tls alert", kConnectionInsecure, ApiErrorKind::network},
        {TransportFailure::connection, "Certificate expired", kConnectionInsecure,
         ApiErrorKind::network},
        {TransportFailure::connection, "Connection refused", kAccountUnavailable,
         ApiErrorKind::network},
        {TransportFailure::connection, "Host not found", kAccountUnavailable,
         ApiErrorKind::network},
    };
    for (const Case &c : cases) {
        const ApiException error = mapTransportError(c.failure, QString::fromUtf8(c.errorText));
        EXPECT_EQ(error.message(), c.message) << c.errorText;
        EXPECT_EQ(error.kind(), c.kind) << c.errorText;
        // A status code belongs to an HTTP answer, and a transport failure must not pretend to
        // have one.
        EXPECT_FALSE(error.statusCode().has_value());
    }
}

TEST(TransportFailure, TextsFollowTheCurrentLanguage) {
    // The language is state shared by the whole process, and the text is looked up from it when
    // the error is mapped.
    TextTable::use(AppLanguage::en);
    EXPECT_EQ(mapTransportError(TransportFailure::badResponse).message(),
              QStringLiteral("The service is temporarily busy. Please try again shortly."));
    // Going back to Arabic serves the next comparison and also leaves the language as the table
    // test above needs it, should that one run later in the same process.
    TextTable::use(AppLanguage::ar);
    EXPECT_EQ(mapTransportError(TransportFailure::badResponse).message(), kServerBusy);
}

TEST(TrustStore, OnlySelfSignedCasBecomeAnchors) {
    const TestCa root(QStringLiteral("Anchor Root"));
    const TestCa intermediate = root.issueIntermediate(QStringLiteral("Anchor Intermediate"));
    const TestCa::Issued leaf = intermediate.issueServer();

    // Being a CA is not enough: the intermediate may issue certificates but is itself issued by
    // the root, so it fails just as the server leaf does.
    EXPECT_TRUE(TrustStore::isRootCa(root.certificate()));
    EXPECT_FALSE(TrustStore::isRootCa(intermediate.certificate()));
    EXPECT_FALSE(TrustStore::isRootCa(leaf.certificate));

    // Four certificates go in and one survives: the intermediate and the leaf are dropped and the
    // repeated root counts once. With the two embedded roots that makes 3, a total that also shows
    // no system roots were added when the last argument is false.
    const QList<QSslCertificate> anchors = TrustStore::build(
        {intermediate.certificate(), leaf.certificate, root.certificate(), root.certificate()},
        false);
    // The two embedded roots and the test root, once.
    ASSERT_EQ(anchors.size(), 3);
    EXPECT_TRUE(anchors.contains(root.certificate()));
    EXPECT_FALSE(anchors.contains(intermediate.certificate()));
    for (const QSslCertificate &embedded : TrustStore::embeddedRoots()) {
        EXPECT_TRUE(anchors.contains(embedded));
    }
    // The list comparison below is ordered, so swapping the embedded roots would fail it too.
    QStringList names;
    for (const QSslCertificate &embedded : TrustStore::embeddedRoots()) {
        names << embedded.subjectInfo(QSslCertificate::CommonName).value(0);
    }
    EXPECT_EQ(names, (QStringList{QStringLiteral("ISRG Root X1"), QStringLiteral("ISRG Root X2")}));
}

TEST(TrustStore, SystemRootsAreAddedAndEveryAnchorIsARoot) {
    // Without arguments the result depends on the machine's own roots, so the test checks a lower
    // bound and a property of each anchor instead of an exact count.
    const QList<QSslCertificate> anchors = TrustStore::build();
    EXPECT_GE(anchors.size(), TrustStore::embeddedRoots().size());
    for (const QSslCertificate &anchor : anchors) {
        EXPECT_TRUE(TrustStore::isRootCa(anchor))
            << anchor.subjectInfo(QSslCertificate::CommonName).value(0).toStdString();
    }
    // A missing or unreadable file of extra roots gives none, never a failure.
    EXPECT_TRUE(TrustStore::readPemFile(QStringLiteral("/nonexistent/roots.pem")).isEmpty());
}

}  // namespace kelu

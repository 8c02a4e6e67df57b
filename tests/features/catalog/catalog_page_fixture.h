// What the catalog's screen tests share: the demo tenant's back office over the stand-in, the
// endpoint objects, a session with given rights, the bodies a route received, and the pictures
// of a screen (Arabic and English, wide and narrow, light; and the Arabic wide one dark) into
// build/screens/<folder>, each checked for texts that do not read.
#pragma once

#include "support/erp_store.h"
#include "support/pump_until.h"
#include "support/tenant_fixture.h"
#include "support/tenant_routes_erp.h"
#include "support/text_contrast.h"
#include "../../presentation/kit/picture_language.h"
#include "../../presentation/kit/shown_top_level.h"

#include "core/session/app_session.h"
#include "data/api/catalog/catalog_api.h"
#include "data/api/parties/parties_api.h"
#include "data/api/platform/platform_api.h"
#include "data/v2/v2_api.h"

#include <QApplication>
#include <QDialog>
#include <QDir>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kelu {

inline AppSession sessionWith(std::vector<std::string> rights) {
    AppSession out;
    for (const std::string &right : rights) out.permissions[right] = true;
    return out;
}

class CatalogScreenFixture : public TenantFixture {
protected:
    void SetUp() override {
        TenantFixture::SetUp();
        store = std::make_shared<ErpStore>();
        installErpRoutes(api, store);
        v2 = std::make_shared<V2Api>(client, api.baseUrl());
        catalog = std::make_shared<CatalogApi>(v2);
        parties = std::make_shared<PartiesApi>(v2);
        platform = std::make_shared<PlatformApi>(v2);
    }
    void TearDown() override {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<QDialog *>(widget); dialog && dialog->isVisible()) dialog->done(QDialog::Rejected);
        }
        TenantFixture::TearDown();
    }

    // The bodies of the requests to a path, in order.
    std::vector<Json> bodies(const QByteArray &method, const QString &path) const {
        std::vector<Json> out;
        for (const StandInRequest &request : api.requestsTo(method, QStringLiteral("/api/v2") + path)) out.push_back(request.json());
        return out;
    }
    int asked(const QByteArray &method, const QString &path) const {
        return int(api.requestsTo(method, QStringLiteral("/api/v2") + path).size());
    }

    // show(size) builds and shows the screen for the language in force and says when it is
    // ready to be drawn; shot names the picture.
    void pictures(const QString &folder, const QString &name, const std::function<QWidget *(QSize)> &show) {
        const QString dir = QStringLiteral(KELU_BUILD_DIR "/screens/") + folder;
        QDir().mkpath(dir);
        const PictureLanguage keep;
        struct Shot {
            AppLanguage language;
            bool dark;
            QSize size;
            QString shape;
        };
        const std::vector<Shot> shots = {
            {AppLanguage(AppLanguage::ar), false, QSize(1100, 700), QStringLiteral("wide")},
            {AppLanguage(AppLanguage::ar), false, QSize(420, 780), QStringLiteral("narrow")},
            {AppLanguage(AppLanguage::en), false, QSize(1100, 700), QStringLiteral("wide")},
            {AppLanguage(AppLanguage::en), false, QSize(420, 780), QStringLiteral("narrow")},
            {AppLanguage(AppLanguage::ar), true, QSize(1100, 700), QStringLiteral("wide")},
        };
        for (const Shot &shot : shots) {
            PictureLanguage::use(shot.language, shot.dark);
            QWidget *widget = show(shot.size);
            ASSERT_NE(widget, nullptr);
            for (int pass = 0; pass < 6; ++pass) QCoreApplication::processEvents();
            const QString file = QStringLiteral("%1/%2-%3-%4-%5.png")
                                     .arg(dir, name, shot.shape, shot.language.code(), PictureLanguage::themeName(shot.dark));
            EXPECT_TRUE(widget->grab().save(file));
            // Every text is checked, also those the picture's height leaves below the fold.
            widget->resize(shot.size.width(), 3200);
            for (int pass = 0; pass < 4; ++pass) QCoreApplication::processEvents();
            const std::vector<std::string> unreadable = unreadableTexts(widget);
            EXPECT_TRUE(unreadable.empty()) << file.toStdString() << ": " << (unreadable.empty() ? "" : unreadable.front());
        }
    }

    std::shared_ptr<ErpStore> store;
    std::shared_ptr<V2Api> v2;
    std::shared_ptr<CatalogApi> catalog;
    std::shared_ptr<PartiesApi> parties;
    std::shared_ptr<PlatformApi> platform;
};

}  // namespace kelu

#include "features/catalog/brands_page.h"

#include "core/l10n/catalog_texts.h"
#include "core/l10n/page_texts.h"
#include "data/api/catalog/catalog_api.h"
#include "presentation/kit/form_dialog.h"

#include <QPointer>

namespace kelu::features::catalog {

namespace {

const std::string kView = "catalog.items.view";
const std::string kUpdate = "catalog.items.update";

QCoro::Task<void> addBrand(std::shared_ptr<CatalogApi> api, Json body) {
    const bool active = asBool(jsonField(body, "is_active"), true);
    QString name = QString::fromStdString(asString(jsonField(body, "name")));
    co_await api->saveBrand(std::nullopt, active, std::move(name));
}

}  // namespace

QVariant brandRow(const rest::Brand &brand, int role) { return ListRows::lookupRow(brand.name, brand.isActive, role); }

ListPageDecl brandsPage(std::shared_ptr<CatalogApi> api) {
    ListPageDecl decl;
    decl.page.title = CatalogTexts::brandsTitle();
    decl.page.objectName = QStringLiteral("brandsScreen");
    decl.page.viewPermission = kView;
    decl.load = ListRows::whole<rest::Brand>([api] { return api->brands(); });
    decl.rows = ListRows::roles<rest::Brand>(&brandRow);
    decl.create = ListCreate{PageTexts::pageAdd(), kUpdate, [api](ListPage &page) {
                                 FormPageDecl form = brandForm(api);
                                 QPointer<ListPage> list = &page;
                                 form.saved = [list] {
                                     if (list) list->refresh();
                                 };
                                 openFormDialog(&page, std::move(form), page.session());
                             }};
    return decl;
}

FormPageDecl brandForm(std::shared_ptr<CatalogApi> api) {
    FormPageDecl decl;
    decl.page.title = CatalogTexts::brandsTitle() + QStringLiteral(" — ") + PageTexts::pageAdd();
    decl.page.objectName = QStringLiteral("brandForm");
    decl.page.viewPermission = kUpdate;
    decl.fields = {
        FormField{"name", CatalogTexts::brandName(), FieldKind::text, FieldChecks::required(), {}, {}},
        FormField{"is_active", CatalogTexts::brandActive(), FieldKind::toggle, {}, {}, {}},
    };
    decl.save = [api](Json body) { return addBrand(api, std::move(body)); };
    return decl;
}

}  // namespace kelu::features::catalog

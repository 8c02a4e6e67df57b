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

ListPageSpec brandsPage(std::shared_ptr<CatalogApi> api) {
    ListPageSpec spec;
    spec.page.title = CatalogTexts::brandsTitle();
    spec.page.objectName = QStringLiteral("brandsScreen");
    spec.page.viewPermission = kView;
    spec.load = ListRows::whole<rest::Brand>([api] { return api->brands(); });
    spec.rows = ListRows::roles<rest::Brand>(&brandRow);
    spec.create = ListCreate{PageTexts::pageAdd(), kUpdate, [api](ListPage &page) {
                                 FormPageSpec form = brandForm(api);
                                 QPointer<ListPage> list = &page;
                                 form.saved = [list] {
                                     if (list) list->refresh();
                                 };
                                 openFormDialog(&page, std::move(form), page.session());
                             }};
    return spec;
}

FormPageSpec brandForm(std::shared_ptr<CatalogApi> api) {
    FormPageSpec spec;
    spec.page.title = CatalogTexts::brandsTitle() + QStringLiteral(" — ") + PageTexts::pageAdd();
    spec.page.objectName = QStringLiteral("brandForm");
    spec.page.viewPermission = kUpdate;
    spec.fields = {
        FormField{"name", CatalogTexts::brandName(), FieldKind::text, FieldChecks::required(), {}, {}},
        FormField{"is_active", CatalogTexts::brandActive(), FieldKind::toggle, {}, {}, {}},
    };
    spec.save = [api](Json body) { return addBrand(api, std::move(body)); };
    return spec;
}

}  // namespace kelu::features::catalog

/*
 * Declares the lookup screen for variant attributes and converts their values between a list and
 * text. variantAttributeRow turns a server attribute into a row, writing its values one per line
 * for the form; saveAttributeValues reads that text back through attributeValuesOf and sends the
 * whole list with the name. The line break is therefore the contract between the two directions,
 * while the subtitle's separator is for display and is not parsed back.
 */
#include "features/catalog/variant_attributes_page.h"

#include "features/catalog/catalog_texts.h"
#include "data/api/catalog/catalog_api.h"

namespace kelu::features::catalog {

namespace {

QCoro::Task<void> saveAttributeValues(std::shared_ptr<CatalogApi> api, std::optional<std::int64_t> id, Json values, QString key) {
    QString name = QString::fromStdString(asString(jsonField(values, "name"))).trimmed();
    QStringList list = attributeValuesOf(QString::fromStdString(asString(jsonField(values, "values"))));
    co_await api->saveVariantAttribute(id, std::move(name), std::move(list), std::move(key));
}

QCoro::Task<void> deleteAttributeRow(std::shared_ptr<CatalogApi> api, std::int64_t id) { co_await api->deleteVariantAttribute(id); }

}  // namespace

LookupRow variantAttributeRow(const rest::VariantAttribute &attribute) {
    QStringList values;
    for (const rest::VariantAttributeValue &value : attribute.values) values << QString::fromStdString(value.value);
    LookupRow row;
    row.id = attribute.id;
    row.title = QString::fromStdString(attribute.name);
    row.subtitle = values.join(CatalogTexts::valuesSeparator());
    row.values = Json{{"name", attribute.name}, {"values", values.join(QLatin1Char('\n')).toStdString()}};
    return row;
}

// Repeats are found after trimming and with case kept: " red ", "", "blue", "red" on four lines
// give red and blue, while "Red" beside "red" would stay as a second value. Text with nothing but
// blank lines gives an empty list.
QStringList attributeValuesOf(const QString &lines) {
    QStringList out;
    for (const QString &line : lines.split(QLatin1Char('\n'))) {
        const QString value = line.trimmed();
        if (!value.isEmpty() && !out.contains(value)) out << value;
    }
    return out;
}

LookupScreenDecl variantAttributesScreen(std::shared_ptr<CatalogApi> api) {
    LookupScreenDecl decl;
    decl.title = CatalogTexts::attributesTitle();
    decl.objectName = QStringLiteral("variantAttributesScreen");
    decl.viewPermission = "catalog.items.view";
    decl.updatePermission = "catalog.items.update";
    decl.note = CatalogTexts::attributesNote();
    decl.fields = {
        LookupField{"name", CatalogTexts::attributeName(), LookupFieldType::text, true, {}, false, {}},
        LookupField{"values", CatalogTexts::attributeValues(), LookupFieldType::multiline, false, CatalogTexts::attributeValuesHint(), false, {}},
    };
    lookupCallsOver(decl, api, &CatalogApi::variantAttributes, variantAttributeRow, saveAttributeValues, deleteAttributeRow);
    return decl;
}

}  // namespace kelu::features::catalog

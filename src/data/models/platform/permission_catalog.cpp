#include "data/models/platform/permission_catalog.h"

#include "data/models/model_fields.h"

namespace kelu {

namespace rest {

namespace {

// An object of entries keyed by the model's key, read in the reply's order (each entry by
// M::fromJson(key, entry)); anything else reads as no entries.
struct KeyedEntries {
    template <typename M>
    static void read(const Json &object, const char *key, std::vector<M> &out) {
        const Json &entries = jsonField(object, key);
        if (!entries.is_object()) return;
        for (const auto &[entryKey, value] : entries.items()) out.push_back(M::fromJson(entryKey, asMap(value)));
    }
    template <typename M>
    static void write(Json &object, const char *key, const std::vector<M> &models) {
        Json entries = Json::object();
        for (const M &model : models) entries[model.key] = model.toJson();
        object[key] = std::move(entries);
    }
};

}  // namespace

// The reader of an entry of a keyed object: the entry's key is the model's key and the label
// it falls back to.
#define KELU_REST_KEYED_FROM_JSON(Model, FIELDS)                      \
    Model Model::fromJson(const std::string &key, const Json &json) { \
        Model model;                                                  \
        model.key = key;                                              \
        model.label = key;                                            \
        FIELDS(KELU_REST_READ_FIELD)                                  \
        return model;                                                 \
    }

#define KELU_REST_PERMISSION_RESOURCE_FIELDS(F)  \
    F(label,   "label")                          \
    F(actions, "actions", fields::NonEmptyTexts) \
    F(note,    "note")

KELU_REST_KEYED_FROM_JSON(PermissionResource, KELU_REST_PERMISSION_RESOURCE_FIELDS)

KELU_REST_TO_JSON(PermissionResource, KELU_REST_PERMISSION_RESOURCE_FIELDS)

#define KELU_REST_PERMISSION_MODULE_FIELDS(F) \
    F(label,     "label")                     \
    F(resources, "resources", KeyedEntries)

KELU_REST_KEYED_FROM_JSON(PermissionModule, KELU_REST_PERMISSION_MODULE_FIELDS)

KELU_REST_TO_JSON(PermissionModule, KELU_REST_PERMISSION_MODULE_FIELDS)

#define KELU_REST_PERMISSION_CATALOG_FIELDS(F)             \
    F(modules,      "modules", KeyedEntries)               \
    F(actionLabels, "actions/labels", fields::NamedValues)

KELU_REST_JSON(PermissionCatalog, KELU_REST_PERMISSION_CATALOG_FIELDS)

std::string PermissionCatalog::actionLabel(const std::string &action) const {
    for (const auto &[key, label] : actionLabels) {
        if (key == action) return label;
    }
    return action;
}

}  // namespace rest

}  // namespace kelu

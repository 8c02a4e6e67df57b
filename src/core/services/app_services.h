// AppServices: the long-lived services of the program, built once at start-up by
// buildAppServices and never replaced; nothing in it is disposed before the process ends.
// Screens and controllers reach it through the accessors of app_services_provider.h.
#pragma once

#include <QCoro/QCoroTask>

#include <memory>

class StorageService;
class ThemeController;
class LocaleController;

struct AppServices {
    // In the bundle's field order. The API client, the REST envelope client, the
    // authentication service, the database with its repositories, the sync, push, sequence and
    // shift services, the print service with its three printers and the sync scheduler join as
    // they are built.
    std::shared_ptr<StorageService> storage;
    std::shared_ptr<ThemeController> themeController;
    std::shared_ptr<LocaleController> localeController;
};

// Opens the preferences and the secure store, then builds the theme controller and the
// language controller over them (the language controller switches the texts to the stored
// language as it is made). A failure to open the stores propagates.
QCoro::Task<AppServices> buildAppServices();

// The same over a storage service made by the caller (tests, tools).
AppServices buildAppServices(std::shared_ptr<StorageService> storage);

#include "core/services/app_navigator_key.h"

AppNavigatorKey &appNavigatorKey() {
    static AppNavigatorKey key;
    return key;
}

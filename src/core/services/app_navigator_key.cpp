/*
 * Holds the process's one key, built on the first call and shared by reference afterwards.
 */
#include "core/services/app_navigator_key.h"

namespace kelu {

AppNavigatorKey &appNavigatorKey() {
    static AppNavigatorKey key;
    return key;
}

}  // namespace kelu

/*
 * Keeps one action name and one key: begin drops the key when the name changes, forTry fills an
 * empty one, ended clears it.
 */
#include "presentation/kit/action_key.h"

#include "data/v2/v2_api.h"
#include "presentation/kit/form_page.h"

namespace kelu {

void ActionKey::begin(const QString &action) {
    if (action == _action) return;
    _action = action;
    _key.clear();
}

const QString &ActionKey::forTry() {
    if (_key.isEmpty()) _key = V2Api::newKey();
    return _key;
}

void ActionKey::ended(std::exception_ptr error) {
    if (!error || submissionAnswered(error)) _key.clear();
}

}  // namespace kelu

// RstDispatcher: turns a command given by name with a JSON payload into a call of one engine
// command. Names compare exactly; payload keys are read leniently; a missing required key is
// VALIDATION_FAILED "missing <key>" before anything is written. No state of its own.
#pragma once

#include "restaurant/hub/rst_engine.h"

namespace kelu {

class RstDispatcher {
public:
    using Json = nlohmann::ordered_json;

    explicit RstDispatcher(RstEngine &engine) : _engine(engine) {}

    QCoro::Task<RstResult> dispatch(RstActor actor, QString command, Json payload,
                                    std::optional<std::int64_t> expectedVersion, std::optional<QString> idempotencyKey);

    // Whether the name is a command this hub runs.
    static bool knows(const QString &command);

private:
    RstEngine &_engine;
};

}  // namespace kelu

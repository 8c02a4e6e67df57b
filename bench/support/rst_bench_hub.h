// A restaurant hub for the screen benchmarks: the engine, its read models and the PIN verifier
// over one real database file in a folder of its own, acting as an admin manager through the
// hub's own gateway and the approving gateway the screens hold.
#pragma once

#include "data/db/app_database.h"
#include "restaurant/approving_gateway.h"
#include "restaurant/data/rst_config_repository.h"
#include "restaurant/hub/rst_engine.h"
#include "restaurant/hub/rst_pin_verifier.h"
#include "restaurant/hub/rst_queries.h"
#include "restaurant/local_rst_gateway.h"

#include <QTemporaryDir>

#include <string>

namespace kelu {

struct RstBenchHub {
    QTemporaryDir dir;
    AppDatabase db{DatabaseWorker::forFile(dir.filePath(QStringLiteral("hub.sqlite")))};
    RstConfigRepository config{db};
    RstEngine engine{db, config};
    RstQueries queries{db};
    RstPinVerifier pins{db};
    RstActor actor = RstActor::fromStaff(std::string("hub-1"), "Manager", R"({"is_admin": true})", "MANAGER", 1);
    LocalRstGateway local{pins, engine, queries, [this] { return actor; }};
    ApprovingGateway gateway{local};
};

}  // namespace kelu

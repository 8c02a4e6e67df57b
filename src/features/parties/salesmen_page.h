// The back office's salesmen ("/erp/salesmen") on the lookup screen: each salesman with his code
// and commission as the subtitle. A new salesman is made from a name and a mobile (and stopped
// at once when the form's switch is off); an edit changes only the active state: it reads the
// salesman again just before it writes and sends his party, user and commission rule back as
// they are. A salesman gone from the server by then is a failure, and nothing is sent.
#pragma once

#include "data/models/parties/party_lookups.h"
#include "presentation/kit/lookup_page.h"

#include <memory>

namespace kelu {

class PartiesApi;

namespace features::parties {

// "S1 • عمولة 5.0%": the code when not empty, the commission when it has a rate.
QString salesmanSubtitle(const rest::Salesman &salesman);
LookupRow salesmanRow(const rest::Salesman &salesman);
LookupScreenDecl salesmenScreen(std::shared_ptr<PartiesApi> api);

}  // namespace features::parties

}  // namespace kelu

/*
 * Builds the opening filters of the document lists and their changed copies. Each copyWith returns
 * a new value and leaves the old one as it was. DocFilterState can swap its dates but not drop
 * them, while the other two can drop theirs, one through a given none and the other through clear
 * flags.
 */
#include "domain/filters/doc_filter_state.h"

namespace kelu {

DocFilterState DocFilterState::today(CalendarDay today) { return DocFilterState{today, today, {}, {}, {}}; }

DocFilterState DocFilterState::copyWith(const Change &change) const {
    return DocFilterState{
        change.from.keepOr(from),
        change.to.keepOr(to),
        change.status.applyTo(status),
        change.salesmanId.applyTo(salesmanId),
        change.search.keepOr(search),
    };
}

AccDocFilterState AccDocFilterState::thisMonth(CalendarDay today) {
    return AccDocFilterState{firstOfMonth(today), today, {}, {}};
}

AccDocFilterState AccDocFilterState::copyWith(const Change &change) const {
    return AccDocFilterState{
        change.from.applyTo(from),
        change.to.applyTo(to),
        change.status.applyTo(status),
        change.search.keepOr(search),
    };
}

StatusDocFilterState StatusDocFilterState::thisMonth(CalendarDay today) {
    return StatusDocFilterState{firstOfMonth(today), today, {}, {}};
}

StatusDocFilterState StatusDocFilterState::copyWith(const Change &change) const {
    StatusDocFilterState out = *this;
    // The flag is tested first, so it wins even when the change also carries a new value.
    if (change.clearFrom) out.from.reset();
    else if (change.from) out.from = change.from;
    if (change.clearTo) out.to.reset();
    else if (change.to) out.to = change.to;
    if (change.clearStatus) out.status.reset();
    else if (change.status) out.status = change.status;
    if (change.search) out.search = *change.search;
    return out;
}

}  // namespace kelu

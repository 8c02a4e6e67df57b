// The computer's time zone for the C library's local-time conversions.
#pragma once

namespace kelu {

// Names the computer's zone file once, before any thread starts. Without a TZ setting the C
// library looks at the zone file again on every local-time conversion (a file status call each,
// thousands per second while records are read and written); with the file named it keeps the
// zone it read. A zone the user sets in TZ is kept as it is. A change of the computer's zone
// while the program runs is seen at its next start.
void pinLocalTimeZone();

}  // namespace kelu

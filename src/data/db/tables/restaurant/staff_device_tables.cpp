/*
 * Generates the out-of-line code for staff and paired devices.
 */
#include "data/db/tables/restaurant/staff_device_tables.h"

namespace kelu {

KELU_DB_TABLE_DEFINITIONS(RstStaff, RstStaffMember)
KELU_DB_TABLE_DEFINITIONS(RstDevices, RstDevice)

}  // namespace kelu

// The date every footer of a run carries.
#pragma once

#include <ctime>
#include <string>

namespace job {

// The 25-byte date text: "Sat Dec 12 15:21:03 2026\n", English names in any locale. Uses
// SOURCE_DATE_EPOCH (in UTC) when it holds a valid count of seconds, else the local clock.
std::string make_date_stamp(const char* source_date_epoch, std::time_t now);

}  // namespace job

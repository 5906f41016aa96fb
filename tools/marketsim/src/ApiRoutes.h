#pragma once

#include <cstdint>
#include <string>

namespace marketsim {

// "Fri, 11 Dec 2026 13:00:00 GMT": the HTTP date of a UTC moment, whole seconds.
std::string httpDate(std::int64_t utcMs);
// "2026-12-11T13:05:00.000Z", as the REST APIs write times.
std::string isoUtc(std::int64_t utcMs);
// The ISO 4217 code of a scenario currency ("C $" is CAD, "DM" DEM, ...).
std::string isoCurrency(const std::string& currency);

}  // namespace marketsim

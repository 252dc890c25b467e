// Runs a test in a named time zone of the system database and puts the old TZ back afterwards, however
// the test ends.
#pragma once

#include <ctime>

#include "tests/support/EnvironmentScope.hpp"

namespace engine::test {

class ZoneScope {
public:
    explicit ZoneScope(const char* zone) : tz_("TZ", zone) { tzset(); }

private:
    // Members end in reverse order: the old TZ is back before the C library reads it again.
    struct ReadZoneAgain {
        ~ReadZoneAgain() { tzset(); }
    } readAgain_;
    EnvironmentScope tz_;
};

}  // namespace engine::test

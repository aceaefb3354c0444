#pragma once

#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <functional>

// The local wall-clock time, whole seconds. Classes that stamp or measure time take one so tests can set it.
using LocalClock = std::function<boost::posix_time::ptime()>;

inline boost::posix_time::ptime cLocalTimeNow()
{
    return boost::posix_time::second_clock::local_time();
}

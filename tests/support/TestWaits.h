#pragma once

#include <chrono>

// How long a test waits for what it expects before it calls itself hung. A wait ends early only when what it waits
// for is there: a loaded machine under the sanitizers takes many times what a quiet one does, and a wait that gives
// up sooner fails a test that would have passed.
constexpr std::chrono::seconds HUNG_TEST_WAIT{60};

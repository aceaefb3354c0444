#pragma once

// Runs the Qt event loop until fnDone answers true or iTimeoutMs passes; returns fnDone's last answer.
#include <functional>

bool bProcessEventsUntil(const std::function<bool()>& fnDone, int iTimeoutMs = 2000);

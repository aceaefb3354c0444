#pragma once

#include <cstdint>

class CCore;
class MainWindowController;

// Clicks the middle of the main window's toolbar button bound to the core method, as the user would; false when
// no button is bound to it.
bool bClickToolbarMethod(CCore& cCore, MainWindowController& cWindow, int32_t lMethod);

#pragma once

#include <cstdint>

class CWuxDevice;

// The channel's copy and paste menu with the entries the lock restrictions and the clipboards allow; the chosen
// entry is carried out at once. Main thread, without the device mutex: it waits for the user.
void vShowWuxChannelContextMenu(CWuxDevice& cDevice, uint32_t ulChannel);

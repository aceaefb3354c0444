#pragma once

#include "core/FirmwareHeader.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class CDevice;
class CFirmwareLoader;

// A device family's current firmware-load window. The family runs each load's window through it on the main
// thread; its message handler reports the upload's progress to it from the communications thread. Once the
// window has ended, reports find no window and are dropped, even while the upload goes on.
class CFirmwareDialogSlot
{
public:
    // The header layout of the family's images.
    explicit CFirmwareDialogSlot(EFirmwareHeaderLayout eLayout) : m_eLayout(eLayout) {}

    // Runs the window loading strPath into cDevice: 1 after a completed load, 0 after Cancel or close. Without an
    // image (an empty path) it tells the user where images go instead, and answers 0.
    uint32_t ulRunDialog(CDevice& cDevice, const std::wstring& strPath);

    // Any thread. Hands the value to the current window; false when none is current.
    bool bUpdateProgressBar(uint32_t ulValue);

private:
    const EFirmwareHeaderLayout m_eLayout;
    std::mutex m_cMutex;
    std::shared_ptr<CFirmwareLoader> m_pcCurrent;
};

#include "devices/jux/JuxDeviceDialogs.h"

#include "core/CFirmwareDialogSlot.h"
#include "devices/jux/CJuxDevice.h"

namespace
{
// One firmware window for the family at a time.
CFirmwareDialogSlot& cFirmwareDialog()
{
    static CFirmwareDialogSlot s_cSlot(EFirmwareHeaderLayout::REVERSED_BITS);
    return s_cSlot;
}
} // namespace

uint32_t ulRunJuxFirmwareDialog(CJuxDevice& cDevice, const std::wstring& strPath)
{
    return cFirmwareDialog().ulRunDialog(cDevice, strPath);
}

bool bSetJuxFirmwareProgress(uint32_t ulValue)
{
    return cFirmwareDialog().bUpdateProgressBar(ulValue);
}

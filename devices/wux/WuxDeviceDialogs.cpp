#include "devices/wux/WuxDeviceDialogs.h"

#include "core/CFirmwareDialogSlot.h"
#include "devices/wux/CWuxDevice.h"

namespace
{
// One firmware window for the family at a time; Wux images carry their header plainly.
CFirmwareDialogSlot& cFirmwareDialog()
{
    static CFirmwareDialogSlot s_cSlot(EFirmwareHeaderLayout::PLAIN);
    return s_cSlot;
}
} // namespace

uint32_t vRunWuxFirmwareDialog(CWuxDevice& cDevice, const std::wstring& strPath)
{
    return cFirmwareDialog().ulRunDialog(cDevice, strPath);
}

bool lSetFirmwareProgress(uint32_t ulProgress)
{
    return cFirmwareDialog().bUpdateProgressBar(ulProgress);
}

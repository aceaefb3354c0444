#include "devices/wux/WuxDeviceDialogs.h"

#include "core/CFirmwareDialogSlot.h"
#include "core/CXPString.h"
#include "devices/ModuleInfo.h"
#include "devices/wux/CWuxDevice.h"
#include "platform/CPlatformServices.h"

namespace
{
// One firmware window for the family at a time; Wux images carry their header plainly.
CFirmwareDialogSlot& cFirmwareDialog()
{
    static CFirmwareDialogSlot s_cSlot(EFirmwareHeaderLayout::PLAIN);
    return s_cSlot;
}
const std::vector<std::string> MODULE_FILE_TYPES = {"KobMod"};
} // namespace

uint32_t vRunWuxFirmwareDialog(CWuxDevice& cDevice, const std::wstring& strPath)
{
    return cFirmwareDialog().ulRunDialog(cDevice, strPath);
}

bool lSetFirmwareProgress(uint32_t ulProgress)
{
    return cFirmwareDialog().bUpdateProgressBar(ulProgress);
}

void vExportWuxModuleFile(CWuxDevice& cDevice)
{
    const std::wstring strPath = cWindowServices().strRunSavePanel({MODULE_FILE_TYPES, ""});
    if (!strPath.empty())
        cDevice.vSaveModuleFile(strPath);
}

std::wstring strChooseWuxModuleFile(CWuxDevice&)
{
    return cWindowServices().strRunOpenPanel({MODULE_FILE_TYPES, ""});
}

bool bCheckWuxModulePassword(CWuxDevice&, const CXPString& strPassword)
{
    const CPasswordDialogAnswer cAnswer = cWindowServices().cRunPasswordDialog();
    if (!cAnswer.bAccepted)
        return false;
    if (CXPString(cAnswer.strPassword) != strPassword)
    {
        cWindowServices().vShowAlert("Error", "Load Failed - Password incorrect");
        return false;
    }
    return true;
}

uint32_t ulRunWuxModuleAssignDialogForFile(CWuxDevice& cDevice, const std::wstring& strPath, const ModuleInfo& cInfo,
                                           bool bCanExport)
{
    return cWindowServices().ulRunModuleChannelAssign(
        cMakeModuleAssignRequest(cDevice.m_ulDeviceID, cInfo, {}, strPath, bCanExport));
}

uint32_t ulRunWuxModuleAssignDialogForData(CWuxDevice& cDevice, std::vector<uint8_t> vecData, const ModuleInfo& cInfo,
                                           bool bCanExport)
{
    return cWindowServices().ulRunModuleChannelAssign(
        cMakeModuleAssignRequest(cDevice.m_ulDeviceID, cInfo, std::move(vecData), L"", bCanExport));
}

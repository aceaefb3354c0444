/*
 * Runs the file panels for a Mok device and passes the chosen path to the reader or writer that
 * fits. Saves go through shared helpers that receive the write step as a callback; loads choose
 * the reader by the file's extension, which also covers files of other families. Loading a library
 * has a further stage, a progress sheet armed before the upload starts. The module dialog only
 * builds its request here.
 */
#include "devices/mok/MokDeviceDialogs.h"

#include "core/CCore.h"
#include "core/CProgressDialogSlot.h"
#include "devices/FamilyWindows.h"
#include "devices/ModuleInfo.h"
#include "devices/mok/CMokDevice.h"
#include "devices/mok/MokDeviceWindows.h"
#include "platform/CPlatformServices.h"

#include <memory>
#include <string>

bool bSaveMokLibraryFile(CMokDevice& cDevice)
{
    return bSaveThroughPanel("moklib", [&](const std::wstring& strPath) { return cDevice.vWriteLibraryFile(strPath); });
}

bool bSaveMokPresetFile(CMokDevice& cDevice)
{
    return bSaveThroughPanel("mokpre", [&](const std::wstring& strPath) { return cDevice.vWritePresetFile(strPath); });
}

bool bSaveMokLockedPresetFile(CMokDevice& cDevice)
{
    return bSaveLockedPresetThroughPanel(cDevice, cDevice.m_cProcObjs, cDevice.m_cMemoryInfo, "moklpre",
                                         [&cDevice](const std::wstring& strPath, MokProcObjs& cImage,
                                                    MokDeviceMemoryInfo& cInfo, const CXPString& strPassword) {
                                             // Writes the image, header and password that the
                                             // helper hands over, not the device's own members, so
                                             // the device's current settings need not change for
                                             // the file.
                                             return cDevice.vWriteLockedPresetFile(strPath, cImage, cInfo, strPassword);
                                         });
}

bool bLoadMokLibraryFile(CMokDevice& cDevice)
{
    const std::wstring strPath = cWindowServices().strRunOpenPanel({{"moklib", "ravlib"}, {}});
    const bool bMok = bPathEndsWith(strPath, L".moklib");
    // A cancelled panel gives an empty path, which matches neither ending and returns false. A
    // chosen file with another ending returns true although nothing is read.
    if (!bMok && !bPathEndsWith(strPath, L".ravlib"))
        return !strPath.empty();
    // Armed before the sections go: the unit may take all of them before the sheet shows.
    cMokLibrarySheet().vArm(cDevice.m_ulDeviceID);
    const bool bSent = bMok ? cDevice.bReadLibraryFile(strPath) : cDevice.bImportRavLibraryFile(strPath);
    // The sheet has something to follow only if the read succeeded and the unit is online.
    // Otherwise it is disarmed, or it would stay armed for an upload that is not coming.
    if (bSent && cDevice.m_bOnline)
        cMokLibrarySheet().ulRun();
    else
        cMokLibrarySheet().vDisarm();
    return true;
}

bool bLoadMokPresetFile(CMokDevice& cDevice)
{
    // Read before the panel opens, as the user may have let go of the key by the time a file is
    // chosen.
    const bool bShift = cWindowServices().bIsShiftKeyDown();
    CFilePanelRequest cRequest{{"mokpre"}, {}};
    if (cDevice.bFirmwareAcceptsLockedSettings())
        cRequest.cFileTypes.emplace_back("moklpre");
    cRequest.cFileTypes.emplace_back("ravpre");
    cRequest.cFileTypes.emplace_back("pelmopre");
    const std::wstring strPath = cWindowServices().strRunOpenPanel(cRequest);
    if (strPath.empty())
        return false;
    // The ending alone decides the reader. A file with none of these endings is not read, yet the
    // result is still true because a file was chosen.
    if (bPathEndsWith(strPath, L".mokpre"))
        cDevice.vReadPresetFile(strPath);
    else if (bPathEndsWith(strPath, L".moklpre"))
    {
        if (bShift)
            cDevice.bLoadMokLockedPresetFile(strPath);
        else
            cDevice.vReadLockedPresetFile(strPath);
    }
    else if (bPathEndsWith(strPath, L".ravpre"))
        cDevice.vImportRavPresetFile(strPath);
    else if (bPathEndsWith(strPath, L".pelmopre"))
        cDevice.vImportPelmoPresetFile(strPath);
    return true;
}

void vLoadMokOutputChannelFile(CMokDevice& cDevice, uint32_t ulChannel)
{
    const std::wstring strPath = cWindowServices().strRunOpenPanel({{"mokopc", "ravopc", "pelmoopc"}, {}});
    // A cancelled panel leaves an empty path, which fits no branch, so the channel stays as it is.
    if (bPathEndsWith(strPath, L".mokopc"))
        cDevice.vReadOutputChannelFile(ulChannel, strPath);
    else if (bPathEndsWith(strPath, L".ravopc"))
        cDevice.vImportRavOutputChannelFile(ulChannel, strPath);
    else if (bPathEndsWith(strPath, L".pelmoopc"))
        cDevice.vImportPelmoOutputChannelFile(ulChannel, strPath);
}

bool vSaveMokOutputChannelFile(CMokDevice& cDevice, uint32_t ulChannel)
{
    return bSaveThroughPanel("mokopc", [&](const std::wstring& strPath)
                             { return cDevice.vWriteOutputChannelFile(ulChannel, strPath); });
}

uint32_t ulRunMokModuleAssignDialog(CMokDevice& cDevice, std::vector<uint8_t> vecData, const ModuleInfo& cInfo,
                                    bool bCanExport)
{
    // vecData is the function's own copy and is moved into the request, so it is empty or
    // unspecified afterwards and must not be used again.
    return cWindowServices().ulRunModuleChannelAssign(
        cMakeModuleAssignRequest(cDevice.m_ulDeviceID, cInfo, std::move(vecData), L"", bCanExport));
}

#include "devices/mok/MokSettingsFiles.h"

#include "core/CXPArchive.h"
#include "core/UserInterfaceBridge.h"
#include "devices/ProcObjsArchive.h"
#include "devices/SettingsFileAlerts.h"

namespace MokSettingsFiles
{
void OutputChannel::vTake(const MokProcObjs& cImage, uint32_t ulOutput)
{
    vTakeOutput(cImage, MokProcObjs::NUM_INPUTS + ulOutput, ulOutput);
    alFIR = cImage.m_alFIRCoefficients[ulOutput];
    strFIRName = cImage.m_astrFIRNames[ulOutput];
}

void OutputChannel::vGiveBlocks(MokProcObjs& cImage, uint32_t ulOutput) const
{
    vGiveOutput(cImage, MokProcObjs::NUM_INPUTS + ulOutput, ulOutput);
}

void OutputChannel::vSerialise(CXPArchive& cArchive, int32_t lVersion)
{
    vSerialiseBlocks(cArchive);
    if (lVersion < OUTPUT_CHANNEL_VERSION_WITH_FIR)
        return;
    if (cArchive.bIsStoring() || cArchive.bEnsureRemaining(sizeof(alFIR)))
        cArchive.bSerialise(alFIR);
    if (cArchive.bIsGood())
        strFIRName.bSerialise(cArchive);
}

bool bReadSettings(CXPArchive& cArchive, MokDeviceMemoryInfo& cInfo, MokProcObjs& cImage)
{
    return bReadSettingsRecords(cArchive, cInfo, cImage, vSerialiseMokDeviceMemoryInfo) && cImage.bIsValid();
}

bool bReadPresetFile(const std::wstring& strPath, MokDeviceMemoryInfo& cInfo, MokProcObjs& cImage)
{
    CXPArchive cArchive(strPath, CXPArchive::MODE_LOAD);
    return cArchive.bIsGood() && bReadSettings(cArchive, cInfo, cImage);
}

ELockedRead eReadLockedPresetFile(const std::wstring& strPath, CXPString& strBase64Password, MokDeviceMemoryInfo& cInfo,
                                  MokProcObjs& cImage)
{
    CXPArchive cArchive(strPath, CXPArchive::MODE_LOAD);
    int32_t lVersion = 0;
    if (!cArchive.bRead(lVersion))
        return ELockedRead::CORRUPT;
    if (lVersion != LOCKED_PRESET_VERSION)
        return ELockedRead::UNKNOWN_VERSION;
    if (!bReadKnownRecord(cArchive, [&] { strBase64Password.bSerialise(cArchive); }) ||
        !bReadSettings(cArchive, cInfo, cImage))
        return ELockedRead::CORRUPT;
    return ELockedRead::GOOD;
}

bool bReadOutputChannelFile(const std::wstring& strPath, OutputChannel& cChannel, int32_t& lVersion)
{
    CXPArchive cArchive(strPath, CXPArchive::MODE_LOAD);
    lVersion = 0;
    if (!cArchive.bRead(lVersion))
    {
        lVersion = 0;
        return false;
    }
    if (lVersion < 0 || lVersion > OUTPUT_CHANNEL_VERSION)
        return false;
    cChannel.vSerialise(cArchive, lVersion);
    return cArchive.bIsGood() && cChannel.bIsValid();
}

namespace
{
enum class ELibraryRead
{
    GOOD,
    UNKNOWN_VERSION,
    CORRUPT
};

ELibraryRead eReadLibraryFile(const std::wstring& strPath, Library& cLibrary)
{
    CXPArchive cArchive(strPath, CXPArchive::MODE_LOAD);
    if (!cArchive.bRead(cLibrary.lVersion))
        return ELibraryRead::CORRUPT;
    if (cLibrary.lVersion != LIBRARY_VERSION && cLibrary.lVersion != LIBRARY_VERSION_30)
        return ELibraryRead::UNKNOWN_VERSION;
    return bReadLibraryPresets(cArchive, cLibrary.abStored, cLibrary.ulSlots(), cLibrary.acInfo, cLibrary.cImages,
                               vSerialiseMokDeviceMemoryInfo)
               ? ELibraryRead::GOOD
               : ELibraryRead::CORRUPT;
}
} // namespace

bool bReadLibraryFile(const std::wstring& strPath, Library& cLibrary)
{
    switch (eReadLibraryFile(strPath, cLibrary))
    {
    case ELibraryRead::UNKNOWN_VERSION:
        bShowMessageBox(SettingsFileAlerts::UNRECOGNISED_VERSION, 0);
        return false;
    case ELibraryRead::CORRUPT:
        bShowMessageBox(SettingsFileAlerts::LIBRARY_CORRUPT, 0);
        return false;
    case ELibraryRead::GOOD:
        break;
    }
    return true;
}
} // namespace MokSettingsFiles

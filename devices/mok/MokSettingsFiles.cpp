/*
 * Reads Mok settings files into records the caller supplies, and moves one output's blocks between
 * such a record and an image. Preset and locked preset files end in the same settings-set reader,
 * which also asks the image whether it is valid. Output channel files are treated differently:
 * their values are held to ranges after loading instead of being refused. The library reader turns
 * its outcome into message boxes, while the others hand theirs back as a return value.
 */
#include "devices/mok/MokSettingsFiles.h"

#include "core/CXPArchive.h"
#include "core/UserInterfaceBridge.h"
#include "devices/ProcObjsArchive.h"
#include "devices/SettingsFileAlerts.h"

namespace MokSettingsFiles
{
// The shared blocks need both numberings, the channel (inputs first, so output 0 is channel
// NUM_INPUTS) and the output; the FIR arrays go by output alone.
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
    // A file of version 0 to 2 ends here, and alFIR and strFIRName keep what they held before the
    // load.
    if (lVersion < OUTPUT_CHANNEL_VERSION_WITH_FIR)
        return;
    // When loading, the coefficients are read only if the archive still holds all their bytes;
    // storing has nothing to measure and skips that test.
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
    // Tested before the password record is touched, so a file of another version is reported as
    // such and not as corrupt.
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
    // The refused number stays in lVersion: a file of version 4 gives false with 4, a file too
    // short gives false with 0.
    if (lVersion < 0 || lVersion > OUTPUT_CHANNEL_VERSION)
        return false;
    cChannel.vSerialise(cArchive, lVersion);
    if (!cArchive.bIsGood())
        return false;
    cChannel.vHoldToRanges();
    return true;
}

namespace
{
enum class ELibraryRead
{
    GOOD,
    UNKNOWN_VERSION,
    CUT,
    INVALID
};

ELibraryRead eReadLibraryFile(const std::wstring& strPath, Library& cLibrary, uint32_t& ulInvalid)
{
    CXPArchive cArchive(strPath, CXPArchive::MODE_LOAD);
    if (!cArchive.bRead(cLibrary.lVersion))
        return ELibraryRead::CUT;
    if (cLibrary.lVersion != LIBRARY_VERSION && cLibrary.lVersion != LIBRARY_VERSION_30)
        return ELibraryRead::UNKNOWN_VERSION;
    // ulSlots() depends on the version read above, so this call cannot move ahead of it: version 1
    // reads 30 slots, version 2 reads 100.
    if (!bReadLibraryPresetsCounting(cArchive, cLibrary.abStored, cLibrary.ulSlots(), cLibrary.acInfo, cLibrary.cImages,
                                     vSerialiseMokDeviceMemoryInfo, ulInvalid))
        return ELibraryRead::CUT;
    return ulInvalid == 0 ? ELibraryRead::GOOD : ELibraryRead::INVALID;
}
} // namespace

bool bReadLibraryFile(const std::wstring& strPath, Library& cLibrary, ETellInvalid eTell)
{
    uint32_t ulInvalid = 0;
    switch (eReadLibraryFile(strPath, cLibrary, ulInvalid))
    {
    case ELibraryRead::UNKNOWN_VERSION:
        SettingsFileAlerts::vRefuseVersion();
        return false;
    case ELibraryRead::CUT:
        bShowMessageBox(SettingsFileAlerts::LIBRARY_CORRUPT, 0);
        return false;
    case ELibraryRead::INVALID:
        // With three invalid slots, EACH shows the box three times and ONCE a single time.
        for (uint32_t ulTold = 0; ulTold < (eTell == ETellInvalid::EACH ? ulInvalid : 1); ++ulTold)
            bShowMessageBox(SettingsFileAlerts::LIBRARY_CORRUPT, 0);
        return false;
    case ELibraryRead::GOOD:
        break;
    }
    return true;
}
} // namespace MokSettingsFiles

// Every settings file a user saves, of every family and kind, through the save panel as the user reaches it.
#include "core/CCore.h"
#include "core/CFileSystemPath.h"
#include "devices/DocumentDevices.h"
#include "devices/hul/CHulDevice.h"
#include "devices/hul/HulDeviceDialogs.h"
#include "devices/jux/CJuxDevice.h"
#include "devices/jux/JuxDeviceDialogs.h"
#include "devices/mok/CMokDevice.h"
#include "devices/mok/MokDeviceDialogs.h"
#include "devices/rav/CRavDevice.h"
#include "devices/rav/RavDeviceDialogs.h"
#include "devices/tarsk/CTarskDevice.h"
#include "devices/tarsk/TarskDeviceDialogs.h"
#include "devices/wux/CWuxDevice.h"
#include "devices/wux/WuxDeviceDialogs.h"
#include "support/ArchiveBytes.h"
#include "support/CScriptedServices.h"
#include "support/FileWriteFaults.h"
#include "support/TestEnvironment.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace
{
// Runs a table of save functions from five device families and more against two disk faults and
// then an undisturbed disk, checking the result, the file, the alerts and the folder each time.
// Each row's save is wrapped into one common signature, so a single loop can drive them all. The
// loop adds a device to the shared core, plants an old file, and queues the window answers before
// calling the save, which takes its path from them. The same device, folder and file serve all
// three saves of a row, so each save starts from what the one before left.
constexpr const char* SETTINGS_SAVE_FAILED = "Save Failed - The file could not be written";
constexpr const char* MODULE_SAVE_FAILED = "Save Failed - The module file could not be written";

// TDevice is named explicitly at each use, which also lets a captureless lambda convert to the
// function pointer, as the Tarsk output channel row needs. The cast is to a reference, so a row
// whose type number yields another device class throws std::bad_cast instead of passing a null
// device.
template <typename TDevice> std::function<bool(CDevice&)> fnOn(bool (*pfnSave)(TDevice&))
{
    return [pfnSave](CDevice& cDevice) { return pfnSave(dynamic_cast<TDevice&>(cDevice)); };
}

// An output-channel save of the device's first output channel.
template <typename TDevice> std::function<bool(CDevice&)> fnOnFirstOutput(bool (*pfnSave)(TDevice&, uint32_t))
{
    // Channel numbers run through the inputs first, so the input count is the number of the first
    // output: with 4 inputs, numbered 0 to 3, it is 4.
    return [pfnSave](CDevice& cDevice) { return pfnSave(dynamic_cast<TDevice&>(cDevice), cDevice.ulGetNumInputs()); };
}

// Rows are filled by position, so the order of these fields must match the table. The failure text
// comes last because its default lets a row leave it out.
struct SaveCase
{
    const char* pchName;
    uint32_t ulDeviceType;
    // The file's type, as the save panel offers it.
    const char* pchFileType;
    // A locked preset is saved from the locks window first.
    bool bLocked;
    std::function<bool(CDevice&)> fnSave;
    const char* pchFailure = SETTINGS_SAVE_FAILED;
};

enum class EFault
{
    READ_ONLY_FOLDER,
    FULL_DISK
};

class SettingsFileSaveTest : public testing::Test
{
protected:
    CDevice& cAdd(uint32_t ulType) { return cAddToDocument(m_cCore, ulType); }

    // Answers the windows a save shows: the locks window of a locked preset, then the save panel.
    void vScriptSave(const SaveCase& cCase, const std::string& strPath)
    {
        // The answers must be queued before the save runs, and again for each save.
        if (cCase.bLocked)
            m_cServices.cWindow().vAnswerLockedPresetDialog(
                [](CLockedPresetEditor&) {
                    return CLockedPresetAnswer{true, "secret"};
                });
        m_cServices.cWindow().vAnswerSavePanel(strUtf8ToWide(strPath));
    }

    // Bare names in a set make the comparison independent of the order in which the directory is
    // listed, which is unspecified.
    static std::set<std::string> cNamesIn(const std::string& strFolder)
    {
        std::set<std::string> cNames;
        for (const auto& cEntry : std::filesystem::directory_iterator(strFolder))
            cNames.insert(cEntry.path().filename().string());
        return cNames;
    }

    // Declared before the core, so the scripted services exist before it is built and outlast its
    // destruction.
    CScopedScriptedServices m_cServices;
    CCore m_cCore;
};
} // namespace

TEST_F(SettingsFileSaveTest, AFailedSaveKeepsTheOldFileByteForByteAndSaysSo)
{
    const std::vector<SaveCase> acCases = {
        {"Rav library", 201, "ravlib", false, fnOn<CRavDevice>(vSaveRavLibraryFile)},
        {"Rav preset", 201, "ravpre", false, fnOn<CRavDevice>(vSaveRavPresetFile)},
        {"Rav locked preset", 201, "ravlpre", true, fnOn<CRavDevice>(vSaveRavLockedPresetFile)},
        {"Rav output channel", 201, "ravopc", false, fnOnFirstOutput<CRavDevice>(vSaveRavOutputChannelFile)},
        {"Tarsk library", 502, "tarsklib", false, fnOn<CTarskDevice>(bSaveTarskLibraryFile)},
        {"Tarsk preset", 502, "tarskpre", false, fnOn<CTarskDevice>(bSaveTarskPresetFile)},
        {"Tarsk output channel", 502, "pelmoopc", false,
         fnOn<CTarskDevice>([](CTarskDevice& cDevice) { return vSaveTarskOutputChannelFile(cDevice, 0); })},
        {"Mok library", 301, "moklib", false, fnOn<CMokDevice>(bSaveMokLibraryFile)},
        {"Mok preset", 301, "mokpre", false, fnOn<CMokDevice>(bSaveMokPresetFile)},
        {"Mok locked preset", 301, "moklpre", true, fnOn<CMokDevice>(bSaveMokLockedPresetFile)},
        {"Mok output channel", 301, "mokopc", false, fnOnFirstOutput<CMokDevice>(vSaveMokOutputChannelFile)},
        {"Jux library", 501, "pelmolib", false, fnOn<CJuxDevice>(bSaveJuxLibraryFileAs)},
        {"Jux preset", 501, "pelmopre", false, fnOn<CJuxDevice>(bSaveJuxPresetFileAs)},
        {"Jux locked preset", 501, "pelmolpre", true, fnOn<CJuxDevice>(bSaveJuxLockedPresetFileAs)},
        {"Jux output channel", 501, "pelmoopc", false, fnOnFirstOutput<CJuxDevice>(vSaveJuxOutputChannelFileAs)},
        {"Wux library", CWuxDevice::WUX_TYPE, "Wuxlib", false, fnOn<CWuxDevice>(bSaveWuxLibraryFile)},
        {"Wux preset", CWuxDevice::WUX_TYPE, "Wuxpre", false, fnOn<CWuxDevice>(bSaveWuxPresetFile)},
        {"Wux output channel", CWuxDevice::WUX_TYPE, "Wuxopc", false,
         fnOnFirstOutput<CWuxDevice>(vSaveWuxOutputChannelFile)},
        {"Wux module", CWuxDevice::WUX_TYPE, "KobMod", false, fnOn<CWuxDevice>(vExportWuxModuleFile),
         MODULE_SAVE_FAILED},
        {"Hul library", 226, "Hullib", false, fnOn<CHulDevice>(bSaveHulLibraryFile)},
        {"Hul preset", 226, "wempre", false, fnOn<CHulDevice>(bSaveHulPresetFile)},
        {"Hul locked preset", 226, "wemlpre", true, fnOn<CHulDevice>(bSaveHulLockedPresetFile)},
        {"Hul output channel", 226, "qebopc", false, fnOnFirstOutput<CHulDevice>(vSaveHulOutputChannelFile)},
    };
    // No writer would ever write these bytes.
    const ByteVector vecOld = {'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e', 0, 0xFF};
    for (const SaveCase& cCase : acCases)
    {
        CDevice& cDevice = cAdd(cCase.ulDeviceType);
        const std::string strFolder = strMakeTestFolder("saves");
        // The first row gives Show.ravlib.
        const std::string strName = std::string("Show.") + cCase.pchFileType;
        const std::string strPath = strFolder + "/" + strName;
        vWriteFile(strPath, vecOld);
        // The old file is not written again between the faults, so damage done by the first also
        // shows in the second row's checks.
        for (const EFault eFault : {EFault::READ_ONLY_FOLDER, EFault::FULL_DISK})
        {
            const std::string strRow =
                std::string(cCase.pchName) + (eFault == EFault::FULL_DISK ? ", full disk" : ", read-only folder");
            vScriptSave(cCase, strPath);
            bool bSaved = true;
            if (eFault == EFault::FULL_DISK)
            {
                // The old file has 10 bytes, so a limit of 4 is below even its size. The guard
                // lives only in this block, so the limit is gone before the checks read the file.
                const CScopedFileSizeLimit cFull(4);
                bSaved = cCase.fnSave(cDevice);
            }
            else
            {
                // Replacing the contents of an existing file needs no write permission on its
                // folder, so this case expects a save that must create or rename an entry there.
                const CScopedReadOnlyFolder cReadOnly(strFolder);
                bSaved = cCase.fnSave(cDevice);
            }
            EXPECT_FALSE(bSaved) << strRow;
            EXPECT_EQ(vecReadFile(strPath), vecOld) << strRow;
            // Comparing the whole list catches a missing alert, a wrong text and a second alert
            // alike.
            EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(), std::vector<std::string>{cCase.pchFailure}) << strRow;
            // A partly written temporary file left behind would appear here as an extra name.
            EXPECT_EQ(cNamesIn(strFolder), std::set<std::string>{strName}) << strRow;
        }
        // With nothing in the way the same save replaces the file and says nothing.
        vScriptSave(cCase, strPath);
        // This is the control run: it shows that the refusals above came from the faults and not
        // from a save that can never succeed.
        EXPECT_TRUE(cCase.fnSave(cDevice)) << cCase.pchName;
        EXPECT_NE(vecReadFile(strPath), vecOld) << cCase.pchName;
        EXPECT_TRUE(m_cServices.cWindow().vecTakeAlertTexts().empty()) << cCase.pchName;
        EXPECT_EQ(cNamesIn(strFolder), std::set<std::string>{strName}) << cCase.pchName;
    }
}

/*
 * Loads, exports and reorders modules, then checks the slots, output limits, display order, queued
 * records and files that result. TopModule and strModuleFile build the bytes of a module file,
 * strWrite puts them on disk and the device reads them by path; the round-trip test compares an
 * exported file with what the same builder gives. The fixture's window plays the user: questions,
 * file panels and passwords need their answers set before the call that asks, and it records
 * dialogs and alerts for the checks. Limits exist twice, live and as an edit copy, and an export
 * carries the edited ones to the live side.
 */
#include "devices/wux/CWuxDevice.h"

#include "WuxDeviceFixture.h"
#include "core/Base64.h"
#include "core/ModuleLibraryFixture.h"
#include "devices/wux/WuxDeviceDialogs.h"
#include "panels/wux/CWuxControlPanel.h"
#include "support/FileWriteFaults.h"
#include "support/TestEnvironment.h"

#include <fstream>
#include <iterator>
#include <string>

namespace
{
// One entry per way of the module, holding the index of the output it plays on, with -1 where
// there is no such way.
constexpr CModuleChannelSelection FIRST_TWO_OUTPUTS = {0, 1, -1, -1, -1, -1};

// A module file as the layout gives it: the archive word, then the Base64 text of the block as a string record.
// The block: format version 1, the description, then each way's limits and each way's output settings.
std::string strModuleFile(const ModuleInfo& cInfo, const std::vector<WuxOutputLimits>& vecLimits,
                          const std::vector<WuxOutputProcObjs>& vecOutputs)
{
    CXPArchive cBlock;
    cBlock.bWrite(int32_t{1});
    // Work on copies, here and in the loops, so the caller's data stays as given whatever a
    // serialiser does to its argument.
    ModuleInfo cCopy = cInfo;
    vSerialiseModuleInfo(cCopy, cBlock);
    // The limits of all ways come before the first way's output settings: a two-way block runs
    // limits, limits, output, output.
    for (WuxOutputLimits cLimits : vecLimits)
        cLimits.vSerialise(cBlock);
    for (WuxOutputProcObjs cOutput : vecOutputs)
        cOutput.vSerialise(cBlock);
    uint32_t ulLength = 0;
    // The archive's contents start with a four-byte word of their own. It is left out of the
    // encoded block, so the Base64 text begins at the format version.
    const auto pchBytes = cBlock.pchGetContents(ulLength);
    return strDataLineOfText(strBase64Encode(CXPString(std::string(pchBytes.get() + 4, ulLength - 4))).m_strString);
}

// A one-way top for output 3, file version 4, whose level is locked and limited.
struct TopModule
{
    // The initialisers below size both vectors to one way and run before this body, so entry 0
    // exists here.
    TopModule()
    {
        cInfo.m_strName = "Top";
        cInfo.m_strDescription = "Top";
        cInfo.m_strNotes = "Notes";
        cInfo.m_aucChannelOutputs = {2, 255, 255, 255, 255, 255};
        cInfo.m_ulNumber2 = 4;
        cInfo.m_cGUID = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6};
        // Minimum, maximum and lock word. Tests below follow this lock word through a load, where
        // it is either kept whole or reduced to 0x81.
        vecLimits[0].m_cLevel = {-1000, 600, 0x80000093};
        vecOutputs[0].vSetDefaults();
        vecOutputs[0].m_cLimiter.vApplyLevelOffset(2200);
        CControlMessage cLevel;
        // The new gain travels in m_lValue2 of an otherwise default message.
        cLevel.m_lValue2 = -450;
        vecOutputs[0].m_cGain.pcSetParameter(cLevel, false);
    }
    std::string strFile() const { return strModuleFile(cInfo, vecLimits, vecOutputs); }

    ModuleInfo cInfo;
    std::vector<WuxOutputLimits> vecLimits = std::vector<WuxOutputLimits>(1);
    std::vector<WuxOutputProcObjs> vecOutputs = std::vector<WuxOutputProcObjs>(1);
};

// Binary mode keeps the bytes unchanged for an exact comparison. A file that cannot be opened
// gives an empty string.
std::string strRead(const std::string& strPath)
{
    std::ifstream cFile(strPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(cFile), {});
}

// Widens byte by byte, which is right for ASCII paths only.
std::wstring strWide(const std::string& strPath)
{
    return std::wstring(strPath.begin(), strPath.end());
}

class CWuxDeviceModulesTest : public CWuxDeviceFixture
{
protected:
    std::string strWrite(const std::string& strName, const std::string& strBytes)
    {
        const std::string strPath = strMakeTestFolder("wuxmodules") + "/" + strName;
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anyone opens the returned path.
        std::ofstream(strPath, std::ios::binary) << strBytes;
        return strPath;
    }
    // Gives the slot numbers in display order; 255 stands for a position with no module.
    static std::vector<uint8_t> vecOrder(const CWuxDevice& cDevice)
    {
        return std::vector<uint8_t>(std::begin(cDevice.m_cMemoryInfo.ucModuleOrder),
                                    std::end(cDevice.m_cMemoryInfo.ucModuleOrder));
    }
};
} // namespace

TEST_F(CWuxDeviceModulesTest, ATwoWayModuleUnloadsTheModulesInItsWayAndTakesTheFirstFreeSlot)
{
    CWuxDevice& cDevice = cAddWux();
    // The question counts channels from 1 while the selection counts outputs from 0, so outputs 0
    // and 1 appear as channels 1 and 2.
    m_cServices.cWindow().vAnswerQuestion("Channel 1 is currently used by: Module 1\nChannel 2 is currently used by: "
                                          "Module 2\n\nThe above modules will be unloaded. Do you want to continue?",
                                          FIRST_BUTTON);
    EXPECT_TRUE(cDevice.bConfirmModuleLoad(FIRST_TWO_OUTPUTS));

    // Module data as the channel-assignment window holds it: the archive word and length word first.
    const std::string strBytes =
        std::string({2, 0, 0, 0, 0, 0, 0, 0}) +
        strModuleBytes(ModuleSpec{"Two-way", 1, {ModuleChannelSpec(), ModuleChannelSpec()}}, "Pair");
    cDevice.vLoadModule(reinterpret_cast<const uint8_t*>(strBytes.data()), static_cast<uint32_t>(strBytes.size()),
                        FIRST_TWO_OUTPUTS, true);
    // Unloading empties slots 0 and 1, so the first free slot is 0, and the new module holds both
    // outputs from there while slot 1 stays empty.
    const ModuleInfo& cLoaded = cDevice.m_acModules[0];
    EXPECT_EQ(cLoaded.m_ulNumChannels, 2u);
    EXPECT_EQ(cLoaded.m_strNotes.strGetString(), "Two-way");
    EXPECT_EQ(cLoaded.m_aucChannelOutputs, (std::array<uint8_t, 6>{0, 1, 255, 255, 255, 255}));
    EXPECT_FALSE(cDevice.bIsModuleSlotUsed(1));
    EXPECT_EQ(cDevice.m_acModules[2].m_strName.strGetString(), "Module 3");
    EXPECT_EQ(cDevice.lModuleSlotHolding(1), 0);
    // Taking out slots 0 and 1 moves 2 to 7 forward, then slot 0 joins behind them with the loaded
    // module, and 255 fills the position left over.
    EXPECT_EQ(vecOrder(cDevice), (std::vector<uint8_t>{2, 3, 4, 5, 6, 7, 0, 255}));
    EXPECT_TRUE(cDevice.bCanExportModule(0));

    // Cancel at the question leaves the device as it is.
    m_cServices.cWindow().vAnswerQuestion("", FIRST_BUTTON + 1);
    EXPECT_FALSE(cDevice.bConfirmModuleLoad({5, -1, -1, -1, -1, -1}));
    // With no output chosen nothing is asked.
    EXPECT_TRUE(cDevice.bConfirmModuleLoad({-1, -1, -1, -1, -1, -1}));
}

TEST_F(CWuxDeviceModulesTest, AModuleFileLoadedAndExportedComesBackOneVersionOn)
{
    CWuxDevice& cDevice = cAddWux();
    TopModule cTop;
    const std::string strPath = strWrite("Top.KobMod", cTop.strFile());
    const CModuleChannelSelection alOutput3 = {2, -1, -1, -1, -1, -1};
    cDevice.vLoadModuleFile(strWide(strPath), alOutput3, true);
    // Output 2 belonged to the module in slot 2. Unloading that module frees this slot, so the
    // file's module lands there again.
    ASSERT_EQ(cDevice.lModuleSlotHolding(2), 2);
    EXPECT_EQ(cDevice.m_acOutputLimits[2].m_cLevel.m_ulLockWord, 0x80000093u);
    EXPECT_EQ(cDevice.m_acLimitsEditCopy[2].m_cLevel.m_lMin, -1000);

    const std::string strExport = strMakeTestFolder("wuxmodules") + "/Out.KobMod";
    cDevice.cGetPanel().vSelectModule(2);
    m_cServices.cWindow().vAnswerSavePanel(strWide(strExport));
    vDispatch(cEdit(cDevice, -1, 0, 51, 0, 0, VALUE_FLAG, 1));
    // The export raises the version from 4 to 5. With that one change the builder must match the
    // exported file byte for byte, so the GUID, texts, limits and output settings all have to
    // survive both the load and the save.
    cTop.cInfo.m_ulNumber2 = 5;
    EXPECT_EQ(strRead(strExport), cTop.strFile());
    EXPECT_EQ(m_cServices.cWindow().m_cSavePanels.at(0).cFileTypes, std::vector<std::string>{"KobMod"});
    EXPECT_EQ(cDevice.cGetPanel().ulGetCurrentPage(), CWuxControlPanel::PAGE_MODULES);
    // Unprotected, it can be exported again.
    EXPECT_TRUE(cDevice.bCanExportModule(2));
}

// A module file made elsewhere whose values lie out of their ranges loads them held, as a unit's would be.
TEST_F(CWuxDeviceModulesTest, AModuleFilesValuesOutOfRangeLoadHeld)
{
    CWuxDevice& cDevice = cAddWux();
    TopModule cTop;
    // Both ends of the ranges are covered: the limiter time of 1 is too low and comes up to 100,
    // while the other values are too high and come down, such as a gain of 99999 to 1500 and a
    // delay of 2000000 to 1300000.
    vSetBlockValue(cTop.cInfo.m_cGain, 0, VALUE_GAIN, 99999);
    vSetBlockValue(cTop.cInfo.m_cDelay, 0, VALUE_DELAY, 2000000);
    WuxOutputProcObjs& cWay = cTop.vecOutputs[0];
    vSetBlockValue(cWay.m_cLimiter, 2, VALUE_TIME, 1);
    vSetBlockValue(cWay.m_acEQ[4], 5, VALUE_FLAG, 3);
    vSetBlockValue(cWay.m_cHighPass, 4, VALUE_MULTIPLE, 150);
    vSetBlockValue(cWay.m_acMixerGain[2], 0, VALUE_GAIN, 99999);
    cDevice.vLoadModuleFile(strWide(strWrite("Wide.KobMod", cTop.strFile())), {2, -1, -1, -1, -1, -1}, true);
    ASSERT_EQ(cDevice.lModuleSlotHolding(2), 2);
    const ModuleInfo& cModule = cDevice.m_acModules[2];
    EXPECT_EQ(lBlockValue(cModule.m_cGain, 0), 1500);
    EXPECT_EQ(lBlockValue(cModule.m_cDelay, 0), 1300000);
    const WuxOutputProcObjs& cOutput = cDevice.m_cProcObjs.m_acOutputs[2];
    EXPECT_EQ(lBlockValue(cOutput.m_cLimiter, 2), 100);
    EXPECT_EQ(lBlockValue(cOutput.m_acEQ[4], 5), 1);
    EXPECT_EQ(lBlockValue(cOutput.m_cHighPass, 4), 108);
    EXPECT_EQ(lBlockValue(cOutput.m_acMixerGain[2], 0), 1500);
    // Holding a value is not an error: the load ends with valid objects and no alert.
    EXPECT_TRUE(cDevice.m_cProcObjs.bIsValid());
    EXPECT_TRUE(m_cServices.cWindow().vecTakeAlertTexts().empty());
}

TEST_F(CWuxDeviceModulesTest, ADefaultModuleGetsARealGUIDAndAProtectedOneCannotBeExportedAgain)
{
    CWuxDevice& cDevice = cAddWux();
    const std::string strPath = strMakeTestFolder("wuxmodules") + "/Default.KobMod";
    cDevice.cGetPanel().vSelectModule(4);
    // m_strText is the module's password. Saving takes it from the staged copy to the live slot,
    // and from then on bCanExportModule refuses the module.
    cDevice.m_acStagedModules[4].m_strText = "secret";
    // Both rounds must end at version 1: the first save takes it from 0 to 1 and the second leaves
    // it there.
    for (int iRound = 0; iRound < 2; ++iRound)
    {
        {
            // The queue is cleared under the device's lock, and the inner block releases the lock
            // before the save runs. Clearing it in both rounds means the list checked at the end
            // holds the last save's records alone.
            CDeviceLock cLock(cDevice.m_cMutex);
            cDevice.vClearMessageQueue();
        }
        cDevice.vSaveModuleFile(strWide(strPath));
        EXPECT_EQ(cDevice.m_acModules[4].m_ulNumber2, 1u);
        const GUID& cGUID = cDevice.m_acModules[4].m_cGUID;
        // The last byte is left out because a default module's GUID is zeros except for that byte,
        // which is 5 for slot 4. A generated GUID must have something other than zero among the
        // first fifteen.
        EXPECT_FALSE(std::all_of(cGUID.begin(), cGUID.end() - 1, [](uint8_t ucByte) { return ucByte == 0; }));
    }
    EXPECT_FALSE(cDevice.bCanExportModule(4));
    // The slot and the limits of its output went to the unit.
    EXPECT_EQ(vecQueuedIDs(cDevice),
              (std::vector<uint32_t>{CWuxDevice::MSG_SET_MODULE_INFO, CWuxDevice::MSG_SET_CHANNEL_LIMITS}));
}

TEST_F(CWuxDeviceModulesTest, AnExportWhoseFileCannotBeWrittenChangesNothingOnTheDevice)
{
    CWuxDevice& cDevice = cAddWux();
    // Slot 4 holds output 4's default module; its protected edit and output 4's edited limits wait for the export.
    cDevice.cGetPanel().vSelectModule(4);
    cDevice.m_acStagedModules[4].m_strText = "secret";
    cDevice.m_acLimitsEditCopy[4].m_cLevel = {-1000, 600, 0x80000093};
    {
        CDeviceLock cLock(cDevice.m_cMutex);
        cDevice.vClearMessageQueue();
    }
    ASSERT_TRUE(cDevice.bCanExportModule(4));
    // Serialises slot 4 and the live limits of output 4 into bytes, so one comparison before and
    // after covers whatever the serialisers write, without naming fields.
    const auto fnModule = [&cDevice]
    {
        CXPArchive cArchive;
        ModuleInfo cCopy = cDevice.m_acModules[4];
        vSerialiseModuleInfo(cCopy, cArchive);
        WuxOutputLimits cLimits = cDevice.m_acOutputLimits[4];
        cLimits.vSerialise(cArchive);
        return vecArchiveContents(cArchive);
    };
    const ByteVector vecBefore = fnModule();
    const std::string strPath = strWrite("Kept.KobMod", "an earlier export");

    m_cServices.cWindow().vAnswerSavePanel(strWide(strPath));
    {
        // The file size limit makes the write fail. It lasts for this block only, so the later
        // export can succeed.
        const CScopedFileSizeLimit cFull(4);
        EXPECT_FALSE(vExportWuxModuleFile(cDevice));
    }
    EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(),
              std::vector<std::string>{"Save Failed - The module file could not be written"});
    // A failed export must leave the earlier file at that path whole, neither cut short nor
    // removed.
    EXPECT_EQ(strRead(strPath), "an earlier export");
    EXPECT_EQ(fnModule(), vecBefore);
    // The version stays 0, nothing is queued and the password remains staged, so the module still
    // counts as exportable and the export can be tried again.
    EXPECT_EQ(cDevice.m_acModules[4].m_ulNumber2, 0u);
    EXPECT_TRUE(vecQueuedIDs(cDevice).empty());
    EXPECT_TRUE(cDevice.bCanExportModule(4));

    // Written, the export takes effect: the file's version, the limits and the protection reach the device.
    m_cServices.cWindow().vAnswerSavePanel(strWide(strPath));
    // The same staged password and edited limits are used here without being set again, so the
    // failed attempt must not have lost them.
    EXPECT_TRUE(vExportWuxModuleFile(cDevice));
    EXPECT_NE(strRead(strPath), "an earlier export");
    EXPECT_EQ(cDevice.m_acModules[4].m_ulNumber2, 1u);
    EXPECT_EQ(cDevice.m_acOutputLimits[4].m_cLevel.m_ulLockWord, 0x80000093u);
    EXPECT_EQ(vecQueuedIDs(cDevice),
              (std::vector<uint32_t>{CWuxDevice::MSG_SET_MODULE_INFO, CWuxDevice::MSG_SET_CHANNEL_LIMITS}));
    EXPECT_FALSE(cDevice.bCanExportModule(4));
}

TEST_F(CWuxDeviceModulesTest, OnlyAModuleFileOpensAndAProtectedOneAsksItsPasswordWithShift)
{
    CWuxDevice& cDevice = cAddWux();
    TopModule cTop;
    cTop.cInfo.m_strText = "secret";
    const std::string strFile = cTop.strFile();
    const std::string strPath = strWrite("Top.KobMod", strFile);
    auto& cWindow = m_cServices.cWindow();
    struct Case
    {
        const char* pchName;
        std::string strPath;
        bool bShift;
        const char* pchPassword;
        size_t ulDialogs;
        bool bCanExport;
    };
    // The extension is matched by letter case, so "kobmod" opens nothing and raises no alert.
    // Without Shift a protected module still opens, but without the right to export it. With Shift
    // the password decides: a wrong one gives an alert and no dialog, the right one a dialog that
    // allows export.
    const Case acCases[] = {
        {"other letter case", strWrite("Top.kobmod", strFile), false, nullptr, 0, false},
        {"without Shift", strPath, false, nullptr, 1, false},
        {"wrong password", strPath, true, "guess", 0, false},
        {"right password", strPath, true, "secret", 1, true},
    };
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchName);
        // The window collects dialogs and alerts over its whole life, so both lists are emptied
        // before a case counts them.
        cWindow.m_cModuleAssignDialogs.clear();
        cWindow.m_cAlerts.clear();
        cWindow.m_bShiftKeyDown = cCase.bShift;
        cWindow.vAnswerOpenPanel(strWide(cCase.strPath));
        if (cCase.pchPassword != nullptr)
            cWindow.vAnswerPasswordDialog({true, cCase.pchPassword});
        vDispatch(cEdit(cDevice, -1, 0, 41, 0, 0, VALUE_FLAG, 1));
        ASSERT_EQ(cWindow.m_cModuleAssignDialogs.size(), cCase.ulDialogs);
        if (cCase.ulDialogs != 0)
        {
            EXPECT_EQ(cWindow.m_cModuleAssignDialogs[0].strFilename, strWide(cCase.strPath));
            EXPECT_EQ(cWindow.m_cModuleAssignDialogs[0].bCanExport, cCase.bCanExport);
        }
        EXPECT_EQ(cWindow.m_cAlerts.size(), std::string(cCase.pchName) == "wrong password" ? 1u : 0u);
    }

    // Loaded with its password, the module's locks on its output are lifted.
    cDevice.vLoadModuleFile(strWide(strPath), {2, -1, -1, -1, -1, -1}, true);
    // The word 0x80000093 loses 0x80000000, 0x10 and 0x2, which leaves 0x81. The same limits from
    // a module without a password, loaded above, keep the whole word.
    EXPECT_EQ(cDevice.m_acOutputLimits[2].m_cLevel.m_ulLockWord, 0x81u);
}

TEST_F(CWuxDeviceModulesTest, ADamagedModuleLoadsNothing)
{
    CWuxDevice& cDevice = cAddWux();
    const std::string strFile = TopModule().strFile();
    // Cutting 40 characters off the end leaves the encoded block incomplete.
    const std::string strPath = strWrite("Cut.KobMod", strFile.substr(0, strFile.size() - 40));
    cDevice.vLoadModuleFile(strWide(strPath), {2, -1, -1, -1, -1, -1}, true);
    // Output 2's old module must still be in its slot: a load that fails may not unload what it
    // was going to replace.
    EXPECT_EQ(cDevice.m_acModules[2].m_strName.strGetString(), "Module 3");
    EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
    ASSERT_EQ(m_cServices.cWindow().m_cAlerts.size(), 1u);
    EXPECT_EQ(m_cServices.cWindow().m_cAlerts[0].strInformative, "Load Failed - Module file corrupt");
}

TEST_F(CWuxDeviceModulesTest, TheDisplayOrderSwapsAddsAndRemovesSlots)
{
    CWuxDevice& cDevice = cAddWux();
    // The lock is held for the whole test, as the calls below change the order and the queue
    // directly.
    CDeviceLock cLock(cDevice.m_cMutex);
    cDevice.vSwapModulePositions(0, 7);
    EXPECT_EQ(vecOrder(cDevice), (std::vector<uint8_t>{7, 1, 2, 3, 4, 5, 6, 0}));
    EXPECT_EQ(vecQueuedIDs(cDevice).size(), 1u);
    // The argument is a slot number, not a position. The entries behind slot 3 close up and 255
    // fills the end; removing it a second time finds nothing and must not shorten the order
    // further.
    cDevice.vRemoveModuleFromOrder(3);
    cDevice.vRemoveModuleFromOrder(3);
    EXPECT_EQ(vecOrder(cDevice), (std::vector<uint8_t>{7, 1, 2, 4, 5, 6, 0, 255}));
    EXPECT_EQ(cDevice.lGetModuleAtPosition(7), -1);
    // Slot 0 was at position 7 after the swap and moved to 6 when slot 3 left. A slot that is not
    // in the order gives -1, as does an empty position.
    EXPECT_EQ(cDevice.lGetModulePosition(0), 6);
    EXPECT_EQ(cDevice.lGetModulePosition(3), -1);
    // The slot goes to the first free position, 7, and not back to where it was.
    cDevice.vAddModuleToOrder(3);
    EXPECT_EQ(cDevice.lGetModulePosition(3), 7);
}

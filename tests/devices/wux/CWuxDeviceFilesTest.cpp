/*
 * Saves and opens the device's settings files and checks the bytes on disk, the state afterwards,
 * the alerts shown and the messages queued for the unit. Input files come from a device's own
 * settings, edited where a case needs it, serialised into an archive and written to a test folder;
 * the device then loads them by path. Most tests run a table of cases with a fresh device for
 * each, so one case cannot colour the next. The common rule is all or nothing: a refused file
 * leaves settings and message queue as they were, while an accepted one replaces the settings and
 * is sent to the unit.
 */
#include "devices/wux/CWuxDevice.h"

#include "WuxDeviceFixture.h"
#include "core/Base64.h"
#include "devices/CommsMessageIDs.h"
#include "devices/RavProcObjs.h"
#include "devices/SettingsImageFixture.h"
#include "devices/WuxRecordFixture.h"
#include "devices/rav/RavDeviceMemoryInfo.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <cstring>

namespace
{
// Numbers of the messages counted in the queue after a load. 180 also comes back as the unit's
// answer, which moves the progress on.
constexpr uint32_t SET_CHANNEL_DATA = 180;
constexpr uint32_t SET_CHANNEL_LIMITS = 182;
constexpr uint32_t SET_MODULE_INFO = 178;

// Widens byte by byte without decoding, so it suits plain ASCII paths.
std::wstring strWide(const std::string& strPath)
{
    return std::wstring(strPath.begin(), strPath.end());
}

ByteVector vecBytesOf(CXPArchive& cArchive)
{
    return vecArchiveContents(cArchive);
}

// What a device's own settings hold: its thresholds lie at the family's level offset.
struct Settings
{
    WuxDeviceMemoryInfo cInfo;
    // The unique_ptr makes a Settings object movable but not copyable, which is why the edit
    // functions take it by reference.
    std::unique_ptr<WuxProcObjs> pcImage = std::make_unique<WuxProcObjs>();

    // Takes copies of the device's current settings, so later edits reach the file that is written
    // and not the device. The name must fit ucName, as strcpy does not check.
    explicit Settings(CWuxDevice& cDevice, const char* pchName = "Stage")
    {
        cInfo = cDevice.m_cMemoryInfo;
        *pcImage = cDevice.m_cProcObjs;
        std::strcpy(cInfo.ucName, pchName);
    }
    // The memory information has to come before the image: the layout has no tags, so a reader
    // depends on this order.
    void vWrite(CXPArchive& cArchive)
    {
        vSerialiseWuxDeviceMemoryInfo(cInfo, cArchive);
        pcImage->vSerialise(cArchive);
    }
    // Without a password this gives a plain preset. With one, a version word of 1 and the Base64
    // form of the password go in front of the same contents, which makes it a locked preset.
    ByteVector vecPreset(const char* pchPassword = nullptr)
    {
        CXPArchive cArchive;
        if (pchPassword != nullptr)
        {
            // The explicit type fixes the width: the version has to take four bytes in the file.
            cArchive.bWrite(uint32_t{1});
            CXPString strPassword = strBase64Encode(CXPString(pchPassword));
            strPassword.bSerialise(cArchive);
        }
        vWrite(cArchive);
        return vecBytesOf(cArchive);
    }
};

class CWuxDeviceFilesTest : public CWuxDeviceFixture
{
protected:
    // Returns the full path, so that writing a file and loading it can be nested in one call. A
    // file of the same name is replaced.
    std::string strWrite(const std::string& strName, const ByteVector& vecBytes)
    {
        vWriteFile(strPath(strName), vecBytes);
        return strPath(strName);
    }
    std::string strPath(const std::string& strName) const { return m_strFolder + "/" + strName; }
    const std::string m_strFolder = strMakeTestFolder("wuxfiles");

    // A library: the version, 100 flags, then the given number of presets of the device's settings named
    // "Preset n".
    ByteVector vecLibrary(CWuxDevice& cDevice, uint32_t ulVersion, const std::array<uint8_t, 100>& abFlags,
                          uint32_t ulPresets, const std::function<void(uint32_t, Settings&)>& fnEdit = {})
    {
        // The number of presets is not stored in the file. It follows from the version, so a wrong
        // ulPresets gives a file that ends too early.
        CXPArchive cArchive;
        cArchive.bWrite(ulVersion);
        cArchive.bWriteBytes(abFlags.data(), abFlags.size());
        for (uint32_t ulPreset = 0; ulPreset < ulPresets; ++ulPreset)
        {
            Settings cSettings(cDevice, ("Preset " + std::to_string(ulPreset + 1)).c_str());
            // The edit gets the preset's index from 0 and runs before that preset is serialised;
            // an empty function leaves all presets as the device has them.
            if (fnEdit)
                fnEdit(ulPreset, cSettings);
            cSettings.vWrite(cArchive);
        }
        return vecBytesOf(cArchive);
    }

    // Reading the alerts also clears them, so a check sees what was shown since the last call.
    // Calling it twice in one check would find nothing the second time.
    std::vector<std::string> vecAlerts()
    {
        std::vector<std::string> vecTexts;
        for (const auto& cAlert : m_cServices.cWindow().m_cAlerts)
            vecTexts.push_back(cAlert.strInformative);
        m_cServices.cWindow().m_cAlerts.clear();
        return vecTexts;
    }
};
} // namespace

TEST_F(CWuxDeviceFilesTest, SavedFilesStartWithTheirLayoutsWords)
{
    CWuxDevice& cDevice = cAddWux();
    // Index 1 is preset 2, which puts the 1 in the second flag byte of the library.
    cDevice.m_abPresetPresent[1] = 1;
    cDevice.vSavePresetFile(strWide(strPath("Saved.Wuxpre")));
    cDevice.vSaveLibraryFile(strWide(strPath("Saved.Wuxlib")));
    cDevice.vSaveOutputChannelFile(9, strWide(strPath("Saved.Wuxopc")));
    ByteVector vecLibraryStart = {2, 0, 0, 0, 2, 0, 0, 0, 0, 1};
    // 4 bytes of archive word, 4 of version and 100 flags give 108; the first preset's record
    // starts right behind them.
    vecLibraryStart.resize(108, 0);
    vecLibraryStart.insert(vecLibraryStart.end(), {4, 0, 0, 0, 'P', 'r', 'e', 's', 'e', 't', ' ', '1', 0});
    const struct
    {
        const char* pchFile;
        ByteVector vecStart;
        size_t ulSize;
    } acCases[] = {
        // Archive word, record version 4, the name.
        {"Saved.Wuxpre", {2, 0, 0, 0, 4, 0, 0, 0, 'C', 'u', 'r', 'r', 'e', 'n', 't', ' ', 'S'}, 0},
        // Archive word, version 2, preset 2 present, then preset 1's record.
        {"Saved.Wuxlib", vecLibraryStart, 0},
        // Archive word, version 3, then the gain block's own version word; the 1,024 coefficients and an empty
        // name close it.
        {"Saved.Wuxopc", {2, 0, 0, 0, 3, 0, 0, 0, 1, 0, 0, 0}, 0},
    };
    for (const auto& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchFile);
        const ByteVector vecFile = vecReadFile(strPath(cCase.pchFile));
        // Has to stop the test for a short file, since the next line takes that many bytes from
        // its start.
        ASSERT_GE(vecFile.size(), cCase.vecStart.size());
        EXPECT_EQ(ByteVector(vecFile.begin(), vecFile.begin() + cCase.vecStart.size()), cCase.vecStart);
    }
}

TEST_F(CWuxDeviceFilesTest, APresetIsWrittenAndReadByteForByteAsTheLayoutsGiveIt)
{
    // The archive word; the memory information, version 4 and 300 bytes, all zero but the module order 0 to 7;
    // then the image, every input, output and routing entry behind its own version word.
    const auto fnPreset = [](const CImageFixture& cImage)
    {
        CByteBuilder cBytes;
        // The zero part is 64 + 192 + 16 + 4 + 16 = 292 bytes; the eight bytes of module order
        // written next bring the memory information to 300.
        cBytes.cAddInt32(2).cAddInt32(4).cAddBytes(ByteVector(64 + 16 * 12 + 4 * 4 + 4 + 8 * 2, 0));
        for (uint8_t ucSlot = 0; ucSlot < 8; ++ucSlot)
            cBytes.cAddByte(ucSlot);
        cBytes.cAddBytes(cImage.vecBytes());
        return cBytes.vecGetBytes();
    };
    const ByteVector vecDefault = fnPreset(cWuxImageRecord(false));
    // The words and the memory information take 4 + 4 + 300 = 308 bytes, which leaves 44372 for
    // the image.
    ASSERT_EQ(vecDefault.size(), 44680u);
    // A spot check on one version word deep in the expected bytes, 248 bytes before the end, so
    // that a slip in the builder shows here and not as a difference in the saved file.
    EXPECT_EQ(ByteVector(vecDefault.begin() + 44432, vecDefault.begin() + 44436), (ByteVector{1, 0, 0, 0}));

    CWuxDevice& cDevice = cAddWux();
    {
        // The fixture's device is put back to plain default values, as the expected bytes are
        // those of default objects. The lock ends with the block, before the save starts.
        CDeviceLock cLock(cDevice.m_cMutex);
        cDevice.m_cMemoryInfo = WuxDeviceMemoryInfo{};
        cDevice.m_cProcObjs = WuxProcObjs();
    }
    cDevice.vSavePresetFile(strWide(strPath("Default.Wuxpre")));
    EXPECT_EQ(vecReadFile(strPath("Default.Wuxpre")), vecDefault);

    // A preset of the layout opens whole: every routing entry's selects moved away come back.
    {
        CDeviceLock cLock(cDevice.m_cMutex);
        for (WuxRoutingEntry& acEntry : cDevice.m_cProcObjs.m_acRouting)
            ::vSetValue(acEntry[2], 0, ::lValueOf(acEntry[2], 0) + 1);
    }
    cDevice.vLoadPresetFile(strWide(strWrite("Layout.Wuxpre", vecDefault)));
    EXPECT_TRUE(vecAlerts().empty());
    // Compares the stored form of the whole image and not single values, so a block that was left
    // out would show as well.
    EXPECT_EQ(vecStoreImage(cDevice.m_cProcObjs), cWuxImageRecord(false).vecBytes());
}

TEST_F(CWuxDeviceFilesTest, APresetSavedFromOneDeviceOpensOnAnotherWithItsThresholdsAndIsSavedAlike)
{
    CWuxDevice& cFrom = cAddWux();
    // Thresholds near the top of their span: -4 dB, 0 dB and +2 dB on the unit.
    vSetBlockValue(cFrom.m_cProcObjs.m_acInputs[2].m_cCompressor, 0, VALUE_GAIN, 1800);
    vSetBlockValue(cFrom.m_cProcObjs.m_acInputs[3].m_acDEQ[1], 5, VALUE_GAIN, 2200);
    vSetBlockValue(cFrom.m_cProcObjs.m_acOutputs[1].m_cLimiter, 1, VALUE_GAIN, 2000);
    vSetBlockValue(cFrom.m_cProcObjs.m_acInputs[4].m_cGain, 0, VALUE_GAIN, -450);
    // The name travels inside the preset; finding it on the second device shows that the memory
    // information was taken along with the image.
    std::strcpy(cFrom.m_cMemoryInfo.ucName, "Stage");
    cFrom.vSavePresetFile(strWide(strPath("Stage.Wuxpre")));

    CWuxDevice& cTo = cAddWux();
    // State that does not come from the file and has to be reset by the load: the current preset,
    // a module joined to two channels and an equaliser bypass. With default values here the checks
    // further down would prove nothing.
    cTo.m_cDeviceInfo.ucCurrentPreset = 5;
    cTo.m_acModules[3].m_ulNumChannels = 2;
    cTo.m_abEQBypassAll[2] = 1;
    cTo.vLoadPresetFile(strWide(strPath("Stage.Wuxpre")));
    EXPECT_TRUE(vecAlerts().empty());
    EXPECT_EQ(std::string(cTo.m_cMemoryInfo.ucName), "Stage");
    EXPECT_EQ(lValueOf(cTo, 2, CWuxDevice::OBJECT_COMPRESSOR, 0), 1800);
    EXPECT_EQ(lValueOf(cTo, 3, CWuxDevice::OBJECT_DEQ, 5, 1), 2200);
    // Channels 0 to 7 are inputs and 8 to 15 outputs, so channel 9 is the output at index 1 that
    // was set above.
    EXPECT_EQ(lValueOf(cTo, 9, CWuxDevice::OBJECT_LIMITER, 1), 2000);
    // Settings opened from a file are no longer those of a stored preset, hence 0.
    EXPECT_EQ(cTo.m_cDeviceInfo.ucCurrentPreset, 0);
    EXPECT_EQ(cTo.m_acModules[3].m_ulNumChannels, 1u);
    EXPECT_EQ(cTo.m_abEQBypassAll[2], 0);
    // The record, 16 channels, 8 output limits and 8 modules with their failover sources go to the unit.
    const std::vector<uint32_t> vecIDs = vecQueuedIDs(cTo);
    // The record has to be the first message, ahead of the channels and modules.
    EXPECT_EQ(vecIDs.front(), 125u);
    EXPECT_EQ(std::count(vecIDs.begin(), vecIDs.end(), SET_CHANNEL_DATA), 16);
    EXPECT_EQ(std::count(vecIDs.begin(), vecIDs.end(), SET_CHANNEL_LIMITS), 8);
    EXPECT_EQ(std::count(vecIDs.begin(), vecIDs.end(), SET_MODULE_INFO), 8);
    EXPECT_EQ(std::count(vecIDs.begin(), vecIDs.end(), CWuxDevice::MSG_SET_MODULE_SOURCES), 8);

    // Saving again from the second device must give the same bytes, which covers every value the
    // single checks leave out.
    cTo.vSavePresetFile(strWide(strPath("Again.Wuxpre")));
    EXPECT_EQ(vecReadFile(strPath("Again.Wuxpre")), vecReadFile(strPath("Stage.Wuxpre")));
}

TEST_F(CWuxDeviceFilesTest, ADamagedOrOutOfRangePresetIsRefusedAndChangesNothing)
{
    CWuxDevice& cDevice = cAddWux();
    // Needed for its length alone: the cases subtract from it to work out where to cut.
    const ByteVector vecGood = Settings(cDevice).vecPreset();
    const struct
    {
        const char* pchName;
        // Level and delay are each set one step past their upper ends of 1500 and 1300000. They go
        // in through vPutUnheld, because the normal setter would hold them in range and the file
        // would be valid.
        std::function<void(Settings&)> fnEdit;
        // Bytes taken off the end of the file. The last case leaves 304 + 4 = 308: the archive
        // word, the record's version and its 300 bytes, with no image behind them.
        size_t ulCut;
    } acCases[] = {
        {"level past +15 dB", [](Settings& c) { vPutUnheld(c.pcImage->m_acInputs[0].m_cGain, 0, 1501); }, 0},
        {"delay past 1.3 s", [](Settings& c) { vPutUnheld(c.pcImage->m_acOutputs[7].m_cDelay, 0, 1300001); }, 0},
        {"cut short", {}, 10},
        {"record only", {}, vecGood.size() - 304 - 4},
    };
    for (const auto& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchName);
        Settings cSettings(cDevice);
        if (cCase.fnEdit)
            cCase.fnEdit(cSettings);
        ByteVector vecFile = cSettings.vecPreset();
        vecFile.resize(vecFile.size() - cCase.ulCut);
        // The stored form is taken before the load and the queue emptied, so that any change and
        // any message found afterwards must come from the refused file.
        const ByteVector vecBefore = vecStored(cDevice);
        cDevice.vClearMessageQueue();
        cDevice.vLoadPresetFile(strWide(strWrite("Bad.Wuxpre", vecFile)));
        EXPECT_EQ(vecStored(cDevice), vecBefore);
        EXPECT_TRUE(cDevice.m_cMessageQueue.empty());
        EXPECT_EQ(vecAlerts(), std::vector<std::string>{"Load Failed - Settings file corrupt"});
    }
}

// Settings a reader would refuse are not written: the save answers false and an earlier file stays as it was.
TEST_F(CWuxDeviceFilesTest, SettingsOutOfRangeAreNotWrittenAndAnEarlierFileIsKept)
{
    const struct
    {
        const char* pchName;
        const char* pchFile;
        // Puts one value out of range in the device itself, behind the setters that would hold it.
        std::function<void(CWuxDevice&)> fnSpoil;
        std::function<bool(CWuxDevice&, const std::wstring&)> fnSave;
    } acCases[] = {
        {"preset, a band's bypass byte", "Kept.Wuxpre",
         [](CWuxDevice& c) { vPutUnheld(c.m_cProcObjs.m_acInputs[2].m_acEQ[1], 13, 4, true); },
         [](CWuxDevice& c, const std::wstring& strPath) { return c.vSavePresetFile(strPath); }},
        {"library, a stored preset's compressor ratio", "Kept.Wuxlib",
         [](CWuxDevice& c)
         {
             // The flag at index 4 and the image numbered 5 belong to the same preset, as image 0
             // is the current settings.
             c.m_abPresetPresent[4] = 1;
             vPutUnheld(c.cGetImage(5).m_acInputs[0].m_cCompressor, 12, 40);
         },
         [](CWuxDevice& c, const std::wstring& strPath) { return c.vSaveLibraryFile(strPath); }},
        {"output channel, the limiter's attack", "Kept.Wuxopc",
         [](CWuxDevice& c) { vPutUnheld(c.m_cProcObjs.m_acOutputs[1].m_cLimiter, 4, 1); },
         [](CWuxDevice& c, const std::wstring& strPath) { return c.vSaveOutputChannelFile(9, strPath); }},
        {"output channel, the high-pass filter's type", "Kept.Wuxopc",
         [](CWuxDevice& c) { vPutUnheld(c.m_cProcObjs.m_acOutputs[1].m_cHighPass, 4, 150, true, true); },
         [](CWuxDevice& c, const std::wstring& strPath) { return c.vSaveOutputChannelFile(9, strPath); }},
    };
    for (const auto& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchName);
        CWuxDevice& cDevice = cAddWux();
        const std::string strFile = strWrite(cCase.pchFile, {'e', 'a', 'r', 'l', 'i', 'e', 'r'});
        // The first save has to succeed and replace the marker. It shows that path and settings
        // are good, so the later failure can only come from the spoiled value.
        EXPECT_TRUE(cCase.fnSave(cDevice, strWide(strFile)));
        EXPECT_NE(vecReadFile(strFile), (ByteVector{'e', 'a', 'r', 'l', 'i', 'e', 'r'}));
        // The marker goes back in, so the file can show whether the failed save touched it.
        strWrite(cCase.pchFile, {'e', 'a', 'r', 'l', 'i', 'e', 'r'});
        cCase.fnSpoil(cDevice);
        EXPECT_FALSE(cCase.fnSave(cDevice, strWide(strFile)));
        EXPECT_EQ(vecReadFile(strFile), (ByteVector{'e', 'a', 'r', 'l', 'i', 'e', 'r'}));
    }
}

TEST_F(CWuxDeviceFilesTest, ALockedPresetKeepsItsLocksUnlessItsPasswordIsGiven)
{
    CWuxDevice& cMaker = cAddWux();
    Settings cStage(cMaker);
    // One lock, on the gain of the output at index 2, tells the cases apart: kept without the
    // password, removed with it.
    cStage.pcImage->m_acOutputs[2].m_cGain.vSetLockByte(1);
    const std::string strFile = strWrite("Stage.Wuxlpre", cStage.vecPreset("secret"));
    ByteVector vecOtherVersion = cStage.vecPreset("secret");
    // Byte 4 is the low byte of the version word, right behind the archive word; it changes from 1
    // to 2.
    vecOtherVersion[4] = 2;
    const std::string strOther = strWrite("Other.Wuxlpre", vecOtherVersion);
    auto& cWindow = m_cServices.cWindow();
    const struct
    {
        const char* pchName;
        // A reference to one of the two path strings above, which outlive the table.
        const std::string& strPath;
        bool bWithPassword;
        // Null means that no answer is prepared for the password dialog. In the last case the
        // version alert is expected even so, so the refusal has to come from the version and not
        // from a password.
        const char* pchPassword;
        bool bLoaded;
        // The lock expected afterwards. A refused file also gives 0, because the fresh device has
        // no lock of its own.
        uint8_t ucLock;
        std::vector<std::string> vecAlerts;
    } acCases[] = {
        {"without the password", strFile, false, nullptr, true, 1, {}},
        {"right password", strFile, true, "secret", true, 0, {}},
        {"wrong password", strFile, true, "guess", false, 0, {"Load Failed - Password incorrect"}},
        {"another version", strOther, false, nullptr, false, 0, {"Load Failed - Unrecognised file version"}},
        {"another version with the password",
         strOther,
         true,
         nullptr,
         false,
         0,
         {"Load Failed - Unrecognised file version"}},
    };
    for (const auto& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchName);
        CWuxDevice& cDevice = cAddWux();
        if (cCase.pchPassword != nullptr)
            cWindow.vAnswerPasswordDialog({true, cCase.pchPassword});
        if (cCase.bWithPassword)
            EXPECT_EQ(cDevice.bLoadLockedPresetWithPassword(strWide(cCase.strPath)), cCase.bLoaded);
        else
            cDevice.vLoadLockedPresetFile(strWide(cCase.strPath));
        // Compares two truth values: the name is "Stage" exactly when the case expects a load.
        EXPECT_EQ(std::string(cDevice.m_cMemoryInfo.ucName) == "Stage", cCase.bLoaded);
        EXPECT_EQ(cDevice.m_cProcObjs.m_acOutputs[2].m_cGain.ucGetLockByte(), cCase.ucLock);
        EXPECT_EQ(cDevice.m_cMessageQueue.empty(), !cCase.bLoaded);
        EXPECT_EQ(vecAlerts(), cCase.vecAlerts);
    }
}

TEST_F(CWuxDeviceFilesTest, ALibraryTakesEveryPresetSendsTheStoredOnesAndDeletesTheOthers)
{
    CWuxDevice& cFrom = cAddWux();
    cFrom.m_abPresetPresent[1] = 1;
    std::strcpy(cFrom.m_acPresetMemoryInfo[1].ucName, "Hall");
    // Image 2 belongs to the preset with flag and name at index 1, so flag, name and compressor
    // threshold all describe preset 2.
    vSetBlockValue(cFrom.cGetImage(2).m_acInputs[5].m_cCompressor, 0, VALUE_GAIN, 1700);
    // A flag of 2 instead of 1: the preset is stored and sent like the other, but it is left out
    // of the progress total further down.
    cFrom.m_abPresetPresent[6] = 2;
    cFrom.vSaveLibraryFile(strWide(strPath("Show.Wuxlib")));

    CWuxDevice& cTo = cAddWux();
    // A preset that the library does not have. Its flag must be gone after the load, as the
    // library's flags replace the device's.
    cTo.m_abPresetPresent[40] = 1;
    EXPECT_TRUE(cTo.vLoadLibraryFile(strWide(strPath("Show.Wuxlib"))));
    EXPECT_EQ(cTo.m_abPresetPresent, cFrom.m_abPresetPresent);
    EXPECT_EQ(std::string(cTo.m_acPresetMemoryInfo[1].ucName), "Hall");
    EXPECT_EQ(lBlockValue(cTo.cGetImage(2).m_acInputs[5].m_cCompressor, 0), 1700);
    // Presets 2 and 7 go whole; the other 98 are deleted by index.
    std::vector<uint32_t> vecIDs = vecQueuedIDs(cTo);
    // Two presets of 16 channels each give 32; 8 output limits and 8 modules per preset give 16 of
    // each.
    EXPECT_EQ(std::count(vecIDs.begin(), vecIDs.end(), SET_CHANNEL_DATA), 32);
    EXPECT_EQ(std::count(vecIDs.begin(), vecIDs.end(), SET_CHANNEL_LIMITS), 16);
    EXPECT_EQ(std::count(vecIDs.begin(), vecIDs.end(), SET_MODULE_INFO), 16);
    EXPECT_EQ(std::count(vecIDs.begin(), vecIDs.end(), CWuxDevice::MSG_SET_MODULE_SOURCES), 16);
    EXPECT_EQ(std::count(vecIDs.begin(), vecIDs.end(), DELETE_PRESET), 98);
    // Preset 1's delete, then preset 2's channel 0 behind its channel and preset words.
    const auto itRecord =
        std::find_if(cTo.m_cMessageQueue.begin(), cTo.m_cMessageQueue.end(),
                     [](const auto& pcMessage) { return pcMessage->m_ulMessageID == SET_CHANNEL_DATA; });
    // The iterator is used right after this, so the test must stop if no such message was queued.
    ASSERT_NE(itRecord, cTo.m_cMessageQueue.end());
    const ByteVector vecFirst = vecPayload(**itRecord);
    ASSERT_GE(vecFirst.size(), 8u);
    // The channel counts from 0 and the preset from 1, each as a four-byte word with the low byte
    // first.
    EXPECT_EQ(ByteVector(vecFirst.begin(), vecFirst.begin() + 8), ByteVector({0, 0, 0, 0, 2, 0, 0, 0}));
    const auto itDelete = std::find_if(cTo.m_cMessageQueue.begin(), cTo.m_cMessageQueue.end(),
                                       [](const auto& pcMessage) { return pcMessage->m_ulMessageID == DELETE_PRESET; });
    ASSERT_NE(itDelete, cTo.m_cMessageQueue.end());
    // Deletes carry the preset's index from 0, unlike the channel records above, so preset 1 is
    // sent as 0.
    EXPECT_EQ(vecBytes(**itDelete), vecWuxRecord(-1, 0, DELETE_PRESET, {0, 0, 0, 0}));
    // Only the preset flagged 1 counts towards the progress: its 16 channel records.
    EXPECT_EQ(cTo.m_ulLoadSteps, 16u);
    // The answers to channel records move the progress by one each, whatever their payload says;
    // three answers give 3 of 16.
    for (uint32_t ulAnswer = 0; ulAnswer < 3; ++ulAnswer)
        vReceive(cTo, SET_CHANNEL_DATA, {0, 0, 0, 0});
    EXPECT_EQ(cTo.m_ulLoadStepsDone, 3u);

    // Flags, names and images must come through unchanged, including the flag of 2, for both files
    // to be equal.
    cTo.vSaveLibraryFile(strWide(strPath("Again.Wuxlib")));
    EXPECT_EQ(vecReadFile(strPath("Again.Wuxlib")), vecReadFile(strPath("Show.Wuxlib")));
}

TEST_F(CWuxDeviceFilesTest, LibrariesOfOtherShapesLoadWhatTheirLayoutAllowsOrNothing)
{
    std::array<uint8_t, 100> abOne{};
    // Presets 1 and 41 are flagged. The second lies past the thirty presets of a version 1 library
    // but within the hundred of version 2.
    abOne[0] = 1;
    abOne[40] = 1;
    std::array<uint8_t, 100> abNone{};
    const struct
    {
        const char* pchName;
        uint32_t ulVersion;
        const std::array<uint8_t, 100>& abFlags;
        uint32_t ulPresets;
        std::function<void(uint32_t, Settings&)> fnEdit;
        // 100120 stands for firmware that cannot take locked settings; the cases without locks
        // leave it at 0.
        uint32_t ulFirmware;
        bool bLoaded;
        std::vector<std::string> vecAlerts;
        // Whether the device's own flags are replaced. It goes with bLoaded: a refused library
        // must leave the flags alone too.
        bool bFlagsTaken;
    } acCases[] = {
        // Thirty presets: only their flags are taken; preset 41's flag and record stay.
        {"version 1", 1, abOne, 30, {}, 0, true, {}, true},
        {"another version", 3, abOne, 100, {}, 0, false, {"Load Failed - Unrecognised file version"}, false},
        {"no stored preset", 2, abNone, 100, {}, 0, false, {}, false},
        {"a stored preset out of range",
         2,
         abOne,
         100,
         [](uint32_t ulPreset, Settings& c)
         {
             // Index 40 is the flagged preset 41, so its gain of 1600, above the limit of 1500,
             // counts and the whole library is refused.
             if (ulPreset == 40)
                 vPutUnheld(c.pcImage->m_acOutputs[0].m_cGain, 0, 1600);
         },
         0,
         false,
         {"Load Failed - Library file corrupt"},
         false},
        {"a locked preset on older firmware",
         2,
         abOne,
         100,
         [](uint32_t ulPreset, Settings& c)
         {
             if (ulPreset == 40)
                 c.pcImage->m_acOutputs[0].m_cDelay.vSetLockByte(1);
         },
         100120,
         false,
         {"Cannot load locked settings into this firmware version - update firmware to latest version"},
         false},
        {"cut short", 2, abOne, 99, {}, 0, false, {"Load Failed - Library file corrupt"}, false},
    };
    for (const auto& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchName);
        CWuxDevice& cDevice = cAddWux();
        cDevice.m_cDeviceInfo.ulFirmwareVersion = cCase.ulFirmware;
        // Preset 4 is stored on the device but flagged in none of the libraries, so its flag shows
        // whether the flags were replaced.
        cDevice.m_abPresetPresent[3] = 1;
        const ByteVector vecFile = vecLibrary(cDevice, cCase.ulVersion, cCase.abFlags, cCase.ulPresets, cCase.fnEdit);
        // The file's presets are named "Preset n", so "Kept" would be overwritten as soon as
        // preset 41's record was taken.
        std::strcpy(cDevice.m_acPresetMemoryInfo[40].ucName, "Kept");
        EXPECT_EQ(cDevice.vLoadLibraryFile(strWide(strWrite("Shaped.Wuxlib", vecFile))), cCase.bLoaded);
        EXPECT_EQ(vecAlerts(), cCase.vecAlerts);
        EXPECT_EQ(cDevice.m_abPresetPresent[40], cCase.bFlagsTaken && cCase.ulPresets > 40 ? cCase.abFlags[40] : 0);
        // For the version 1 library the flag goes from 1 to 0; for the refused ones it stays 1.
        EXPECT_EQ(cDevice.m_abPresetPresent[3], cCase.bFlagsTaken ? 0 : 1);
        EXPECT_EQ(std::string(cDevice.m_acPresetMemoryInfo[40].ucName), "Kept");
        EXPECT_EQ(cDevice.m_cMessageQueue.empty(), !cCase.bLoaded);
    }
}

TEST_F(CWuxDeviceFilesTest, AnOutputChannelFileCarriesTheOutputsBlocksButNeverItsFIRCoefficients)
{
    CWuxDevice& cFrom = cAddWux();
    WuxOutputProcObjs& cOutput = cFrom.m_cProcObjs.m_acOutputs[1];
    vSetBlockValue(cOutput.m_cGain, 0, VALUE_GAIN, -700);
    vSetBlockValue(cOutput.m_cLimiter, 1, VALUE_GAIN, 1900);
    // A mark in the source's coefficients. The target has 3 in the same place, so a copied value
    // would show up as 77.
    cOutput.m_alFIRCoefficients[5] = 77;
    cFrom.vSaveOutputChannelFile(9, strWide(strPath("Out.Wuxopc")));
    // With a channel name set, the second file names a FIR file, and loading it has to tell the
    // user that the coefficients were not taken.
    cOutput.m_strChannelName = CXPString("horn.fir");
    cFrom.vSaveOutputChannelFile(9, strWide(strPath("Fir.Wuxopc")));
    // Version 2: the blocks alone.
    ByteVector vecVersion2 = vecReadFile(strPath("Out.Wuxopc"));
    // Changes the version byte alone. The coefficients and the name still follow the blocks, and a
    // version 2 reader has to finish without them.
    vecVersion2[4] = 2;
    ByteVector vecBad = vecReadFile(strPath("Out.Wuxopc"));
    // 4096 bytes are the size of 1,024 coefficients of four bytes, so the file ends before the
    // coefficients are complete. The blocks in front of them must then be refused as well.
    vecBad.resize(vecBad.size() - 4096);

    const struct
    {
        const char* pchName;
        std::string strPath;
        bool bLoaded;
        std::vector<std::string> vecAlerts;
    } acCases[] = {
        {"version 3", strPath("Out.Wuxopc"), true, {}},
        {"version 3 with a FIR file", strPath("Fir.Wuxopc"), true, {"FIR coefficients not loaded from file"}},
        {"version 2", strWrite("Two.Wuxopc", vecVersion2), true, {}},
        {"cut short", strWrite("Cut.Wuxopc", vecBad), false, {"Load Failed - Settings file corrupt"}},
    };
    for (const auto& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchName);
        CWuxDevice& cTo = cAddWux();
        cTo.m_cProcObjs.m_acOutputs[4].m_alFIRCoefficients[5] = 3;
        // The file was saved from channel 9 and goes to channel 12, the output at index 4: an
        // output's file is not tied to the channel it came from.
        cTo.vLoadOutputChannelFile(12, strWide(cCase.strPath));
        EXPECT_EQ(vecAlerts(), cCase.vecAlerts);
        EXPECT_EQ(lValueOf(cTo, 12, CWuxDevice::OBJECT_GAIN, 0), cCase.bLoaded ? -700 : 0);
        // 2200 is the limiter's threshold on a fresh device, which a refused file must leave in
        // place.
        EXPECT_EQ(lValueOf(cTo, 12, CWuxDevice::OBJECT_LIMITER, 1), cCase.bLoaded ? 1900 : 2200);
        EXPECT_EQ(cTo.m_cProcObjs.m_acOutputs[4].m_alFIRCoefficients[5], 3);
        // One output changes, so one channel record and one limits record are sent, in that order.
        const std::vector<uint32_t> vecSent = {SET_CHANNEL_DATA, SET_CHANNEL_LIMITS};
        EXPECT_EQ(vecQueuedIDs(cTo), cCase.bLoaded ? vecSent : std::vector<uint32_t>());
    }
}

TEST_F(CWuxDeviceFilesTest, RavFilesGiveEachWuxOutputItsRavOutputsProcessing)
{
    auto pcRav = std::make_unique<RavProcObjs>();
    RavDeviceMemoryInfo cRavInfo;
    std::strcpy(cRavInfo.ucName, "Rav Show");
    std::strcpy(cRavInfo.ucChannelNames[4], "Left");
    cRavInfo.ulSampleRate = 48000;
    cRavInfo.ucRoutingMode = 2;
    vSetBlockValue(pcRav->m_acHighPass[3], 2, VALUE_FREQUENCY, 12000);
    vSetBlockValue(pcRav->m_acLowPass[3], 2, VALUE_FREQUENCY, 1500000);
    // The Rav gains hold four inputs first and then the outputs, so output 3 is at 4 + 3. Its
    // filters and equaliser have arrays for the outputs alone and use 3 directly.
    vSetBlockValue(pcRav->m_acChannelGain[4 + 3], 0, VALUE_GAIN, -300);
    vSetBlockValue(pcRav->m_acOutputEQ[3][2], 1, VALUE_GAIN, 600);
    CXPArchive cPreset;
    vSerialiseRavDeviceMemoryInfo(cRavInfo, cPreset);
    pcRav->vSerialise(cPreset);
    CXPArchive cChannel;
    // An output channel file is a version word followed by the blocks of one output: gain, delay,
    // limiter, the equaliser bands, high-pass and low-pass. The order is fixed, as the blocks are
    // read back in turn.
    cChannel.bWrite(uint32_t{1});
    pcRav->m_acChannelGain[4 + 3].vSerialise(cChannel);
    pcRav->m_acDelay[4 + 3].vSerialise(cChannel);
    pcRav->m_acLimiter[3].vSerialise(cChannel);
    for (CFilterObj& cBand : pcRav->m_acOutputEQ[3])
        cBand.vSerialise(cChannel);
    pcRav->m_acHighPass[3].vSerialise(cChannel);
    pcRav->m_acLowPass[3].vSerialise(cChannel);

    CWuxDevice& cDevice = cAddWux();
    // A value the import has to clear: the whole of the current settings is replaced, so input 1
    // must read 0 afterwards and not -900.
    vSetBlockValue(cDevice.m_cProcObjs.m_acInputs[1].m_cGain, 0, VALUE_GAIN, -900);
    cDevice.vImportRavPresetFile(strWide(strWrite("Show.ravpre", vecBytesOf(cPreset))));
    EXPECT_TRUE(vecAlerts().empty());
    EXPECT_EQ(std::string(cDevice.m_cMemoryInfo.ucName), "Rav Show");
    EXPECT_EQ(std::string(cDevice.m_cMemoryInfo.ucChannelNames[4]), "Left");
    // Channel 12 is the output at index 4. The name the Rav file gives index 4 stays with index 4,
    // and this output has its default name.
    EXPECT_EQ(std::string(cDevice.m_cMemoryInfo.ucChannelNames[12]), "Output 5");
    EXPECT_EQ(cDevice.m_cMemoryInfo.ulSampleRate, 48000u);
    EXPECT_EQ(cDevice.m_cMemoryInfo.ucRoutingMode, 2);
    EXPECT_EQ(lBlockValue(cDevice.m_cProcObjs.m_acOutputs[3].m_cHighPass, 2), 12000);
    EXPECT_EQ(lBlockValue(cDevice.m_cProcObjs.m_acOutputs[3].m_cLowPass, 2), 1500000);
    // Output 3 of the Rav device becomes channel 8 + 3 = 11 here.
    EXPECT_EQ(lValueOf(cDevice, 11, CWuxDevice::OBJECT_GAIN, 0), -300);
    EXPECT_EQ(lValueOf(cDevice, 1, CWuxDevice::OBJECT_GAIN, 0), 0);

    // The same Rav output 3 now goes to channel 13, the output at index 5, so the target is chosen
    // by the caller and not by the file.
    cDevice.vImportRavOutputChannelFile(13, strWide(strWrite("Out.ravopc", vecBytesOf(cChannel))));
    EXPECT_TRUE(vecAlerts().empty());
    EXPECT_EQ(cDevice.ulGetOutputEQBandCount(5), 8u);
    EXPECT_EQ(lBlockValue(cDevice.m_cProcObjs.m_acOutputs[5].m_acEQ[2], 1), 600);
    EXPECT_EQ(lBlockValue(cDevice.m_cProcObjs.m_acOutputs[5].m_cHighPass, 2), 12000);
}

// An output level of -50 dB, within the gain block's own range and below the -30 dB floor of the output's limits
// entry, reaches the first output (channel 8) of the current settings or of preset 1 by every path that fills it from
// outside: each holds it within the entry.
TEST_F(CWuxDeviceFilesTest, AnOutputLevelBelowItsLimitsIsHeldWithinThemOnEveryPath)
{
    // Both in hundredths of a dB. The stray level is valid for the gain block itself, so a range
    // check on the block alone lets it pass; the limits entry has to catch it.
    constexpr int32_t STRAY_LEVEL = -5000;
    constexpr int32_t LIMITS_FLOOR = -3000;
    std::array<uint8_t, 100> abFirst{};
    // Flags preset 1 alone, the one set the library cases look at.
    abFirst[0] = 1;
    auto pcRav = std::make_unique<RavProcObjs>();
    vSetBlockValue(pcRav->m_acChannelGain[4], 0, VALUE_GAIN, STRAY_LEVEL);
    RavDeviceMemoryInfo cRavInfo;
    // Writes one whole Rav preset. The preset file uses it once and the library thirty times, with
    // the same stray output.
    const auto fnRavSettings = [&](CXPArchive& cArchive)
    {
        vSerialiseRavDeviceMemoryInfo(cRavInfo, cArchive);
        pcRav->vSerialise(cArchive);
    };
    const auto fnStray = [](Settings& cSettings)
    { vSetBlockValue(cSettings.pcImage->m_acOutputs[0].m_cGain, 0, VALUE_GAIN, STRAY_LEVEL); };
    const auto fnFile = [this](const std::string& strName, const ByteVector& vecBytes)
    { return strWide(strWrite(strName, vecBytes)); };

    const struct
    {
        const char* pchName;
        // The set to look at afterwards: 0 for the current settings, 1 for preset 1.
        uint32_t ulSet;
        std::function<void(CWuxDevice&)> fnFill;
    } acCases[] = {
        {"preset file", 0,
         [&](CWuxDevice& cDevice)
         {
             Settings cSettings(cDevice);
             // The copy is changed and not the device, so the stray level can reach the device
             // through the file alone.
             fnStray(cSettings);
             cDevice.vLoadPresetFile(fnFile("Stray.Wuxpre", cSettings.vecPreset()));
         }},
        {"locked preset file", 0,
         [&](CWuxDevice& cDevice)
         {
             Settings cSettings(cDevice);
             fnStray(cSettings);
             cDevice.vLoadLockedPresetFile(fnFile("Stray.Wuxlpre", cSettings.vecPreset("secret")));
         }},
        {"library file", 1,
         [&](CWuxDevice& cDevice)
         {
             cDevice.vLoadLibraryFile(
                 fnFile("Stray.Wuxlib", vecLibrary(cDevice, 2, abFirst, 100,
                                                   [&](uint32_t, Settings& cSettings) { fnStray(cSettings); })));
         }},
        {"Rav preset file", 0,
         [&](CWuxDevice& cDevice)
         {
             CXPArchive cArchive;
             fnRavSettings(cArchive);
             cDevice.vImportRavPresetFile(fnFile("Stray.ravpre", vecBytesOf(cArchive)));
         }},
        {"Rav library file", 1,
         [&](CWuxDevice& cDevice)
         {
             CXPArchive cArchive;
             cArchive.bWrite(uint32_t{1});
             cArchive.bWriteBytes(abFirst.data(), abFirst.size());
             // A Rav library has thirty presets behind its hundred flags; fewer would be a file
             // cut short.
             for (uint32_t ulPreset = 0; ulPreset < 30; ++ulPreset)
                 fnRavSettings(cArchive);
             cDevice.vImportRavLibraryFile(fnFile("Stray.ravlib", vecBytesOf(cArchive)));
         }},
        {"Rav output channel file", 0,
         [&](CWuxDevice& cDevice)
         {
             CXPArchive cArchive;
             cArchive.bWrite(uint32_t{1});
             pcRav->m_acChannelGain[4].vSerialise(cArchive);
             pcRav->m_acDelay[4].vSerialise(cArchive);
             pcRav->m_acLimiter[0].vSerialise(cArchive);
             for (CFilterObj& cBand : pcRav->m_acOutputEQ[0])
                 cBand.vSerialise(cArchive);
             pcRav->m_acHighPass[0].vSerialise(cArchive);
             pcRav->m_acLowPass[0].vSerialise(cArchive);
             cDevice.vImportRavOutputChannelFile(8, fnFile("Stray.ravopc", vecBytesOf(cArchive)));
         }},
        {"the unit's record of the current output", 0,
         [](CWuxDevice& cDevice)
         {
             CByteBuilder cRecord;
             // Channel 8, two zero words and the level at offset 12. The zeros that follow fill
             // the record to 552 bytes.
             cRecord.cAddInt32(8).cAddInt32(0).cAddInt32(0).cAddInt32(STRAY_LEVEL).cAddRepeated(552 - 16, 0);
             ByteVector vecRecord = cRecord;
             // No band in use.
             for (uint32_t ulBand = 0; ulBand < 16; ++ulBand)
                 std::fill_n(vecRecord.begin() + 32 + 24 * ulBand + 20, 4, 0xFF);
             vReceive(cDevice, CWuxDevice::MSG_GET_CHANNEL_DATA, vecRecord);
         }},
        {"the unit's section of preset 1's output", 1,
         [](CWuxDevice& cDevice)
         {
             ByteVector vecSection;
             {
                 CDeviceLock cLock(cDevice.m_cMutex);
                 // Takes the device's own record as a template, which gives a section of the right
                 // length with valid contents. The lock is held while it is built and released
                 // before the device receives it.
                 vecSection = vecPayload(*cDevice.pcBuildChannelDataMessage(8, 1));
             }
             // Overwrites the first 16 bytes with 0, channel 8, 0 and the stray level. The
             // temporary vector lives until the end of this statement, so its begin() stays good
             // for the copy.
             std::copy_n(
                 CByteBuilder().cAddInt32(0).cAddInt32(8).cAddInt32(0).cAddInt32(STRAY_LEVEL).vecGetBytes().begin(), 16,
                 vecSection.begin());
             vReceive(cDevice, GET_PRESET_DATA, vecSection);
         }},
    };
    for (const auto& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchName);
        CWuxDevice& cDevice = cAddWux();
        cCase.fnFill(cDevice);
        // Some paths may leave work on the queue, so it is run before the level is read.
        m_cServices.cQueue().ulRunPending();
        // The level is held without a word to the user: a stray value here is no reason to refuse
        // the file.
        EXPECT_EQ(vecAlerts(), std::vector<std::string>{});
        CDeviceLock cLock(cDevice.m_cMutex);
        // as_const selects the const access to the set, so reading it cannot change it.
        EXPECT_EQ(lBlockValue(std::as_const(cDevice).cGetImage(cCase.ulSet).m_acOutputs[0].m_cGain, 0), LIMITS_FLOOR);
    }
}

TEST_F(CWuxDeviceFilesTest, TheFileButtonsOfferTheFamilysFilesAndOpenOnlyTheirExtensions)
{
    CWuxDevice& cDevice = cAddWux();
    // The extension is in lower case on purpose. The file types are compared with case, so this
    // file is not opened although its contents are valid.
    const std::string strFile = strWrite("Stage.wuxpre", Settings(cDevice).vecPreset());
    auto& cWindow = m_cServices.cWindow();
    cWindow.vAnswerOpenPanel(strWide(strFile));
    vDispatch(cEdit(cDevice, -1, 0, 25, 0, 0, VALUE_FLAG, 1));
    // The name is still the default one, which shows that the file was turned away.
    EXPECT_EQ(std::string(cDevice.m_cMemoryInfo.ucName), "Current Settings");
    EXPECT_EQ(cWindow.m_cOpenPanels.at(0).cFileTypes, (std::vector<std::string>{"Wuxpre", "Wuxlpre", "ravpre"}));

    // Firmware before locked settings offers no locked presets.
    cDevice.m_cDeviceInfo.ulFirmwareVersion = 100120;
    // The same contents under the exact extension open, so the refusal above was due to the name
    // alone.
    cWindow.vAnswerOpenPanel(strWide(strWrite("Stage.Wuxpre", Settings(cDevice).vecPreset())));
    vDispatch(cEdit(cDevice, -1, 0, 25, 0, 0, VALUE_FLAG, 2));
    EXPECT_EQ(std::string(cDevice.m_cMemoryInfo.ucName), "Stage");
    EXPECT_EQ(cWindow.m_cOpenPanels.at(1).cFileTypes, (std::vector<std::string>{"Wuxpre", "ravpre"}));

    cWindow.vAnswerSavePanel(strWide(strPath("Saved.Wuxlib")));
    vDispatch(cEdit(cDevice, -1, 0, 29, 0, 0, VALUE_FLAG, 1));
    EXPECT_EQ(cWindow.m_cSavePanels.at(0).cFileTypes, std::vector<std::string>{"Wuxlib"});
    cWindow.vAnswerOpenPanel(strWide(strPath("Saved.Wuxlib")));
    vDispatch(cEdit(cDevice, -1, 0, 30, 0, 0, VALUE_FLAG, 1));
    // The third open panel of the test, after the two for presets. No type for locked libraries is
    // offered.
    EXPECT_EQ(cWindow.m_cOpenPanels.at(2).cFileTypes, (std::vector<std::string>{"Wuxlib", "ravlib"}));

    // With Shift a preset carrying locks is not saved again.
    cDevice.m_cProcObjs.m_acOutputs[2].m_cGain.vSetLockByte(1);
    cWindow.m_bShiftKeyDown = true;
    vDispatch(cEdit(cDevice, -1, 0, 26, 0, 0, VALUE_FLAG, 1));
    EXPECT_EQ(vecAlerts(), std::vector<std::string>{"Cannot re-lock a preset with locked parameters"});
    // Still the one panel from the library save: the refusal has to come before the user is asked
    // for a file name.
    EXPECT_EQ(cWindow.m_cSavePanels.size(), 1u);
}

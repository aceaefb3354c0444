/*
 * Exercises one Wux device and its records purely in memory: the defaults it starts with, its
 * document, its snapshots and the layout of its information record. Most tests change fields
 * directly, store them through an archive, read the bytes into a second device or recall them, and
 * then compare. Byte offsets are computed by serialising the neighbouring parts on their own, so
 * the order in which the device writes those parts is itself under test. The snapshot test also
 * compares the queued message IDs, so it depends on the order in which the device sends its
 * settings.
 */
#include "devices/wux/CWuxDevice.h"

#include "WuxDeviceFixture.h"
#include "core/CSnapshot.h"
#include "devices/CommsMessageIDs.h"
#include "panels/wux/CWuxControlPanel.h"

#include <cstring>

namespace
{
using CWuxDeviceTest = CWuxDeviceFixture;

// The length is bounded by the field, so a name that fills it without a terminating zero is not
// read past its end.
std::string strText(const char* pchField, size_t ulBytes)
{
    return std::string(pchField, strnlen(pchField, ulBytes));
}

// Parameter 1 of a gain block answers with its mute state: 1 is muted, 0 is heard.
int32_t lMuted(const CGainObj& cGain)
{
    CControlMessage cQuery;
    cQuery.m_lParameter = 1;
    return cGain.cGetParameter(cQuery).m_lValue;
}
} // namespace

TEST_F(CWuxDeviceTest, ANewDeviceHasItsDefaultSettingsPresetsAndModules)
{
    CWuxDevice& cDevice = cAddWux();
    EXPECT_EQ(strText(cDevice.m_cMemoryInfo.ucName, 64), "Current Settings");
    for (uint32_t ulPreset = 0; ulPreset < CWuxDevice::NUM_PRESETS; ++ulPreset)
    {
        EXPECT_EQ(strText(cDevice.m_acPresetMemoryInfo[ulPreset].ucName, 64), "Preset " + std::to_string(ulPreset + 1));
        EXPECT_EQ(cDevice.m_abPresetPresent[ulPreset], 0);
    }
    EXPECT_EQ(cDevice.ulGetLoadedModuleCount(), 8U);
    for (uint32_t ulSlot = 0; ulSlot < 8; ++ulSlot)
    {
        // Slot n starts out feeding output n, and the last byte of its GUID is n + 1, which keeps
        // the default modules distinct.
        const ModuleInfo& cModule = cDevice.m_acModules[ulSlot];
        EXPECT_EQ(cModule.m_strName.strGetString(), "Module " + std::to_string(ulSlot + 1));
        EXPECT_EQ(cModule.m_aucChannelOutputs[0], ulSlot);
        EXPECT_EQ(cModule.m_cGUID.back(), ulSlot + 1);
        EXPECT_EQ(cDevice.m_abCanExport[ulSlot], 1);
    }
    // Output 1 hears mixer inputs 0, 2, 4 and 6; output 2 the odd ones.
    for (uint32_t ulInput = 0; ulInput < 8; ++ulInput)
    {
        // For input 3, 3 % 2 gives 1, so output 1 has it muted, while 1 - 1 gives 0 and output 2
        // hears it.
        EXPECT_EQ(lMuted(cDevice.m_cProcObjs.m_acOutputs[0].m_acMixerGain[ulInput]), static_cast<int32_t>(ulInput % 2));
        EXPECT_EQ(lMuted(cDevice.m_cProcObjs.m_acOutputs[1].m_acMixerGain[ulInput]),
                  static_cast<int32_t>(1 - ulInput % 2));
    }
    EXPECT_EQ(cDevice.strGetChannelName(0).strGetString(), "Input A");
    EXPECT_EQ(cDevice.strGetChannelName(15).strGetString(), "Output 8");
    // Channels run from 0 to 15, so 16 is the first index past the end and must give an empty
    // name.
    EXPECT_EQ(cDevice.strGetChannelName(16).strGetString(), "");
    EXPECT_EQ(cDevice.cGetLogo().strGetName().strGetString(), "KobLogoRack");
    EXPECT_EQ(cDevice.m_cDeviceInfo.ulSampleRate, 96000U);
    EXPECT_EQ(cDevice.cGetPanel().ulGetSampleRate(), 96000U);
    EXPECT_EQ(cDevice.ulGetNumChannels(), 16U);
    EXPECT_EQ(cDevice.ulGetNumModuleSlots(), 8U);
}

TEST_F(CWuxDeviceTest, ADeviceOfAnotherTypeCodeHasNoChannelsAndTheDevicesShareOneWarningIcon)
{
    CWuxDevice& cWux = cAddWux();
    auto pcOther = std::make_unique<CWuxDevice>(&m_cCore, 501, 77, "Other", MACAddress{});
    // The reference is taken before the move below, which leaves pcOther empty.
    CWuxDevice& cOther = *pcOther;
    m_cCore.vAddDevice(std::move(pcOther), 0, false);
    EXPECT_EQ(cOther.ulGetNumInputs() + cOther.ulGetNumOutputs() + cOther.ulGetNumModuleSlots(), 0U);
    EXPECT_EQ(&cWux.cGetWarningIcon(), &cOther.cGetWarningIcon());
}

TEST_F(CWuxDeviceTest, TheDocumentKeepsTheStoredPresetsByIndexAndReadsBackTheSameRecord)
{
    CWuxDevice& cDevice = cAddWux();
    // Indexes with gaps between them show that a preset returns to its own index and not to its
    // position among the stored ones.
    cDevice.m_abPresetPresent[2] = 1;
    cDevice.m_abPresetPresent[6] = 1;
    std::strcpy(cDevice.m_acPresetMemoryInfo[6].ucName, "Evening");
    std::strcpy(cDevice.m_cDeviceInfo.szDeviceName, "Hall");
    cDevice.m_cDeviceInfo.ucMAC[5] = 9;
    cDevice.m_cDeviceInfo.ucIPMode = 1;
    const ByteVector vecDocument = vecStored(cDevice);

    CWuxDevice& cRead = cAddWux();
    CLoadArchive cArchive(vecDocument);
    cRead.vSerialise(*cArchive);
    ASSERT_TRUE(cArchive->bIsGood());
    EXPECT_EQ(cRead.m_abPresetPresent, cDevice.m_abPresetPresent);
    EXPECT_EQ(strText(cRead.m_acPresetMemoryInfo[6].ucName, 64), "Evening");
    EXPECT_EQ(cRead.m_cMACAddress[5], 9);
    // The network fields are not kept.
    EXPECT_EQ(cRead.m_cDeviceInfo.ucIPMode, 0);
    cRead.m_cDeviceInfo.ucIPMode = 1;
    EXPECT_EQ(vecStored(cRead), vecDocument);

    // Behind the header: version 1, the information record (86 bytes), then the image and memory information;
    // the preset count and the first index follow them.
    CXPArchive cHeader;
    // The qualified call writes the base class's part alone, so its length is where the device's
    // own part begins. The archive's leading version word counts here, because the document starts
    // with one too.
    cRead.CDevice::vSerialise(cHeader);
    const size_t ulBody = vecArchiveContents(cHeader).size();
    // The first 1 is the device's version; the second is the version word that opens the
    // information record.
    EXPECT_EQ(ByteVector(vecDocument.begin() + static_cast<std::ptrdiff_t>(ulBody),
                         vecDocument.begin() + static_cast<std::ptrdiff_t>(ulBody) + 8),
              CByteBuilder().cAddInt32(1).cAddInt32(1).vecGetBytes());
    CXPArchive cSettings;
    cDevice.m_cProcObjs.vSerialise(cSettings);
    vSerialiseWuxDeviceMemoryInfo(cDevice.m_cMemoryInfo, cSettings);
    // Four bytes of version and 86 of information record precede the settings. The 4 taken off is
    // the version word of the separate archive cSettings, which the document does not repeat
    // there.
    const size_t ulCountAt = ulBody + 4 + 86 + vecArchiveContents(cSettings).size() - 4;
    // The two words are equal by coincidence of the data: two presets are stored, and the first of
    // them has index 2.
    EXPECT_EQ(ByteVector(vecDocument.begin() + static_cast<std::ptrdiff_t>(ulCountAt),
                         vecDocument.begin() + static_cast<std::ptrdiff_t>(ulCountAt) + 8),
              CByteBuilder().cAddInt32(2).cAddInt32(2).vecGetBytes());
}

TEST_F(CWuxDeviceTest, ADocumentWithADamagedPresetIndexChangesNothing)
{
    CWuxDevice& cDevice = cAddWux();
    cDevice.m_abPresetPresent[99] = 1;
    std::strcpy(cDevice.m_cMemoryInfo.ucName, "Stored");
    ByteVector vecDocument = vecStored(cDevice);
    // The last preset's index word stands before its memory information and image.
    CXPArchive cTail;
    vSerialiseWuxDeviceMemoryInfo(cDevice.m_acPresetMemoryInfo[99], cTail);
    // Image 0 is the current settings, so the preset at index 99 has image 100.
    cDevice.cGetImage(100).vSerialise(cTail);
    // The first 4 drops the version word of cTail itself, the second steps back over the index
    // word.
    const size_t ulIndexAt = vecDocument.size() - (vecArchiveContents(cTail).size() - 4) - 4;
    // Confirms that the computed offset really hits the index before the byte is damaged.
    ASSERT_EQ(vecDocument[ulIndexAt], 99);
    vecDocument[ulIndexAt] = 100;

    CWuxDevice& cRead = cAddWux();
    CLoadArchive cArchive(vecDocument);
    cRead.vSerialise(*cArchive);
    EXPECT_FALSE(cArchive->bIsGood());
    // The name "Stored" lies ahead of the damaged index in the document, so a read that applied
    // fields as it went would fail here. The values must be held back until the whole document has
    // been accepted.
    EXPECT_EQ(strText(cRead.m_cMemoryInfo.ucName, 64), "Current Settings");
    EXPECT_EQ(cRead.m_abPresetPresent[99], 0);
}

TEST_F(CWuxDeviceTest, ASnapshotRecallsTheSettingsAndSendsThemWhateverItHeld)
{
    CWuxDevice& cDevice = cAddWux();
    cDevice.m_cDeviceInfo.ulFirmwareVersion = CWuxDevice::FIRMWARE_FIR;
    std::strcpy(cDevice.m_cMemoryInfo.ucName, "Snap");
    const std::unique_ptr<CSnapshotEntry> pcEntry = cDevice.pcCreateSnapshot();
    CXPArchive cContent;
    int32_t lVersion = 1;
    // An entry holds a version word, the memory information and the processing settings in this
    // order, and is one byte longer than these together.
    cContent.bWrite(lVersion);
    vSerialiseWuxDeviceMemoryInfo(cDevice.m_cMemoryInfo, cContent);
    cDevice.m_cProcObjs.vSerialise(cContent);
    EXPECT_EQ(pcEntry->m_cImage.size(), vecArchiveContents(cContent).size() + 1);

    std::strcpy(cDevice.m_cMemoryInfo.ucName, "Changed");
    // A recall also resets the current preset, so it starts from a value other than 0.
    cDevice.m_cDeviceInfo.ucCurrentPreset = 4;
    cDevice.vRecallSnapshot(*pcEntry);
    EXPECT_EQ(strText(cDevice.m_cMemoryInfo.ucName, 64), "Snap");
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 0);
    // Memory information, 16 channels, 8 limits, 8 modules with their failover sources and the empty FIR
    // configuration.
    std::vector<uint32_t> vecExpected{SET_MEMORY_INFO};
    vecExpected.insert(vecExpected.end(), 16, CWuxDevice::MSG_SET_CHANNEL_DATA);
    vecExpected.insert(vecExpected.end(), 8, CWuxDevice::MSG_SET_CHANNEL_LIMITS);
    vecExpected.insert(vecExpected.end(), 8, CWuxDevice::MSG_SET_MODULE_INFO);
    vecExpected.insert(vecExpected.end(), 8, CWuxDevice::MSG_SET_MODULE_SOURCES);
    vecExpected.push_back(SET_FIR_CONFIG);
    EXPECT_EQ(vecQueuedIDs(cDevice), vecExpected);

    // Without this the messages of the first recall would still be queued and spoil the second
    // comparison.
    cDevice.vClearMessageQueue();
    CSnapshotEntry cOtherVersion = *pcEntry;
    // Behind the archive's own version word.
    cOtherVersion.m_cImage[4] = 2;
    std::strcpy(cDevice.m_cMemoryInfo.ucName, "Kept");
    cDevice.vRecallSnapshot(cOtherVersion);
    EXPECT_EQ(strText(cDevice.m_cMemoryInfo.ucName, 64), "Kept");
    // An entry of another version leaves the settings alone, yet the recall still sends the full
    // set, now with the device's present values.
    EXPECT_EQ(vecQueuedIDs(cDevice), vecExpected);
}

TEST_F(CWuxDeviceTest, TheInformationRecordArchivesItsNameAndWordsButNotTheNetworkFields)
{
    WuxDeviceInfo cInfo;
    std::strcpy(cInfo.szDeviceName, "Stage");
    cInfo.ucMAC[0] = 0xAA;
    cInfo.ulFirmwareVersion = 10203004;
    cInfo.usPinCode = 7;
    cInfo.usLockMode = 2;
    cInfo.ucCurrentPreset = 5;
    cInfo.ucIPMode = 1;
    CXPArchive cArchive;
    vSerialiseWuxDeviceInfo(cInfo, cArchive);
    // The name is padded to 50 bytes (5 + 45) and the MAC address takes 8. The pin code and lock
    // mode share one word, the mode in the upper half: 7 + (2 << 16) is 131079. The last byte is
    // the current preset. In all 4 + 50 + 8 + 20 + 4 gives 86 bytes, the size the document test
    // counts on; the IP mode of 1 appears nowhere.
    const ByteVector vecExpected = CByteBuilder()
                                       .cAddInt32(1)
                                       .cAddChars("Stage")
                                       .cAddRepeated(45, 0)
                                       .cAddBytes({0xAA, 0, 0, 0, 0, 0, 0, 0})
                                       .cAddInt32(10203004)
                                       .cAddInt32(96000)
                                       .cAddInt32(0)
                                       .cAddInt32(7 + (2 << 16))
                                       .cAddInt32(0)
                                       .cAddBytes({0, 0, 64, 5});
    EXPECT_EQ(vecStoredRecord(cArchive), vecExpected);
}

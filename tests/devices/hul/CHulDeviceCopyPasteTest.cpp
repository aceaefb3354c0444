/*
 * Drives the copy, paste, load and save entries of the channel menu through vPasteSettings, whose
 * first argument picks the entry and whose second is the channel it was opened on. A copy lands in
 * a clipboard that belongs to the core shared by the fixture's devices, so one device can copy and
 * another paste. Each test puts distinctive values into a source, moves them, and reads the
 * target's blocks back. Several also compare the ids left in the target's message queue, since a
 * change must be sent to the unit as well as held in the document. Channels 0 and 1 are inputs and
 * outputs start at channel 2.
 */
#include "core/CClipboardRecords.h"
#include "core/CFileSystemPath.h"
#include "devices/SettingsImageFixture.h"
#include "devices/hul/HulDeviceFixture.h"
#include "support/TestEnvironment.h"

#include <cstring>
#include <string>
#include <vector>

namespace
{
class CHulDeviceCopyPasteTest : public CHulDeviceFixture
{
protected:
    // Reduces the queue to message ids in sending order, so one comparison checks both how many
    // messages a paste queued and their sequence, whatever their contents.
    static std::vector<uint32_t> vecIDs(const CHulDevice& cDevice)
    {
        std::vector<uint32_t> vecOut;
        for (const Queued& cMessage : vecQueued(cDevice))
            vecOut.push_back(cMessage.ulID);
        return vecOut;
    }
};
} // namespace

TEST_F(CHulDeviceCopyPasteTest, AnInputPastedOntoALinkedPairReachesBothWithItsName)
{
    CHulDevice& cDevice = cAddHul();
    // Three kinds of block and the name are set, so a paste that carried just one kind would fail.
    vSetValue(cDevice.m_cProcObjs.m_acChannelGain[0], 0, -700);
    vSetValue(cDevice.m_cProcObjs.m_acCompressor[0], 1, 4);
    vSetValue(cDevice.m_cProcObjs.m_acInputEQ[0][5], 2, 150000);
    std::strcpy(cDevice.m_cMemoryInfo.ucChannelNames[0], "Vocal");
    cDevice.vPasteSettings(3, 0);
    // Mask 0x03 has bits 0 and 1 set, and both members of the group hold the same mask. The link
    // is made after the copy, so it belongs to the target's state and not to what was copied.
    cDevice.m_cMemoryInfo.ucLinkMasks[0] = cDevice.m_cMemoryInfo.ucLinkMasks[1] = 0x03;
    // Input 0 is also the source. Clearing its gain means the -700 read from it below can come
    // only through the paste.
    vSetValue(cDevice.m_cProcObjs.m_acChannelGain[0], 0, 0);
    // The paste names input 1 alone; input 0 has to receive it through the link.
    cDevice.vPasteSettings(6, 1);
    for (uint32_t ulInput : {0u, 1u})
    {
        EXPECT_EQ(lValueOf(cDevice.m_cProcObjs.m_acChannelGain[ulInput], 0), -700) << ulInput;
        EXPECT_EQ(lValueOf(cDevice.m_cProcObjs.m_acCompressor[ulInput], 1), 4) << ulInput;
        EXPECT_EQ(lValueOf(cDevice.m_cProcObjs.m_acInputEQ[ulInput][5], 2), 150000) << ulInput;
        EXPECT_STREQ(cDevice.m_cMemoryInfo.ucChannelNames[ulInput], "Vocal") << ulInput;
    }
    // Linked inputs share one pair of messages: two in all, not two for each input.
    EXPECT_EQ(vecIDs(cDevice), (std::vector<uint32_t>{125, 126}));
    // Pasted onto an output, or as an output, it is nothing.
    cDevice.vPasteSettings(6, 2);
    cDevice.vPasteSettings(7, 3);
    // Still two: the ignored pastes queued nothing.
    EXPECT_EQ(cDevice.m_cMessageQueue.size(), 2u);
}

TEST_F(CHulDeviceCopyPasteTest, AnOutputCopiedFromOneModelIsPastedOntoAnotherTogetherOrEQOnly)
{
    CHulDevice& cSource = cAddHul(HUL_2_OUTPUTS);
    CHulDevice& cTarget = cAddHul(HUL_4_OUTPUTS);
    vSetValue(cSource.m_cProcObjs.m_acChannelGain[2], 0, -500);
    // Limiters and low-pass filters are indexed by output, gains by channel. Channel 2 is
    // therefore element 0 here, and channel 5 on the target is element 3, as 5 - 2 = 3.
    vSetValue(cSource.m_cProcObjs.m_acLimiter[0], 1, 30000);
    vSetValue(cSource.m_cProcObjs.m_acLowPass[0], 2, 900000);
    cSource.vPasteSettings(4, 2);
    // Entry 10 pastes the filters alone, so the low-pass arrives while the gain stays at 0. It
    // runs before the full paste of entry 7, which would hide the difference.
    cTarget.vPasteSettings(10, 5);
    EXPECT_EQ(lValueOf(cTarget.m_cProcObjs.m_acLowPass[3], 2), 900000);
    EXPECT_EQ(lValueOf(cTarget.m_cProcObjs.m_acChannelGain[5], 0), 0);
    cTarget.vPasteSettings(7, 5);
    EXPECT_EQ(lValueOf(cTarget.m_cProcObjs.m_acChannelGain[5], 0), -500);
    EXPECT_EQ(lValueOf(cTarget.m_cProcObjs.m_acLimiter[3], 1), 30000);
    // The queue adds up over both pastes: 126 from the filters alone, then 125 and 126 from the
    // full paste.
    EXPECT_EQ(vecIDs(cTarget), (std::vector<uint32_t>{126, 125, 126}));
    // Another family's copy empties the Hul clipboard: nothing more is pasted.
    m_cCore.vClearClipboardKinds();
    // Channel 4 has not been pasted onto before, so a gain of 0 proves that this call did nothing.
    cTarget.vPasteSettings(7, 4);
    EXPECT_EQ(lValueOf(cTarget.m_cProcObjs.m_acChannelGain[4], 0), 0);
}

TEST_F(CHulDeviceCopyPasteTest, APastedDeviceKeepsItsSampleRateAndUnitName)
{
    CHulDevice& cSource = cAddHul();
    CHulDevice& cTarget = cAddHul();
    std::strcpy(cSource.m_cMemoryInfo.ucName, "Source");
    std::strcpy(cSource.m_cMemoryInfo.ucChannelNames[6], "Sub");
    cSource.m_cMemoryInfo.ulSampleRate = 48000;
    vSetValue(cSource.m_cProcObjs.m_acMatrixGain[1][2], 0, -900);
    // The unit's own name lives in m_cDeviceInfo, apart from the name in m_cMemoryInfo, which the
    // paste does replace.
    std::strcpy(cTarget.m_cDeviceInfo.szDeviceName, "Target unit");
    cTarget.m_cDeviceInfo.ucCurrentPreset = 7;
    // A device copy takes the whole device whichever channel the menu was opened on: 0 for the
    // copy and 3 for the paste.
    cSource.vPasteSettings(5, 0);
    cTarget.vPasteSettings(8, 3);
    EXPECT_EQ(vecStoreImage(cTarget.m_cProcObjs), vecStoreImage(cSource.m_cProcObjs));
    EXPECT_STREQ(cTarget.m_cMemoryInfo.ucName, "Source");
    EXPECT_STREQ(cTarget.m_cMemoryInfo.ucChannelNames[6], "Sub");
    // The source was set to 48000, so 96000 shows that the target kept its own rate.
    EXPECT_EQ(cTarget.m_cMemoryInfo.ulSampleRate, 96000u);
    EXPECT_STREQ(cTarget.m_cDeviceInfo.szDeviceName, "Target unit");
    // No preset is current, rather than the first slot.
    EXPECT_EQ(cTarget.m_cDeviceInfo.ucCurrentPreset, 255);
    EXPECT_EQ(vecIDs(cTarget), (std::vector<uint32_t>{125, 126, 126}));
}

TEST_F(CHulDeviceCopyPasteTest, ALinkCopyLeavesOutTheCategoriesItsOptionWordNames)
{
    struct Case
    {
        uint32_t ulOptions;
        bool bMatrix;
        bool bOutputGain;
    };
    // Bit 0x2 leaves out the matrix. With 0x80 alone both values still arrive, so the matrix
    // missing in the second case is due to 0x2. Adding 0x100 to 0x2 holds back the output gain
    // too.
    for (const Case& cCase :
         {Case{0, true, true}, Case{0x2 | 0x80, false, true}, Case{0x80, true, true}, Case{0x2 | 0x100, true, false}})
    {
        // A new pair for each case keeps values copied by an earlier case from passing for this
        // one's.
        CHulDevice& cSource = cAddHul();
        CHulDevice& cTarget = cAddHul();
        vSetValue(cSource.m_cProcObjs.m_acMatrixGain[0][1], 0, -900);
        vSetValue(cSource.m_cProcObjs.m_acChannelGain[3], 0, -400);
        vSetValue(cSource.m_cProcObjs.m_acDEQ[1][0], 2, 40000);
        cTarget.m_cDeviceInfo.ucCurrentPreset = 2;
        cTarget.vCopyDeviceSettings(&cSource, cCase.ulOptions);
        EXPECT_EQ(cTarget.m_cDeviceInfo.ucCurrentPreset, 255) << cCase.ulOptions;
        EXPECT_EQ(lValueOf(cTarget.m_cProcObjs.m_acMatrixGain[0][1], 0), cCase.bMatrix ? -900 : 0) << cCase.ulOptions;
        EXPECT_EQ(lValueOf(cTarget.m_cProcObjs.m_acChannelGain[3], 0), cCase.bOutputGain ? -400 : 0) << cCase.ulOptions;
        // No option word in the table touches the dynamic EQ, so it must arrive in every case.
        EXPECT_EQ(lValueOf(cTarget.m_cProcObjs.m_acDEQ[1][0], 2), 40000) << cCase.ulOptions;
    }
    CHulDevice& cSource = cAddHul();
    CHulDevice& cTarget = cAddHul();
    vSetValue(cSource.m_cProcObjs.m_acChannelGain[2], 0, -800);
    vSetValue(cSource.m_cProcObjs.m_acMatrixGain[0][0], 0, -300);
    // Copies channel 2 of the source onto channel 4 of the target, with no category left out.
    cTarget.vCopyChannelSettings(&cSource, 2, 4, 0);
    EXPECT_EQ(lValueOf(cTarget.m_cProcObjs.m_acChannelGain[4], 0), -800);
    // The second matrix index is the output, so channel 4 is column 2. A crosspoint stays behind
    // in a channel copy even with option word 0.
    EXPECT_EQ(lValueOf(cTarget.m_cProcObjs.m_acMatrixGain[0][2], 0), 0);
    // A full paste from the menu queues 125 and 126; this channel copy queues 126 alone.
    EXPECT_EQ(vecIDs(cTarget), std::vector<uint32_t>{126});
}

TEST_F(CHulDeviceCopyPasteTest, TheInformationTextGivesAddressesRateAndFirmware)
{
    CHulDevice& cDevice = cAddHul();
    cDevice.vSetAddresses("127.0.0.5", "127.0.0.1");
    const uint8_t aucMAC[6] = {0, 0x1B, 0x50, 10, 255, 3};
    std::memcpy(cDevice.m_cDeviceInfo.ucMAC, aucMAC, 6);
    // The decimal digits are split as 1, 02, 03 and 004, which prints as 1.2.3.4. The MAC address
    // is printed twice, first in plain decimal and then as two-digit hex: 0x1B gives 27 and 1B.
    cDevice.m_cDeviceInfo.ulFirmwareVersion = 10203004;
    EXPECT_EQ(cDevice.strGetDeviceInfoText().strGetString(),
              "IP : 127.0.0.5\nMAC : 0:27:80:10:255:3 /00:1B:50:0A:FF:03\nSample Rate : 96000\n"
              "Firmware Version : 1.2.3.4\n");
}

TEST_F(CHulDeviceCopyPasteTest, TheOutputChannelMenuSavesAndLoadsThroughItsFilePanels)
{
    const std::wstring strPath = strUtf8ToWide(strMakeTestFolder("hul-menu") + "/out.qebopc");
    CHulDevice& cSource = cAddHul();
    vSetValue(cSource.m_cProcObjs.m_acDelay[3], 0, 900);
    // The answer has to be waiting before vPasteSettings, because the panel opens inside that
    // call.
    m_cServices.cWindow().vAnswerSavePanel(strPath);
    cSource.vPasteSettings(2, 3);
    ASSERT_EQ(m_cServices.cWindow().m_cSavePanels.size(), 1u);
    EXPECT_EQ(m_cServices.cWindow().m_cSavePanels[0].cFileTypes, std::vector<std::string>{"qebopc"});
    CHulDevice& cTarget = cAddHul();
    m_cServices.cWindow().vAnswerOpenPanel(strPath);
    // The file was saved from channel 3 and is loaded onto channel 2, so its settings are not tied
    // to the channel they came from.
    cTarget.vPasteSettings(1, 2);
    EXPECT_EQ(lValueOf(cTarget.m_cProcObjs.m_acDelay[2], 0), 900);
}

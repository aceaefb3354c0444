/*
 * Drives a Hul device through the command codes its panel controls use, and checks three things:
 * the state of the device, the values that the same codes read back, and the messages queued for
 * the unit. Commands go in through vSetParameter and reads come out of cGetParameter, both
 * addressed by code, object, index and sub-index. The tests cover page and channel selection,
 * names, the life of a preset from storing to deleting, redraws after a rename, and the sample
 * rate. Messages stay in the queue, so tests look at its last entry or count from an earlier size.
 */
#include "controls/CTextControl.h"
#include "core/CoreMessages.h"
#include "devices/CommsMessageIDs.h"
#include "devices/SettingsImageFixture.h"
#include "devices/hul/HulDeviceFixture.h"
#include "panels/CBaseControlPanel.h"
#include "panels/hul/CHulControlPanel.h"

#include <string>
#include <vector>

namespace
{
// A panel holding the field that shows the current preset's name.
class CNamePanel : public CBaseControlPanel
{
public:
    using CBaseControlPanel::CBaseControlPanel;
    CXPString strGetTitle() override { return "Name"; }
};

// Adds short forms for commands and reads to the device fixture. They take the code first and the
// object second, while cQuery wants the object before the code; the channel is always -1. A
// command carries a string only when its text is not empty, otherwise a flag value, so an empty
// name cannot be sent through vCommand. It also holds the device's mutex around vSetParameter.
class CHulDeviceCommandsTest : public CHulDeviceFixture
{
protected:
    void vCommand(CHulDevice& cDevice, int32_t lCode, int32_t lObject = 0, int32_t lIndex = 0, int32_t lSubIndex = 0,
                  int32_t lValue = 0, const std::string& strText = "")
    {
        CControlMessage cMessage = cQuery(cDevice, -1, lObject, lCode, lIndex, lSubIndex);
        cMessage.m_lValueKind = strText.empty() ? VALUE_FLAG : VALUE_STRING;
        cMessage.m_lValue = lValue;
        cMessage.m_strText = CXPString(strText);
        CDeviceLock cLock(cDevice.m_cMutex);
        cDevice.vSetParameter(cMessage, true, false);
    }
    std::string strRead(CHulDevice& cDevice, int32_t lCode, int32_t lObject = 0, int32_t lIndex = 0,
                        int32_t lSubIndex = 0)
    {
        return cDevice.cGetParameter(cQuery(cDevice, -1, lObject, lCode, lIndex, lSubIndex)).m_strText.strGetString();
    }
    int32_t lRead(CHulDevice& cDevice, int32_t lCode, int32_t lObject = 0, int32_t lIndex = 0, int32_t lSubIndex = 0)
    {
        return cDevice.cGetParameter(cQuery(cDevice, -1, lObject, lCode, lIndex, lSubIndex)).m_lValue;
    }
    // Cuts the text to the field and fills the rest with zeros. A text as long as the field leaves
    // no closing zero, so callers that expect one pass at most ulSize - 1 bytes.
    static ByteVector vecTextField(const std::string& strText, size_t ulSize)
    {
        ByteVector vecField(ulSize, 0);
        std::copy(strText.begin(), strText.begin() + static_cast<long>(std::min(strText.size(), ulSize)),
                  vecField.begin());
        return vecField;
    }
};
} // namespace

TEST_F(CHulDeviceCommandsTest, PageAndChannelButtonsDriveThePanelAndReadItBack)
{
    CHulDevice& cDevice = cAddHul();
    const CHulControlPanel& cPanel = cDevice.cGetPanel();
    struct Case
    {
        int32_t lCode, lObject, lSubIndex;
        uint32_t ulPage, ulChannel;
    };
    // Codes 1 and 2 change the page and take the channel from the sub-index. Code 3 takes the
    // channel from the object and leaves the page at 2. Code 0 changes the page only: its
    // sub-index 5 is ignored and channel 4 stays selected.
    for (const Case& cCase : {Case{1, 0, 3, 1, 3}, Case{2, 0, 1, 2, 1}, Case{3, 4, 0, 2, 4}, Case{0, 0, 5, 0, 4}})
    {
        vCommand(cDevice, cCase.lCode, cCase.lObject, 0, cCase.lSubIndex);
        EXPECT_EQ(cPanel.ulGetCurrentPage(), cCase.ulPage) << cCase.lCode;
        EXPECT_EQ(cPanel.ulGetSelectedChannel(), cCase.ulChannel) << cCase.lCode;
        // Read back, a page code gives 1 for the page being shown and 0 for the other two.
        for (int32_t lPage = 0; lPage < 3; ++lPage)
            EXPECT_EQ(lRead(cDevice, lPage), lPage == static_cast<int32_t>(cCase.ulPage) ? 1 : 0) << cCase.lCode;
        EXPECT_EQ(lRead(cDevice, 3, static_cast<int32_t>(cCase.ulChannel)), 1);
    }
    // A channel beyond the model's keeps the selection; the page still changes.
    vCommand(cDevice, 1, 0, 0, 99);
    EXPECT_EQ(cPanel.ulGetCurrentPage(), 1u);
    EXPECT_EQ(cPanel.ulGetSelectedChannel(), 4u);
    vCommand(cDevice, 3, -1);
    EXPECT_EQ(cPanel.ulGetSelectedChannel(), 4u);
}

TEST_F(CHulDeviceCommandsTest, NamesAreCutToTheirFieldsAndSent)
{
    CHulDevice& cDevice = cAddHul();
    const std::string str51(51, 'n');
    // The field has 50 bytes. A text of 51 is cut to 49, which leaves room for a closing zero.
    vCommand(cDevice, 4, 0, 0, 0, 0, str51);
    EXPECT_EQ(strRead(cDevice, 4), str51.substr(0, 49));
    EXPECT_EQ(vecQueued(cDevice).back().vecPayload,
              ByteVector(CByteBuilder().cAddInt32(50).cAddBytes(vecTextField(str51.substr(0, 49), 50))));
    // The newer name replaces the one still queued.
    vCommand(cDevice, 4, 0, 0, 0, 0, std::string(50, 'm'));
    // A text of exactly 50 bytes is kept whole on this side, but the message below carries only 49
    // of them and a zero.
    EXPECT_EQ(strRead(cDevice, 4), std::string(50, 'm'));
    // Channel names have 12-byte fields, so the 12 letters are cut to 11. The name is set through
    // slot 6 but belongs to channel 4: with two inputs, channel 4 is output 2, and outputs start
    // at slot 4.
    vCommand(cDevice, 5, 6, 0, 0, 0, "Subwoofer Ls");
    EXPECT_EQ(strRead(cDevice, 5, 6), "Subwoofer L");
    EXPECT_EQ(cDevice.strGetChannelName(4), "Subwoofer L");
    const std::vector<Queued> vecMessages = vecQueued(cDevice);
    ASSERT_EQ(vecMessages.size(), 2u);
    EXPECT_EQ(vecMessages[0].vecPayload,
              ByteVector(CByteBuilder().cAddInt32(50).cAddBytes(vecTextField(std::string(49, 'm'), 50))));
    EXPECT_EQ(vecMessages[1].ulID, SET_CHANNEL_NAMES);
    EXPECT_EQ(vecMessages[1].vecPayload.size(), 100u);
    // Slot 6 starts 6 * 12 = 72 bytes behind the first 4 bytes of the message.
    EXPECT_EQ(ByteVector(vecMessages[1].vecPayload.begin() + 4 + 72, vecMessages[1].vecPayload.begin() + 4 + 84),
              vecTextField("Subwoofer L", 12));

    // A cut never splits a character: two-byte characters keep only those that fit whole.
    const auto fnTwoByte = [](size_t ulCount)
    {
        std::string strText;
        // One character that takes two bytes in UTF-8.
        for (size_t ulCharacter = 0; ulCharacter < ulCount; ++ulCharacter)
            strText += "\xC3\xA9";
        return strText;
    };
    // 60 bytes are too long and the limit of 49 falls inside the 25th character, so 24 characters,
    // 48 bytes, remain.
    vCommand(cDevice, 4, 0, 0, 0, 0, fnTwoByte(30));
    EXPECT_EQ(strRead(cDevice, 4), fnTwoByte(24));
    // 25 characters are exactly 50 bytes and are kept, but the message has room for 49 and so
    // carries 24 characters.
    vCommand(cDevice, 4, 0, 0, 0, 0, fnTwoByte(25));
    EXPECT_EQ(strRead(cDevice, 4), fnTwoByte(25));
    EXPECT_EQ(vecQueued(cDevice).back().vecPayload,
              ByteVector(CByteBuilder().cAddInt32(50).cAddBytes(vecTextField(fnTwoByte(24), 50))));
    // The limit of 11 bytes holds five characters, 10 bytes.
    vCommand(cDevice, 5, 6, 0, 0, 0, fnTwoByte(8));
    EXPECT_EQ(strRead(cDevice, 5, 6), fnTwoByte(5));
}

TEST_F(CHulDeviceCommandsTest, StoringKeepsTheSlotsNameAndRecallTakesWhatItsOptionsAllow)
{
    CHulDevice& cDevice = cAddHul();
    // One edit to an input and two to outputs, so that a recall can be seen to treat the two sides
    // differently. The last one sets the crosspoint from input 1 to output 1.
    vDispatch(cEdit(cDevice, 0, CHulDevice::OBJECT_GAIN, 0, 0, 0, VALUE_GAIN, -800));
    vDispatch(cEdit(cDevice, 2, CHulDevice::OBJECT_GAIN, 0, 0, 0, VALUE_GAIN, -400));
    vDispatch(cEdit(cDevice, 3, CHulDevice::OBJECT_MATRIX_GAIN, 0, 0, 1, VALUE_GAIN, -200));
    // Code 13 selects the preset given as the value, and code 8 stores into the selected one.
    vCommand(cDevice, 13, 0, 20, 0, 3);
    vCommand(cDevice, 8);
    EXPECT_EQ(cDevice.m_abPresetStored[3], 1);
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 3);
    // Slots count from 0 but their default names from 1, so slot 3 becomes "Preset 4".
    EXPECT_STREQ(cDevice.m_acPresetMemoryInfo[3].ucName, "Preset 4");
    EXPECT_EQ(vecStoreImage(cDevice.m_cPresetImages[3]), vecStoreImage(cDevice.m_cProcObjs));
    const Queued cStore = vecQueued(cDevice).back();
    EXPECT_EQ(cStore.ulID, STORE_PRESET);
    // The 148 is the number of bytes behind the first two words, 8 + 148 = 156 in all. The first
    // 44 of them are the name.
    EXPECT_EQ(ByteVector(cStore.vecPayload.begin(), cStore.vecPayload.begin() + 52),
              ByteVector(CByteBuilder().cAddInt32(3).cAddInt32(148).cAddBytes(vecTextField("Preset 4", 44))));
    EXPECT_EQ(cStore.vecPayload.size(), 156u);

    // Change everything, then recall with the inputs kept and the outputs muted afterwards.
    vDispatch(cEdit(cDevice, 0, CHulDevice::OBJECT_GAIN, 0, 0, 0, VALUE_GAIN, -100));
    vDispatch(cEdit(cDevice, 2, CHulDevice::OBJECT_GAIN, 0, 0, 0, VALUE_GAIN, -100));
    vDispatch(cEdit(cDevice, 3, CHulDevice::OBJECT_MATRIX_GAIN, 0, 0, 1, VALUE_GAIN, -100));
    // An edit after storing sets the top bit of the preset number: 0x80 + 3 = 0x83.
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 0x83);
    // Options 1 and 2 read 1 while their part is recalled, so switching option 1 off sets a flag,
    // as switching option 0 on does. Together they give 0x3, and option 2 stays on.
    vCommand(cDevice, 14, 0, 3, 1, 0);
    vCommand(cDevice, 14, 0, 3, 0, 1);
    EXPECT_EQ(cDevice.m_acPresetMemoryInfo[3].ulRecallFlags, 0x3u);
    EXPECT_EQ(lRead(cDevice, 14, 0, 3, 1), 0);
    EXPECT_EQ(lRead(cDevice, 14, 0, 3, 2), 1);
    // The edits above are still queued, so the recall is counted from here.
    const size_t ulBefore = cDevice.m_cMessageQueue.size();
    vCommand(cDevice, 9);
    const HulProcObjs& cImage = cDevice.m_cProcObjs;
    // The input keeps the later -100, while the output gain and the crosspoint return to their
    // stored values; the crosspoint goes with the outputs.
    EXPECT_EQ(lValueOf(cImage.m_acChannelGain[0], 0), -100);
    EXPECT_EQ(lValueOf(cImage.m_acChannelGain[2], 0), -400);
    EXPECT_EQ(lValueOf(cImage.m_acMatrixGain[1][1], 0), -200);
    for (uint32_t ulOutput = 2; ulOutput < 6; ++ulOutput)
        EXPECT_EQ(lValueOf(cImage.m_acChannelGain[ulOutput], 1), 1) << ulOutput;
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 3);
    const std::vector<Queued> vecMessages = vecQueued(cDevice);
    // The recall queues a single message with the preset number. Neither the recalled values nor
    // the mutes are sent one by one.
    EXPECT_EQ(vecMessages.size(), ulBefore + 1);
    EXPECT_EQ(vecMessages.back(), (Queued{-1, 0, RECALL_PRESET, CByteBuilder().cAddInt32(3)}));
}

TEST_F(CHulDeviceCommandsTest, PresetRowsReadTheirNamesAndDeletingTheCurrentOneClearsIt)
{
    CHulDevice& cDevice = cAddHul();
    EXPECT_EQ(strRead(cDevice, 13, 0, 2), "--");
    EXPECT_EQ(strRead(cDevice, 18), "");
    vCommand(cDevice, 13, 0, 20, 0, 2);
    EXPECT_EQ(lRead(cDevice, 13, 0, 20), 2);
    // A number beyond the unit's presets selects nothing.
    for (const int32_t lBeyond : {-1, 25})
    {
        vCommand(cDevice, 13, 0, 20, 0, lBeyond);
        EXPECT_EQ(lRead(cDevice, 13, 0, 20), 2) << lBeyond;
    }
    vCommand(cDevice, 8);
    // The name field has 44 bytes, so 60 letters are cut to 43 and a closing zero. The slot is
    // named by the command's index, not by the selection.
    vCommand(cDevice, 12, 0, 2, 0, 0, std::string(60, 'r'));
    EXPECT_EQ(strRead(cDevice, 13, 0, 2), std::string(43, 'r'));
    EXPECT_EQ(lRead(cDevice, 13, 0, 2, 1), 1);
    EXPECT_EQ(lRead(cDevice, 13, 0, 24, 1), 0);
    EXPECT_EQ(vecQueued(cDevice).back().vecPayload,
              ByteVector(CByteBuilder().cAddInt32(2).cAddInt32(44).cAddBytes(vecTextField(std::string(43, 'r'), 44))));
    vDispatch(cEdit(cDevice, 1, CHulDevice::OBJECT_DELAY, 0, 0, 0, VALUE_DELAY, 100));
    // The star marks a current preset whose settings were edited after it was stored.
    EXPECT_EQ(strRead(cDevice, 18), '*' + std::string(43, 'r'));
    vCommand(cDevice, 10);
    EXPECT_EQ(cDevice.m_abPresetStored[2], 0);
    // 255 stands for no current preset.
    EXPECT_EQ(cDevice.m_cDeviceInfo.ucCurrentPreset, 255);
    EXPECT_EQ(vecQueued(cDevice).back(), (Queued{-1, 0, DELETE_PRESET, CByteBuilder().cAddInt32(2)}));
    // An empty row takes no name and no recall option; an empty slot is not recalled.
    const size_t ulQueued = cDevice.m_cMessageQueue.size();
    vCommand(cDevice, 12, 0, 2, 0, 0, "Other");
    vCommand(cDevice, 14, 0, 2, 2, 0);
    vCommand(cDevice, 9);
    EXPECT_EQ(cDevice.m_cMessageQueue.size(), ulQueued);
    EXPECT_EQ(strRead(cDevice, 13, 0, 2), "--");
}

TEST_F(CHulDeviceCommandsTest, RenamingTheCurrentPresetRefreshesItsNameBesideTheList)
{
    CHulDevice& cDevice = cAddHul();
    CNamePanel cPanel(&m_cCore);
    // The field reads code 18, the name of the current preset, so it needs a redraw only when that
    // name changes.
    cPanel.pcAddControl(
        std::make_unique<CTextControl>(&cPanel, CXPRect{0, 0, 120, 20}, cQuery(cDevice, -1, 0, 18), 0, 0, nullptr, 0));
    m_cCore.vRegisterOpenPanel(&cPanel);
    vCommand(cDevice, 13, 0, 20, 0, 2);
    vCommand(cDevice, 8);
    for (const bool bCurrent : {true, false})
    {
        SCOPED_TRACE(bCurrent ? "current" : "another");
        if (!bCurrent)
        {
            // Storing into slot 5 makes it the current preset. Slot 2 is then selected again, so
            // the rename below meets a preset that is selected but not current.
            vCommand(cDevice, 13, 0, 20, 0, 5);
            vCommand(cDevice, 8);
            vCommand(cDevice, 13, 0, 20, 0, 2);
        }
        // Storing and selecting may have caused redraws of their own; they are dropped so that
        // only the rename counts.
        m_cServices.cWindow().vClearEvents();
        vCommand(cDevice, 12, 0, 2, 0, 0, bCurrent ? "Matinee" : "Evening");
        // Runs the queue until a pass finds nothing to do, since work done in one pass can add
        // more for the next.
        while (m_cServices.cQueue().ulRunPending() != 0)
        {
        }
        bool bRedrawn = false;
        for (const CUIEvent& cEvent : m_cServices.cWindow().cEvents())
            bRedrawn = bRedrawn ||
                       (cEvent.ulCode == CORE_MESSAGE_REDRAW_PANEL_RECT && cEvent.ulData1 == cPanel.ulGetPanelID());
        EXPECT_EQ(bRedrawn, bCurrent);
    }
    EXPECT_EQ(strRead(cDevice, 18), "Preset 6");
    // The core holds a pointer to the panel, a local object, so the panel is taken out before it
    // is destroyed.
    m_cCore.vRemoveOpenPanel(&cPanel);
}

TEST_F(CHulDeviceCommandsTest, TheSampleRateSwitchesBetweenItsTwoRates)
{
    CHulDevice& cDevice = cAddHul();
    // 44100 is neither of the two rates: the first switch goes to 48000, and from there the
    // command alternates between 96000 and 48000.
    cDevice.m_cDeviceInfo.ulSampleRate = 44100;
    for (uint32_t ulExpected : {48000u, 96000u, 48000u})
    {
        vCommand(cDevice, 15);
        EXPECT_EQ(cDevice.m_cDeviceInfo.ulSampleRate, ulExpected);
        EXPECT_EQ(cDevice.cGetPanel().ulGetSampleRate(), ulExpected);
        EXPECT_EQ(vecQueued(cDevice).back(), (Queued{-1, 0, SET_SAMPLE_RATE, CByteBuilder().cAddInt32(ulExpected)}));
    }
}

/*
 * Loads module data into outputs and checks what the device then holds, sends and asks. A load
 * names one output per module channel, with -1 for a channel that goes nowhere, and spreads to the
 * outputs linked with the chosen ones. Before it, the device can refuse a selection whose outputs
 * are linked to each other and ask about all outputs the load would overwrite. The last test takes
 * the longer way, from a text entry in the library view through decoding to the assignment window.
 */
#include "core/Base64.h"
#include "devices/ModuleDataFixture.h"
#include "devices/tarsk/TarskDeviceFixture.h"
#include "panels/tarsk/CTarskControlPanel.h"

namespace
{
class CTarskDeviceModulesTest : public CTarskDeviceFixture
{
protected:
    // Gives each listed output the same mask, with its own bit included: {2, 4, 8} yields 0x114 on
    // all three. A list of one output leaves it with its own bit alone, which takes it out of a
    // group.
    static void vLink(CTarskDevice& cDevice, std::initializer_list<uint32_t> cOutputs)
    {
        uint32_t ulMask = 0;
        for (const uint32_t ulOutput : cOutputs)
            ulMask |= 1u << ulOutput;
        for (const uint32_t ulOutput : cOutputs)
            cDevice.m_cMemoryInfo.ulLinkMasks[ulOutput] = ulMask;
    }

    int32_t lGain(CTarskDevice& cDevice, uint32_t ulOutput)
    {
        return lValueOf(cDevice, cQuery(cDevice, static_cast<int32_t>(ulOutput), CTarskDevice::OBJECT_GAIN, 0));
    }
    int32_t lDelay(CTarskDevice& cDevice, uint32_t ulOutput)
    {
        return lValueOf(cDevice, cQuery(cDevice, static_cast<int32_t>(ulOutput), CTarskDevice::OBJECT_DELAY, 0));
    }
};
} // namespace

TEST_F(CTarskDeviceModulesTest, LinkedSelectionsAreRefusedAndTheQuestionListsEveryOutputTheLoadReaches)
{
    CTarskDevice& cDevice = cAddTarsk();
    vLink(cDevice, {2, 3});
    EXPECT_FALSE(cDevice.bAreChannelsUnlinked(alSelect({2, 3})));
    EXPECT_FALSE(cDevice.bConfirmModuleLoad(alSelect({2, 3})));
    ASSERT_EQ(m_cServices.cWindow().m_cAlerts.size(), 1u);
    EXPECT_EQ(m_cServices.cWindow().m_cAlerts[0].strInformative,
              "Cannot load module as 2 or more of the selected channels are linked together.\n");

    // Output 3 has to be set apart first: the next call rewrites the mask of output 2 but would
    // leave 3 still pointing at 2.
    vLink(cDevice, {3});
    vLink(cDevice, {2, 4, 8});
    EXPECT_TRUE(cDevice.bAreChannelsUnlinked(alSelect({2, 3})));
    // Outputs 2 and 3 are selected, and 4 and 8 follow through their link with 2. The list counts
    // from 1 and runs in ascending order whatever the order of the selection; the -1 adds no line.
    const std::string strQuestion = "Loading this module will overwrite any changes made to the following output "
                                    "channels:\nChannel 3\nChannel 4\nChannel 5\nChannel 9\n";
    for (const uint32_t ulButton : {FIRST_BUTTON, FIRST_BUTTON + 1})
    {
        m_cServices.cWindow().vAnswerQuestion(strQuestion, ulButton);
        EXPECT_EQ(cDevice.bConfirmModuleLoad(alSelect({-1, 3, 2})), ulButton == FIRST_BUTTON);
    }
}

TEST_F(CTarskDeviceModulesTest, AModuleLoadsIntoTheSelectedOutputsAndTheirPartnersWithItsLocksAndNames)
{
    CTarskDevice& cDevice = cAddTarsk();
    vLink(cDevice, {2, 4, 8});
    // A lock that the module does not carry: the load must clear it rather than add to it.
    cDevice.m_cProcObjs.m_acEQ[2][5].vSetLockByte(0x80);
    const ByteVector vecData = vecModule({{"Low Frequency1", -600, 480, 0x20, 0x1000}, {"High", -300, 96, 0, 0}});
    cDevice.vLoadModule(vecData.data(), static_cast<uint32_t>(vecData.size()), alSelect({2, -1}), false);

    for (const uint32_t ulOutput : {2u, 4u, 8u})
    {
        SCOPED_TRACE(ulOutput);
        EXPECT_EQ(lGain(cDevice, ulOutput), -600);
        EXPECT_EQ(lDelay(cDevice, ulOutput), 480);
        // The name is cut to 11 characters.
        EXPECT_STREQ(cDevice.m_cMemoryInfo.ucChannelNames[ulOutput], "Low Frequen");
        EXPECT_EQ(cDevice.m_cProcObjs.m_acOutputGain[ulOutput].ucGetLockByte(), 0x02);
        EXPECT_EQ(cDevice.m_cProcObjs.m_acEQ[ulOutput][3].ucGetLockByte(), 0x80);
        EXPECT_EQ(cDevice.m_cProcObjs.m_acEQ[ulOutput][5].ucGetLockByte(), 0);
    }
    // The second module channel went nowhere.
    EXPECT_EQ(lGain(cDevice, 3), 0);
    std::vector<ByteVector> vecExpected;
    for (const uint32_t ulSection : {125u, 0u, 6u, 7u, 8u, 9u})
        vecExpected.push_back(vecBytes(*cDevice.pcBuildPresetDataMessage(0, ulSection)));
    // The load sends preset data messages for preset 0 instead of one message per edit, and the
    // order of the sections is checked too.
    EXPECT_EQ(vecQueued(cDevice), vecExpected);

    // A module cut short, or one channel sent to an output the device does not have, loads nothing.
    CTarskDevice& cOther = cAddTarsk();
    const ByteVector vecBefore = vecSettings(cOther);
    // Nothing at all, less than the 8 bytes in front of the channel data, and one byte short of
    // whole.
    for (const size_t ulSize : {size_t{0}, size_t{7}, vecData.size() - 1})
        cOther.vLoadModule(vecData.data(), static_cast<uint32_t>(ulSize), alSelect({0, 1}), false);
    // The other channel goes to output 0, which exists, so a load done halfway would show up in
    // the settings. Of the negative numbers, -1 means no output, but -2 is refused.
    for (const int32_t lBeyond : {16, -2})
        cOther.vLoadModule(vecData.data(), static_cast<uint32_t>(vecData.size()), alSelect({0, lBeyond}), false);
    EXPECT_EQ(vecSettings(cOther), vecBefore);
    EXPECT_TRUE(cOther.m_cMessageQueue.empty());
}

TEST_F(CTarskDeviceModulesTest, AModuleValueOutOfItsRangeIsHeldAsTheOutputTakesIt)
{
    CTarskDevice& cDevice = cAddTarsk();
    // A level of 999.99 dB (at most 15 dB) and a delay of 2 s (at most 1.3 s), as a module file may hold them.
    const ByteVector vecData = vecModule({{"Loud", 99999, 2000000, 0, 0}});
    cDevice.vLoadModule(vecData.data(), static_cast<uint32_t>(vecData.size()), alSelect({5}), false);
    EXPECT_EQ(lGain(cDevice, 5), 1500);
    EXPECT_EQ(lDelay(cDevice, 5), 1300000);
    EXPECT_TRUE(cDevice.m_cProcObjs.bIsValid());
}

TEST_F(CTarskDeviceModulesTest, TheLibraryCommandsToggleTheViewAndAnEntryOpensTheAssignmentWindowOnItsModule)
{
    CTarskDevice& cDevice = cAddTarsk();
    auto& cPanel = static_cast<CTarskControlPanel&>(*cDevice.pcGetControlPanel());
    vDispatch(cEdit(cDevice, -1, 0, 39, 0, 0, VALUE_FLAG, 1));
    m_cServices.cQueue().ulRunPending();
    EXPECT_TRUE(cPanel.bIsLibraryViewShown());

    const ByteVector vecData = vecModule({{"Top", -100, 0, 0, 0}, {"Sub", -200, 0, 0, 0}});
    // An entry leaves out the module's first 8 bytes. The rest is Base64 text, serialised as a
    // string, and those serialised bytes become the text of the edit.
    CXPArchive cLine;
    strBase64Encode(CXPString(std::string(vecData.begin() + 8, vecData.end()))).bSerialise(cLine);
    const ByteVector vecLine = vecArchiveContents(cLine);
    CControlMessage cEntry = cEdit(cDevice, -1, 0, 40, 0, 0, VALUE_FLAG, 1);
    cEntry.vSetText(cEntry, CXPString(std::string(vecLine.begin(), vecLine.end())));
    vDispatch(cEntry);
    m_cServices.cQueue().ulRunPending();
    EXPECT_FALSE(cPanel.bIsLibraryViewShown());
    ASSERT_EQ(m_cServices.cWindow().m_cModuleAssignDialogs.size(), 1u);
    const CModuleAssignRequest& cRequest = m_cServices.cWindow().m_cModuleAssignDialogs[0];
    EXPECT_EQ(cRequest.ulDeviceID, cDevice.m_ulDeviceID);
    EXPECT_EQ(cRequest.ulNumChannels, 2u);
    EXPECT_TRUE(cRequest.bCanExport);
    // The data the window hands to the load: the whole decoded archive, its length word filled in.
    ASSERT_EQ(cRequest.cModuleData.size(), vecData.size());
    // The comparison starts after the first 8 bytes, which the entry did not carry.
    EXPECT_TRUE(std::equal(vecData.begin() + 8, vecData.end(), cRequest.cModuleData.begin() + 8));

    // A line that does not decode opens nothing.
    cEntry.vSetText(cEntry, CXPString("not a module"));
    vDispatch(cEntry);
    m_cServices.cQueue().ulRunPending();
    // Still the one request from before.
    EXPECT_EQ(m_cServices.cWindow().m_cModuleAssignDialogs.size(), 1u);
}

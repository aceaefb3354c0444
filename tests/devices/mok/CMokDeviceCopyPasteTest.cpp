/*
 * Copies channels and whole devices and pastes them onto Mok devices, from another Mok or from the
 * Rav and Jux families. The fixture loads a marked record into a source and leaves the copy in one
 * of the clipboards held by the core; a target then pastes it through its channel menu or by a
 * direct call with the action. Results are judged by comparing stored blocks of source and target,
 * channel names, alerts and the IDs of the queued messages. A copy must exist before the target's
 * menu is opened, since the menu's entries depend on the clipboards.
 */
#include "core/CLink.h"
#include "devices/ChannelMenuTags.h"
#include "devices/CommsMessageIDs.h"
#include "devices/JuxImageFixture.h"
#include "devices/MokImageFixture.h"
#include "devices/RavImageFixture.h"
#include "devices/jux/CJuxDevice.h"
#include "devices/mok/MokDeviceFixture.h"
#include "devices/rav/CRavDevice.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// The blocks of an output that a paste from another family may take.
enum EOutputBlock : uint32_t
{
    GAIN,
    DELAY,
    LIMITER,
    FIRST_BAND,
    LAST_BAND,
    HIGH_PASS,
    LOW_PASS,
    // No case lists this block as taken, so the comparison requires every Jux paste to leave it
    // alone.
    MATRIX_GAIN,
    // Not a block but their number, the bound of the loop that compares them all.
    OUTPUT_BLOCKS
};

// Works on Mok and Jux images alike, so the same output block can be compared across the two
// families although they have different numbers of inputs.
template <typename Image> ByteVector vecOutputBlock(const Image& cImage, uint32_t ulOutput, uint32_t ulBlock)
{
    switch (ulBlock)
    {
    // Gains and delays are kept per channel with the inputs first, so an output is offset by the
    // number of inputs: Mok output 1 is channel 4 + 1 = 5. The other arrays count outputs from
    // zero.
    case GAIN:
        return vecStoredBlock(cImage.m_acChannelGain[Image::NUM_INPUTS + ulOutput]);
    case DELAY:
        return vecStoredBlock(cImage.m_acDelay[Image::NUM_INPUTS + ulOutput]);
    case LIMITER:
        return vecStoredBlock(cImage.m_acLimiter[ulOutput]);
    // Taking the first and last band by front and back avoids a band number that would have to fit
    // both families.
    case FIRST_BAND:
        return vecStoredBlock(cImage.m_acOutputEQ[ulOutput].front());
    case LAST_BAND:
        return vecStoredBlock(cImage.m_acOutputEQ[ulOutput].back());
    case HIGH_PASS:
        return vecStoredBlock(cImage.m_acHighPass[ulOutput]);
    case LOW_PASS:
        return vecStoredBlock(cImage.m_acLowPass[ulOutput]);
    // Stands for MATRIX_GAIN and reads the gain from input 0 to the output.
    default:
        return vecStoredBlock(cImage.m_acMatrixGain[0][ulOutput]);
    }
}

// Supplies the sources of a copy, one helper for each family, and a way to open a channel's menu
// and pick from it.
class CMokDeviceCopyPasteTest : public CMokDeviceFixture
{
protected:
    // Opens the channel's menu, picks the entry with the tag (none: dismissed) and answers the entries' texts.
    std::vector<std::string> vecMenu(CMokDevice& cDevice, uint32_t ulChannel, std::optional<int32_t> lPick = {})
    {
        // The pick is scripted first, because the menu is answered while vShowChannelContextMenu
        // runs. A paste chosen here is therefore finished when the texts are returned.
        m_cServices.cWindow().vAnswerPopupMenu(lPick);
        // Earlier menus are dropped so that entry 0 is the one opened next; at() throws if no menu
        // came up.
        m_cServices.cWindow().m_cPopupMenus.clear();
        cDevice.vShowChannelContextMenu(ulChannel, {});
        std::vector<std::string> vecTexts;
        for (const CPopupMenuItem& cItem : m_cServices.cWindow().m_cPopupMenus.at(0).cItems)
            vecTexts.push_back(cItem.strText);
        return vecTexts;
    }
    // A Mok device whose settings are the marked record, copied onto the clipboard by the action.
    CMokDevice& cCopied(uint32_t ulAction, uint32_t ulChannel)
    {
        CMokDevice& cSource = cAddMok();
        EXPECT_TRUE(cLoadImage(cSource.m_cProcObjs, cMokRecord({}).vecBytes()).bGood);
        // The name has to be in place before the copy, since pastes are later checked for bringing
        // it along.
        std::strcpy(cSource.m_cMemoryInfo.ucChannelNames[ulChannel], "Copied");
        // vPasteSettings takes the copy actions as well as the paste actions; with a copy action
        // it fills the clipboard.
        cSource.vPasteSettings(ulAction, ulChannel);
        return cSource;
    }
    // A Jux device with the marked record and named channels copies a channel or itself with its own menu command.
    const CJuxClipboard& cCopiedJux(uint32_t ulTag, uint32_t ulChannel)
    {
        std::unique_ptr<CDevice> pcDevice = m_cCore.pcCreateDevice(JUX_KOB, 0, "", "");
        // The typed pointer is taken before ownership moves to the core; afterwards pcDevice is
        // empty and pcJux is the way to reach the device.
        auto* pcJux = dynamic_cast<CJuxDevice*>(pcDevice.get());
        EXPECT_NE(pcJux, nullptr);
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        EXPECT_TRUE(cLoadImage(pcJux->m_cProcObjs, cJuxRecord(true).vecBytes()).bGood);
        // Every channel gets a name with its own number, so a pasted name tells which channel it
        // came from: channel 13 becomes "Jux 13".
        for (uint32_t ulNamed = 0; ulNamed < JuxProcObjs::NUM_CHANNELS; ++ulNamed)
            std::snprintf(pcJux->m_cMemoryInfo.ucChannelNames[ulNamed], 12, "Jux %u", ulNamed);
        pcJux->vPasteSettings(ulTag, ulChannel);
        return m_cCore.m_cJuxClipboard;
    }
    static constexpr uint32_t JUX_KOB = 501;
    static constexpr uint32_t RAV_KOB = 201;
    // A Rav copy of the marked record, its thresholds under the level offsets a Rav unit of the model holds them.
    void vCopyRav(int32_t lKind, uint32_t ulChannel)
    {
        // Fills the clipboard by hand instead of using a Rav copy command, so the kind, the
        // channel and the image must all be set here.
        CRavClipboard& cRav = m_cCore.m_cRavClipboard;
        // Must come before the new kind is set, or it would be wiped as well. It also keeps an
        // earlier copy of another family from being offered beside this one.
        m_cCore.vClearClipboardKinds();
        // The kind also decides which of the two channel numbers the next statement sets.
        cRav.m_lKind = lKind;
        (lKind == CLIPBOARD_INPUT_CHANNEL ? cRav.m_ulInputChannel : cRav.m_ulOutputChannel) = ulChannel;
        // This device only lends its processing objects as a starting point. The clipboard gets a
        // copy of them, so the device can go when the function ends.
        const std::unique_ptr<CDevice> pcRav = m_cCore.pcCreateDevice(RAV_KOB, 0, "", "");
        cRav.m_pcImage = std::make_unique<RavProcObjs>(dynamic_cast<CRavDevice&>(*pcRav).m_cProcObjs);
        EXPECT_TRUE(cLoadImage(*cRav.m_pcImage, cRavRecord(true).vecBytes()).bGood);
    }
};
} // namespace

// Opens the menus of an input (1) and an output (9) in turn with no copy, a Rav input copy, a
// restricted panel and a Mok device copy.
TEST_F(CMokDeviceCopyPasteTest, TheMenuOffersWhatTheClipboardsAndTheRestrictionsAllow)
{
    CMokDevice& cDevice = cAddMok();
    const std::vector<std::string> vecOutputMenu{"Load Output Channel Settings", "Save Output Channel Settings", "",
                                                 "Copy Output Channel", "Copy Device"};
    EXPECT_EQ(vecMenu(cDevice, 1), (std::vector<std::string>{"Copy Input Channel", "Copy Device"}));
    EXPECT_EQ(vecMenu(cDevice, 9), vecOutputMenu);

    // An input copy adds the whole paste and three partial ones to the input's menu and must not
    // alter the output's.
    vCopyRav(CLIPBOARD_INPUT_CHANNEL, 0);
    EXPECT_EQ(vecMenu(cDevice, 1), (std::vector<std::string>{
                                       "Copy Input Channel", "Paste Input Channel", "Paste Input Channel EQ Only",
                                       "Paste Input Channel DEQ Only", "Paste Input Channel GEQ Only", "Copy Device"}));
    EXPECT_EQ(vecMenu(cDevice, 9), vecOutputMenu);

    // Locked in restricted-panel mode with the input EQ's view withdrawn.
    cDevice.m_cDeviceInfo.usLockCode = 1234;
    cDevice.m_cDeviceInfo.usLockMode = CMokDevice::LOCK_MODE_RESTRICTED_PANEL;
    // Flag bit 3 withdraws the EQ paste and the whole paste, which would include the EQ. Copying
    // is gone in this mode too, so only the dynamic and graphic EQ pastes remain.
    cDevice.m_cDeviceInfo.ulRestrictionFlags = 1u << 3;
    EXPECT_EQ(vecMenu(cDevice, 1),
              (std::vector<std::string>{"Paste Input Channel DEQ Only", "Paste Input Channel GEQ Only"}));
    // Leaving the mode is enough to get the full menu back; the lock code and the flag are still
    // set when the next menu is opened.
    cDevice.m_cDeviceInfo.usLockMode = 0;
    cCopied(CMokDevice::MENU_COPY_DEVICE, 4);
    EXPECT_EQ(vecMenu(cDevice, 9).back(), "Paste Device");
    // The Mok copy must have emptied the Rav clipboard, so that one copy at a time is on offer.
    EXPECT_EQ(m_cCore.m_cRavClipboard.m_lKind, CLIPBOARD_EMPTY);
}

// Pastes twice onto the same target, first from a Mok and then from a Rav, so the second half can
// show what a Rav copy leaves standing from the first.
TEST_F(CMokDeviceCopyPasteTest, AnInputPasteReachesTheLinkedInputsFromAMokOrARavCopy)
{
    CMokDevice& cSource = cCopied(CMokDevice::MENU_COPY_INPUT_CHANNEL, 2);
    CMokDevice& cTarget = cAddMok();
    // Bits 1 and 3 link inputs 1 and 3, so a paste onto input 1 must reach both.
    cTarget.m_cMemoryInfo.ucLinkMasks[1] = 0b1010;
    vecMenu(cTarget, 1, CMokDevice::MENU_PASTE_INPUT_CHANNEL);
    for (const uint32_t ulInput : {1u, 3u})
    {
        EXPECT_EQ(vecStoredBlock(cTarget.m_cProcObjs.m_acInputEQ[ulInput][7]),
                  vecStoredBlock(cSource.m_cProcObjs.m_acInputEQ[2][7]));
        EXPECT_EQ(vecStoredBlock(cTarget.m_cProcObjs.m_acGEQ[ulInput]), vecStoredBlock(cSource.m_cProcObjs.m_acGEQ[2]));
        EXPECT_STREQ(cTarget.m_cMemoryInfo.ucChannelNames[ulInput], "Copied");
    }
    // Input 2 is outside the mask and must not have received the source's settings.
    EXPECT_NE(vecStoredBlock(cTarget.m_cProcObjs.m_acDelay[2]), vecStoredBlock(cSource.m_cProcObjs.m_acDelay[2]));
    // Four messages cover both inputs, and the one with the channel names goes first.
    EXPECT_EQ(vecQueued(cTarget).size(), 4u);
    EXPECT_EQ(vecQueuedIDs(cTarget).front(), SET_MEMORY_INFO);

    // A Rav input has six bands and two dynamic bands: the rest take the defaults; the graphic EQ and name stay.
    vCopyRav(CLIPBOARD_INPUT_CHANNEL, 2);
    const RavProcObjs& cRav = *m_cCore.m_cRavClipboard.m_pcImage;
    vecMenu(cTarget, 1, CMokDevice::MENU_PASTE_INPUT_CHANNEL);
    const MokProcObjs& cImage = cTarget.m_cProcObjs;
    // Band 5 is the last of the Rav's six and is taken over; bands 6 and 7 have no source.
    EXPECT_EQ(vecStoredBlock(cImage.m_acInputEQ[3][5]), vecStoredBlock(cRav.m_acInputEQ[2][5]));
    EXPECT_EQ(vecStoredBlock(cImage.m_acInputEQ[3][6]), vecStoredBlock(cBandAt(200000)));
    EXPECT_EQ(vecStoredBlock(cImage.m_acInputEQ[3][7]), vecStoredBlock(cBandAt(400000)));
    EXPECT_EQ(vecStoredBlock(cImage.m_acDEQ[3][1]), vecStoredBlock(cRav.m_acDEQ[2][1]));
    CDEQObj cDefaultBand;
    cDefaultBand.vSetDefaults();
    // The expected default band needs the level offset too, since the device holds its thresholds
    // under it.
    cDefaultBand.vApplyLevelOffset(2200);
    EXPECT_EQ(vecStoredBlock(cImage.m_acDEQ[3][2]), vecStoredBlock(cDefaultBand));
    // The graphic EQ and the name still come from the first paste, which shows that the Rav paste
    // passed them over.
    EXPECT_EQ(vecStoredBlock(cImage.m_acGEQ[3]), vecStoredBlock(cSource.m_cProcObjs.m_acGEQ[2]));
    EXPECT_STREQ(cTarget.m_cMemoryInfo.ucChannelNames[3], "Copied");
}

// Pastes only the EQ of an output, once from a source with FIR coefficients and once from one
// without, and expects the alert in the first situation alone.
TEST_F(CMokDeviceCopyPasteTest, AnOutputPasteLeavesTheFIRAndSaysSoOnlyWhenTheSourceHadOne)
{
    const struct
    {
        bool bSourceFIR;
        std::vector<std::string> vecAlerts;
    } acCases[] = {{false, {}}, {true, {"FIR coefficients not copied from source channel"}}};
    for (const auto& cCase : acCases)
    {
        CMokDevice& cSource = cAddMok();
        EXPECT_TRUE(cLoadImage(cSource.m_cProcObjs, cMokRecord({.bMarkedFIR = cCase.bSourceFIR}).vecBytes()).bGood);
        // Channel 5 is output 1 of the source and channel 8 below is output 4 of the target, hence
        // the block indexes 1 and 4 in the comparisons.
        cSource.vPasteSettings(CMokDevice::MENU_COPY_OUTPUT_CHANNEL, 5);
        CMokDevice& cTarget = cAddMok();
        vecMenu(cTarget, 8, CMokDevice::MENU_PASTE_OUTPUT_EQ);
        EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(), cCase.vecAlerts);
        EXPECT_EQ(vecStoredBlock(cTarget.m_cProcObjs.m_acOutputEQ[4][15]),
                  vecStoredBlock(cSource.m_cProcObjs.m_acOutputEQ[1][15]));
        EXPECT_EQ(vecStoredBlock(cTarget.m_cProcObjs.m_acLowPass[4]),
                  vecStoredBlock(cSource.m_cProcObjs.m_acLowPass[1]));
        // The limiter is not part of an EQ paste, so it must still differ from the source's.
        EXPECT_NE(vecStoredBlock(cTarget.m_cProcObjs.m_acLimiter[4]),
                  vecStoredBlock(cSource.m_cProcObjs.m_acLimiter[1]));
        // The target's coefficients stay all zero even when the source has marked ones.
        EXPECT_EQ(cTarget.m_cProcObjs.m_alFIRCoefficients[4], MokProcObjs::FIRCoefficients{});
        // Two data blocks are sent and no memory info, because an EQ paste does not touch the
        // name.
        EXPECT_EQ(vecQueuedIDs(cTarget), std::vector<uint32_t>(2, SET_PRESET_DATA_BLOCK));
    }
}

// A device paste must carry over all processing settings and the names, but not the sample rate or
// the routing mode.
TEST_F(CMokDeviceCopyPasteTest, ADevicePasteKeepsRateAndRoutingClearsThePresetAndSendsTheWholeSettings)
{
    CMokDevice& cSource = cCopied(CMokDevice::MENU_COPY_DEVICE, 0);
    cSource.m_cMemoryInfo.ulSampleRate = 48000;
    // Changed in the clipboard itself, after the copy was made, so that a paste taking either
    // field would show in the target.
    m_cCore.m_cMokClipboard.m_cMemoryInfo.ulSampleRate = 48000;
    m_cCore.m_cMokClipboard.m_cMemoryInfo.ucRoutingMode = 4;
    CMokDevice& cTarget = cAddMok();
    cTarget.m_cDeviceInfo.ulFirmwareVersion = MOK_FIRMWARE_WITH_FIR;
    // Any preset other than 0 will do; the paste must reset it, as the settings no longer match a
    // recalled preset.
    cTarget.m_cDeviceInfo.ucCurrentPreset = 5;
    vecMenu(cTarget, 6, CMokDevice::MENU_PASTE_DEVICE);
    // Compares the complete stored image with the source record, so a block left out of the paste
    // would show.
    EXPECT_EQ(vecStoreImage(cTarget.m_cProcObjs), cMokRecord({}).vecBytes());
    EXPECT_EQ(cTarget.m_cMemoryInfo.ulSampleRate, MokDeviceInfo::DEFAULT_SAMPLE_RATE);
    EXPECT_EQ(cTarget.m_cMemoryInfo.ucRoutingMode, 0);
    EXPECT_STREQ(cTarget.m_cMemoryInfo.ucChannelNames[0], "Copied");
    EXPECT_EQ(cTarget.m_cDeviceInfo.ucCurrentPreset, 0);
    // The order matters: the memory info first, then five data blocks, and the FIR configuration
    // last on this firmware version.
    EXPECT_EQ(
        vecQueuedIDs(cTarget),
        (std::vector<uint32_t>{SET_MEMORY_INFO, SET_PRESET_DATA_BLOCK, SET_PRESET_DATA_BLOCK, SET_PRESET_DATA_BLOCK,
                               SET_PRESET_DATA_BLOCK, SET_PRESET_DATA_BLOCK, SET_FIR_CONFIG}));
}

// The same notice has two outcomes: a device paste stops after it, while a channel paste goes
// ahead.
TEST_F(CMokDeviceCopyPasteTest, InALinkObjectAChannelPasteWarnsAndPastesAndADevicePasteIsRefused)
{
    const std::vector<std::string> vecNotice{
        "This paste operation will not paste to channels and devices in link objects"};
    CMokDevice& cSource = cCopied(CMokDevice::MENU_COPY_DEVICE, 0);
    CMokDevice& cTarget = cAddMok();
    auto pcLink = std::make_unique<CLink>(CLink::KIND_DEVICE);
    // Naming the target's ID as a member is what puts the device into a link object; the source
    // stays outside.
    pcLink->m_cMembers = {CControlBinding(static_cast<int32_t>(cTarget.m_ulDeviceID), 0, 0, 0, 0, 0)};
    m_cCore.vAddLink(std::move(pcLink));
    const ByteVector vecBefore = vecSettings(cTarget);
    vecMenu(cTarget, 4, CMokDevice::MENU_PASTE_DEVICE);
    EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(), vecNotice);
    EXPECT_EQ(vecSettings(cTarget), vecBefore);
    // The refusal must come before anything is queued, not just before the settings change.
    EXPECT_TRUE(cTarget.m_cMessageQueue.empty());

    // Replaces the device copy in the clipboard with an input copy, so the channel paste below has
    // something to take.
    cSource.vPasteSettings(CMokDevice::MENU_COPY_INPUT_CHANNEL, 2);
    vecMenu(cTarget, 1, CMokDevice::MENU_PASTE_INPUT_EQ);
    EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(), vecNotice);
    EXPECT_EQ(vecStoredBlock(cTarget.m_cProcObjs.m_acInputEQ[1][7]),
              vecStoredBlock(cSource.m_cProcObjs.m_acInputEQ[2][7]));
}

// Compares every listed block of both linked outputs, so that blocks a Jux paste must leave alone
// are checked as strictly as those it must take.
TEST_F(CMokDeviceCopyPasteTest, AJuxOutputPastesWholeOrItsEQAndCrossoverAloneOntoTheLinkedOutputs)
{
    // The seven blocks of a whole paste; the matrix gain is missing on purpose, as it has to stay
    // the target's own.
    const std::vector<uint32_t> vecWhole{GAIN, DELAY, LIMITER, FIRST_BAND, LAST_BAND, HIGH_PASS, LOW_PASS};
    const std::vector<uint32_t> vecEQ{FIRST_BAND, LAST_BAND, HIGH_PASS, LOW_PASS};
    const struct
    {
        // ulAction is the paste to run, vecTaken the blocks it must bring, bName whether the name
        // comes along, and vecSent the message IDs in order.
        uint32_t ulAction;
        std::vector<uint32_t> vecTaken;
        bool bName;
        std::vector<uint32_t> vecSent;
    } acCases[] = {{CMokDevice::MENU_PASTE_OUTPUT_CHANNEL,
                    vecWhole,
                    true,
                    {SET_MEMORY_INFO, SET_PRESET_DATA_BLOCK, SET_PRESET_DATA_BLOCK, SET_PRESET_DATA_BLOCK}},
                   {CMokDevice::MENU_PASTE_OUTPUT_EQ, vecEQ, false, {SET_PRESET_DATA_BLOCK, SET_PRESET_DATA_BLOCK}}};
    // Jux channel 13 is its output 6, block index 5.
    const CJuxClipboard& cJux = cCopiedJux(ChannelMenuTags::MENU_COPY_OUTPUT_CHANNEL, 13);
    for (const auto& cCase : acCases)
    {
        SCOPED_TRACE(cCase.ulAction);
        CMokDevice& cTarget = cAddMok();
        // Channel 5 is output 1, linked with output 3.
        cTarget.m_cMemoryInfo.ucLinkMasks[5] = 0b1010;
        // A recognisable filling for the linked output, so that clearing or overwriting its FIR
        // would be noticed.
        cTarget.m_cProcObjs.m_alFIRCoefficients[3].fill(7);
        // Taken after the preparation and before the paste, as the reference for everything that
        // must not change.
        const auto pcBefore = std::make_unique<MokProcObjs>(cTarget.m_cProcObjs);
        cTarget.vPasteSettings(cCase.ulAction, 5);
        for (const uint32_t ulOutput : {1u, 3u})
        {
            for (uint32_t ulBlock = 0; ulBlock < OUTPUT_BLOCKS; ++ulBlock)
            {
                SCOPED_TRACE(ulBlock);
                // A block in the list must equal output 5 of the Jux image; any other must equal
                // the snapshot.
                const bool bTaken = std::count(cCase.vecTaken.begin(), cCase.vecTaken.end(), ulBlock) != 0;
                EXPECT_EQ(vecOutputBlock(cTarget.m_cProcObjs, ulOutput, ulBlock),
                          bTaken ? vecOutputBlock(*cJux.m_pcImage, 5, ulBlock)
                                 : vecOutputBlock(*pcBefore, ulOutput, ulBlock));
            }
            // Compares two truths, so it fails both when the name is missing after a whole paste
            // and when it appears after an EQ paste.
            EXPECT_EQ(std::string(cTarget.m_cMemoryInfo.ucChannelNames[4 + ulOutput]) == "Jux 13", cCase.bName);
        }
        // Output 2 lies between the linked outputs 1 and 3 but is not in the mask, so it must keep
        // its gain.
        EXPECT_EQ(vecOutputBlock(cTarget.m_cProcObjs, 2, GAIN), vecOutputBlock(*pcBefore, 2, GAIN));
        EXPECT_EQ(cTarget.m_cProcObjs.m_alFIRCoefficients[3], pcBefore->m_alFIRCoefficients[3]);
        // Only the whole paste starts with the memory info, because only it changes a name.
        EXPECT_EQ(vecQueuedIDs(cTarget), cCase.vecSent);
        EXPECT_TRUE(m_cServices.cWindow().vecTakeAlertTexts().empty());
    }
    // The menu offers the whole paste on an output only.
    CMokDevice& cMenuDevice = cAddMok();
    EXPECT_EQ(vecMenu(cMenuDevice, 1), (std::vector<std::string>{"Copy Input Channel", "Copy Device"}));
    // The EQ paste has no entry of its own for a Jux copy, though the direct call above accepts
    // it.
    EXPECT_EQ(vecMenu(cMenuDevice, 9),
              (std::vector<std::string>{"Load Output Channel Settings", "Save Output Channel Settings", "",
                                        "Copy Output Channel", "Paste Output Channel", "Copy Device"}));
}

// Checks the refusal twice over: the menus offer no paste, and calling the paste directly changes
// nothing either.
TEST_F(CMokDeviceCopyPasteTest, AJuxInputOrDeviceCopyIsNotOfferedAndPastesNothing)
{
    const std::vector<std::string> vecOutputMenu{"Load Output Channel Settings", "Save Output Channel Settings", "",
                                                 "Copy Output Channel", "Copy Device"};
    for (const uint32_t ulTag : {ChannelMenuTags::MENU_COPY_INPUT_CHANNEL, ChannelMenuTags::MENU_COPY_DEVICE})
    {
        SCOPED_TRACE(ulTag);
        cCopiedJux(ulTag, 2);
        CMokDevice& cTarget = cAddMok();
        EXPECT_EQ(vecMenu(cTarget, 1), (std::vector<std::string>{"Copy Input Channel", "Copy Device"}));
        EXPECT_EQ(vecMenu(cTarget, 9), vecOutputMenu);
        const ByteVector vecBefore = vecSettings(cTarget);
        // These calls go past the menu, so the paste itself has to reject a Jux copy that is not
        // an output.
        cTarget.vPasteSettings(CMokDevice::MENU_PASTE_INPUT_CHANNEL, 2);
        cTarget.vPasteSettings(CMokDevice::MENU_PASTE_OUTPUT_CHANNEL, 9);
        cTarget.vPasteSettings(CMokDevice::MENU_PASTE_DEVICE, 9);
        EXPECT_EQ(vecSettings(cTarget), vecBefore);
        // The refusal is silent; no alert explains it.
        EXPECT_TRUE(m_cServices.cWindow().vecTakeAlertTexts().empty());
    }
}

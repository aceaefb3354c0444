// Edits of the four inputs, the eight outputs and the matrix: the settings copy changes, the linked channels
// follow and the unit's message is queued.
#include "devices/mok/CMokDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/mok/MokDeviceCodes.h"
#include "panels/mok/CMokControlPanel.h"

#include <cstring>

namespace
{
using MokDeviceCodes::GAIN_LEVEL;
using MokDeviceCodes::GAIN_MUTE;
constexpr int32_t GEQ_FLAT_PARAMETER = 2;
constexpr uint32_t NAMES_TIMEOUT_MS = 50;
// The section that holds the input EQ bands, and the two that hold the output EQ bands.
constexpr uint32_t INPUT_FILTER_SECTIONS[] = {1};
constexpr uint32_t OUTPUT_FILTER_SECTIONS[] = {3, 4};

// Relies on the meter objects being numbered without a gap from the level meter to the compressor
// meter.
bool bIsMeter(int32_t lObject)
{
    return lObject >= CMokDevice::OBJECT_LEVEL_METER && lObject <= CMokDevice::OBJECT_COMPRESSOR_METER;
}
} // namespace

bool CMokDevice::bIsEditedWith(uint32_t ulChannel, uint32_t ulOther) const
{
    // A unit may report a link mask without the channel's own bit: the channel still takes its own edits.
    return ulOther == ulChannel || bIsLinkedTo(ulChannel, ulOther);
}

// Applies one edit: bad targets are dropped, then the block or its link group changes, the preset
// is marked as modified and the resulting message is queued. With bSend off the copy still
// changes, which is how changes that the unit already knows of are taken in.
void CMokDevice::vSetParameter(const CControlMessage& cMessage, bool bSend, bool bExempt)
{
    // Device-level records are the editor's commands, not edits of a channel.
    if (cMessage.m_lChannel == CControlBinding::CHANNEL_DEVICE)
    {
        vRunDeviceCommand(cMessage);
        return;
    }
    // Tested while still signed: a negative channel would become a huge index after the cast.
    if (cMessage.m_lChannel < 0 || cMessage.m_lChannel >= static_cast<int32_t>(MAX_CHANNELS))
        return;
    const auto ulChannel = static_cast<uint32_t>(cMessage.m_lChannel);
    // Channel commands address no block. For every other object a block must exist, which lets the
    // cases below dereference pcGetBlock without a test.
    if (cMessage.m_lObject != OBJECT_CHANNEL_COMMAND && pcGetBlock(cMessage) == nullptr)
        return;
    // Restrictions bind only edits meant for the unit; with bSend off nothing is refused.
    const bool bRefused = bSend && bIsRestricted(ulGetRestrictionBits(cMessage, true));
    std::unique_ptr<CCommsMessage> pcMessage;
    switch (cMessage.m_lObject)
    {
    case OBJECT_GAIN:
    case OBJECT_DELAY:
    case OBJECT_FILTER:
    case OBJECT_LIMITER:
    case OBJECT_COMPRESSOR:
    case OBJECT_DEQ:
    case OBJECT_GEQ:
        // A refusal does not stop here: the flag goes on to pcApplyToLinkedChannels along with the
        // edit.
        pcMessage = pcApplyLinkedEdit(cMessage, bSend, bRefused);
        break;
    case OBJECT_MATRIX:
        if (bRefused)
            break;
        // Modes 0 and 1 stay as they are. With mode 5, say, the first matrix edit sets 1 and sends
        // the names and links again, and later edits skip this step.
        if (m_cMemoryInfo.ucRoutingMode >= 2 && !m_bRoutingWizardActive)
        {
            // A plain matrix edit ends the wizard's routing mode.
            m_cMemoryInfo.ucRoutingMode = 1;
            vSendChannelNames();
            vRefreshPanel();
        }
        // Link masks play no part in the matrix: the edit reaches the one addressed block.
        pcMessage = pcGetBlock(cMessage)->pcSetParameter(cMessage, true);
        if (bSend && cMessage.m_lParameter == GAIN_LEVEL)
            vReportGainsToWallPanels();
        break;
    case OBJECT_CHANNEL_COMMAND:
        // None of these commands sets pcMessage, so the queueing call at the end receives a null
        // pointer for them.
        if (cMessage.m_lParameter == COMMAND_BYPASS_ALL_EQ)
            vToggleBypassAllEQ(cMessage);
        else if (cMessage.m_lParameter == COMMAND_GEQ_FLAT)
            vSetGEQFlat(ulChannel);
        else if (cMessage.m_lParameter == COMMAND_RESET_EQ)
            vResetChannelPEQ(ulChannel);
        break;
    default:
        pcMessage = pcGetBlock(cMessage)->pcSetParameter(cMessage, true);
        break;
    }
    // A channel's mute and the meter readings do not count as changes to the preset. A matrix mute
    // does, because the test asks for OBJECT_GAIN.
    const bool bMute = cMessage.m_lObject == OBJECT_GAIN && cMessage.m_lParameter == GAIN_MUTE;
    if (!bMute && !bIsMeter(cMessage.m_lObject) && !m_bSuppressPresetModified)
        vSetPresetModified(1);
    vQueueEditMessage(std::move(pcMessage), bSend, bExempt);
}

std::unique_ptr<CCommsMessage> CMokDevice::pcApplyLinkedEdit(const CControlMessage& cMessage, bool bSend, bool bRefused)
{
    const auto ulChannel = static_cast<uint32_t>(cMessage.m_lChannel);
    // Only outputs, channels 4 and up, name a high-pass band; inputs pass -1 instead.
    const int32_t lHighPass = ulChannel >= NUM_INPUTS ? static_cast<int32_t>(FILTER_HIGH_PASS) : -1;
    std::unique_ptr<CCommsMessage> pcMessage = pcApplyToLinkedChannels(
        cMessage, MAX_CHANNELS, [this, ulChannel](uint32_t ulMember) { return bIsEditedWith(ulChannel, ulMember); },
        lHighPass, bSend, bRefused);
    // Comes after the edit, so the reported gains include it. A refused edit, or one not meant for
    // the unit, is not reported.
    if (!bRefused && bSend && cMessage.m_lObject == OBJECT_GAIN && cMessage.m_lParameter == GAIN_LEVEL)
        vReportGainsToWallPanels();
    return pcMessage;
}

void CMokDevice::vToggleBypassAllEQ(const CControlMessage& cMessage)
{
    const auto ulChannel = static_cast<uint32_t>(cMessage.m_lChannel);
    // The band count is asked for each member because inputs and outputs have different numbers of
    // bands. pcGetFilterObj is dereferenced unchecked, so it must return a filter for every band
    // below that count.
    vBypassAllEQOfGroup(
        cMessage, [this, ulChannel](uint32_t ulMember) { return bIsEditedWith(ulChannel, ulMember); },
        [](uint32_t ulMember)
        { return ulMember < NUM_INPUTS ? MokProcObjs::INPUT_EQ_BANDS : MokProcObjs::OUTPUT_EQ_BANDS; },
        [this](uint32_t ulMember, uint32_t ulBand) -> CFilterObj& { return *pcGetFilterObj(ulMember, ulBand); },
        m_aucBypassAllEQ, m_aulBypassAllEQMasks);
}

void CMokDevice::vSetGEQFlat(uint32_t ulChannel)
{
    std::vector<CXPRect> cRects;
    // Only the inputs are walked, as m_acGEQ is indexed by input. The named input and those linked
    // with it are all made flat.
    for (uint32_t ulInput = 0; ulInput < NUM_INPUTS; ++ulInput)
    {
        if (!bIsEditedWith(ulChannel, ulInput))
            continue;
        // Each input needs its own record, since the channel in it tells the open panels which
        // controls to update.
        CControlMessage cFlat(CControlBinding(static_cast<int32_t>(m_ulDeviceID), static_cast<int32_t>(ulInput),
                                              OBJECT_GEQ, GEQ_FLAT_PARAMETER, 0, 0));
        cFlat.m_lValueKind = VALUE_FLAG;
        cFlat.m_lValue = 1;
        // The last argument is true only for the input the command named: with inputs 0 and 1
        // linked and the command on 0, input 0 passes true and input 1 false.
        vSetBlockParameter(m_cProcObjs.m_acGEQ[ulInput], cFlat, ulInput == ulChannel);
        m_pcCore->vUpdateOpenPanelsForParameter(cFlat, cRects, nullptr);
    }
    vRunOnBuiltPanel([](CMokControlPanel& cPanel) { cPanel.vRefreshGEQGraph(); });
}

void CMokDevice::vResetChannelPEQ(uint32_t ulChannel)
{
    if (ulChannel >= MAX_CHANNELS)
        return;
    // One answer serves the whole group, which holds as long as links do not join an input to an
    // output.
    const bool bInput = ulChannel < NUM_INPUTS;
    // The bands go back to their default frequencies. The group's sections are then built from
    // preset 0, the current settings: section 1 for inputs, sections 3 and 4 for outputs.
    vResetGroupBands(
        MAX_CHANNELS, [this, ulChannel](uint32_t ulMember) { return bIsEditedWith(ulChannel, ulMember); },
        [bInput](uint32_t) { return bInput ? MokProcObjs::INPUT_EQ_BANDS : MokProcObjs::OUTPUT_EQ_BANDS; },
        [this](uint32_t ulMember, uint32_t ulBand) -> CFilterObj& { return *pcGetFilterObj(ulMember, ulBand); },
        [bInput](uint32_t, uint32_t ulBand) { return ulGetDefaultBandFrequency(bInput, ulBand); },
        {bInput ? std::span<const uint32_t>(INPUT_FILTER_SECTIONS) : std::span<const uint32_t>(OUTPUT_FILTER_SECTIONS),
         [this](uint32_t ulSection) { return pcBuildPresetDataMessage(0, ulSection); }});
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
}

void CMokDevice::vSetPresetModified(uint32_t ulModified)
{
    uint8_t& ucCurrentPreset = m_cDeviceInfo.ucCurrentPreset;
    // The byte holds the preset number and the modified flag together. A number of 0 leaves no
    // preset to mark, so the marking is suppressed just as it is by m_bSuppressPresetModified.
    vMarkPresetModified(ulModified, ucCurrentPreset, MokDeviceInfo::CURRENT_PRESET_MODIFIED,
                        m_bSuppressPresetModified || (ucCurrentPreset & MokDeviceInfo::CURRENT_PRESET_NUMBER) == 0,
                        CODE_CURRENT_PRESET_NAME);
}

void CMokDevice::vShowCurrentPresetName()
{
    vShowDeviceValue(CODE_CURRENT_PRESET_NAME);
}

void CMokDevice::vSendChannelNames()
{
    const MokDeviceMemoryInfo& cInfo = m_cMemoryInfo;
    // The twelve names of 12 bytes lie back to back, so they go out as one span of 144 bytes.
    vSendChannelNamesAndLinks(std::span(&cInfo.ucChannelNames[0][0], sizeof(cInfo.ucChannelNames)), cInfo.ucRoutingMode,
                              cInfo.ucLinkMasks, NAMES_TIMEOUT_MS);
}

void CMokDevice::vReportGainsToWallPanels()
{
    vReportChannelAndMatrixGains(NUM_INPUTS, NUM_OUTPUTS, OBJECT_GAIN, OBJECT_MATRIX);
}

uint32_t CMokDevice::ulGetLinkFlags(const CControlMessage& cMessage)
{
    // Edits of a channel return 1; device commands outside the table return 2.
    if (cMessage.m_lChannel != CControlBinding::CHANNEL_DEVICE)
        return 1;
    const int32_t lCode = cMessage.m_lParameter;
    if (lCode < 13 || lCode > 37)
        return 2;
    // Codes 13 to 37; bit 3 warns that the command stays on this device.
    static constexpr std::array<uint8_t, 25> FLAGS = {10, 10, 10, 2,  2, 2,  2,  10, 10, 10, 10, 10, 10,
                                                      10, 10, 10, 10, 2, 10, 10, 2,  1,  1,  1,  10};
    // Code 13 reads entry 0, which is 10: bit 3 and bit 1. Code 16 reads entry 3, which is 2, so
    // it carries no warning. Codes 34 to 36 return 1, as channel edits do. A new code in the range
    // needs its entry at code minus 13.
    return FLAGS[static_cast<size_t>(lCode - 13)];
}

void CMokDevice::vLoadProgressStep()
{
    // The base class takes its step first, so the report that follows comes after it.
    CDevice::vLoadProgressStep();
    vReportLoadProgress(CODE_LOAD_PROGRESS);
}

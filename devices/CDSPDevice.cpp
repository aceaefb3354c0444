/*
 * Builds the messages a processor family sends to its unit, reports values to panels, and carries
 * one channel edit across its link group. Requests and payloads are assembled first, and the
 * device mutex is taken just to queue them. Family differences arrive as arguments or through
 * pcGetBlock. Work that touches the editor, the undo history or a question to the user is handed
 * to the main thread or run after the mutex is released, and gets the device as its argument
 * instead of capturing it.
 */
#include "devices/CDSPDevice.h"

#include "core/CCore.h"
#include "core/UserInterfaceBridge.h"
#include "core/Utf8Text.h"
#include "devices/BlockCodes.h"
#include "devices/CCommsRecordReader.h"
#include "devices/CFilterObj.h"
#include "devices/CProcObj.h"
#include "devices/CommsMessageIDs.h"
#include "devices/LimiterCoupling.h"
#include "panels/CBaseControlPanel.h"

#include <algorithm>
#include <cstring>
#include <optional>

bool CDSPDevice::bIsParameterLocked(const CControlMessage& cQuery)
{
    // A binding that addresses no block counts as unlocked, so callers need no null test of their
    // own.
    const CProcObj* pcBlock = pcGetBlock(cQuery);
    return pcBlock != nullptr && pcBlock->bIsParameterLocked(cQuery);
}

bool CDSPDevice::bIsParameterReadOnly(const CControlMessage& cQuery)
{
    const CProcObj* pcBlock = pcGetBlock(cQuery);
    return pcBlock != nullptr && pcBlock->bIsParameterReadOnly(cQuery);
}

uint64_t CDSPDevice::ulReservePanelID()
{
    return CBaseControlPanel::ulReservePanelID();
}

void CDSPDevice::vQueueDeviceMessage(uint32_t ulMessageID, const std::vector<uint8_t>& vecPayload, uint32_t ulTimeout,
                                     bool bNoRepeatCheck)
{
    auto pcMessage = std::make_unique<CCommsMessage>();
    pcMessage->vBuild(DEVICE_LEVEL_CHANNEL, 0, ulMessageID, static_cast<uint32_t>(vecPayload.size()), vecPayload.data(),
                      true);
    pcMessage->m_ulTimeout = ulTimeout;
    pcMessage->m_bNoRepeatCheck = bNoRepeatCheck;
    // Taken only now because building touches nothing shared; the lock covers just the hand-over
    // to the queue.
    CDeviceLock cLock(m_cMutex);
    vAddCommsMessage(std::move(pcMessage));
}

std::unique_ptr<CCommsMessage> CDSPDevice::pcBuildReadRequest(uint32_t ulMessageID,
                                                              std::initializer_list<uint32_t> cWords,
                                                              uint32_t ulLeastReplyBytes, uint32_t ulTimeout,
                                                              bool bRepeatCheck)
{
    const std::vector<uint32_t> vecWords(cWords);
    auto pcMessage = std::make_unique<CCommsMessage>();
    pcMessage->vBuild(DEVICE_LEVEL_CHANNEL, 0, ulMessageID, static_cast<uint32_t>(4 * vecWords.size()), vecWords.data(),
                      true);
    // The argument is the inverse of the field: by default a read request is exempt from
    // de-duplication.
    pcMessage->m_bNoRepeatCheck = !bRepeatCheck;
    pcMessage->m_ulTimeout = ulTimeout;
    // The answer must repeat these words to complete the request, so two requests with the same ID
    // but different words are told apart.
    pcMessage->m_ulEchoWords = static_cast<uint32_t>(vecWords.size());
    pcMessage->m_ulLeastReplyBytes = ulLeastReplyBytes;
    pcMessage->m_bNeedsData = true;
    return pcMessage;
}

void CDSPDevice::vReportLoadProgress(int32_t lCode)
{
    CControlMessage cProgress(
        CControlBinding(static_cast<int32_t>(m_ulDeviceID), CControlBinding::CHANNEL_DEVICE, 0, lCode, 0, 0));
    cProgress.m_lValueKind = VALUE_MULTIPLE;
    // With no steps counted the share reads 0, which avoids a division by zero. The fraction is
    // cut, not rounded: 3 of 8 steps give 37.5 and show as 37.
    cProgress.m_lValue =
        m_ulLoadSteps == 0
            ? 0
            : static_cast<int32_t>(static_cast<double>(m_ulLoadStepsDone) * 100.0 / static_cast<double>(m_ulLoadSteps));
    std::vector<CXPRect> cRects;
    m_pcCore->vUpdateOpenPanelsForParameter(cProgress, cRects, nullptr);
}

void CDSPDevice::vSendDeviceNameField(uint32_t ulFieldBytes, uint32_t ulTimeout)
{
    // The width word precedes the field, so a 32-byte field makes a 36-byte payload. Zero filling
    // supplies the padding after a short name.
    std::vector<uint8_t> vecPayload(4 + ulFieldBytes, 0);
    std::memcpy(vecPayload.data(), &ulFieldBytes, 4);
    vCopyTextField(reinterpret_cast<char*>(vecPayload.data() + 4), ulFieldBytes, m_strName.strGetString());
    vQueueDeviceMessage(SET_DEVICE_NAME, vecPayload, ulTimeout);
}

bool CDSPDevice::bIsSettingsAnswer(const CCommsRecord& cRecord, bool bCurrentSections)
{
    // Message IDs are compared only for device-level records; a channel record is never a settings
    // answer, whatever its ID.
    if (cRecord.m_lChannel != DEVICE_LEVEL_CHANNEL)
        return false;
    switch (cRecord.m_ulMessageID)
    {
    case GET_PRESET_DIRECTORY:
    case GET_PRESET_INFO:
    case GET_PRESET_DATA:
    case SET_PRESET_DATA_BLOCK:
        return true;
    case GET_CURRENT_SETTINGS_SECTION:
        return bCurrentSections;
    default:
        return false;
    }
}

void CDSPDevice::vSendChannelNamesAndLinks(std::span<const char> cNames, uint8_t ucRoutingMode,
                                           std::span<const uint8_t> cLinkMasks, uint32_t ulTimeout)
{
    std::vector<uint8_t> vecNames(4 + cNames.size() + 1);
    // The count covers the routing mode byte as well as the names: 96 bytes of names give a count
    // of 97 and a payload of 101 bytes.
    const auto ulCount = static_cast<uint32_t>(cNames.size() + 1);
    std::memcpy(vecNames.data(), &ulCount, 4);
    std::memcpy(vecNames.data() + 4, cNames.data(), cNames.size());
    vecNames.back() = ucRoutingMode;
    vQueueDeviceMessage(SET_CHANNEL_NAMES, vecNames, ulTimeout);
    vQueueDeviceMessage(SET_LINKS, std::vector<uint8_t>(cLinkMasks.begin(), cLinkMasks.end()), ulTimeout);
}

void CDSPDevice::vReportChannelAndMatrixGains(uint32_t ulInputs, uint32_t ulOutputs, int32_t lGainObject,
                                              int32_t lMatrixObject)
{
    const auto lDevice = static_cast<int32_t>(m_ulDeviceID);
    std::vector<uint32_t> vecWords;
    vecWords.push_back(m_ulDeviceType);
    uint32_t ulMACLow = 0;
    std::memcpy(&ulMACLow, m_cMACAddress.data(), 4);
    vecWords.push_back(ulMACLow);
    // The last two address bytes fill the low half, byte 4 lowest: 0x11 and 0x22 become 0x2211,
    // and the high half stays 0.
    vecWords.push_back(static_cast<uint32_t>(m_cMACAddress[4]) | static_cast<uint32_t>(m_cMACAddress[5]) << 8);
    // This count must match what the loops below append. With 4 inputs and 8 outputs it is 12
    // channel levels plus 32 crosspoints, 44, after four header words.
    vecWords.push_back(ulInputs + ulOutputs + ulOutputs * ulInputs);
    auto fnLevel = [this](const CControlBinding& cBinding)
    { return static_cast<uint32_t>(cGetParameter(CControlMessage(cBinding)).m_lValue2); };
    for (uint32_t ulChannel = 0; ulChannel < ulInputs + ulOutputs; ++ulChannel)
        vecWords.push_back(fnLevel(CControlBinding(lDevice, static_cast<int32_t>(ulChannel), lGainObject, 0, 0, 0)));
    // The output varies slowest. A crosspoint is addressed on its output's channel, which is
    // numbered after the inputs, with the device ID as index and the input as sub-index.
    for (uint32_t ulOutput = 0; ulOutput < ulOutputs; ++ulOutput)
        for (uint32_t ulInput = 0; ulInput < ulInputs; ++ulInput)
            vecWords.push_back(fnLevel(CControlBinding(lDevice, static_cast<int32_t>(ulInputs + ulOutput),
                                                       lMatrixObject, 0, lDevice, static_cast<int32_t>(ulInput))));
    m_pcCore->vSendGainsToWallPanels(static_cast<uint32_t>(vecWords.size() * 4),
                                     reinterpret_cast<const uint8_t*>(vecWords.data()));
}

std::unique_ptr<CCommsMessage>
CDSPDevice::pcApplyToLinkGroup(const CControlMessage& cMessage, const std::vector<int32_t>& vecMembers,
                               const std::function<CProcObj*(const CControlBinding&)>& fnBlock, int32_t lHighPass,
                               bool bSend, bool bRefused)
{
    const bool bOwnChannelOnly =
        cMessage.m_lObject == BlockCodes::OBJECT_GAIN &&
        (cMessage.m_lParameter == BlockCodes::GAIN_MUTE || cMessage.m_lParameter == BlockCodes::GAIN_POLARITY);
    const bool bHighPassTiming =
        lHighPass >= 0 && cMessage.m_lObject == BlockCodes::OBJECT_FILTER && cMessage.m_lIndex == lHighPass &&
        (cMessage.m_lParameter == BlockCodes::FILTER_FREQUENCY || cMessage.m_lParameter == BlockCodes::FILTER_BYPASS);
    // Runs before the loop, so the limiters have the high-pass by the time their blocks take the
    // switch to auto.
    if (lHighPass >= 0 && cMessage.m_lObject == BlockCodes::OBJECT_LIMITER &&
        cMessage.m_lParameter == BlockCodes::LIMITER_AUTO && cMessage.m_lValue == 1)
        vPassHighPassToLimiters(*this, cMessage.m_lTarget, cMessage.m_lChannel, lHighPass, vecMembers);
    // Stays empty for a frequency edit. The parameter alone is tested because the value is used
    // only under bHighPassTiming, which has checked object and index.
    std::optional<bool> bBypassEdit;
    if (cMessage.m_lParameter == BlockCodes::FILTER_BYPASS)
        bBypassEdit = cMessage.m_lValue == 1;

    // The edited channel takes the edit first: a threshold reaches the others as the level its unit now gets,
    // re-based onto each one's own level offset.
    std::vector<int32_t> vecOrder = vecMembers;
    // The other members keep their order: members 2, 5, 7 with an edit on 5 become 5, 2, 7.
    std::stable_partition(vecOrder.begin(), vecOrder.end(),
                          [&cMessage](int32_t lMember) { return lMember == cMessage.m_lChannel; });
    const CProcObj* pcEditedBlock = nullptr;
    std::unique_ptr<CCommsMessage> pcMessage;
    std::vector<CXPRect> cRects;
    for (const int32_t lMember : vecOrder)
    {
        const bool bEdited = lMember == cMessage.m_lChannel;
        // Each member starts from the original message, so one member's re-based threshold never
        // carries into the next.
        CControlMessage cCopy = cMessage;
        cCopy.m_lChannel = lMember;
        CProcObj* pcBlock = fnBlock(cCopy);
        if (pcBlock != nullptr && !bRefused && (bEdited || !bOwnChannelOnly))
        {
            if (bEdited)
            {
                pcMessage = pcBlock->pcSetParameter(cCopy, true);
                pcEditedBlock = pcBlock;
            }
            else
            {
                // Needs the edited block after it took the edit, hence the ordering above. If the
                // edited channel has no block, the value passes on as it came.
                if (pcEditedBlock != nullptr)
                    cCopy = pcBlock->cRebasedFrom(cCopy, *pcEditedBlock);
                pcBlock->pcSetParameter(cCopy, false);
            }
            // Comes after the block took the edit, so the coupling works from the new filter
            // state.
            if (bHighPassTiming)
                vCoupleHighPassToLimiter(*this, cMessage.m_lTarget, lMember, lHighPass, bSend && bEdited, bBypassEdit);
        }
        // Outside the block test on purpose: the other members' controls are refreshed even when
        // the edit was refused or stayed with its own channel.
        if (!bEdited)
            m_pcCore->vUpdateOpenPanelsForParameter(cCopy, cRects, nullptr);
    }
    // Null when the edit was refused, when the edited channel has no block, or when that block
    // returned no message.
    return pcMessage;
}

void CDSPDevice::vSettingsReplaced()
{
    vRunOnMainThread([](CDevice& cDevice) { static_cast<CDSPDevice&>(cDevice).m_pcCore->vClearUndoRedo(); });
}

void CDSPDevice::vRefreshEditorGraphs()
{
    vRunOnMainThread(
        [](CDevice& cDevice)
        {
            // Looked up when the work runs, not when it is queued, so an editor built in between
            // is still refreshed.
            if (CBaseControlPanel* pcEditor = static_cast<CDSPDevice&>(cDevice).pcGetBuiltPanel())
                pcEditor->vRefreshGraphs();
        });
}

void CDSPDevice::vAskResetChannelEQ(int32_t lChannel, int32_t lResetCommand, const char* pchQuestion)
{
    // Only the pointer to the question is captured, so its text must outlive this call, as a
    // string literal does.
    vRunAfterRelease(
        [lChannel, lResetCommand, pchQuestion](CDevice& cDevice)
        {
            if (!bShowMessageBox(pchQuestion, 1))
                return;
            // Object -1 marks a command to the channel itself, with the reset code in the
            // parameter's place.
            CControlMessage cReset(
                CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), lChannel, -1, lResetCommand, 0, 0));
            cReset.m_lValueKind = VALUE_FLAG;
            cReset.m_lValue = 1;
            std::vector<CXPRect> cRects;
            cDevice.m_pcCore->vHandleControlMessage(cReset, cRects, nullptr, true, false, true);
        });
}

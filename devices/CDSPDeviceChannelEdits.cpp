// The channel edits the processor families make alike: a link group's edit, Bypass All EQ and the PEQ reset of a
// group, the modified mark of the current preset, and how an edit's message leaves.
#include "devices/CDSPDevice.h"

#include "core/CCore.h"
#include "devices/BlockCodes.h"
#include "devices/CFilterObj.h"
#include "devices/CProcObj.h"

// Applies channel edits to the device's own copy of the settings and queues the messages that
// carry them to the unit. A block's pcSetParameter makes the change and may hand back a message,
// which vAddCommsMessage then takes over. The group operations walk channel indexes, ask
// fnEditedWith which ones belong to the edit, and reach the bands through callbacks. Bypass All EQ
// keeps two records per channel, an on flag and a mask of the bands it switched:
// vBypassAllEQOfGroup writes both, and vStoreBandsBeforeBypassAll reads them to fill in stored
// bands.
void CDSPDevice::vQueueEditMessage(std::unique_ptr<CCommsMessage> pcMessage, bool bSend, bool bExempt)
{
    // Offline, or for a value the unit reported itself, only the copy changes.
    if (!pcMessage || !bSend || !m_pcCore->bIsOnline())
        return;
    if (bExempt)
        pcMessage->m_bNoRepeatCheck = true;
    vAddCommsMessage(std::move(pcMessage));
}

// Passes bSend on as the block's second argument. A null result means there is nothing to queue.
void CDSPDevice::vSetBlockParameter(CProcObj& cBlock, const CControlMessage& cMessage, bool bSend)
{
    if (!bSend)
    {
        cBlock.pcSetParameter(cMessage, false);
        return;
    }
    if (std::unique_ptr<CCommsMessage> pcMessage = cBlock.pcSetParameter(cMessage, true))
    {
        pcMessage->m_bNoRepeatCheck = true;
        vAddCommsMessage(std::move(pcMessage));
    }
}

// Gathers the group's channels in ascending order and leaves the edit to pcApplyToLinkGroup, which
// finds each block through pcGetBlock. With four channels and fnEditedWith true for 1 and 3, the
// list is {1, 3}. The returned message belongs to the caller; it is not queued here.
std::unique_ptr<CCommsMessage> CDSPDevice::pcApplyToLinkedChannels(const CControlMessage& cMessage, uint32_t ulChannels,
                                                                   const std::function<bool(uint32_t)>& fnEditedWith,
                                                                   int32_t lHighPass, bool bSend, bool bRefused)
{
    std::vector<int32_t> vecMembers;
    for (uint32_t ulMember = 0; ulMember < ulChannels; ++ulMember)
        if (fnEditedWith(ulMember))
            vecMembers.push_back(static_cast<int32_t>(ulMember));
    return pcApplyToLinkGroup(
        cMessage, vecMembers, [this](const CControlBinding& cBinding) { return pcGetBlock(cBinding); }, lHighPass,
        bSend, bRefused);
}

// Switches one band for Bypass All EQ. A set bit in ulSaved means this method put the band into
// bypass, so switching off touches those bands alone and a band the user had bypassed earlier
// stays bypassed.
void CDSPDevice::vBypassBandForAll(const CControlMessage& cMessage, uint32_t ulChannel, uint32_t ulBand,
                                   CFilterObj& cBand, bool bOn, bool bSend, uint32_t& ulSaved,
                                   std::vector<CXPRect>& cRects)
{
    // These lock byte bits keep "Bypass All EQ" away from a band.
    constexpr uint8_t BYPASS_LOCKED = 0x90;
    // Either bit is enough: a lock byte of 0x10 or 0x80 skips the band, while 0x01 lets it
    // through.
    if ((cBand.ucGetLockByte() & BYPASS_LOCKED) != 0)
        return;
    // One bit per band, so ulBand must stay below 32; band 2 uses the value 4.
    const uint32_t ulBandBit = 1u << ulBand;
    CControlMessage cBypass(CControlBinding(cMessage.m_lTarget, static_cast<int32_t>(ulChannel),
                                            BlockCodes::OBJECT_FILTER, BlockCodes::FILTER_BYPASS,
                                            static_cast<int32_t>(ulBand), 0));
    if (bOn)
    {
        // The band is already bypassed, so its bit stays clear and switching off will not activate
        // it.
        if (m_pcCore->cGetControlValue(cBypass).m_lValue != 0)
            return;
        ulSaved |= ulBandBit;
    }
    else
    {
        if ((ulSaved & ulBandBit) == 0)
            return;
        ulSaved &= ~ulBandBit;
    }
    // The same message first served as the query for the current value, so kind and value are
    // filled in only now.
    cBypass.m_lValueKind = VALUE_FLAG;
    cBypass.m_lValue = bOn ? 1 : 0;
    vSetBlockParameter(cBand, cBypass, bSend);
    m_pcCore->vUpdateOpenPanelsForParameter(cBypass, cRects, nullptr);
}

// Toggles Bypass All EQ on the edited channel and gives its new state to the whole group. If the
// edited channel was off and a linked one already on, both end up on; the linked channel's bands
// already read as bypassed, so its saved mask survives. The message's channel must be an index
// into cBypassed, and cSaved must be at least as long.
void CDSPDevice::vBypassAllEQOfGroup(const CControlMessage& cMessage, const std::function<bool(uint32_t)>& fnEditedWith,
                                     const std::function<uint32_t(uint32_t)>& fnBands, const FnBand& fnBand,
                                     std::span<uint8_t> cBypassed, std::span<uint32_t> cSaved)
{
    const auto ulChannel = static_cast<uint32_t>(cMessage.m_lChannel);
    // Taken before the loop, which overwrites this very flag when it reaches the edited channel.
    const bool bOn = cBypassed[ulChannel] == 0;
    std::vector<CXPRect> cRects;
    for (uint32_t ulMember = 0; ulMember < cBypassed.size(); ++ulMember)
    {
        if (!fnEditedWith(ulMember))
            continue;
        cBypassed[ulMember] = bOn ? 1 : 0;
        const uint32_t ulBands = fnBands(ulMember);
        // Only the edited channel's bands produce messages; for the other members just the copy
        // and the open panels change.
        for (uint32_t ulBand = 0; ulBand < ulBands; ++ulBand)
            vBypassBandForAll(cMessage, ulMember, ulBand, fnBand(ulMember, ulBand), bOn, ulMember == ulChannel,
                              cSaved[ulMember], cRects);
    }
}

// Writes bypass values into the bands fnStoredBand supplies, for channels with Bypass All EQ on;
// the others are left as they are. No messages are made, and the live flags and masks stay
// untouched.
void CDSPDevice::vStoreBandsBeforeBypassAll(std::span<const uint8_t> cBypassed, std::span<const uint32_t> cSaved,
                                            const std::function<uint32_t(uint32_t)>& fnBands,
                                            const FnBand& fnStoredBand)
{
    for (uint32_t ulChannel = 0; ulChannel < cBypassed.size(); ++ulChannel)
    {
        if (cBypassed[ulChannel] == 0)
            continue;
        const uint32_t ulBands = fnBands(ulChannel);
        for (uint32_t ulBand = 0; ulBand < ulBands; ++ulBand)
        {
            CControlMessage cBypass(CControlBinding(static_cast<int32_t>(m_ulDeviceID), static_cast<int32_t>(ulChannel),
                                                    BlockCodes::OBJECT_FILTER, BlockCodes::FILTER_BYPASS,
                                                    static_cast<int32_t>(ulBand), 0));
            cBypass.m_lValueKind = VALUE_FLAG;
            // A set bit marks a band that Bypass All EQ switched, so it is stored as active. With
            // mask 5 and three bands, bands 0 and 2 get 0 and band 1 gets 1.
            cBypass.m_lValue = (cSaved[ulChannel] >> ulBand & 1u) != 0 ? 0 : 1;
            fnStoredBand(ulChannel, ulBand).pcSetParameter(cBypass, false);
        }
    }
}

// Puts the group's unlocked bands back to defaults at the frequency given for each, then queues
// one message per section instead of one per band.
void CDSPDevice::vResetGroupBands(uint32_t ulChannels, const std::function<bool(uint32_t)>& fnEditedWith,
                                  const std::function<uint32_t(uint32_t)>& fnBands, const FnBand& fnBand,
                                  const std::function<uint32_t(uint32_t, uint32_t)>& fnFrequency,
                                  const CSectionMessages& cSections)
{
    {
        // Held over both the reset and the building of messages, so no other holder of the mutex
        // can change a band in between. The inner braces end this lock before the graphs are
        // refreshed.
        CDeviceLock cLock(m_cMutex);
        for (uint32_t ulMember = 0; ulMember < ulChannels; ++ulMember)
        {
            if (!fnEditedWith(ulMember))
                continue;
            const uint32_t ulBands = fnBands(ulMember);
            for (uint32_t ulBand = 0; ulBand < ulBands; ++ulBand)
            {
                CFilterObj& cBand = fnBand(ulMember, ulBand);
                // Stricter than Bypass All EQ: any nonzero lock byte keeps the band, so 0x01
                // blocks a reset but not a bypass.
                if (cBand.ucGetLockByte() == 0)
                    cBand.vSetDefaultsAtFrequency(fnFrequency(ulMember, ulBand));
            }
        }
        // Runs after every member's bands are done, so a section message can carry the final
        // values. A section without a message is skipped.
        for (const uint32_t ulSection : cSections.cSections)
            if (std::unique_ptr<CCommsMessage> pcMessage = cSections.fnMessage(ulSection))
                vAddCommsMessage(std::move(pcMessage));
    }
    vRefreshEditorGraphs();
}

// Keeps the modified mark as one bit beside the preset number. With bit 0x80, preset 0x03 becomes
// 0x83 at the first edit, later edits return early, and a zero ulModified brings back 0x03.
// Clearing ignores bNoMark and does not update the panels.
void CDSPDevice::vMarkPresetModified(uint32_t ulModified, uint8_t& ucCurrentPreset, uint8_t ucModifiedBit, bool bNoMark,
                                     int32_t lNameCode)
{
    if (ulModified == 0)
    {
        ucCurrentPreset &= static_cast<uint8_t>(~ucModifiedBit);
        return;
    }
    if (bNoMark || (ucCurrentPreset & ucModifiedBit) != 0)
        return;
    // Set before the panels are updated, because vShowDeviceValue reads the value afresh.
    ucCurrentPreset |= ucModifiedBit;
    vShowDeviceValue(lNameCode);
}

// Reads a device value through cGetParameter and shows it on the open panels; it queues nothing
// for the unit itself.
void CDSPDevice::vShowDeviceValue(int32_t lCode)
{
    const CControlMessage cValue = cGetParameter(CControlMessage(
        CControlBinding(static_cast<int32_t>(m_ulDeviceID), CControlBinding::CHANNEL_DEVICE, 0, lCode, 0, 0)));
    std::vector<CXPRect> cRects;
    m_pcCore->vUpdateOpenPanelsForParameter(cValue, cRects, nullptr);
}

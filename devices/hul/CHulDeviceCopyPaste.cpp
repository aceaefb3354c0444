// Settings moved between Hul channels and devices without a file: the channel menu's copy and paste, and the
// link copies of the linking panel.
#include "devices/hul/CHulDevice.h"

#include "core/CClipboardRecords.h"
#include "core/CCore.h"
#include "devices/hul/HulDeviceDialogs.h"
#include "panels/hul/CHulControlPanel.h"

#include <boost/format.hpp>
#include <cstring>

namespace
{
// Link option bits: with bit 1 set, a category whose bit is also set is left out.
constexpr uint32_t LEAVE_OUT = 0x2;
constexpr uint32_t INPUT_GAINS = 0x4;
constexpr uint32_t INPUT_COMPRESSORS = 0x8;
constexpr uint32_t INPUT_EQ = 0x10;
constexpr uint32_t INPUT_DELAYS = 0x20;
constexpr uint32_t INPUT_DEQ = 0x40;
constexpr uint32_t MATRIX = 0x80;
constexpr uint32_t OUTPUT_GAINS = 0x100;
constexpr uint32_t OUTPUT_LIMITERS = 0x200;
constexpr uint32_t OUTPUT_EQ = 0x400;
constexpr uint32_t OUTPUT_DELAYS = 0x800;
constexpr uint32_t OUTPUT_DEQ = 0x1000;

bool bTakes(uint32_t ulOptions, uint32_t ulCategory)
{
    return (ulOptions & LEAVE_OUT) == 0 || (ulOptions & ulCategory) == 0;
}

// The memory information a pasted or linked device takes: everything but the sample rate and byte 165.
void vTakeMemoryInfo(HulDeviceMemoryInfo& cTarget, const HulDeviceMemoryInfo& cSource)
{
    const uint32_t ulSampleRate = cTarget.ulSampleRate;
    const uint8_t ucReserved = cTarget.ucReserved3[0];
    cTarget = cSource;
    cTarget.ulSampleRate = ulSampleRate;
    cTarget.ucReserved3[0] = ucReserved;
}
} // namespace

void CHulDevice::vCopyInput(const HulProcObjs& cSource, uint32_t ulFrom, uint32_t ulTo, uint32_t ulOptions,
                            bool bDynamic)
{
    HulProcObjs& cImage = m_cProcObjs;
    if (bTakes(ulOptions, INPUT_GAINS))
        cImage.m_acChannelGain[ulTo] = cSource.m_acChannelGain[ulFrom];
    if (bTakes(ulOptions, INPUT_DELAYS))
        cImage.m_acDelay[ulTo] = cSource.m_acDelay[ulFrom];
    if (bTakes(ulOptions, INPUT_COMPRESSORS))
        cImage.m_acCompressor[ulTo] = cSource.m_acCompressor[ulFrom];
    if (bTakes(ulOptions, INPUT_EQ))
        vCopyInputEQ(cSource, ulFrom, ulTo);
    if (bDynamic && bTakes(ulOptions, INPUT_DEQ))
        cImage.m_acDEQ[ulTo] = cSource.m_acDEQ[ulFrom];
}

void CHulDevice::vCopyInputEQ(const HulProcObjs& cSource, uint32_t ulFrom, uint32_t ulTo)
{
    m_cProcObjs.m_acInputEQ[ulTo] = cSource.m_acInputEQ[ulFrom];
    m_cProcObjs.m_acInputFilter[ulTo] = cSource.m_acInputFilter[ulFrom];
}

void CHulDevice::vCopyOutput(const HulProcObjs& cSource, uint32_t ulFromChannel, uint32_t ulFromSlot, uint32_t ulToSlot,
                             uint32_t ulOptions, bool bDynamic)
{
    HulProcObjs& cImage = m_cProcObjs;
    const uint32_t ulToChannel = ulGetInputCount() + ulToSlot;
    if (bTakes(ulOptions, OUTPUT_GAINS))
        cImage.m_acChannelGain[ulToChannel] = cSource.m_acChannelGain[ulFromChannel];
    if (bTakes(ulOptions, OUTPUT_DELAYS))
        cImage.m_acDelay[ulToChannel] = cSource.m_acDelay[ulFromChannel];
    if (bTakes(ulOptions, OUTPUT_LIMITERS))
        cImage.m_acLimiter[ulToSlot] = cSource.m_acLimiter[ulFromSlot];
    if (bTakes(ulOptions, OUTPUT_EQ))
        vCopyOutputEQ(cSource, ulFromSlot, ulToSlot);
    if (bDynamic && bTakes(ulOptions, OUTPUT_DEQ))
        cImage.m_acDEQ[HulProcObjs::NUM_INPUTS + ulToSlot] = cSource.m_acDEQ[HulProcObjs::NUM_INPUTS + ulFromSlot];
}

void CHulDevice::vCopyOutputEQ(const HulProcObjs& cSource, uint32_t ulFromSlot, uint32_t ulToSlot)
{
    m_cProcObjs.m_acOutputEQ[ulToSlot] = cSource.m_acOutputEQ[ulFromSlot];
    m_cProcObjs.m_acHighPass[ulToSlot] = cSource.m_acHighPass[ulFromSlot];
    m_cProcObjs.m_acLowPass[ulToSlot] = cSource.m_acLowPass[ulFromSlot];
}

void CHulDevice::vPasteSettings(uint32_t ulTag, uint32_t ulChannel)
{
    CHulClipboard& cClipboard = m_pcCore->m_cHulClipboard;
    const uint32_t ulSide = ulSidePosition(ulChannel);
    if (ulSide >= MAX_CHANNELS)
        return;
    const bool bInput = ulSide < HulDeviceMemoryInfo::NUM_INPUTS;
    switch (ulTag)
    {
    case HUL_MENU_LOAD_OUTPUT_CHANNEL:
    case HUL_MENU_SAVE_OUTPUT_CHANNEL:
        if (bInput)
            return;
        if (ulTag == HUL_MENU_SAVE_OUTPUT_CHANNEL)
            vSaveHulOutputChannelFile(*this, ulChannel);
        else
            vOpenHulOutputChannelFile(*this, ulChannel);
        return;
    case HUL_MENU_COPY_INPUT_CHANNEL:
    case HUL_MENU_COPY_OUTPUT_CHANNEL:
    case HUL_MENU_COPY_DEVICE:
        m_pcCore->vClearClipboardKinds();
        cClipboard.m_lKind = ulTag == HUL_MENU_COPY_DEVICE          ? HUL_CLIPBOARD_DEVICE
                             : ulTag == HUL_MENU_COPY_INPUT_CHANNEL ? HUL_CLIPBOARD_INPUT_CHANNEL
                                                                    : HUL_CLIPBOARD_OUTPUT_CHANNEL;
        if (ulTag == HUL_MENU_COPY_INPUT_CHANNEL)
            cClipboard.m_lCopiedInputChannel = static_cast<int32_t>(ulChannel);
        if (ulTag == HUL_MENU_COPY_OUTPUT_CHANNEL)
            cClipboard.m_lCopiedOutputChannel = static_cast<int32_t>(ulChannel);
        cClipboard.m_cProcObjs = m_cProcObjs;
        cClipboard.m_cMemoryInfo = m_cMemoryInfo;
        return;
    case HUL_MENU_PASTE_DEVICE:
        if (cClipboard.m_lKind != HUL_CLIPBOARD_DEVICE)
            return;
        {
            CDeviceLock cLock(m_cMutex);
            m_cProcObjs = cClipboard.m_cProcObjs;
            vTakeMemoryInfo(m_cMemoryInfo, cClipboard.m_cMemoryInfo);
            vQueueCurrentSettings();
            m_cDeviceInfo.ucCurrentPreset = 0;
        }
        m_pcControlPanel->vSetPage(m_pcControlPanel->ulGetCurrentPage());
        break;
    default:
        if (!bPasteChannel(ulTag, ulChannel, cClipboard))
            return;
        break;
    }
    vRedrawPanel();
}

bool CHulDevice::bPasteChannel(uint32_t ulTag, uint32_t ulChannel, const CHulClipboard& cClipboard)
{
    const uint32_t ulInputs = ulGetInputCount();
    const uint32_t ulSide = ulSidePosition(ulChannel);
    const bool bInputTag = ulTag == HUL_MENU_PASTE_INPUT_CHANNEL || ulTag == HUL_MENU_PASTE_INPUT_CHANNEL_EQ;
    const bool bOutputTag = ulTag == HUL_MENU_PASTE_OUTPUT_CHANNEL || ulTag == HUL_MENU_PASTE_OUTPUT_CHANNEL_EQ;
    const bool bInput = ulSide < HulDeviceMemoryInfo::NUM_INPUTS;
    if ((!bInputTag && !bOutputTag) || bInput != bInputTag)
        return false;
    const int32_t lKind = bInputTag ? HUL_CLIPBOARD_INPUT_CHANNEL : HUL_CLIPBOARD_OUTPUT_CHANNEL;
    const int32_t lSource = bInputTag ? cClipboard.m_lCopiedInputChannel : cClipboard.m_lCopiedOutputChannel;
    const uint32_t ulSourceSide = bInputTag
                                      ? static_cast<uint32_t>(lSource)
                                      : HulDeviceMemoryInfo::NUM_INPUTS + static_cast<uint32_t>(lSource) - ulInputs;
    if (cClipboard.m_lKind != lKind || lSource < 0 || ulSourceSide >= MAX_CHANNELS ||
        (ulSourceSide < HulDeviceMemoryInfo::NUM_INPUTS) != bInputTag)
        return false;
    const bool bEQOnly = ulTag == HUL_MENU_PASTE_INPUT_CHANNEL_EQ || ulTag == HUL_MENU_PASTE_OUTPUT_CHANNEL_EQ;
    const uint8_t ucMask = m_cMemoryInfo.ucLinkMasks[ulSide];
    const uint32_t ulFirstSide = bInputTag ? 0 : HulDeviceMemoryInfo::NUM_INPUTS;
    const uint32_t ulSourceSlot = ulSourceSide - ulFirstSide;
    for (uint32_t ulSlot = 0; ulSlot < HulDeviceMemoryInfo::NUM_INPUTS; ++ulSlot)
    {
        if (!bIsInLinkGroup(ucMask, ulSide - ulFirstSide, ulSlot))
            continue;
        if (bInputTag && bEQOnly)
            vCopyInputEQ(cClipboard.m_cProcObjs, ulSourceSlot, ulSlot);
        else if (bInputTag)
            vCopyInput(cClipboard.m_cProcObjs, ulSourceSlot, ulSlot, 0, false);
        else if (bEQOnly)
            vCopyOutputEQ(cClipboard.m_cProcObjs, ulSourceSlot, ulSlot);
        else
            vCopyOutput(cClipboard.m_cProcObjs, static_cast<uint32_t>(lSource), ulSourceSlot, ulSlot, 0, false);
        if (!bEQOnly)
            std::memcpy(m_cMemoryInfo.ucChannelNames[ulFirstSide + ulSlot],
                        cClipboard.m_cMemoryInfo.ucChannelNames[ulSourceSide], HulDeviceMemoryInfo::CHANNEL_NAME_BYTES);
    }
    CDeviceLock cLock(m_cMutex);
    if (!bEQOnly)
        vQueueSection(0, SECTION_MEMORY_INFO);
    vQueueSection(0, bInputTag ? SECTION_INPUTS : SECTION_OUTPUTS);
    return true;
}

void CHulDevice::vCopyDeviceSettings(CDevice* pcSource, uint32_t ulOptions)
{
    auto* pcHul = dynamic_cast<CHulDevice*>(pcSource);
    if (pcHul == nullptr || pcHul == this)
        return;
    {
        CDeviceLock cLock(m_cMutex);
        const HulProcObjs& cSource = pcHul->m_cProcObjs;
        for (uint32_t ulInput = 0; ulInput < ulGetInputCount(); ++ulInput)
            vCopyInput(cSource, ulInput, ulInput, ulOptions, true);
        for (uint32_t ulOutput = 0; ulOutput < HulProcObjs::NUM_OUTPUTS; ++ulOutput)
        {
            if (bTakes(ulOptions, MATRIX))
                for (uint32_t ulInput = 0; ulInput < HulProcObjs::NUM_INPUTS; ++ulInput)
                    m_cProcObjs.m_acMatrixGain[ulInput][ulOutput] = cSource.m_acMatrixGain[ulInput][ulOutput];
            vCopyOutput(cSource, ulGetInputCount() + ulOutput, ulOutput, ulOutput, ulOptions, true);
        }
        vTakeMemoryInfo(m_cMemoryInfo, pcHul->m_cMemoryInfo);
        vQueueCurrentSettings();
        m_cDeviceInfo.ucCurrentPreset = 0;
    }
    vRedrawPanel();
}

void CHulDevice::vCopyChannelSettings(CDevice* pcSource, uint32_t ulFrom, uint32_t ulTo, uint32_t ulOptions)
{
    auto* pcHul = dynamic_cast<CHulDevice*>(pcSource);
    if (pcHul == nullptr)
        return;
    const uint32_t ulFromSide = pcHul->ulSidePosition(ulFrom);
    const uint32_t ulToSide = ulSidePosition(ulTo);
    const uint32_t ulInputs = HulDeviceMemoryInfo::NUM_INPUTS;
    if (ulFromSide >= MAX_CHANNELS || ulToSide >= MAX_CHANNELS || (ulFromSide < ulInputs) != (ulToSide < ulInputs))
        return;
    {
        CDeviceLock cLock(m_cMutex);
        if (ulFromSide < ulInputs)
        {
            vCopyInput(pcHul->m_cProcObjs, ulFrom, ulTo, ulOptions, true);
            vQueueSection(0, SECTION_INPUTS);
        }
        else
        {
            vCopyOutput(pcHul->m_cProcObjs, ulFrom, ulFromSide - ulInputs, ulToSide - ulInputs, ulOptions, true);
            vQueueSection(0, SECTION_OUTPUTS);
        }
    }
    vRedrawPanel();
}

void CHulDevice::vShowChannelContextMenu(uint32_t ulChannel, const CXPPoint&)
{
    vShowHulChannelContextMenu(*this, ulChannel);
}

CXPString CHulDevice::strGetDeviceInfoText()
{
    const uint8_t* pchMAC = m_cDeviceInfo.ucMAC;
    const uint32_t ulVersion = m_cDeviceInfo.ulFirmwareVersion;
    std::string strText = (boost::format("IP : %s\n") % m_strIPAddress).str();
    strText += (boost::format("MAC : %d:%d:%d:%d:%d:%d /%02X:%02X:%02X:%02X:%02X:%02X\n") % int{pchMAC[0]} %
                int{pchMAC[1]} % int{pchMAC[2]} % int{pchMAC[3]} % int{pchMAC[4]} % int{pchMAC[5]} % int{pchMAC[0]} %
                int{pchMAC[1]} % int{pchMAC[2]} % int{pchMAC[3]} % int{pchMAC[4]} % int{pchMAC[5]})
                   .str();
    strText += (boost::format("Sample Rate : %d\n") % m_cDeviceInfo.ulSampleRate).str();
    strText += (boost::format("Firmware Version : %d.%d.%d.%d\n") % (ulVersion / 10000000) %
                (ulVersion % 10000000 / 100000) % (ulVersion % 100000 / 1000) % (ulVersion % 1000))
                   .str();
    return CXPString(strText);
}

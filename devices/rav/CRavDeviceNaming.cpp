#include "devices/rav/CRavDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "core/Utf8Text.h"
#include "devices/CDeviceMutex.h"
#include "panels/rav/CRavControlPanel.h"

#include <array>
#include <string>

namespace
{
using ChannelNames = std::array<std::string, CRavDevice::MAX_CHANNELS>;

std::string strLettered(const char* pchStem, uint32_t ulIndex)
{
    return std::string(pchStem) + static_cast<char>('A' + ulIndex);
}
} // namespace

void CRavDevice::vAutoRenameChannels()
{
    ChannelNames cNames;
    const uint32_t ulMode = m_cMemoryInfo.ucRoutingMode;
    for (uint32_t ulInput = 0; ulInput < NUM_INPUTS; ++ulInput)
        cNames[ulInput] = strLettered("Input ", ulInput);
    for (uint32_t ulOutput = 0; ulOutput < MAX_OUTPUTS; ++ulOutput)
        cNames[NUM_INPUTS + ulOutput] =
            bHasLetteredOutputs() ? strLettered("Output ", ulOutput) : "Output " + std::to_string(ulOutput + 1);
    const auto fnSet = [&cNames](uint32_t ulFirst, std::initializer_list<const char*> cTexts)
    {
        for (const char* pchText : cTexts)
            cNames[ulFirst++] = pchText;
    };
    switch (ulMode)
    {
    case 0:
    case 1:
        break;
    case 2:
        fnSet(1, {"Unused", "Unused", "Unused"});
        break;
    case 3:
        fnSet(0, {"In Left", "In Right", "Unused", "Unused", "Left LF", "Left LMF", "Left HMF", "Left HF", "Right LF",
                  "Right LMF", "Right HMF", "Right HF"});
        break;
    case 4:
        fnSet(NUM_INPUTS, {"A LF", "A HF", "B LF", "B HF", "C LF", "C HF", "D LF", "D HF"});
        break;
    case 5:
        fnSet(0, {"In Left", "In Right", "Aux In 1", "Aux In 2", "Left LF", "Left MF", "Left HF", "Right LF",
                  "Right MF", "Right HF", "Aux Out 1", "Aux Out 2"});
        break;
    case 6:
        fnSet(0, {"In Left", "In Right", "Unused", "Unused", "Left LF", "Left MF", "Left HF", "Right LF", "Right MF",
                  "Right HF", "Unused", "Unused"});
        break;
    case 7:
        fnSet(0, {"In Left", "In Right", "Aux In 1", "Aux In 2", "Left LF", "Left HF", "Right LF", "Right HF",
                  "Aux Out 1", "Aux Out 2", "Unused", "Unused"});
        break;
    default:
        return;
    }
    {
        CDeviceLock cLock(m_cMutex);
        for (uint32_t ulChannel = 0; ulChannel < MAX_CHANNELS; ++ulChannel)
            vCopyTextField(m_cMemoryInfo.ucChannelNames[ulChannel], RavDeviceMemoryInfo::CHANNEL_NAME_BYTES,
                           cNames[ulChannel]);
    }
    vQueueCurrentSections({SECTION_MEMORY_INFO});
    m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, m_pcControlPanel->ulGetPanelID(), 0);
}

void CRavDevice::vGoOffline()
{
    CDSPDevice::vGoOffline();
    if (m_pcControlPanel->m_bOpenInWindow)
        m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_DEVICE_PANEL, m_pcControlPanel->ulGetPanelID(), 0);
}

// Speaker modules loaded into Mok outputs: a module's channels carry the settings of the Wux family's outputs, FIR
// coefficients included, which are mapped onto the Mok blocks with the module's locks and channel names.
#include "devices/mok/CMokDevice.h"

#include "core/CCore.h"
#include "core/CModuleLibrary.h"
#include "core/UserInterfaceBridge.h"
#include "devices/ModuleOutputChannels.h"
#include "devices/ModuleOutputSelection.h"
#include "devices/mok/MokDeviceDialogs.h"
#include "panels/mok/CMokControlPanel.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace
{
// One offset serves all outputs; the callback that supplies it ignores the output index.
constexpr int32_t MODULE_LIMITER_LEVEL_OFFSET = 2200;
} // namespace

bool CMokDevice::bAreChannelsUnlinked(const CModuleChannelSelection& alSelection)
{
    // Module selections count outputs from 0, while links are kept by channel with the inputs
    // first. Without adding NUM_INPUTS the links of the wrong channels would be tested.
    return bSelectedOutputsUnlinked(alSelection, NUM_OUTPUTS,
                                    [this](uint32_t ulOutput, uint32_t ulOther)
                                    { return bIsLinkedTo(NUM_INPUTS + ulOutput, NUM_INPUTS + ulOther); });
}

bool CMokDevice::bConfirmModuleLoad(const CModuleChannelSelection& alSelection)
{
    // Two relations are passed separately: the first tells which outputs are linked, the second
    // which are edited together.
    return bConfirmModuleOutputs(
        alSelection, NUM_OUTPUTS,
        [this](uint32_t ulOutput, uint32_t ulOther)
        { return bIsLinkedTo(NUM_INPUTS + ulOutput, NUM_INPUTS + ulOther); },
        [this](uint32_t ulOutput, uint32_t ulMember)
        { return bIsEditedWith(NUM_INPUTS + ulOutput, NUM_INPUTS + ulMember); });
}

// Describes this device to the shared loader through callbacks: where an output's blocks lie, how
// its name and links are found, and what to queue for the unit. The panel is refreshed only after
// a successful load.
void CMokDevice::vLoadModule(const uint8_t* pchData, uint32_t ulSize, const CModuleChannelSelection& alSelection, bool)
{
    MokProcObjs& cImage = m_cProcObjs;
    const ModuleOutputLoad cLoad{
        // A channel assigned to an output this device does not have refuses the module.
        .ulOutputs = NUM_OUTPUTS,
        .bStrayOutputRefuses = true,
        .fnLimiterOffset = [](uint32_t) { return MODULE_LIMITER_LEVEL_OFFSET; },
        .fnBlocks =
            [&cImage](uint32_t ulOutput)
        {
            // Gain and delay are indexed by channel, so outputs start at NUM_INPUTS; the other
            // blocks exist for outputs only and are indexed from 0. Mixing the two would write to
            // another output or past the array.
            return ModuleOutputTarget{cImage.m_acChannelGain[NUM_INPUTS + ulOutput],
                                      cImage.m_acDelay[NUM_INPUTS + ulOutput],
                                      cImage.m_acHighPass[ulOutput],
                                      cImage.m_acLowPass[ulOutput],
                                      cImage.m_acLimiter[ulOutput],
                                      cImage.m_acOutputEQ[ulOutput].data()};
        },
        // The module's FIR coefficients come along.
        .fnAlsoLoad = [&cImage](const ModuleOutputChannels& cModule, uint32_t ulChannel, uint32_t ulOutput)
        { cImage.m_alFIRCoefficients[ulOutput] = cModule.vecChannels[ulChannel].m_alFIRCoefficients; },
        .fnName = [this](uint32_t ulOutput) { return m_cMemoryInfo.ucChannelNames[NUM_INPUTS + ulOutput]; },
        .ulNameBytes = MokDeviceMemoryInfo::CHANNEL_NAME_BYTES,
        .fnLinked = [this](uint32_t ulOutput, uint32_t ulOther)
        { return bIsLinkedTo(NUM_INPUTS + ulOutput, NUM_INPUTS + ulOther); },
        .fnCopyOutput = [this](uint32_t ulOutput, uint32_t ulOther)
        { vCopyChannelProcessing(NUM_INPUTS + ulOutput, NUM_INPUTS + ulOther); },
        .fnQueue =
            [this, &cImage]
        {
            // The inputs are not sent; the FIR set-up goes as it stands, or FIR off.
            vQueueCurrentSections({SECTION_MEMORY_INFO, 3, 4, 2});
            const MokDeviceMemoryInfo& cInfo = m_cMemoryInfo;
            if (cInfo.ucFIRMode == 0)
            {
                // This return leaves only the queueing callback; the rest of vLoadModule still
                // runs.
                vSendFIRConfigOff(0);
                return;
            }
            // The compensation values are copied into the array type that vSetFIRData takes, which
            // must have room for all of them.
            FIRDelays ausCompensation{};
            std::copy(std::begin(cInfo.sFIRDelayCompensation), std::end(cInfo.sFIRDelayCompensation),
                      ausCompensation.begin());
            // Coefficients and names are passed as copies, so writing to the image during the call
            // cannot change its own arguments. The coefficient set sits on the heap rather than on
            // the stack.
            const auto pcCoefficients = std::make_unique<FIRCoefficientSet>(cImage.m_alFIRCoefficients);
            const FIRNames cNames = cImage.m_astrFIRNames;
            vSetFIRData(cInfo.ucFIRMode, cInfo.ucFIRUsedChannels, *pcCoefficients, cInfo.ulFIRConfigFlags,
                        ausCompensation, cNames, 0);
        }};
    // A refused or failed load ends here, without a redraw and without reporting replaced
    // settings.
    if (!bLoadModuleOutputs(*this, pchData, ulSize, alSelection, cLoad))
        return;
    vRunOnBuiltPanel([](CMokControlPanel& cPanel) { cPanel.vSetPage(cPanel.ulGetCurrentPage()); });
    vRedrawWholePanel();
    vSettingsReplaced();
}

void CMokDevice::vAssignLibraryModule(const CXPString& strEntry)
{
    std::vector<uint8_t> vecData = vecDecodeModuleData(strEntry);
    // The description is read while vecData still holds the module, before the data is moved into
    // the dialog. An entry without a readable description opens no dialog. The last argument tells
    // the dialog that the description has no text.
    if (const std::optional<ModuleInfo> oInfo = oReadModuleDescription(vecData))
        ulRunMokModuleAssignDialog(*this, std::move(vecData), *oInfo, oInfo->m_strText.bIsEmpty());
}

#pragma once

#include "devices/XoverInfo.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <vector>

// The processor families the routing wizard serves.
enum class ERoutingWizardFamily
{
    RAV,
    MOK,
    JUX,
};

// What the routing wizard shows of a processor when it opens.
struct RoutingWizardSetup
{
    uint32_t ulRoutingMode = 0;
    // The link mask of each input and each output the device keeps (bit k: linked with channel k of the kind).
    std::vector<uint32_t> cInputMasks;
    std::vector<uint32_t> cOutputMasks;
    // How many of them the links tab offers.
    uint32_t ulInputsShown = 0;
    uint32_t ulOutputsShown = 0;
    // Where the outputs' masks start among the device's link bytes.
    uint32_t ulFirstOutputByte = 0;
    // Bit m: the wizard offers routing mode m.
    uint32_t ulModesOffered = 0;
    // The crossover types offered: the three 48 dB ones too.
    bool b48dBTypes = false;
    // The links tab heads the inputs "1", "Input 1"... rather than "A", "Input A"...
    bool bNumberedInputs = false;
};

// What the wizard offers a processor of the family: the inputs and outputs on its links tab and how they are headed,
// its routing modes and crossover types, by whether the model letters its outputs and the unit's sample rate. The
// masks are left empty.
RoutingWizardSetup cGetRoutingWizardOffer(ERoutingWizardFamily eFamily, bool bLetteredOutputs, uint32_t ulSampleRate);

// A processor the routing wizard sets up: what it reads when it opens and what it hands over on OK. Main thread.
class CRoutingWizardTarget
{
public:
    static constexpr uint32_t LINK_BYTES = 16;
    using LinkBytes = std::array<uint8_t, LINK_BYTES>;

    // Read under the device's mutex.
    RoutingWizardSetup cGetRoutingWizardSetup();
    LinkBytes aucGetLinkBytes() { return cReadRoutingWizardState().aucLinks; }
    // The mode, the link bytes, the crossover of the first outputs and the reset, applied and sent to the unit.
    virtual void vApplyRoutingWizardSettings(uint32_t ulRoutingMode, const LinkBytes& aucLinks, const XoverInfo& cXover,
                                             bool bApplyXover, bool bResetToDefault) = 0;
    // Names the channels after the routing mode and sends the names.
    virtual void vAutoRenameChannels() = 0;

protected:
    ~CRoutingWizardTarget() = default;

    // What the device keeps for the wizard: the setup but for its masks, which are the link bytes (ulChannels of
    // them, the outputs' from the setup's ulFirstOutputByte).
    struct RoutingWizardState
    {
        RoutingWizardSetup cSetup;
        LinkBytes aucLinks{};
        uint32_t ulChannels = 0;
    };
    // Read under the device's mutex.
    virtual RoutingWizardState cReadRoutingWizardState() = 0;

    // The state of a settings set that keeps the routing mode and one link byte a channel, the inputs' first and the
    // outputs' behind them, on a unit of the family.
    template <typename TInfo>
    static RoutingWizardState cRoutingStateOf(const TInfo& cInfo, ERoutingWizardFamily eFamily, bool bLetteredOutputs,
                                              uint32_t ulSampleRate)
    {
        RoutingWizardState cState{.cSetup = cGetRoutingWizardOffer(eFamily, bLetteredOutputs, ulSampleRate),
                                  .ulChannels = static_cast<uint32_t>(std::size(cInfo.ucLinkMasks))};
        cState.cSetup.ulRoutingMode = cInfo.ucRoutingMode;
        std::copy(std::begin(cInfo.ucLinkMasks), std::end(cInfo.ucLinkMasks), cState.aucLinks.begin());
        return cState;
    }
};

#include "devices/CRoutingWizardTarget.h"

namespace
{
// When the crossover type lists carry the three 48 dB types.
enum class E48dBTypes
{
    AT_48_KHZ,
    ALWAYS,
    NEVER,
};

struct RoutingWizardFamily
{
    ERoutingWizardFamily eFamily;
    // The inputs the links tab offers; the outputs' link bytes follow theirs.
    uint32_t ulInputs;
    bool bNumberedInputs;
    // A model with lettered outputs offers outputs 1 to 6 and the six-output crossovers (modes 6 and 7) in place of
    // the eight-output ones (modes 2 to 5).
    bool bLetteredModels;
    bool bFreeRouting;
    E48dBTypes e48dBTypes;
};

constexpr RoutingWizardFamily FAMILIES[] = {
    {ERoutingWizardFamily::RAV, 4, false, true, true, E48dBTypes::AT_48_KHZ},
    {ERoutingWizardFamily::MOK, 4, false, true, true, E48dBTypes::ALWAYS},
    {ERoutingWizardFamily::JUX, 8, true, false, false, E48dBTypes::NEVER},
};

constexpr uint32_t OUTPUTS = 8;
constexpr uint32_t LETTERED_OUTPUTS = 6;
constexpr uint32_t MIX_MATRIX_MODE = 0x01;
constexpr uint32_t FREE_ROUTING_MODE = 0x02;
constexpr uint32_t EIGHT_OUTPUT_MODES = 0x3C;
constexpr uint32_t SIX_OUTPUT_MODES = 0xC0;
} // namespace

RoutingWizardSetup cGetRoutingWizardOffer(ERoutingWizardFamily eFamily, bool bLetteredOutputs, uint32_t ulSampleRate)
{
    const RoutingWizardFamily* pcRow = &FAMILIES[0];
    for (const RoutingWizardFamily& cRow : FAMILIES)
        if (cRow.eFamily == eFamily)
            pcRow = &cRow;
    const bool bSixOutputs = pcRow->bLetteredModels && bLetteredOutputs;
    RoutingWizardSetup cSetup;
    cSetup.ulInputsShown = pcRow->ulInputs;
    cSetup.ulOutputsShown = bSixOutputs ? LETTERED_OUTPUTS : OUTPUTS;
    cSetup.ulFirstOutputByte = pcRow->ulInputs;
    cSetup.ulModesOffered = MIX_MATRIX_MODE | (pcRow->bFreeRouting ? FREE_ROUTING_MODE : 0) |
                            (bSixOutputs ? SIX_OUTPUT_MODES : EIGHT_OUTPUT_MODES);
    cSetup.b48dBTypes = pcRow->e48dBTypes == E48dBTypes::ALWAYS ||
                        (pcRow->e48dBTypes == E48dBTypes::AT_48_KHZ && ulSampleRate == 48000);
    cSetup.bNumberedInputs = pcRow->bNumberedInputs;
    return cSetup;
}

RoutingWizardSetup CRoutingWizardTarget::cGetRoutingWizardSetup()
{
    RoutingWizardState cState = cReadRoutingWizardState();
    RoutingWizardSetup& cSetup = cState.cSetup;
    const auto itLinks = cState.aucLinks.begin();
    cSetup.cInputMasks.assign(itLinks, itLinks + cSetup.ulFirstOutputByte);
    cSetup.cOutputMasks.assign(itLinks + cSetup.ulFirstOutputByte, itLinks + cState.ulChannels);
    return cSetup;
}

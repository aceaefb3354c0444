#include "devices/CRoutingWizardTarget.h"

RoutingWizardSetup CRoutingWizardTarget::cGetRoutingWizardSetup()
{
    RoutingWizardState cState = cReadRoutingWizardState();
    RoutingWizardSetup& cSetup = cState.cSetup;
    const auto itLinks = cState.aucLinks.begin();
    cSetup.cInputMasks.assign(itLinks, itLinks + cSetup.ulFirstOutputByte);
    cSetup.cOutputMasks.assign(itLinks + cSetup.ulFirstOutputByte, itLinks + cState.ulChannels);
    return cSetup;
}

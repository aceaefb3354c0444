/*
 * Turns a module's channel selection into output numbers and decides, with the user's answer,
 * whether the load may go ahead. The link and reach rules come from the caller as predicates.
 */
#include "devices/ModuleOutputSelection.h"

#include "core/UserInterfaceBridge.h"

#include <set>
#include <string>

std::vector<uint32_t> vecSelectedOutputs(const CModuleChannelSelection& alSelection, uint32_t ulOutputs)
{
    std::vector<uint32_t> vecOutputs;
    // Negative entries are ruled out before the cast, which would turn -1 into a huge output
    // number.
    for (const int32_t lOutput : alSelection)
        if (lOutput >= 0 && lOutput < static_cast<int32_t>(ulOutputs))
            vecOutputs.push_back(static_cast<uint32_t>(lOutput));
    return vecOutputs;
}

bool bSelectedOutputsUnlinked(const CModuleChannelSelection& alSelection, uint32_t ulOutputs,
                              const OutputPairTest& fnLinked)
{
    const std::vector<uint32_t> vecOutputs = vecSelectedOutputs(alSelection, ulOutputs);
    // Each pair is tested in both orders, so fnLinked need not be symmetric. An output selected
    // twice does not count as linked with itself.
    for (const uint32_t ulOutput : vecOutputs)
        for (const uint32_t ulOther : vecOutputs)
            if (ulOther != ulOutput && fnLinked(ulOutput, ulOther))
                return false;
    return true;
}

bool bConfirmModuleOutputs(const CModuleChannelSelection& alSelection, uint32_t ulOutputs,
                           const OutputPairTest& fnLinked, const OutputPairTest& fnReaches)
{
    if (!bSelectedOutputsUnlinked(alSelection, ulOutputs, fnLinked))
    {
        bShowMessageBox("Cannot load module as 2 or more of the selected channels are linked together.\n", 0);
        return false;
    }
    // The set lists an output once, in ascending order, even if several selected outputs reach it:
    // reaching {2, 3} and {0, 2} lists channels 1, 3 and 4.
    std::set<uint32_t> cReached;
    for (const uint32_t ulOutput : vecSelectedOutputs(alSelection, ulOutputs))
        for (uint32_t ulMember = 0; ulMember < ulOutputs; ++ulMember)
            if (fnReaches(ulOutput, ulMember))
                cReached.insert(ulMember);
    std::string strText = "Loading this module will overwrite any changes made to the following output channels:\n";
    for (const uint32_t ulOutput : cReached)
        strText += "Channel " + std::to_string(ulOutput + 1) + "\n";
    return bShowMessageBox(strText.c_str(), 1);
}

/*
 * Builds and runs the context menu of one channel. Restriction bits are first turned into
 * permissions, the wider ones built from the narrower; the clipboards then decide which paste
 * entries are enabled. The channel number selects the input or the output entries, and both kinds
 * of channel also get the device entries. Running the menu comes last, when all entries have been
 * added.
 */
#include "devices/wux/WuxChannelMenu.h"

#include "core/CClipboardRecords.h"
#include "core/CCore.h"
#include "devices/FamilyWindows.h"
#include "devices/RestrictionWords.h"
#include "devices/wux/CWuxDevice.h"

#include <initializer_list>

void vShowWuxChannelContextMenu(CWuxDevice& cDevice, uint32_t ulChannel)
{
    // True only if none of the listed restriction bits is set for this device; one restricted bit
    // is enough to disable the entry.
    const auto fnOpen = [&cDevice](std::initializer_list<int32_t> cBits) { return bNoneRestricted(cDevice, cBits); };
    const bool bPasteInputEQ = fnOpen({2, 3});
    const bool bPasteInputDEQ = fnOpen({4, 5});
    const bool bCopyInput = fnOpen({1, 3, 5, 7, 9, 22});
    // A full paste also writes what the EQ and DEQ pastes write, so it needs their permissions
    // too, while each partial paste can stay enabled when the full one is not.
    const bool bPasteInput = fnOpen({0, 1, 6, 7, 8, 9, 22}) && bPasteInputEQ && bPasteInputDEQ;
    const bool bCopyOutput = fnOpen({13, 15, 19, 21, 23, 25});
    const bool bPasteOutputEQ = fnOpen({14, 15});
    const bool bPasteOutput = fnOpen({12, 13, 18, 19, 20, 21, 23, 24, 25}) && bPasteOutputEQ;
    // A device copy covers inputs and outputs, so a restriction on either side blocks it.
    const bool bCopyDevice = fnOpen({11}) && bCopyInput && bCopyOutput;
    const bool bPasteDevice = fnOpen({10, 11}) && bPasteInput && bPasteOutput;
    const CCore& cCore = *cDevice.m_pcCore;
    // What a Rav device copied pastes here too.
    const auto fnCopied = [&cCore](int32_t lKind)
    { return cCore.m_cWuxClipboard.m_lKind == lKind || cCore.m_cRavClipboard.m_lKind == lKind; };

    CChannelMenu cMenu;
    // Inputs come first in the numbering and outputs follow up to MAX_CHANNELS. A number beyond
    // that gets neither these entries nor the device ones.
    if (ulChannel < cDevice.ulGetNumInputs())
    {
        cMenu.vAdd(bCopyInput, "Copy Input Channel", CWuxDevice::MENU_COPY_INPUT_CHANNEL);
        const bool bInputCopied = fnCopied(CLIPBOARD_INPUT_CHANNEL);
        cMenu.vAdd(bInputCopied && bPasteInput, "Paste Input Channel", CWuxDevice::MENU_PASTE_INPUT_CHANNEL);
        cMenu.vAdd(bInputCopied && bPasteInputEQ, "Paste Input Channel EQ Only", CWuxDevice::MENU_PASTE_INPUT_EQ);
        cMenu.vAdd(bInputCopied && bPasteInputDEQ, "Paste Input Channel DEQ Only", CWuxDevice::MENU_PASTE_INPUT_DEQ);
    }
    else if (ulChannel < CWuxDevice::MAX_CHANNELS)
    {
        const bool bOutputCopied = fnCopied(CLIPBOARD_OUTPUT_CHANNEL);
        // Loading and saving do not depend on the clipboard, so only the restrictions count here.
        cMenu.vAdd(bPasteOutput, "Load Output Channel Settings", CWuxDevice::MENU_LOAD_OUTPUT_CHANNEL);
        cMenu.vAdd(bCopyOutput, "Save Output Channel Settings", CWuxDevice::MENU_SAVE_OUTPUT_CHANNEL);
        cMenu.vAddCopyOutput(bCopyOutput, CWuxDevice::MENU_COPY_OUTPUT_CHANNEL);
        cMenu.vAdd(bOutputCopied && bPasteOutput, "Paste Output Channel", CWuxDevice::MENU_PASTE_OUTPUT_CHANNEL);
        cMenu.vAdd(bOutputCopied && bPasteOutputEQ, "Paste Output Channel EQ + Xover Only",
                   CWuxDevice::MENU_PASTE_OUTPUT_EQ);
    }
    if (ulChannel < CWuxDevice::MAX_CHANNELS)
    {
        cMenu.vAdd(bCopyDevice, "Copy Device", CWuxDevice::MENU_COPY_DEVICE);
        cMenu.vAdd(bPasteDevice && fnCopied(CLIPBOARD_DEVICE), "Paste Device", CWuxDevice::MENU_PASTE_DEVICE);
    }
    cMenu.vRun(cDevice, ulChannel);
}

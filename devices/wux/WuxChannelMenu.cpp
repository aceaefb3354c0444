#include "devices/wux/WuxChannelMenu.h"

#include "core/CClipboardRecords.h"
#include "core/CCore.h"
#include "devices/wux/CWuxDevice.h"
#include "platform/CPlatformServices.h"

#include <initializer_list>
#include <optional>

void vShowWuxChannelContextMenu(CWuxDevice& cDevice, uint32_t ulChannel)
{
    const auto fnOpen = [&cDevice](std::initializer_list<int32_t> cBits)
    {
        for (const int32_t lBit : cBits)
            if (cDevice.bIsRestricted(lBit))
                return false;
        return true;
    };
    const bool bPasteInputEQ = fnOpen({2, 3});
    const bool bPasteInputDEQ = fnOpen({4, 5});
    const bool bCopyInput = fnOpen({1, 3, 5, 7, 9, 22});
    const bool bPasteInput = fnOpen({0, 1, 6, 7, 8, 9, 22}) && bPasteInputEQ && bPasteInputDEQ;
    const bool bCopyOutput = fnOpen({13, 15, 19, 21, 23, 25});
    const bool bPasteOutputEQ = fnOpen({14, 15});
    const bool bPasteOutput = fnOpen({12, 13, 18, 19, 20, 21, 23, 24, 25}) && bPasteOutputEQ;
    const bool bCopyDevice = fnOpen({11}) && bCopyInput && bCopyOutput;
    const bool bPasteDevice = fnOpen({10, 11}) && bPasteInput && bPasteOutput;
    const CCore& cCore = *cDevice.m_pcCore;
    // What a Rav device copied pastes here too.
    const auto fnCopied = [&cCore](int32_t lKind)
    { return cCore.m_cWuxClipboard.m_lKind == lKind || cCore.m_cRavClipboard.m_lKind == lKind; };

    CPopupMenuRequest cMenu{"Contextual Menu", {}};
    const auto fnItem = [&cMenu](bool bShown, const char* pchText, uint32_t ulTag)
    {
        if (bShown)
            cMenu.cItems.push_back({pchText, static_cast<int32_t>(ulTag)});
    };
    if (ulChannel < cDevice.ulGetNumInputs())
    {
        fnItem(bCopyInput, "Copy Input Channel", CWuxDevice::MENU_COPY_INPUT_CHANNEL);
        const bool bInputCopied = fnCopied(CLIPBOARD_INPUT_CHANNEL);
        fnItem(bInputCopied && bPasteInput, "Paste Input Channel", CWuxDevice::MENU_PASTE_INPUT_CHANNEL);
        fnItem(bInputCopied && bPasteInputEQ, "Paste Input Channel EQ Only", CWuxDevice::MENU_PASTE_INPUT_EQ);
        fnItem(bInputCopied && bPasteInputDEQ, "Paste Input Channel DEQ Only", CWuxDevice::MENU_PASTE_INPUT_DEQ);
    }
    else if (ulChannel < CWuxDevice::MAX_CHANNELS)
    {
        const bool bOutputCopied = fnCopied(CLIPBOARD_OUTPUT_CHANNEL);
        fnItem(bPasteOutput, "Load Output Channel Settings", CWuxDevice::MENU_LOAD_OUTPUT_CHANNEL);
        fnItem(bCopyOutput, "Save Output Channel Settings", CWuxDevice::MENU_SAVE_OUTPUT_CHANNEL);
        if (bCopyOutput)
            cMenu.cItems.push_back({"", 0});
        fnItem(bCopyOutput, "Copy Output Channel", CWuxDevice::MENU_COPY_OUTPUT_CHANNEL);
        fnItem(bOutputCopied && bPasteOutput, "Paste Output Channel", CWuxDevice::MENU_PASTE_OUTPUT_CHANNEL);
        fnItem(bOutputCopied && bPasteOutputEQ, "Paste Output Channel EQ + Xover Only",
               CWuxDevice::MENU_PASTE_OUTPUT_EQ);
    }
    if (ulChannel < CWuxDevice::MAX_CHANNELS)
    {
        fnItem(bCopyDevice, "Copy Device", CWuxDevice::MENU_COPY_DEVICE);
        fnItem(bPasteDevice && fnCopied(CLIPBOARD_DEVICE), "Paste Device", CWuxDevice::MENU_PASTE_DEVICE);
    }
    if (const std::optional<int32_t> lTag = cWindowServices().lRunPopupMenu(cMenu))
        cDevice.vPasteSettings(static_cast<uint32_t>(*lTag), ulChannel);
}

// Every processor family's channel menu offers its entries in one order, with "Copy Output Channel" set apart
// from the output file entries by a separator.
#include "ChannelContextMenu.h"
#include "core/CClipboardRecords.h"
#include "core/CCore.h"
#include "devices/CDevice.h"
#include "devices/hul/CHulDevice.h"
#include "devices/jux/CJuxDevice.h"
#include "devices/mok/CMokDevice.h"
#include "devices/rav/CRavDevice.h"
#include "devices/tarsk/CTarskDevice.h"
#include "devices/wux/CWuxDevice.h"
#include "support/CScriptedServices.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
// These name the value of bInput, so that a row of the table reads without counting its fields.
constexpr bool ON_INPUT = true;
constexpr bool ON_OUTPUT = false;

// The channel's menu of a device of the family's class, closed without a choice.
using FMenu = std::function<std::vector<std::string>(CScriptedWindowServices&, CDevice&, uint32_t)>;

// Wraps the menu helper for one family behind a common signature, so that a single loop can run
// every row. The cast is to a reference: a type code that creates another class ends in
// std::bad_cast rather than in a wrong menu.
template <class TDevice> FMenu fnMenuOf()
{
    return [](CScriptedWindowServices& cWindow, CDevice& cDevice, uint32_t ulChannel)
    { return vecChannelMenu(cWindow, dynamic_cast<TDevice&>(cDevice), ulChannel); };
}

struct MenuRow
{
    const char* pchName;
    FMenu fnMenu;
    uint32_t ulType;
    bool bInput;
    // Puts the copy into the family's clipboard; none leaves it empty.
    std::function<void(CCore&)> fnCopied;
    std::vector<std::string> vecEntries;
};

// The separator counts as an entry, because vecChannelMenu takes the text of each menu item. A
// menu that lost or moved it no longer compares equal.
const std::vector<std::string> MENU_OUTPUT_ENTRIES = {"Load Output Channel Settings", "Save Output Channel Settings",
                                                      "", "Copy Output Channel", "Copy Device"};
// A copied device adds one entry, at the end; the five before it keep their places.
const std::vector<std::string> MENU_OUTPUT_ENTRIES_DEVICE_COPIED = {"Load Output Channel Settings",
                                                                    "Save Output Channel Settings",
                                                                    "",
                                                                    "Copy Output Channel",
                                                                    "Copy Device",
                                                                    "Paste Device"};
// An input has no file entries, and so no separator either.
const std::vector<std::string> MENU_INPUT_ENTRIES = {"Copy Input Channel", "Copy Device"};

// Builds the table when the test runs, by which time the entry lists above are initialised. The
// type code of a row must create the class given to fnMenuOf, and the lambda must fill the
// clipboard of that same family, or the paste entry would not appear. Hul marks its copy with a
// constant of its own.
std::vector<MenuRow> vecRows()
{
    return {
        {"Rav output", fnMenuOf<CRavDevice>(), 201, ON_OUTPUT, nullptr, MENU_OUTPUT_ENTRIES},
        {"Rav output, a device copied", fnMenuOf<CRavDevice>(), 201, ON_OUTPUT,
         [](CCore& cCore) { cCore.m_cRavClipboard.m_lKind = CLIPBOARD_DEVICE; }, MENU_OUTPUT_ENTRIES_DEVICE_COPIED},
        {"Rav input", fnMenuOf<CRavDevice>(), 201, ON_INPUT, nullptr, MENU_INPUT_ENTRIES},
        {"Tarsk output", fnMenuOf<CTarskDevice>(), 502, ON_OUTPUT, nullptr, MENU_OUTPUT_ENTRIES},
        {"Tarsk output, a device copied", fnMenuOf<CTarskDevice>(), 502, ON_OUTPUT,
         [](CCore& cCore) { cCore.m_cTarskClipboard.m_lKind = CLIPBOARD_DEVICE; }, MENU_OUTPUT_ENTRIES_DEVICE_COPIED},
        {"Mok output", fnMenuOf<CMokDevice>(), 301, ON_OUTPUT, nullptr, MENU_OUTPUT_ENTRIES},
        {"Mok output, a device copied", fnMenuOf<CMokDevice>(), 301, ON_OUTPUT,
         [](CCore& cCore) { cCore.m_cMokClipboard.m_lKind = CLIPBOARD_DEVICE; }, MENU_OUTPUT_ENTRIES_DEVICE_COPIED},
        {"Mok input", fnMenuOf<CMokDevice>(), 301, ON_INPUT, nullptr, MENU_INPUT_ENTRIES},
        {"Jux output", fnMenuOf<CJuxDevice>(), 501, ON_OUTPUT, nullptr, MENU_OUTPUT_ENTRIES},
        {"Jux output, a device copied", fnMenuOf<CJuxDevice>(), 501, ON_OUTPUT,
         [](CCore& cCore) { cCore.m_cJuxClipboard.m_lKind = CLIPBOARD_DEVICE; }, MENU_OUTPUT_ENTRIES_DEVICE_COPIED},
        {"Jux input", fnMenuOf<CJuxDevice>(), 501, ON_INPUT, nullptr, MENU_INPUT_ENTRIES},
        {"Wux output", fnMenuOf<CWuxDevice>(), 319, ON_OUTPUT, nullptr, MENU_OUTPUT_ENTRIES},
        {"Wux output, a device copied", fnMenuOf<CWuxDevice>(), 319, ON_OUTPUT,
         [](CCore& cCore) { cCore.m_cWuxClipboard.m_lKind = CLIPBOARD_DEVICE; }, MENU_OUTPUT_ENTRIES_DEVICE_COPIED},
        {"Wux input", fnMenuOf<CWuxDevice>(), 319, ON_INPUT, nullptr, MENU_INPUT_ENTRIES},
        {"Hul output", fnMenuOf<CHulDevice>(), 226, ON_OUTPUT, nullptr, MENU_OUTPUT_ENTRIES},
        {"Hul output, a device copied", fnMenuOf<CHulDevice>(), 226, ON_OUTPUT,
         [](CCore& cCore) { cCore.m_cHulClipboard.m_lKind = HUL_CLIPBOARD_DEVICE; }, MENU_OUTPUT_ENTRIES_DEVICE_COPIED},
        {"Hul input", fnMenuOf<CHulDevice>(), 226, ON_INPUT, nullptr, MENU_INPUT_ENTRIES},
    };
}
} // namespace

TEST(ChannelMenusTest, EveryFamilyOffersItsEntriesInOneOrderWithCopyOutputSetApart)
{
    for (const MenuRow& cRow : vecRows())
    {
        SCOPED_TRACE(cRow.pchName);
        // Each row gets new services and a new core, so a device copied in one row can't add a
        // paste entry to the next. The services are declared first and therefore outlive the core.
        CScopedScriptedServices cServices;
        CCore cCore;
        std::unique_ptr<CDevice> pcOwned = cCore.pcCreateDevice(cRow.ulType, 0, "", "");
        // A null device ends the whole test here, and the rows after it are not run.
        ASSERT_NE(pcOwned, nullptr);
        // The reference is taken before the move below, which leaves pcOwned null while the device
        // itself stays at the same address.
        CDevice& cDevice = *pcOwned;
        cCore.vAddDevice(std::move(pcOwned), 0, false);
        // Rows without a copy hold an empty function, and calling that would throw
        // std::bad_function_call.
        if (cRow.fnCopied)
            cRow.fnCopied(cCore);
        // Channels are numbered with the inputs first, so the first output has the number of
        // inputs as its index: with 4 inputs, numbered 0 to 3, it is channel 4.
        const uint32_t ulChannel = cRow.bInput ? 0 : cDevice.ulGetNumInputs();
        // Comparing whole vectors checks the texts, their order and their number at once.
        EXPECT_EQ(cRow.fnMenu(cServices.cWindow(), cDevice, ulChannel), cRow.vecEntries);
    }
}

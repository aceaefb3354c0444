// Device-level commands that steer the panel (pages, channel and module selection, views) and the device-level
// source selects: the three groups of the device and the three prioritised sources of each module slot.
#include "devices/wux/CWuxDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/wux/WuxCodes.h"
#include "panels/wux/CWuxControlPanel.h"

#include <utility>
#include <vector>

namespace
{
constexpr int32_t COMMAND_SELECT_INPUT_PAGE = 1;
constexpr int32_t COMMAND_GLOBAL_EQ = 33;
constexpr int32_t COMMAND_RESERVED = 36;
constexpr int32_t COMMAND_LAST_GROUP_SOURCE = 60;
// A type offering 16 channels; every other type offers 8.
constexpr int32_t WIDE_SOURCE_TYPE = 3;
// Channels count from 0, so a type offering 8 of them ends at source 7.
constexpr int32_t LAST_NARROW_SOURCE = 7;
constexpr int32_t TYPES_CLEARING_LATER_COLUMNS = 1;

// The query names just the parameter; the select answers with a message whose m_lValue holds the
// current value.
int32_t lReadSelect(const CSourceSelectObj& cSelect, int32_t lParameter)
{
    CControlMessage cQuery;
    cQuery.m_lParameter = lParameter;
    return cSelect.cGetParameter(cQuery).m_lValue;
}

void vWriteSelect(CSourceSelectObj& cSelect, int32_t lParameter, int32_t lValue)
{
    CControlMessage cChange;
    cChange.m_lParameter = lParameter;
    cChange.m_lValueKind = VALUE_MULTIPLE;
    cChange.m_lValue = lValue;
    cSelect.pcSetParameter(cChange, false);
}
} // namespace

// The group commands come in pairs, a type and then its source, and both codes of a pair lead to
// the same select; the caller works out which of its two fields is meant. For the groups lIndex
// picks the entry, for a module command lObject is the slot and lIndex the priority column. Null
// means that the command or one of its positions fits no select.
CSourceSelectObj* CWuxDevice::pcGetDeviceSourceSelect(int32_t lCommand, int32_t lObject, int32_t lIndex)
{
    // A negative index is turned away before the cast, so the comparisons below need to test the
    // upper bound alone.
    if (lIndex < 0)
        return nullptr;
    const auto ulIndex = static_cast<uint32_t>(lIndex);
    if (lCommand >= WuxCodes::COMMAND_FIRST_GROUP_TYPE && lCommand <= COMMAND_LAST_GROUP_SOURCE)
    {
        // Halving the offset joins each pair: offsets 0 and 1 give group 0, offsets 2 and 3 give
        // group 1, and whatever is left up to the last group source falls to the third group.
        const int32_t lGroup = (lCommand - WuxCodes::COMMAND_FIRST_GROUP_TYPE) / 2;
        if (lGroup == 0)
            return ulIndex < m_cSourceSelects.m_acGroup1.size() ? &m_cSourceSelects.m_acGroup1[ulIndex] : nullptr;
        if (lGroup == 1)
            return ulIndex < m_cSourceSelects.m_acGroup2.size() ? &m_cSourceSelects.m_acGroup2[ulIndex] : nullptr;
        return ulIndex < m_cSourceSelects.m_acGroup3.size() ? &m_cSourceSelects.m_acGroup3[ulIndex] : nullptr;
    }
    if ((lCommand == WuxCodes::COMMAND_MODULE_SOURCE_TYPE || lCommand == WuxCodes::COMMAND_MODULE_SOURCE) &&
        lObject >= 0 && lObject < static_cast<int32_t>(NUM_MODULE_SLOTS) && ulIndex < 3)
        return &m_cProcObjs.m_acRouting[static_cast<size_t>(lObject)][ulIndex];
    return nullptr;
}

// Writes the select, corrects what the new type makes invalid, then refreshes the panel and, for a
// user's change, queues the message to the unit. The result says whether the command belongs to
// the source commands, not whether anything changed.
bool CWuxDevice::bRunSourceCommand(const CControlMessage& cMessage, bool bUser)
{
    const int32_t lCommand = cMessage.m_lParameter;
    CSourceSelectObj* pcSelect = pcGetDeviceSourceSelect(lCommand, cMessage.m_lObject, cMessage.m_lIndex);
    // A source command with an index or slot out of range still counts as handled and changes
    // nothing; a command outside both families returns false so that the caller can try it
    // elsewhere.
    if (pcSelect == nullptr)
        return (lCommand >= WuxCodes::COMMAND_FIRST_GROUP_TYPE && lCommand <= COMMAND_LAST_GROUP_SOURCE) ||
               lCommand == WuxCodes::COMMAND_MODULE_SOURCE_TYPE || lCommand == WuxCodes::COMMAND_MODULE_SOURCE;
    const int32_t lValue = cMessage.m_lValue;
    // The lookup has already limited the command to the two families, so one comparison separates
    // them; it relies on the module codes lying above the group codes.
    const bool bModule = lCommand >= WuxCodes::COMMAND_MODULE_SOURCE_TYPE;
    // An even offset from the first group code is a type and an odd one a source: offset 2 is the
    // second group's type, offset 3 its source.
    const bool bType = bModule ? lCommand == WuxCodes::COMMAND_MODULE_SOURCE_TYPE
                               : (lCommand - WuxCodes::COMMAND_FIRST_GROUP_TYPE) % 2 == 0;
    vWriteSelect(*pcSelect, bType ? WuxCodes::SELECT_SOURCE_TYPE : WuxCodes::SELECT_SOURCE, lValue);
    // The source is checked after the type has been written. If a group held source 12 under the
    // wide type and now gets type 1, the source is pulled down to 7, the last one the new type
    // offers.
    if (bType && !bModule && lValue != WIDE_SOURCE_TYPE &&
        lReadSelect(*pcSelect, WuxCodes::SELECT_SOURCE) > LAST_NARROW_SOURCE)
        vWriteSelect(*pcSelect, WuxCodes::SELECT_SOURCE, LAST_NARROW_SOURCE);
    if (bType && bModule)
    {
        // The slot needs no check of its own here: a select was found, so lObject and lIndex have
        // passed the lookup's bounds.
        auto& acRow = m_cProcObjs.m_acRouting[static_cast<size_t>(cMessage.m_lObject)];
        // A source of the first kinds in an early column leaves no fallback behind it.
        if (lValue <= TYPES_CLEARING_LATER_COLUMNS && cMessage.m_lIndex < 2)
            for (size_t ulColumn = static_cast<size_t>(cMessage.m_lIndex) + 1; ulColumn < acRow.size(); ++ulColumn)
                vWriteSelect(acRow[ulColumn], WuxCodes::SELECT_SOURCE_TYPE, 0);
        // A module's source above 7 goes back to 0 instead of being pulled to the nearest valid
        // one: 12 becomes 0 here, where a group's would become 7.
        if (lReadSelect(*pcSelect, WuxCodes::SELECT_SOURCE) > LAST_NARROW_SOURCE)
            vWriteSelect(*pcSelect, WuxCodes::SELECT_SOURCE, 0);
    }
    if (bType)
    {
        // Groups 1-3 are the outputs' sources by output, group 4 the failover channels' by priority.
        const uint32_t ulGroup =
            bModule ? 4 : static_cast<uint32_t>(lCommand - WuxCodes::COMMAND_FIRST_GROUP_TYPE) / 2 + 1;
        const auto ulRow = static_cast<uint32_t>(bModule ? cMessage.m_lObject : cMessage.m_lIndex);
        // A failover channel's change may have cleared the entries after it: each entry with its type now.
        std::vector<std::pair<uint32_t, int32_t>> vecSelects;
        // The types are read back after the clearing above and travel in the lambda by value, so
        // the panel work needs nothing from the device. Setting column 0 to type 1 yields three
        // entries: 1 for column 0 and 0 for the two behind it.
        if (bModule)
            for (uint32_t ulEntry = 0; ulEntry < m_cProcObjs.m_acRouting[ulRow].size(); ++ulEntry)
                vecSelects.emplace_back(
                    ulEntry, lReadSelect(m_cProcObjs.m_acRouting[ulRow][ulEntry], WuxCodes::SELECT_SOURCE_TYPE));
        else
            vecSelects.emplace_back(0, lValue);
        vRunOnPanel(
            [ulGroup, ulRow, vecSelects](CWuxControlPanel& cPanel)
            {
                for (const auto& [ulSelect, lType] : vecSelects)
                {
                    cPanel.vFillRoutingChannelList(ulGroup, ulRow, ulSelect, lType);
                    cPanel.vSetSourceTypeColour(ulGroup, ulRow, ulSelect, lType);
                }
            });
    }
    // A failover channel's box shows its channel: the panel redraws for either change there, for a group's type
    // only.
    if (bType || bModule)
        m_pcCore->vPostUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, ulGetPanelID(), 0);
    // A change that does not come from the user updates the mirror and the panel but queues
    // nothing for the unit. The message is built last, after the type, the source and the later
    // columns have been corrected, and it is asked for by slot or for the groups together, not for
    // the one select that changed.
    if (bUser)
    {
        std::unique_ptr<CCommsMessage> pcMessage =
            bModule ? pcBuildModuleSourcesMessage(static_cast<uint32_t>(cMessage.m_lObject), 0)
                    : pcBuildSourceSelectsMessage(0);
        vAddCommsMessage(std::move(pcMessage));
    }
    return true;
}

// Each case stores its panel work in fnWork, and the end of the method runs it together with a
// redraw. The work captures plain values instead of the message, so it does not depend on cMessage
// still existing when it runs. False means that the command is none of these; a slot or channel
// out of range returns true without any work.
bool CWuxDevice::bRunNavigationCommand(const CControlMessage& cMessage)
{
    const int32_t lCommand = cMessage.m_lParameter;
    const int32_t lIndex = cMessage.m_lIndex;
    const int32_t lValue = cMessage.m_lValue;
    std::function<void(CWuxDevice&, CWuxControlPanel&)> fnWork;
    // The first output of a module slot's channel list, as a channel; -1 when it lists none.
    auto fnFirstOutput = [](const CWuxDevice& cDevice, int32_t lSlot)
    {
        // Just the first entry of the list is looked at, and a number beyond the outputs marks it
        // as empty. Channels number the inputs first, so output 2 becomes channel NUM_INPUTS + 2.
        const uint8_t ucOutput = cDevice.m_acModules[static_cast<size_t>(lSlot)].m_aucChannelOutputs[0];
        return ucOutput < WuxProcObjs::NUM_OUTPUTS ? static_cast<int32_t>(WuxProcObjs::NUM_INPUTS + ucOutput) : -1;
    };
    // Passing -1 drops both the selected band and the selected filter, so that a choice made
    // earlier does not stay marked on the newly shown channel.
    auto fnClearSelection = [](CWuxControlPanel& cPanel, int32_t lChannel)
    {
        cPanel.vSelectEQBand(lChannel, -1);
        cPanel.vSetSelectedEQFilter(lChannel, -1);
    };
    // The page command carries its slot in the index, the plain module selection in the value,
    // hence one check for each.
    const bool bSlot = lIndex >= 0 && lIndex < static_cast<int32_t>(NUM_MODULE_SLOTS);
    const bool bValueSlot = lValue >= 0 && lValue < static_cast<int32_t>(NUM_MODULE_SLOTS);
    switch (lCommand)
    {
    case CWuxControlPanel::PAGE_OUTPUT_ROUTING:
    case CWuxControlPanel::PAGE_PRESETS:
    case CWuxControlPanel::PAGE_SYSTEM:
    case CWuxControlPanel::PAGE_MODULES:
    case WuxCodes::PAGE_FAILOVER:
        // The command code doubles as the page number, so a page added to these cases must use the
        // same number for both.
        fnWork = [lCommand](CWuxDevice&, CWuxControlPanel& cPanel)
        { cPanel.vSetPage(static_cast<uint32_t>(lCommand)); };
        break;
    case COMMAND_SELECT_INPUT_PAGE:
        fnWork = [lIndex, fnClearSelection](CWuxDevice&, CWuxControlPanel& cPanel)
        {
            cPanel.vSelectChannel(static_cast<uint32_t>(lIndex));
            cPanel.vSetInputPageView(CWuxControlPanel::VIEW_EQ);
            cPanel.vReloadDEQGraph();
            // The channel to clear is asked back from the panel instead of being taken from
            // lIndex, so it is the one the panel really has selected.
            fnClearSelection(cPanel, static_cast<int32_t>(cPanel.ulGetSelectedChannel()));
            cPanel.vSetPage(CWuxControlPanel::PAGE_INPUT_PROC);
        };
        break;
    case WuxCodes::COMMAND_SELECT_MODULE_PAGE:
    case WuxCodes::COMMAND_SELECT_MODULE:
    {
        const int32_t lSlot = lCommand == WuxCodes::COMMAND_SELECT_MODULE_PAGE ? lIndex : lValue;
        // This check also guards the module array: fnFirstOutput indexes it with lSlot and does
        // not test it again.
        if (!(lCommand == WuxCodes::COMMAND_SELECT_MODULE_PAGE ? bSlot : bValueSlot))
            return true;
        const bool bPage = lCommand == WuxCodes::COMMAND_SELECT_MODULE_PAGE;
        fnWork = [lSlot, bPage, fnFirstOutput, fnClearSelection](CWuxDevice& cDevice, CWuxControlPanel& cPanel)
        {
            cPanel.vSelectModule(static_cast<uint32_t>(lSlot));
            cDevice.vFillPanelModuleLists(cPanel);
            const int32_t lChannel = fnFirstOutput(cDevice, lSlot);
            // A module without an output in its list leaves the selected channel as it was.
            if (lChannel >= 0)
            {
                cPanel.vSelectChannel(static_cast<uint32_t>(lChannel));
                fnClearSelection(cPanel, lChannel);
            }
            // Selecting a module without a page change sets the current page once more, so the
            // open page is set up again with the new module.
            cPanel.vSetPage(bPage ? CWuxControlPanel::PAGE_OUTPUT_PROC : cPanel.ulGetCurrentPage());
        };
        break;
    }
    case CWuxControlPanel::VIEW_EQ:
    case CWuxControlPanel::VIEW_DEQ:
        fnWork = [lCommand](CWuxDevice&, CWuxControlPanel& cPanel)
        {
            cPanel.vSetInputPageView(static_cast<uint32_t>(lCommand));
            cPanel.vSetPage(CWuxControlPanel::PAGE_INPUT_PROC);
        };
        break;
    case WuxCodes::COMMAND_SELECT_INPUT:
    case WuxCodes::COMMAND_SELECT_OUTPUT:
    {
        // Input and output selections become one channel number here, the outputs following the
        // inputs: value 3 is channel 3 as an input and NUM_INPUTS + 3 as an output.
        const int32_t lChannel = lCommand == WuxCodes::COMMAND_SELECT_INPUT
                                     ? lValue
                                     : static_cast<int32_t>(WuxProcObjs::NUM_INPUTS) + lValue;
        if (lChannel < 0 || lChannel >= static_cast<int32_t>(MAX_CHANNELS))
            return true;
        fnWork = [lChannel, fnClearSelection](CWuxDevice&, CWuxControlPanel& cPanel)
        {
            cPanel.vSelectChannel(static_cast<uint32_t>(lChannel));
            cPanel.vReloadDEQGraph();
            fnClearSelection(cPanel, lChannel);
            cPanel.vSetPage(cPanel.ulGetCurrentPage());
        };
        break;
    }
    case COMMAND_GLOBAL_EQ:
        // The device owns this flag and flips it outside the panel work; the lambda then carries
        // the new state to the panel.
        m_bShowGlobalEQ = !m_bShowGlobalEQ;
        fnWork = [bShow = m_bShowGlobalEQ](CWuxDevice&, CWuxControlPanel& cPanel) { cPanel.vSetShowGlobalEQ(bShow); };
        break;
    case COMMAND_RESERVED:
        fnWork = [](CWuxDevice&, CWuxControlPanel& cPanel) { cPanel.vSetPage(cPanel.ulGetCurrentPage()); };
        break;
    default:
        return false;
    }
    // Each case that gets here has filled fnWork, which matters because calling an empty
    // std::function throws. The redraw is sent after the work, so it shows the finished selection.
    vRunWithPanel(
        [fnWork = std::move(fnWork)](CWuxDevice& cDevice, CWuxControlPanel& cPanel)
        {
            fnWork(cDevice, cPanel);
            cDevice.m_pcCore->vSendUIMessage(CORE_MESSAGE_REDRAW_PANEL_ALL, cPanel.ulGetPanelID(), 0);
        });
    return true;
}

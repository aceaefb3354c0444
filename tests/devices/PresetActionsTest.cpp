/*
 * Drives the preset actions of six device families and checks what each one changes in the device
 * and queues for its unit. A Family gives the tests one way to reach members that each device
 * class names differently, so a single table-driven test covers several classes. The fixture puts
 * a core online on loopback addresses; a test adds devices to it, sets their state directly, sends
 * control messages through the core and then reads the queue. That reading relies on cAdd having
 * emptied the queue and on the posted work having been run first.
 */
#include "core/CCore.h"
#include "core/CLink.h"
#include "devices/CommsMessageIDs.h"
#include "devices/DeviceCommandCases.h"
#include "devices/TestFileFolder.h"
#include "devices/WallPanelItemBytes.h"
#include "devices/hul/CHulDevice.h"
#include "devices/jux/CJuxDevice.h"
#include "devices/mok/CMokDevice.h"
#include "devices/rav/CRavDevice.h"
#include "devices/tarsk/CTarskDevice.h"
#include "devices/wux/CWuxDevice.h"
#include "devsim/CSimLoopbackBlock.h"
#include "devsim/CSimRecord.h"
#include "panels/hul/CHulControlPanel.h"
#include "panels/jux/CJuxControlPanel.h"
#include "panels/mok/CMokControlPanel.h"
#include "panels/rav/CRavControlPanel.h"
#include "panels/tarsk/CTarskControlPanel.h"
#include "panels/wux/CWuxControlPanel.h"
#include "support/CFakePanelView.h"
#include "support/CScriptedServices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

// The preset actions every family offers alike: the rename of the selected preset from the presets page, a recall
// option ticked on a row, a recall by any route, and a library of presets loaded into the device and sent to its
// unit.
namespace PresetActions
{
// The type numbers handed to pcCreateDevice. Each must create the class that its Family casts to.
constexpr uint32_t RAV = 201;
constexpr uint32_t TARSK = 502;
constexpr uint32_t MOK = 301;
constexpr uint32_t JUX = 501;
constexpr uint32_t WUX = 319;
constexpr uint32_t HUL = 203;

// Where a family keeps a preset's stored flag and recall flags, and which page shows its preset list.
struct Family
{
    uint32_t ulType;
    // Returns a reference, so a test both sets the flag and reads it back through the same
    // pointer.
    uint8_t& (*pfnStored)(CDevice&, uint32_t);
    uint32_t& (*pfnRecallFlags)(CDevice&, uint32_t);
    void (*pfnShowPresets)(CBaseControlPanel&);
};

// The member is a template argument, so each instantiation is a plain function whose address fits
// Family::pfnStored. A device of another class makes the reference cast throw std::bad_cast. The
// slot is not checked against the array.
template <class TDevice, auto pStored> uint8_t& ucStored(CDevice& cDevice, uint32_t ulSlot)
{
    return (dynamic_cast<TDevice&>(cDevice).*pStored)[ulSlot];
}

// The panel class supplies its own PAGE_PRESETS, so the page number may differ from family to
// family.
template <class TPanel> void vShowPresets(CBaseControlPanel& cPanel)
{
    dynamic_cast<TPanel&>(cPanel).vSetPage(TPanel::PAGE_PRESETS);
}

// Works as ucStored does, but pInfo names an array of records, and the reference goes to the flags
// inside the slot's record.
template <class TDevice, auto pInfo> uint32_t& ulRecallFlags(CDevice& cDevice, uint32_t ulSlot)
{
    return (dynamic_cast<TDevice&>(cDevice).*pInfo)[ulSlot].ulRecallFlags;
}

const Family RAV_FAMILY{RAV, ucStored<CRavDevice, &CRavDevice::m_abPresetStored>,
                        ulRecallFlags<CRavDevice, &CRavDevice::m_acPresetMemoryInfo>, vShowPresets<CRavControlPanel>};
const Family TARSK_FAMILY{TARSK, ucStored<CTarskDevice, &CTarskDevice::m_abPresetValid>,
                          ulRecallFlags<CTarskDevice, &CTarskDevice::m_acPresetMemoryInfo>,
                          vShowPresets<CTarskControlPanel>};
const Family MOK_FAMILY{MOK, ucStored<CMokDevice, &CMokDevice::m_abPresetValid>,
                        ulRecallFlags<CMokDevice, &CMokDevice::m_acPresetMemoryInfo>, vShowPresets<CMokControlPanel>};
const Family JUX_FAMILY{JUX, ucStored<CJuxDevice, &CJuxDevice::m_bPresetPresent>,
                        ulRecallFlags<CJuxDevice, &CJuxDevice::m_cPresetMemoryInfo>, vShowPresets<CJuxControlPanel>};
const Family WUX_FAMILY{WUX, ucStored<CWuxDevice, &CWuxDevice::m_abPresetPresent>,
                        ulRecallFlags<CWuxDevice, &CWuxDevice::m_acPresetMemoryInfo>, vShowPresets<CWuxControlPanel>};
// The Hul shows its preset list on its mixer page, so vShowPresets does not fit. The lambda
// captures nothing and therefore converts to the plain function pointer.
const Family HUL_FAMILY{HUL, ucStored<CHulDevice, &CHulDevice::m_abPresetStored>,
                        ulRecallFlags<CHulDevice, &CHulDevice::m_acPresetMemoryInfo>, [](CBaseControlPanel& cPanel) {
                            dynamic_cast<CHulControlPanel&>(cPanel).vSetPage(CHulControlPanel::PAGE_MIXER);
                        }};

class CPresetActionsTest : public testing::Test, protected CTestFileFolder
{
protected:
    CPresetActionsTest() : CTestFileFolder("presetactions") {}

    void SetUp() override
    {
        // The interface and the discovery destination must be in place before vGoOnline, so that
        // the core goes online with loopback addresses.
        const CSimLoopbackBlock cBlock = CSimLoopbackBlock::cForProcess();
        m_cServices.cNetwork().vSetInterfaces({{"en0", cBlock.strApplicationAddress()}});
        m_cServices.cNetwork().vSetDiscoveryDestination({cBlock.strUnitAddress(0), SIM_DISCOVERY_PORT});
        m_cCore.vGoOnline(true);
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so no test goes on
        // with a core that is offline.
        ASSERT_TRUE(m_cCore.bIsOnline());
    }

    // A device of the type, with nothing queued for its unit.
    template <class TDevice = CDevice> TDevice& cAdd(uint32_t ulType)
    {
        std::unique_ptr<CDevice> pcDevice = m_cCore.pcCreateDevice(ulType, 0, "", "");
        // The reference is taken before the pointer moves into the core. The move leaves the
        // object where it is, so the reference stays good for as long as the core keeps the
        // device. A wrong type throws here, before the device is added.
        auto& cDevice = dynamic_cast<TDevice&>(*pcDevice);
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        vClearQueue(cDevice);
        return cDevice;
    }

    static void vClearQueue(CDevice& cDevice)
    {
        // The queue is cleared with the device's mutex held, to the end of the function.
        CDeviceLock cLock(cDevice.m_cMutex);
        cDevice.vClearMessageQueue();
    }

    // Sends a flag value through the core as a control of the device would. Channel -1 addresses
    // the device itself and not one of its channels. Work that the message posts may post more, so
    // the queue is run until a pass finds nothing; only then are the device and its messages ready
    // to be checked.
    void vDispatch(const CDevice& cDevice, int32_t lCode, int32_t lIndex, int32_t lSubIndex, int32_t lValue)
    {
        CControlMessage cMessage(
            CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), -1, 0, lCode, lIndex, lSubIndex));
        cMessage.m_lValueKind = VALUE_FLAG;
        cMessage.m_lValue = lValue;
        std::vector<CXPRect> cRects;
        m_cCore.vHandleControlMessage(cMessage, cRects, nullptr, true, false, true);
        while (m_cServices.cQueue().ulRunPending() != 0)
        {
        }
    }

    // Members are built in this order and destroyed in reverse, so the scripted services are there
    // before the core and outlast it. Swapping the two would leave the core without them at either
    // end.
    CScopedScriptedServices m_cServices;
    CCore m_cCore;
};

// Puts the first four payload bytes together, low byte first: 3, 0, 0, 0 gives 3. A payload too
// short for a word gives UINT32_MAX, which matches none of the preset numbers expected here.
uint32_t ulFirstWord(const CQueued& cQueued)
{
    return cQueued.vecPayload.size() < 4
               ? UINT32_MAX
               : static_cast<uint32_t>(cQueued.vecPayload[0] | cQueued.vecPayload[1] << 8 |
                                       cQueued.vecPayload[2] << 16 | cQueued.vecPayload[3] << 24);
}
TEST_F(CPresetActionsTest, RenameOpensTheNameEditorOnlyOverAStoredPresetAndSendsItsNewName)
{
    struct RenameCase
    {
        Family cFamily;
        // The code of the Rename button, which each family numbers for itself.
        int32_t lBeginCode;
    };
    const RenameCase acCases[] = {{RAV_FAMILY, 15}, {TARSK_FAMILY, 14}, {MOK_FAMILY, 16},
                                  {JUX_FAMILY, 16}, {WUX_FAMILY, 17},   {HUL_FAMILY, 11}};
    for (const RenameCase& cCase : acCases)
        for (const bool bStored : {true, false})
        {
            SCOPED_TRACE(testing::Message() << "type " << cCase.cFamily.ulType << (bStored ? ", stored" : ", empty"));
            auto& cDevice = cAdd<CDSPDevice>(cCase.cFamily.ulType);
            // Each case runs with slot 3 stored and with it empty. The flag is set in both runs,
            // so neither depends on what a new device holds.
            cCase.cFamily.pfnStored(cDevice, 3) = bStored ? 1 : 0;
            cDevice.m_ulSelectedPreset = 3;
            CFakePanelView cView;
            CBaseControlPanel& cPanel = *cDevice.pcGetControlPanel();
            cPanel.vSetView(&cView);
            cCase.cFamily.pfnShowPresets(cPanel);

            vDispatch(cDevice, cCase.lBeginCode, 0, 0, 1);
            // Opening the editor must queue nothing yet; the unit hears of the rename only when a
            // name is handed over.
            EXPECT_TRUE(vecQueuedMessages(cDevice).empty());
            ASSERT_EQ(cView.m_cEditors.size(), bStored ? 1u : 0u);
            if (!bStored)
                continue;
            // Stands for the user finishing the edit. The handed-over name takes effect through
            // posted work, which is why the queue is run before the messages are read.
            cView.m_cEditors[0].pcDelegate->vHandOver("Matinee", false);
            while (m_cServices.cQueue().ulRunPending() != 0)
            {
            }
            const std::vector<CQueued> cQueued = vecQueuedMessages(cDevice);
            ASSERT_EQ(cQueued.size(), 1u);
            EXPECT_EQ(cQueued[0].ulID, SET_PRESET_NAME);
            // The preset travels as its index from 0, for the Hul as well, unlike in the Hul's
            // memory information.
            EXPECT_EQ(ulFirstWord(cQueued[0]), 3u);
            cPanel.vSetView(nullptr);
        }
}

TEST_F(CPresetActionsTest, ANewPresetNameTooLongForItsFieldIsCutBetweenCharacters)
{
    struct NameCase
    {
        Family cFamily;
        int32_t lNameCode;
    };
    // In each family the code that takes the name is one above the code that opens the editor: 16
    // after 15 for the Rav, 12 after 11 for the Hul.
    const NameCase acCases[] = {{RAV_FAMILY, 16}, {TARSK_FAMILY, 15}, {MOK_FAMILY, 17},
                                {JUX_FAMILY, 17}, {WUX_FAMILY, 18},   {HUL_FAMILY, 12}};
    // Forty two-byte characters: more than any family's field holds.
    std::string strLong;
    // Each pass adds one character of two UTF-8 bytes, 80 bytes in all. A cut at an odd length
    // would split a character.
    for (uint32_t ulCharacter = 0; ulCharacter < 40; ++ulCharacter)
        strLong += "\xC3\xA9";
    for (const NameCase& cCase : acCases)
    {
        SCOPED_TRACE(testing::Message() << "type " << cCase.cFamily.ulType);
        auto& cDevice = cAdd<CDSPDevice>(cCase.cFamily.ulType);
        cCase.cFamily.pfnStored(cDevice, 3) = 1;
        cDevice.m_ulSelectedPreset = 3;
        // The text goes straight to the name control of row 3, so neither a panel nor an editor is
        // needed.
        CControlMessage cMessage(
            CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), -1, 0, cCase.lNameCode, 3, 0));
        cMessage.vSetText(cMessage, CXPString(strLong));
        std::vector<CXPRect> cRects;
        m_cCore.vHandleControlMessage(cMessage, cRects, nullptr, true, false, true);
        while (m_cServices.cQueue().ulRunPending() != 0)
        {
        }
        const std::vector<CQueued> cQueued = vecQueuedMessages(cDevice);
        ASSERT_FALSE(cQueued.empty());
        const ByteVector& vecPayload = cQueued.back().vecPayload;
        ASSERT_EQ(cQueued.back().ulID, SET_PRESET_NAME);
        // Two words stand before the name, so a payload of 8 bytes or fewer would have no name
        // field, and the subtraction below would give nothing to compare.
        ASSERT_GT(vecPayload.size(), 8u);
        // The field less its terminator, cut back to the last whole character.
        const size_t ulField = vecPayload.size() - 8;
        // The search for the terminator stops at the end of the field, so a name sent without one
        // is not read past the payload.
        const std::string strSent(reinterpret_cast<const char*>(vecPayload.data()) + 8,
                                  strnlen(reinterpret_cast<const char*>(vecPayload.data()) + 8, ulField));
        // One byte is kept for the terminator, and the rest is rounded down to an even length. In
        // a field of 32 bytes, for example, 31 are left and 30 are used, which is 15 whole
        // characters.
        EXPECT_EQ(strSent, strLong.substr(0, (ulField - 1) / 2 * 2));
    }
}

TEST_F(CPresetActionsTest, ARecallOptionTellsTheUnitTheRowsFlagsAndChangesThemOnlyOnAStoredPreset)
{
    struct OptionCase
    {
        Family cFamily;
        int32_t lCode;
        bool bStored;
        // The flags afterwards, from 0x12, option 1 ticked; what is queued: SET_PRESET_RECALL_FLAGS with the row and
        // those flags, the Hul's memory information of the row, or nothing.
        uint32_t ulFlags;
        uint32_t ulQueuedID;
    };
    // Option 1 is bit 1, so 0x12 loses 0x02 and becomes 0x10. On an empty slot the flags stay at
    // 0x12, and the families other than the Hul still send them, unchanged; the Hul sends nothing.
    const OptionCase acCases[] = {
        {RAV_FAMILY, 18, true, 0x10, SET_PRESET_RECALL_FLAGS},
        {RAV_FAMILY, 18, false, 0x12, SET_PRESET_RECALL_FLAGS},
        {TARSK_FAMILY, 17, true, 0x10, SET_PRESET_RECALL_FLAGS},
        {TARSK_FAMILY, 17, false, 0x12, SET_PRESET_RECALL_FLAGS},
        {MOK_FAMILY, 19, true, 0x10, SET_PRESET_RECALL_FLAGS},
        {MOK_FAMILY, 19, false, 0x12, SET_PRESET_RECALL_FLAGS},
        {JUX_FAMILY, 19, true, 0x10, SET_PRESET_RECALL_FLAGS},
        {JUX_FAMILY, 19, false, 0x12, SET_PRESET_RECALL_FLAGS},
        {WUX_FAMILY, 20, true, 0x10, SET_PRESET_RECALL_FLAGS},
        {WUX_FAMILY, 20, false, 0x12, SET_PRESET_RECALL_FLAGS},
        {HUL_FAMILY, 14, true, 0x10, SET_MEMORY_INFO},
        {HUL_FAMILY, 14, false, 0x12, 0},
    };
    for (const OptionCase& cCase : acCases)
    {
        SCOPED_TRACE(testing::Message() << "type " << cCase.cFamily.ulType << (cCase.bStored ? ", stored" : ", empty"));
        CDevice& cDevice = cAdd(cCase.cFamily.ulType);
        cCase.cFamily.pfnStored(cDevice, 3) = cCase.bStored ? 1 : 0;
        cCase.cFamily.pfnRecallFlags(cDevice, 3) = 0x12;
        // The index is the row and the subindex the option: row 3, option 1.
        vDispatch(cDevice, cCase.lCode, 3, 1, 1);
        EXPECT_EQ(cCase.cFamily.pfnRecallFlags(cDevice, 3), cCase.ulFlags);
        const std::vector<CQueued> cQueued = vecQueuedMessages(cDevice);
        // An ID of 0 in the table means that no message may be queued at all.
        if (cCase.ulQueuedID == 0)
        {
            EXPECT_TRUE(cQueued.empty());
            continue;
        }
        ASSERT_EQ(cQueued.size(), 1u);
        EXPECT_EQ(cQueued[0].ulID, cCase.ulQueuedID);
        // The Hul's message carries a whole memory information record, so only its ID is compared
        // here. The next test looks at its preset number.
        if (cCase.ulQueuedID == SET_PRESET_RECALL_FLAGS)
        {
            EXPECT_EQ(cQueued[0].vecPayload, vecWords({3, cCase.ulFlags}));
        }
    }
}

TEST_F(CPresetActionsTest, RecallOptionsTickedOnTwoRowsBothReachTheUnit)
{
    // Ticked faster than the unit answers, the second row's message must not take the first one's place in the
    // queue: its header is the same.
    const std::pair<Family, int32_t> acCases[] = {{RAV_FAMILY, 18}, {TARSK_FAMILY, 17}, {MOK_FAMILY, 19},
                                                  {JUX_FAMILY, 19}, {WUX_FAMILY, 20},   {HUL_FAMILY, 14}};
    for (const auto& [cFamily, lCode] : acCases)
    {
        SCOPED_TRACE(testing::Message() << "type " << cFamily.ulType);
        CDevice& cDevice = cAdd(cFamily.ulType);
        for (const uint32_t ulRow : {3u, 4u})
        {
            cFamily.pfnStored(cDevice, ulRow) = 1;
            cFamily.pfnRecallFlags(cDevice, ulRow) = 0x12;
        }
        // Both rows are ticked with nothing taken from the queue in between, so the first message
        // is still waiting when the second arrives.
        vDispatch(cDevice, lCode, 3, 1, 1);
        vDispatch(cDevice, lCode, 4, 1, 1);
        const std::vector<CQueued> cQueued = vecQueuedMessages(cDevice);
        ASSERT_EQ(cQueued.size(), 2u);
        // The Hul sends a preset's memory information whole: its first word is the preset number, from 1.
        const uint32_t ulFirstRow = cFamily.ulType == HUL ? 4u : 3u;
        // Rows 3 and 4 are expected as 4 and 5 on the Hul and as 3 and 4 elsewhere. The messages
        // must also keep the order of the ticks.
        EXPECT_EQ(ulFirstWord(cQueued[0]), ulFirstRow);
        EXPECT_EQ(ulFirstWord(cQueued[1]), ulFirstRow + 1);
    }
}

TEST_F(CPresetActionsTest, ARecallFromThePresetsPageMutesTheOutputsAndALinkedDeviceButTellsNoUnitOfTheMutes)
{
    struct RecallCase
    {
        Family cFamily;
        int32_t lRecallCode;
        // The channel number of the first output. The Rav and the Mok count their inputs first,
        // while the Tarsk's outputs begin at channel 0.
        int32_t lFirstOutput;
    };
    const RecallCase acCases[] = {
        {RAV_FAMILY, 13, 4},
        {TARSK_FAMILY, 12, 0},
        {MOK_FAMILY, 14, static_cast<int32_t>(CMokDevice::NUM_INPUTS)},
    };
    for (const RecallCase& cCase : acCases)
    {
        SCOPED_TRACE(testing::Message() << "type " << cCase.cFamily.ulType);
        auto& cDevice = cAdd<CDSPDevice>(cCase.cFamily.ulType);
        CDevice& cPartner = cAdd(cCase.cFamily.ulType);
        auto pcLink = std::make_unique<CLink>(CLink::KIND_DEVICE);
        // The link joins the two devices as wholes. It has to be in the core before the recall,
        // since the partner's mutes can come about only through it.
        pcLink->m_cMembers = {{static_cast<int32_t>(cDevice.m_ulDeviceID), 0, 0, 0, 0, 0},
                              {static_cast<int32_t>(cPartner.m_ulDeviceID), 0, 0, 0, 0, 0}};
        pcLink->m_lOptions = CLink::OPTION_LINK_ALL;
        m_cCore.vAddLink(std::move(pcLink));
        cCase.cFamily.pfnStored(cDevice, 2) = 1;
        cCase.cFamily.pfnRecallFlags(cDevice, 2) = 0;
        cDevice.m_ulSelectedPreset = 2;
        // Reads the mute through the core, as a control showing it would, so one lambda serves all
        // three families.
        const auto lMute = [&](const CDevice& cOf, int32_t lOutput)
        {
            return m_cCore
                .cGetControlValue(CControlMessage(
                    CControlBinding(static_cast<int32_t>(cOf.m_ulDeviceID), cCase.lFirstOutput + lOutput, 0, 1, 0, 0)))
                .m_lValue;
        };
        // The partner starts unmuted, so a mute found on it afterwards comes from the recall.
        ASSERT_EQ(lMute(cPartner, 0), 0);

        vDispatch(cDevice, cCase.lRecallCode, 0, 0, 1);

        // The partner is of the same type, so the device's own number of outputs holds for both.
        for (uint32_t ulOutput = 0; ulOutput < cDevice.ulGetNumOutputs(); ++ulOutput)
        {
            EXPECT_EQ(lMute(cDevice, static_cast<int32_t>(ulOutput)), 1) << "output " << ulOutput;
            EXPECT_EQ(lMute(cPartner, static_cast<int32_t>(ulOutput)), 1) << "output " << ulOutput;
        }
        // The single RECALL_PRESET is all that may be queued. A mute sent along with it, to either
        // unit, would make one of these lists longer.
        EXPECT_EQ(vecQueuedIDs(cDevice), std::vector<uint32_t>{RECALL_PRESET});
        EXPECT_TRUE(vecQueuedIDs(cPartner).empty());
    }
}

TEST_F(CPresetActionsTest, AStoreUnderBypassAllEQKeepsTheBandsAsTheSwitchFoundThemAndALockedBandAsItStands)
{
    // The first output's EQ band of the current settings, or of stored preset 4.
    using FnBand = std::function<CFilterObj&(CDevice&, bool bStored, uint32_t ulBand)>;
    struct StoreCase
    {
        uint32_t ulType;
        int32_t lFirstOutput;
        int32_t lBypassAllCode;
        FnBand fnBand;
    };
    // The pointer argument only tells the compiler which TDevice to use; it is null and is never
    // followed. This form fits the Mok and the Jux, which share the member names used here. The
    // Rav and the Tarsk need lambdas of their own.
    const auto fnChannelImages = []<class TDevice>(TDevice*)
    {
        return FnBand(
            [](CDevice& cDevice, bool bStored, uint32_t ulBand) -> CFilterObj&
            {
                auto& cFamily = dynamic_cast<TDevice&>(cDevice);
                return (bStored ? cFamily.m_cPresetImages[3] : cFamily.m_cProcObjs).m_acOutputEQ[0][ulBand];
            });
    };
    const StoreCase acCases[] = {
        {RAV, 4, CRavDevice::COMMAND_BYPASS_ALL_EQ,
         [](CDevice& cDevice, bool bStored, uint32_t ulBand) -> CFilterObj&
         {
             auto& cRav = dynamic_cast<CRavDevice&>(cDevice);
             return (bStored ? cRav.cEditPresetImage(3) : cRav.m_cProcObjs).m_acOutputEQ[0][ulBand];
         }},
        {TARSK, 0, CTarskDevice::COMMAND_BYPASS_ALL_EQ,
         [](CDevice& cDevice, bool bStored, uint32_t ulBand) -> CFilterObj&
         {
             auto& cTarsk = dynamic_cast<CTarskDevice&>(cDevice);
             return (bStored ? cTarsk.m_cPresetImages[3] : cTarsk.m_cProcObjs).m_acEQ[0][ulBand];
         }},
        {MOK, 4, CMokDevice::COMMAND_BYPASS_ALL_EQ, fnChannelImages(static_cast<CMokDevice*>(nullptr))},
        {JUX, 8, CJuxDevice::COMMAND_BYPASS_ALL_EQ, fnChannelImages(static_cast<CJuxDevice*>(nullptr))},
    };
    constexpr int32_t FILTER_BYPASS = 5;
    for (const StoreCase& cCase : acCases)
    {
        SCOPED_TRACE(testing::Message() << "type " << cCase.ulType);
        CDevice& cDevice = cAdd(cCase.ulType);
        // Asks the band directly and not the core, so the same query works for a stored image. The
        // device number in the binding can therefore be 0.
        const auto fnBypass = [&](bool bStored, uint32_t ulBand)
        {
            CControlMessage cQuery(
                CControlBinding(0, cCase.lFirstOutput, 3, FILTER_BYPASS, static_cast<int32_t>(ulBand), 0));
            return cCase.fnBand(cDevice, bStored, ulBand).cGetParameter(cQuery).m_lValue;
        };
        // Band 1 is locked against the switch, band 2 bypassed by the user before it.
        cCase.fnBand(cDevice, false, 1).vSetLockByte(0x10);
        // Band 2 is bypassed by a message through the core, before the switch goes on, so the
        // switch finds it bypassed already.
        CControlMessage cBypassed(
            CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), cCase.lFirstOutput, 3, FILTER_BYPASS, 2, 0));
        cBypassed.m_lValueKind = VALUE_FLAG;
        cBypassed.m_lValue = 1;
        std::vector<CXPRect> cRects;
        m_cCore.vHandleControlMessage(cBypassed, cRects, nullptr, true, false, true);
        CControlMessage cSwitch(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), cCase.lFirstOutput, -1,
                                                cCase.lBypassAllCode, 0, 0));
        cSwitch.m_lValueKind = VALUE_FLAG;
        cSwitch.m_lValue = 1;
        m_cCore.vHandleControlMessage(cSwitch, cRects, nullptr, true, false, true);
        // Confirms the starting point: the switch has bypassed band 0 and passed over the locked
        // band 1. Without this the checks after the store could pass with a switch that did
        // nothing.
        ASSERT_EQ(fnBypass(false, 0), 1);
        ASSERT_EQ(fnBypass(false, 1), 0);

        // The store happens while the switch is still on. Slot 3 is the preset 4 that fnBand
        // reads.
        cDevice.vStorePreset(3);

        // Band 0 is stored active, as it was before the switch, and band 1 as it stands under its
        // lock. Band 2 stays bypassed because the user did that. The current band 0 remains
        // bypassed, so storing does not end the switch.
        EXPECT_EQ(fnBypass(true, 0), 0);
        EXPECT_EQ(fnBypass(true, 1), 0);
        EXPECT_EQ(fnBypass(true, 2), 1);
        EXPECT_EQ(fnBypass(false, 0), 1);
    }
}

// Where a family keeps its "Bypass All EQ" switches and the bands they bypassed, the code of its Presets page's
// Recall button, and whether it recalls a preset by number (a Wux leaves that to its Presets page).
struct BypassFamily
{
    Family cFamily;
    int32_t lPageRecallCode;
    bool bRecallsByNumber;
    // A span covers the family's whole array, however many channels it has, and writes through it
    // reach the device.
    std::span<uint8_t> (*pfnSwitches)(CDevice&);
    // One mask for each channel: bit n is set if band n was active when the switch went on.
    std::span<uint32_t> (*pfnMasks)(CDevice&);
};

// The array member converts to a span that refers to the device's own storage, so the span is good
// only while the device lives.
template <class TDevice, auto pSwitches> std::span<uint8_t> cSwitchesOf(CDevice& cDevice)
{
    return dynamic_cast<TDevice&>(cDevice).*pSwitches;
}

template <class TDevice, auto pMasks> std::span<uint32_t> cMasksOf(CDevice& cDevice)
{
    return dynamic_cast<TDevice&>(cDevice).*pMasks;
}

TEST_F(CPresetActionsTest, EveryRecallRouteEndsBypassAllEQ)
{
    // A switch left on would later restore the bands it bypassed before, over the recalled preset's own.
    const BypassFamily acFamilies[] = {
        {RAV_FAMILY, 13, true, cSwitchesOf<CRavDevice, &CRavDevice::m_abEQBypassActive>,
         cMasksOf<CRavDevice, &CRavDevice::m_aulSavedBandStates>},
        {TARSK_FAMILY, 12, true, cSwitchesOf<CTarskDevice, &CTarskDevice::m_aucOutputState>,
         cMasksOf<CTarskDevice, &CTarskDevice::m_aulOutputMasks>},
        {MOK_FAMILY, 14, true, cSwitchesOf<CMokDevice, &CMokDevice::m_aucBypassAllEQ>,
         cMasksOf<CMokDevice, &CMokDevice::m_aulBypassAllEQMasks>},
        {JUX_FAMILY, CJuxDevice::CODE_RECALL_PRESET, true, cSwitchesOf<CJuxDevice, &CJuxDevice::m_bEQBypassAll>,
         cMasksOf<CJuxDevice, &CJuxDevice::m_ulEQBypassSaved>},
        {WUX_FAMILY, 15, false, cSwitchesOf<CWuxDevice, &CWuxDevice::m_abEQBypassAll>,
         cMasksOf<CWuxDevice, &CWuxDevice::m_aulEQBypassMask>},
    };
    struct Route
    {
        const char* pchName;
        bool bByNumber;
        std::function<void(CDSPDevice&, const BypassFamily&)> fnRecall;
    };
    // A constexpr constant, so the lambdas below can use it without capturing it.
    constexpr uint32_t PRESET = 4;
    const Route acRoutes[] = {
        {"a recall by number", true, [](CDSPDevice& cDevice, const BypassFamily&) { cDevice.vRecallPreset(PRESET); }},
        {"the unit's own recall", false,
         [](CDSPDevice& cDevice, const BypassFamily&)
         {
             // The unit reports its recall with the preset index as a single word, so the message
             // is fed in as if it had arrived from the network.
             const ByteVector vecPayload = CByteBuilder().cAddInt32(PRESET);
             cDevice.vHandleDeviceMessage(RECALL_PRESET, static_cast<uint32_t>(vecPayload.size()), vecPayload.data());
         }},
        {"a wall panel's preset item", false,
         [](CDSPDevice& cDevice, const BypassFamily&)
         {
             // The item names its target by MAC address, so it carries the address that the test
             // gave this device. With another address it would not be addressed to this device.
             const ByteVector vecMAC(cDevice.m_cMACAddress.begin(), cDevice.m_cMACAddress.end());
             const ByteVector vecItem =
                 WallPanelItemBytes::vecList(1, {CByteBuilder().cAddBytes(vecMAC).cAddInt32(PRESET)});
             cDevice.vHandleDeviceMessage(CONTROL_PANEL_ITEM, static_cast<uint32_t>(vecItem.size()), vecItem.data());
         }},
        {"the Presets page's Recall", false,
         [this](CDSPDevice& cDevice, const BypassFamily& cFamily)
         {
             // The button carries no preset number; it recalls the selected preset, which must
             // therefore be set first.
             cDevice.m_ulSelectedPreset = PRESET;
             vDispatch(cDevice, cFamily.lPageRecallCode, 0, 0, 1);
         }},
    };
    for (const BypassFamily& cFamily : acFamilies)
        for (const Route& cRoute : acRoutes)
        {
            // Leaves out the one pair that does not exist, the Wux with a recall by number.
            if (cRoute.bByNumber && !cFamily.bRecallsByNumber)
                continue;
            SCOPED_TRACE(testing::Message() << "type " << cFamily.cFamily.ulType << ", " << cRoute.pchName);
            // Each route gets a new device, so a switch already ended by one route cannot hide
            // that the next one fails to end it.
            auto& cDevice = cAdd<CDSPDevice>(cFamily.cFamily.ulType);
            cDevice.m_cMACAddress = {0x00, 0x1C, 0x91, 0x00, 0x00, 0x07};
            cFamily.cFamily.pfnStored(cDevice, PRESET) = 1;
            // Channel 1 stands as if its switch had bypassed bands 0 and 1. Only the switch and
            // the mask are set; the bands themselves are left alone.
            cFamily.pfnSwitches(cDevice)[1] = 1;
            cFamily.pfnMasks(cDevice)[1] = 0b11;
            cRoute.fnRecall(cDevice, cFamily);
            // Shows that the route did recall the preset. The loops below then look at all
            // channels, not just at the one whose switch was on.
            EXPECT_EQ(cDevice.ulGetCurrentPreset(), PRESET);
            for (const uint8_t ucSwitch : cFamily.pfnSwitches(cDevice))
                EXPECT_EQ(ucSwitch, 0);
            for (const uint32_t ulMask : cFamily.pfnMasks(cDevice))
                EXPECT_EQ(ulMask, 0u);
        }
}

// Reads parameter 5, the bypass flag, straight from the band. It takes a const band, so it also
// works on images that are reached through a const device.
int32_t lBypassOf(const CFilterObj& cBand)
{
    CControlMessage cQuery;
    cQuery.m_lParameter = 5;
    return cBand.cGetParameter(cQuery).m_lValue;
}

TEST_F(CPresetActionsTest, AStoreKeepsTheBandsBypassAllEQBypassedActiveAndTheCurrentSwitchOn)
{
    // Channel 1 (an input, or the Tarsk's output 2) had bands 0 and 2 active when its switch went on.
    struct StoreCase
    {
        BypassFamily cFamily;
        // How many bands the test goes through, taken from the family's own constant so that it
        // matches the array being read.
        uint32_t ulBands;
        // The bypass flag of a band of channel 1 in stored preset n.
        int32_t (*pfnStoredBypass)(CDevice&, uint32_t, uint32_t);
    };
    // The stored image is read through a const device. cGetImage has preset n at n + 1, so preset
    // 6 is image 7, while the Rav's cGetPresetImage takes the preset index as it is.
    const StoreCase acCases[] = {
        {{RAV_FAMILY, 13, true, cSwitchesOf<CRavDevice, &CRavDevice::m_abEQBypassActive>,
          cMasksOf<CRavDevice, &CRavDevice::m_aulSavedBandStates>},
         RavProcObjs::INPUT_EQ_BANDS,
         [](CDevice& cDevice, uint32_t ulPreset, uint32_t ulBand)
         { return lBypassOf(dynamic_cast<CRavDevice&>(cDevice).cGetPresetImage(ulPreset).m_acInputEQ[1][ulBand]); }},
        {{TARSK_FAMILY, 12, true, cSwitchesOf<CTarskDevice, &CTarskDevice::m_aucOutputState>,
          cMasksOf<CTarskDevice, &CTarskDevice::m_aulOutputMasks>},
         TarskProcObjs::EQ_BANDS,
         [](CDevice& cDevice, uint32_t ulPreset, uint32_t ulBand) {
             return lBypassOf(
                 std::as_const(dynamic_cast<CTarskDevice&>(cDevice)).cGetImage(ulPreset + 1).m_acEQ[1][ulBand]);
         }},
        {{MOK_FAMILY, 14, true, cSwitchesOf<CMokDevice, &CMokDevice::m_aucBypassAllEQ>,
          cMasksOf<CMokDevice, &CMokDevice::m_aulBypassAllEQMasks>},
         MokProcObjs::INPUT_EQ_BANDS,
         [](CDevice& cDevice, uint32_t ulPreset, uint32_t ulBand)
         {
             return lBypassOf(
                 std::as_const(dynamic_cast<CMokDevice&>(cDevice)).cGetImage(ulPreset + 1).m_acInputEQ[1][ulBand]);
         }},
        {{JUX_FAMILY, CJuxDevice::CODE_RECALL_PRESET, true, cSwitchesOf<CJuxDevice, &CJuxDevice::m_bEQBypassAll>,
          cMasksOf<CJuxDevice, &CJuxDevice::m_ulEQBypassSaved>},
         JuxProcObjs::INPUT_EQ_BANDS,
         [](CDevice& cDevice, uint32_t ulPreset, uint32_t ulBand)
         {
             return lBypassOf(
                 std::as_const(dynamic_cast<CJuxDevice&>(cDevice)).cGetImage(ulPreset + 1).m_acInputEQ[1][ulBand]);
         }},
        {{WUX_FAMILY, 15, false, cSwitchesOf<CWuxDevice, &CWuxDevice::m_abEQBypassAll>,
          cMasksOf<CWuxDevice, &CWuxDevice::m_aulEQBypassMask>},
         WuxInputProcObjs::NUM_BANDS,
         [](CDevice& cDevice, uint32_t ulPreset, uint32_t ulBand)
         {
             return lBypassOf(std::as_const(dynamic_cast<CWuxDevice&>(cDevice))
                                  .cGetImage(ulPreset + 1)
                                  .m_acInputs[1]
                                  .m_acEQ[ulBand]);
         }},
    };
    constexpr uint32_t PRESET = 6;
    for (const StoreCase& cCase : acCases)
    {
        SCOPED_TRACE(testing::Message() << "type " << cCase.cFamily.cFamily.ulType);
        CDevice& cDevice = cAdd(cCase.cFamily.cFamily.ulType);
        // Only the switch and the mask are set, and no band is touched. The bypass flags found in
        // the stored preset must therefore come from the mask.
        cCase.cFamily.pfnSwitches(cDevice)[1] = 1;
        cCase.cFamily.pfnMasks(cDevice)[1] = 0b101;
        cDevice.vStorePreset(PRESET);
        // The condition groups as (band 0 or band 2) ? 0 : 1. With the mask 0b101, bands 0 and 2
        // are stored active, and band 1 and those from 3 up are stored bypassed.
        for (uint32_t ulBand = 0; ulBand < cCase.ulBands; ++ulBand)
            EXPECT_EQ(cCase.pfnStoredBypass(cDevice, PRESET, ulBand), ulBand == 0 || ulBand == 2 ? 0 : 1)
                << "band " << ulBand;
        // The store works the saved bands into the preset but leaves the device's switch and mask
        // alone, so switching off later can still restore the bands. The stored preset also
        // becomes the current one.
        EXPECT_EQ(cCase.cFamily.pfnSwitches(cDevice)[1], 1);
        EXPECT_EQ(cCase.cFamily.pfnMasks(cDevice)[1], 0b101u);
        EXPECT_EQ(cDevice.ulGetCurrentPreset(), PRESET);
    }
}

TEST_F(CPresetActionsTest, AWuxRecallClearsTheSelectedBandOnlyOfTheChannelsItCopies)
{
    auto& cWux = cAdd<CWuxDevice>(WUX);
    auto& cPanel = dynamic_cast<CWuxControlPanel&>(*cWux.pcGetControlPanel());
    // The outputs follow the inputs in the channel numbers, so the number of inputs is the first
    // output.
    constexpr auto lOutput = static_cast<int32_t>(WuxProcObjs::NUM_INPUTS);
    for (const uint32_t ulFlags : {0x03u, 0x09u, 0x01u})
    {
        SCOPED_TRACE(testing::Message() << "recall flags " << ulFlags);
        cWux.m_abPresetPresent[3] = 1;
        cWux.m_acPresetMemoryInfo[3].ulRecallFlags = ulFlags;
        cWux.m_ulSelectedPreset = 3;
        // The input and the output get different bands, 2 and 1, so a selection kept for the wrong
        // channel would show.
        cPanel.vSelectEQBand(0, 2);
        cPanel.vSelectEQBand(lOutput, 1);
        vDispatch(cWux, 15, 0, 0, 1);
        // Only the first message is checked; the recall comes ahead of whatever else may be
        // queued.
        EXPECT_EQ(vecQueuedIDs(cWux).front(), RECALL_PRESET);
        // A group of channels that the flags leave out of the recall keeps its selected band. A
        // group that is copied loses it and reports -1, because its bands have been replaced.
        EXPECT_EQ(cPanel.lGetSelectedEQBand(0), (ulFlags & CWuxDevice::RECALL_LEAVES_INPUTS) != 0 ? 2 : -1);
        EXPECT_EQ(cPanel.lGetSelectedEQBand(lOutput), (ulFlags & CWuxDevice::RECALL_LEAVES_OUTPUTS) != 0 ? 1 : -1);
        // One device serves all three rounds. Without this, the next round would find this round's
        // recall at the front of the queue.
        vClearQueue(cWux);
    }
}

// A library written by one device and loaded into another: the slots the file carries and the unit's answers each
// stored preset brings.
struct LibraryCase
{
    const char* pchName;
    Family cWriter;
    Family cReader;
    // Plain function pointers, filled by bFile, so that loading, saving and importing fit one
    // table although each device class names them differently.
    bool (*pfnWrite)(CDevice&, const std::wstring&);
    bool (*pfnRead)(CDevice&, const std::wstring&);
    // Slots 0 up to this number, not including it, belong to the file. Slots from here on must
    // come through a load untouched.
    uint32_t ulCarried;
    // Only one preset is stored in the test's file, so this is also the total number of load steps
    // expected.
    uint32_t ulStepsPerPreset;
    // The library version word written over the writer's, where the reader takes an older one.
    int32_t lVersion = 0;
};

template <class TDevice, auto pfnFile> bool bFile(CDevice& cDevice, const std::wstring& strPath)
{
    return (dynamic_cast<TDevice&>(cDevice).*pfnFile)(strPath);
}

TEST_F(CPresetActionsTest, ALibraryChangesOnlyTheSlotsItCarriesAndDeletesItsEmptyOnesByIndex)
{
    // A case that ends in 1 has its file marked as library version 1, which makes the reader take
    // the smaller number of slots. The two imports read a file that a Rav wrote.
    const LibraryCase acCases[] = {
        {"Rav", RAV_FAMILY, RAV_FAMILY, bFile<CRavDevice, &CRavDevice::vWriteLibraryFile>,
         bFile<CRavDevice, &CRavDevice::bReadLibraryFile>, 30, 4},
        {"Tarsk", TARSK_FAMILY, TARSK_FAMILY, bFile<CTarskDevice, &CTarskDevice::vWriteLibraryFile>,
         bFile<CTarskDevice, &CTarskDevice::bReadLibraryFile>, 30, CTarskDevice::NUM_SECTIONS},
        {"Mok, 30 presets", MOK_FAMILY, MOK_FAMILY, bFile<CMokDevice, &CMokDevice::vWriteLibraryFile>,
         bFile<CMokDevice, &CMokDevice::bReadLibraryFile>, 30, CMokDevice::NUM_SECTIONS, 1},
        {"Rav into Mok", RAV_FAMILY, MOK_FAMILY, bFile<CRavDevice, &CRavDevice::vWriteLibraryFile>,
         bFile<CMokDevice, &CMokDevice::bImportRavLibraryFile>, 30, CMokDevice::NUM_SECTIONS},
        {"Jux, 30 presets", JUX_FAMILY, JUX_FAMILY, bFile<CJuxDevice, &CJuxDevice::vSaveLibraryFile>,
         bFile<CJuxDevice, &CJuxDevice::vLoadLibraryFile>, 30, CJuxDevice::NUM_SECTIONS, 1},
        {"Wux, 30 presets", WUX_FAMILY, WUX_FAMILY, bFile<CWuxDevice, &CWuxDevice::vSaveLibraryFile>,
         bFile<CWuxDevice, &CWuxDevice::vLoadLibraryFile>, 30, CWuxDevice::MAX_CHANNELS, 1},
        {"Rav into Wux", RAV_FAMILY, WUX_FAMILY, bFile<CRavDevice, &CRavDevice::vWriteLibraryFile>,
         bFile<CWuxDevice, &CWuxDevice::vImportRavLibraryFile>, 30, CWuxDevice::MAX_CHANNELS},
        {"Hul", HUL_FAMILY, HUL_FAMILY, bFile<CHulDevice, &CHulDevice::vSaveLibraryFile>,
         bFile<CHulDevice, &CHulDevice::bLoadLibraryFile>, 25, 2},
    };
    for (const LibraryCase& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchName);
        const uint32_t ulBeyond = cCase.ulCarried;
        // The file holds preset 2 and flags on ten slots beyond the ones it carries.
        CDevice& cWriter = cAdd(cCase.cWriter.ulType);
        // Sets each flag outright. For a file of 30 slots, slot 1 and slots 30 to 39 are stored
        // and the others below 40 are empty.
        for (uint32_t ulSlot = 0; ulSlot < ulBeyond + 10; ++ulSlot)
            cCase.cWriter.pfnStored(cWriter, ulSlot) = ulSlot == 1 || ulSlot >= ulBeyond ? 1 : 0;
        const std::wstring strLibrary = strPath(std::string(cCase.pchName) + ".lib");
        cCase.pfnWrite(cWriter, strLibrary);
        ByteVector vecLibrary = vecFile(strLibrary);
        // The file begins with the archive's own word, so byte 4 is the low byte of the version
        // word.
        if (cCase.lVersion != 0)
            vecLibrary[4] = static_cast<uint8_t>(cCase.lVersion);
        // The same flags, but none on a carried slot.
        ByteVector vecNoPreset = vecLibrary;
        // The stored flags start at byte 8, one byte for each slot, so this clears the flag of
        // slot 1. The flags from ulBeyond on stay set.
        vecNoPreset[8 + 1] = 0;

        // The reader's unit holds its presets 1 and 5 and one beyond the file's.
        CDevice& cReader = cAdd(cCase.cReader.ulType);
        // For 30 carried slots these are slots 0, 4 and 42. The last one also lies past the ten
        // extra flags in the file.
        for (const uint32_t ulSlot : {0u, 4u, ulBeyond + 12})
            cCase.cReader.pfnStored(cReader, ulSlot) = 1;
        // Flags beyond the carried slots do not count as presets, so the file is refused. The
        // refusal comes before anything is deleted or queued, and the reader keeps its three
        // presets.
        EXPECT_FALSE(cCase.pfnRead(cReader, strWrittenFile("none.lib", vecNoPreset)));
        EXPECT_TRUE(vecQueuedMessages(cReader).empty());
        for (const uint32_t ulSlot : {0u, 4u, ulBeyond + 12})
            EXPECT_EQ(cCase.cReader.pfnStored(cReader, ulSlot), 1) << "slot " << ulSlot;

        ASSERT_TRUE(cCase.pfnRead(cReader, strWrittenFile("in.lib", vecLibrary)));
        // No answer from a unit has come in, so no step is done yet, although the total is already
        // known.
        EXPECT_EQ(cReader.m_ulLoadStepsDone, 0u);
        EXPECT_EQ(cReader.m_ulLoadSteps, cCase.ulStepsPerPreset);
        std::vector<uint32_t> vecDeleted;
        // The load queues other messages too, so the deletions are picked out, in the order in
        // which they were queued.
        for (const CQueued& cQueued : vecQueuedMessages(cReader))
            if (cQueued.ulID == DELETE_PRESET)
                vecDeleted.push_back(ulFirstWord(cQueued));
        std::vector<uint32_t> vecExpected;
        // Each carried slot but slot 1 is deleted, in rising order, even where the reader held
        // nothing: 29 deletions for 30 slots and 24 for the Hul's 25.
        for (uint32_t ulSlot = 0; ulSlot < cCase.ulCarried; ++ulSlot)
            if (ulSlot != 1)
                vecExpected.push_back(ulSlot);
        EXPECT_EQ(vecDeleted, vecExpected);
        // Slots 0 and 4 are cleared and slot 1 is filled. The reader's own slot at ulBeyond + 12
        // survives, and the file's flags from ulBeyond to ulBeyond + 9 leave no trace.
        for (uint32_t ulSlot = 0; ulSlot < ulBeyond + 13; ++ulSlot)
            EXPECT_EQ(cCase.cReader.pfnStored(cReader, ulSlot), ulSlot == 1 || ulSlot == ulBeyond + 12 ? 1 : 0)
                << "slot " << ulSlot;
    }
}
} // namespace PresetActions

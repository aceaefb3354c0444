// A unit may report a channel's link mask without the channel's own bit: every family's channel still takes its own
// edits, its partner follows and the channels outside the mask keep their values.
#include "core/CCore.h"
#include "devices/hul/CHulDevice.h"
#include "devices/jux/CJuxDevice.h"
#include "devices/mok/CMokDevice.h"
#include "devices/rav/CRavDevice.h"
#include "devices/tarsk/CTarskDevice.h"
#include "support/CScriptedServices.h"

#include <functional>
#include <gtest/gtest.h>

namespace
{
// One family's setup: the model to create, three channels to watch and the way to write its link
// mask, which each family keeps in its own memory structure.
struct Case
{
    const char* pchFamily;
    uint32_t ulType;
    // The partner is the channel named by the mask's only bit; the outsider is in neither the mask
    // nor the edit, so it shows whether an edit spreads too far.
    int32_t lChannel, lPartner, lOutsider;
    // Writes the edited channel's mask: the partner's bit alone.
    std::function<void(CDevice&)> fnSetMask;
};

// Reads the gain through the core by device and channel, from m_lValue2, the same field the edits
// below write.
int32_t lGain(CCore& cCore, const CDevice& cDevice, int32_t lChannel)
{
    return cCore
        .cGetControlValue(
            CControlMessage(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), lChannel, 0, 0, 0, 0)))
        .m_lValue2;
}
} // namespace

TEST(LinkGroupEdit, AChannelWhoseMaskLacksItsOwnBitTakesItsEditAndItsPartnerFollows)
{
    // Mask positions and bits are not channel numbers in every family. On the Jux, bit 4 in the
    // mask of channel 10 means output 4, which is channel 8 + 4 = 12. On the Hul, bit 2 means
    // output 2, which is channel 2 + 2 = 4.
    const Case acCases[] = {
        {"Mok", 301, 1, 2, 3,
         [](CDevice& cDevice) { dynamic_cast<CMokDevice&>(cDevice).m_cMemoryInfo.ucLinkMasks[1] = 1u << 2; }},
        {"Tarsk", 502, 5, 9, 6,
         [](CDevice& cDevice) { dynamic_cast<CTarskDevice&>(cDevice).m_cMemoryInfo.ulLinkMasks[5] = 1u << 9; }},
        {"Jux", 501, 10, 12, 11,
         [](CDevice& cDevice) { dynamic_cast<CJuxDevice&>(cDevice).m_cMemoryInfo.ucLinkMasks[10] = 1u << 4; }},
        {"Rav", 201, 0, 2, 1,
         [](CDevice& cDevice) { dynamic_cast<CRavDevice&>(cDevice).m_cMemoryInfo.ucLinkMasks[0] = 1u << 2; }},
        // Outputs 2 to 5 of this model keep their masks from position 4.
        {"Hul", 226, 2, 4, 3,
         [](CDevice& cDevice) { dynamic_cast<CHulDevice&>(cDevice).m_cMemoryInfo.ucLinkMasks[4] = 1u << 2; }},
    };
    for (const Case& cCase : acCases)
    {
        SCOPED_TRACE(cCase.pchFamily);
        CScopedScriptedServices cServices;
        CCore cCore;
        std::unique_ptr<CDevice> pcCreated = cCore.pcCreateDevice(cCase.ulType, 0, "", "");
        ASSERT_NE(pcCreated, nullptr);
        // The reference has to be taken before the pointer is moved into the core, because
        // pcCreated can no longer be used to reach the device afterwards.
        CDevice& cDevice = *pcCreated;
        cCore.vAddDevice(std::move(pcCreated), 0, false);
        cCase.fnSetMask(cDevice);
        // The outsider's gain serves as the starting value for all three channels. The edit sets
        // an absolute gain 450 below it, so a channel that missed the edit still differs from the
        // expected value.
        const int32_t lBefore = lGain(cCore, cDevice, cCase.lOutsider);

        CControlMessage cEdit(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), cCase.lChannel, 0, 0, 0, 0));
        cEdit.m_lValueKind = VALUE_GAIN;
        cEdit.m_lValue2 = lBefore - 450;
        std::vector<CXPRect> cRects;
        cCore.vHandleControlMessage(cEdit, cRects, nullptr, true, false, true);

        EXPECT_EQ(lGain(cCore, cDevice, cCase.lChannel), lBefore - 450);
        EXPECT_EQ(lGain(cCore, cDevice, cCase.lPartner), lBefore - 450);
        EXPECT_EQ(lGain(cCore, cDevice, cCase.lOutsider), lBefore);
    }
}

TEST(LinkGroupEdit, APasteIntoAChannelWhoseMaskLacksItsOwnBitReachesItAndItsPartner)
{
    CScopedScriptedServices cServices;
    CCore cCore;
    std::unique_ptr<CDevice> pcCreated = cCore.pcCreateDevice(201, 0, "", "");
    auto& cRav = dynamic_cast<CRavDevice&>(*pcCreated);
    cCore.vAddDevice(std::move(pcCreated), 0, false);
    const int32_t lBefore = lGain(cCore, cRav, 1);
    CControlMessage cEdit(CControlBinding(static_cast<int32_t>(cRav.m_ulDeviceID), 0, 0, 0, 0, 0));
    cEdit.m_lValueKind = VALUE_GAIN;
    cEdit.m_lValue2 = lBefore - 600;
    // Set on the block itself and not through the core, so that only channel 0 changes before the
    // copy and the paste alone can bring the value to the others.
    cRav.m_cProcObjs.m_acChannelGain[0].pcSetParameter(cEdit, false);
    cRav.vPasteSettings(CRavDevice::MENU_COPY_INPUT_CHANNEL, 0);
    // Bit 3 alone: channel 1, the target of the paste, is missing from its own mask. Its gain must
    // still change, along with that of channel 3.
    cRav.m_cMemoryInfo.ucLinkMasks[1] = 1u << 3;
    cRav.vPasteSettings(CRavDevice::MENU_PASTE_INPUT_CHANNEL, 1);
    EXPECT_EQ(lGain(cCore, cRav, 1), lBefore - 600);
    EXPECT_EQ(lGain(cCore, cRav, 3), lBefore - 600);
    // Channel 2 lies between the target and its partner but has no bit in the mask, so it keeps
    // the starting gain.
    EXPECT_EQ(lGain(cCore, cRav, 2), lBefore);
}

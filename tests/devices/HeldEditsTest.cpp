// Edits through the core's dispatcher, on a device alone or across a link between families whose thresholds sit under
// other level offsets: every member takes the value set, or its own end of range where the value lies beyond it, and
// every preset and output-channel file it saves opens again and brings it back. A filter's type is held by its slot
// on every path.
#include "core/CCore.h"
#include "core/CFileSystemPath.h"
#include "core/CLink.h"
#include "devices/DocumentDevices.h"
#include "devices/hul/CHulDevice.h"
#include "devices/hul/HulDeviceDialogs.h"
#include "devices/jux/CJuxDevice.h"
#include "devices/jux/JuxDeviceDialogs.h"
#include "devices/mok/CMokDevice.h"
#include "devices/mok/MokDeviceDialogs.h"
#include "devices/rav/CRavDevice.h"
#include "devices/rav/RavDeviceDialogs.h"
#include "devices/tarsk/CTarskDevice.h"
#include "devices/tarsk/TarskDeviceDialogs.h"
#include "devices/wux/CWuxDevice.h"
#include "devices/wux/WuxDeviceDialogs.h"
#include "support/CScriptedServices.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <array>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{
constexpr uint32_t HELD_RAV = 201;
constexpr uint32_t HELD_RAV_216 = 216;
constexpr uint32_t HELD_TARSK = 502;
constexpr uint32_t HELD_MOK = 301;
constexpr uint32_t HELD_JUX_LETTERED = 511;
constexpr uint32_t HELD_HUL_KREL = 226;

template <typename TDevice, typename F> auto fnAs(F fn)
{
    return [fn](CDevice& cDevice, auto... args) { return fn(dynamic_cast<TDevice&>(cDevice), args...); };
}

// A family's preset and output-channel files as a user saves and opens them, and the filters of its first output:
// an EQ band, the high-pass and the low-pass.
struct CHeldFamily
{
    const char* pchName;
    uint32_t ulType;
    const char* pchPreset;
    const char* pchOutput;
    // The first output's channel, and how its output-channel file names it.
    uint32_t ulOutputChannel;
    uint32_t ulOutputFileChannel;
    std::function<bool(CDevice&)> fnSavePreset;
    std::function<void(CDevice&)> fnOpenPreset;
    std::function<bool(CDevice&, uint32_t)> fnSaveOutput;
    std::function<void(CDevice&, uint32_t)> fnOpenOutput;
    std::function<std::array<CFilterObj*, 3>(CDevice&)> fnFilters;
    // The index an edit of each of those filters carries; -1 for a band a user adds rather than edits.
    std::array<int32_t, 3> alFilterIndex;
};

template <typename TImage> std::array<CFilterObj*, 3> acFirstOutputFilters(TImage& cImage, uint32_t ulOutput = 0)
{
    return {&cImage.m_acOutputEQ[ulOutput][0], &cImage.m_acHighPass[ulOutput], &cImage.m_acLowPass[ulOutput]};
}

const std::vector<CHeldFamily>& acHeldFamilies()
{
    static const std::vector<CHeldFamily> acFamilies = {
        {"Rav",
         HELD_RAV_216,
         "Held.ravpre",
         "Held.ravopc",
         4,
         4,
         fnAs<CRavDevice>(vSaveRavPresetFile),
         fnAs<CRavDevice>([](CRavDevice& cDevice) { vOpenRavPresetFile(cDevice, false); }),
         fnAs<CRavDevice>(vSaveRavOutputChannelFile),
         fnAs<CRavDevice>(vOpenRavOutputChannelFile),
         fnAs<CRavDevice>([](CRavDevice& cDevice) { return acFirstOutputFilters(cDevice.m_cProcObjs); }),
         {0, 8, 9}},
        {"Tarsk",
         HELD_TARSK,
         "Held.tarskpre",
         "HeldTarsk.pelmoopc",
         0,
         0,
         fnAs<CTarskDevice>(bSaveTarskPresetFile),
         fnAs<CTarskDevice>([](CTarskDevice& cDevice) { bLoadTarskPresetFile(cDevice); }),
         fnAs<CTarskDevice>(vSaveTarskOutputChannelFile),
         fnAs<CTarskDevice>(vLoadTarskOutputChannelFile),
         fnAs<CTarskDevice>(
             [](CTarskDevice& cDevice) -> std::array<CFilterObj*, 3>
             {
                 TarskProcObjs& cImage = cDevice.m_cProcObjs;
                 return {&cImage.m_acEQ[0][0], &cImage.m_acHighPass[0], &cImage.m_acLowPass[0]};
             }),
         {0, 16, 17}},
        {"Mok",
         HELD_MOK,
         "Held.mokpre",
         "Held.mokopc",
         4,
         4,
         fnAs<CMokDevice>(bSaveMokPresetFile),
         fnAs<CMokDevice>([](CMokDevice& cDevice) { bLoadMokPresetFile(cDevice); }),
         fnAs<CMokDevice>(vSaveMokOutputChannelFile),
         fnAs<CMokDevice>(vLoadMokOutputChannelFile),
         fnAs<CMokDevice>([](CMokDevice& cDevice) { return acFirstOutputFilters(cDevice.m_cProcObjs); }),
         {0, 16, 17}},
        {"Jux",
         HELD_JUX_LETTERED,
         "Held.pelmopre",
         "HeldJux.pelmoopc",
         8,
         8,
         fnAs<CJuxDevice>(bSaveJuxPresetFileAs),
         fnAs<CJuxDevice>([](CJuxDevice& cDevice) { bOpenJuxPresetFile(cDevice, false); }),
         fnAs<CJuxDevice>(vSaveJuxOutputChannelFileAs),
         fnAs<CJuxDevice>(vOpenJuxOutputChannelFile),
         fnAs<CJuxDevice>([](CJuxDevice& cDevice) { return acFirstOutputFilters(cDevice.m_cProcObjs); }),
         {0, 16, 17}},
        {"Wux",
         CWuxDevice::WUX_TYPE,
         "Held.Wuxpre",
         "Held.Wuxopc",
         8,
         8,
         fnAs<CWuxDevice>(bSaveWuxPresetFile),
         fnAs<CWuxDevice>([](CWuxDevice& cDevice) { bOpenWuxPresetFile(cDevice, false); }),
         fnAs<CWuxDevice>(vSaveWuxOutputChannelFile),
         fnAs<CWuxDevice>(vOpenWuxOutputChannelFile),
         fnAs<CWuxDevice>(
             [](CWuxDevice& cDevice) -> std::array<CFilterObj*, 3>
             {
                 WuxOutputProcObjs& cOutput = cDevice.m_cProcObjs.m_acOutputs[0];
                 return {&cOutput.m_acEQ[0], &cOutput.m_cHighPass, &cOutput.m_cLowPass};
             }),
         // Without bands the editor shows the crossover filters first.
         {-1, 0, 1}},
        {"Hul",
         HELD_HUL_KREL,
         "Held.wempre",
         "Held.qebopc",
         2,
         2,
         fnAs<CHulDevice>(bSaveHulPresetFile),
         fnAs<CHulDevice>([](CHulDevice& cDevice) { bOpenHulPresetFile(cDevice, false); }),
         fnAs<CHulDevice>(vSaveHulOutputChannelFile),
         fnAs<CHulDevice>(vOpenHulOutputChannelFile),
         fnAs<CHulDevice>([](CHulDevice& cDevice) { return acFirstOutputFilters(cDevice.m_cProcObjs); }),
         {0, 8, 9}},
    };
    return acFamilies;
}

class HeldEditsTest : public testing::Test
{
protected:
    CDevice& cAdd(uint32_t ulType) { return cAddToDocument(m_cCore, ulType); }

    static CControlBinding cBinding(const CDevice& cDevice, uint32_t ulChannel, int32_t lObject, int32_t lParameter,
                                    int32_t lIndex = 0)
    {
        return {static_cast<int32_t>(cDevice.m_ulDeviceID),
                static_cast<int32_t>(ulChannel),
                lObject,
                lParameter,
                lIndex,
                0};
    }

    void vEdit(const CControlBinding& cAt, int32_t lKind, int32_t lValue, bool bApplyLinks = true)
    {
        CControlMessage cEdit(cAt);
        cEdit.m_lValueKind = lKind;
        (lKind == VALUE_GAIN ? cEdit.m_lValue2 : cEdit.m_lValue) = lValue;
        std::vector<CXPRect> cRects;
        m_cCore.vHandleControlMessage(cEdit, cRects, nullptr, true, false, bApplyLinks);
    }

    int32_t lValue(const CControlBinding& cAt)
    {
        const CControlMessage cAnswer = m_cCore.cGetControlValue(CControlMessage(cAt));
        return cAnswer.m_lValueKind == VALUE_GAIN ? cAnswer.m_lValue2 : cAnswer.m_lValue;
    }

    void vLink(const std::vector<CControlBinding>& cMembers)
    {
        auto pcLink = std::make_unique<CLink>(CLink::KIND_CHANNEL);
        pcLink->m_lOptions = CLink::OPTION_LINK_ALL;
        for (const CControlBinding& cMember : cMembers)
            pcLink->m_cMembers.emplace_back(cMember.m_lTarget, cMember.m_lChannel, 0, 0, 0, 0);
        m_cCore.vAddLink(std::move(pcLink));
    }

    std::wstring strFile(const std::string& strName) const { return strUtf8ToWide(m_strFolder + "/" + strName); }

    // A family's file saved from the device, with nothing said.
    void vSave(const CHeldFamily& cFamily, CDevice& cDevice, bool bOutput)
    {
        m_cServices.cWindow().vAnswerSavePanel(strFile(bOutput ? cFamily.pchOutput : cFamily.pchPreset));
        EXPECT_TRUE(bOutput ? cFamily.fnSaveOutput(cDevice, cFamily.ulOutputFileChannel)
                            : cFamily.fnSavePreset(cDevice))
            << cFamily.pchName << (bOutput ? " output channel" : " preset");
        EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(), std::vector<std::string>{}) << cFamily.pchName;
    }
    // A family's file opened into the device, with nothing said.
    void vOpen(const CHeldFamily& cFamily, CDevice& cDevice, bool bOutput)
    {
        m_cServices.cWindow().vAnswerOpenPanel(strFile(bOutput ? cFamily.pchOutput : cFamily.pchPreset));
        if (bOutput)
            cFamily.fnOpenOutput(cDevice, cFamily.ulOutputFileChannel);
        else
            cFamily.fnOpenPreset(cDevice);
        m_cServices.cQueue().ulRunPending();
        EXPECT_EQ(m_cServices.cWindow().vecTakeAlertTexts(), std::vector<std::string>{}) << cFamily.pchName;
    }

    CScopedScriptedServices m_cServices;
    CCore m_cCore;
    const std::string m_strFolder = strMakeTestFolder("held-edits");
};
} // namespace

// A threshold of +-999.99 dB edited on a lettered Jux's output limiter and on a Wux input's compressor, each linked to
// the same channel of every other family: every member holds it at its own end of range, and every family's preset
// and output-channel file then saves without a word and opens again with the held values.
TEST_F(HeldEditsTest, AnExtremeThresholdOnALinkedChannelIsHeldByEveryMemberAndEveryFileOpensAgain)
{
    std::vector<CDevice*> vecDevices;
    for (const CHeldFamily& cFamily : acHeldFamilies())
        vecDevices.push_back(&cAdd(cFamily.ulType));
    CDevice& cRav = *vecDevices[0];
    CDevice& cTarsk = *vecDevices[1];
    CDevice& cMok = *vecDevices[2];
    CDevice& cJux = *vecDevices[3];
    CDevice& cWux = *vecDevices[4];
    CDevice& cHul = *vecDevices[5];
    constexpr int32_t LIMITER = 4;
    constexpr int32_t COMPRESSOR = 5;

    // Each threshold and what it holds after the edit of +999.99 dB and of -999.99 dB: its top and its floor.
    struct CThreshold
    {
        const char* pchName;
        CControlBinding cAt;
        int32_t lHighHeld;
        int32_t lLowHeld;
    };
    const CThreshold acThresholds[] = {
        {"Jux lettered output A limiter, edited", cBinding(cJux, 8, LIMITER, 0), 1400, -3000},
        {"Rav 216 output limiter", cBinding(cRav, 4, LIMITER, 0), 1000, -3000},
        {"Mok output limiter", cBinding(cMok, 4, LIMITER, 0), 2200, -3000},
        {"Tarsk output limiter", cBinding(cTarsk, 0, LIMITER, 0), 2200, -3000},
        {"Hul Krel output limiter", cBinding(cHul, 2, LIMITER, 0), 1400, -3000},
        {"Wux input compressor, edited", cBinding(cWux, 0, COMPRESSOR, 0), 2200, -3000},
        {"Rav 216 input compressor", cBinding(cRav, 0, COMPRESSOR, 0), 1000, -4200},
        {"Mok input compressor", cBinding(cMok, 0, COMPRESSOR, 0), 2200, -3000},
        {"Jux input compressor", cBinding(cJux, 0, COMPRESSOR, 0), 2200, -3000},
        {"Hul Krel input compressor", cBinding(cHul, 0, COMPRESSOR, 0), 2200, -3000},
    };
    vLink({acThresholds[0].cAt, acThresholds[1].cAt, acThresholds[2].cAt, acThresholds[3].cAt, acThresholds[4].cAt});
    vLink({acThresholds[5].cAt, acThresholds[6].cAt, acThresholds[7].cAt, acThresholds[8].cAt, acThresholds[9].cAt});

    for (const int32_t lEdited : {99999, -99999})
    {
        SCOPED_TRACE(lEdited);
        vEdit(acThresholds[0].cAt, VALUE_GAIN, lEdited);
        vEdit(acThresholds[5].cAt, VALUE_GAIN, lEdited);
        for (const CThreshold& cThreshold : acThresholds)
            EXPECT_EQ(lValue(cThreshold.cAt), lEdited > 0 ? cThreshold.lHighHeld : cThreshold.lLowHeld)
                << cThreshold.pchName;
    }

    for (size_t ulFamily = 0; ulFamily < vecDevices.size(); ++ulFamily)
        for (const bool bOutput : {false, true})
            vSave(acHeldFamilies()[ulFamily], *vecDevices[ulFamily], bOutput);
    // Each file brings the held thresholds back over other values: the presets all of them, the output-channel files
    // the limiters.
    for (const bool bOutput : {false, true})
    {
        for (const CThreshold& cThreshold : acThresholds)
            vEdit(cThreshold.cAt, VALUE_GAIN, cThreshold.lHighHeld - 500, false);
        for (size_t ulFamily = 0; ulFamily < vecDevices.size(); ++ulFamily)
            vOpen(acHeldFamilies()[ulFamily], *vecDevices[ulFamily], bOutput);
        for (const CThreshold& cThreshold : acThresholds)
        {
            if (!bOutput || cThreshold.cAt.m_lObject == LIMITER)
            {
                EXPECT_EQ(lValue(cThreshold.cAt), cThreshold.lLowHeld)
                    << cThreshold.pchName << (bOutput ? ", output-channel file" : ", preset file");
            }
        }
    }
}

// A threshold set on any member of a channel link between families and models whose thresholds sit under other level
// offsets: every member shows the value set where it lies in the member's range, else the member's own end of range.
TEST_F(HeldEditsTest, EveryLinkedMemberShowsTheThresholdSetOrItsOwnEndOfRange)
{
    CDevice& cJux = cAdd(HELD_JUX_LETTERED);
    CDevice& cMok = cAdd(HELD_MOK);
    CDevice& cTarsk = cAdd(HELD_TARSK);
    CDevice& cRav = cAdd(HELD_RAV);
    CDevice& cRav216 = cAdd(HELD_RAV_216);
    CDevice& cHul = cAdd(HELD_HUL_KREL);
    CDevice& cWux = cAdd(CWuxDevice::WUX_TYPE);
    constexpr int32_t LIMITER = 4;
    constexpr int32_t COMPRESSOR = 5;

    struct CMember
    {
        const char* pchName;
        CControlBinding cAt;
        int32_t lFloor;
        int32_t lTop;
    };
    struct CGroup
    {
        std::vector<CMember> vecMembers;
        // Each value is set on the next member in turn.
        std::vector<int32_t> vecSet;
    };
    const CGroup acGroups[] = {
        {{{"Jux lettered output A limiter", cBinding(cJux, 8, LIMITER, 0), -3000, 1400},
          {"Mok output limiter", cBinding(cMok, 4, LIMITER, 0), -3000, 2200},
          {"Tarsk output limiter", cBinding(cTarsk, 0, LIMITER, 0), -3000, 2200},
          {"Rav 201 output limiter", cBinding(cRav, 4, LIMITER, 0), -3000, 2200},
          {"Rav 216 output limiter", cBinding(cRav216, 4, LIMITER, 0), -3000, 1000},
          {"Hul Krel output limiter", cBinding(cHul, 2, LIMITER, 0), -3000, 1400}},
         {1000, 1800, -2500, 600, 2200, -3500, 1200}},
        {{{"Wux input compressor", cBinding(cWux, 0, COMPRESSOR, 0), -3000, 2200},
          {"Rav 201 input compressor", cBinding(cRav, 0, COMPRESSOR, 0), -3000, 2200},
          {"Rav 216 input compressor", cBinding(cRav216, 0, COMPRESSOR, 0), -4200, 1000},
          {"Mok input compressor", cBinding(cMok, 0, COMPRESSOR, 0), -3000, 2200},
          {"Jux input compressor", cBinding(cJux, 0, COMPRESSOR, 0), -3000, 2200},
          {"Hul Krel input compressor", cBinding(cHul, 0, COMPRESSOR, 0), -3000, 2200}},
         {1000, 1800, -3500, -4500, -1000, 2000}},
    };
    for (const CGroup& cGroup : acGroups)
    {
        std::vector<CControlBinding> vecLinked;
        for (const CMember& cMember : cGroup.vecMembers)
            vecLinked.push_back(cMember.cAt);
        vLink(vecLinked);
        for (size_t ulSet = 0; ulSet < cGroup.vecSet.size(); ++ulSet)
        {
            const int32_t lSet = cGroup.vecSet[ulSet];
            const CMember& cEdited = cGroup.vecMembers[ulSet % cGroup.vecMembers.size()];
            SCOPED_TRACE(testing::Message() << lSet << " set on " << cEdited.pchName);
            vEdit(cEdited.cAt, VALUE_GAIN, lSet);
            for (const CMember& cMember : cGroup.vecMembers)
                EXPECT_EQ(lValue(cMember.cAt), std::clamp(lSet, cMember.lFloor, cMember.lTop)) << cMember.pchName;
        }
    }
}

// A type planted as a unit's slot would carry it, unheld: the EQ form's type byte, or the crossover form's.
void vPlantType(CFilterObj& cFilter, uint32_t ulType, bool bCrossover)
{
    std::array<uint8_t, CFilterObj::BLOCK_BYTES> aucSlot{};
    if (bCrossover)
    {
        cFilter.ulWriteXoverBlock(aucSlot.data(), CFilterObj::XOVER_BLOCK_BYTES);
        aucSlot[4] = static_cast<uint8_t>(ulType);
        cFilter.ulReadXoverBlock(aucSlot.data(), CFilterObj::XOVER_BLOCK_BYTES);
        return;
    }
    cFilter.ulWriteBlock(aucSlot.data(), CFilterObj::BLOCK_BYTES);
    aucSlot[12] = static_cast<uint8_t>(ulType);
    cFilter.ulReadBlock(aucSlot.data(), CFilterObj::BLOCK_BYTES);
}

uint32_t ulTypeOf(const CFilterObj& cFilter)
{
    CControlMessage cQuery;
    cQuery.m_lParameter = 4;
    return static_cast<uint32_t>(cFilter.cGetParameter(cQuery).m_lValue);
}

// Each family's high-pass, low-pass and EQ band slot of its first output takes an unknown type or one of another kind
// of slot, by an edit (for a Wux band, the one a user adds) and by a preset file, as the slot's default type: a
// high-pass 108, a low-pass 208, an EQ band 0.
TEST_F(HeldEditsTest, AFilterTypeItsSlotDoesNotTakeBecomesTheSlotsDefaultByEditAndByFile)
{
    struct CSlot
    {
        const char* pchName;
        // The slot's place among the first output's filters, and the types it does not take.
        size_t ulFilter;
        std::array<uint32_t, 3> aulStray;
        uint32_t ulDefault;
        // The type a file brings and the form it is planted in.
        uint32_t ulFiled;
        bool bCrossover;
    };
    const CSlot acSlots[] = {
        {"high-pass", 1, {50, 5, 204}, 108, 204, true},
        {"low-pass", 2, {250, 5, 104}, 208, 104, true},
        {"EQ band", 0, {150, 108, 204}, 0, 108, false},
    };
    for (const CHeldFamily& cFamily : acHeldFamilies())
    {
        SCOPED_TRACE(cFamily.pchName);
        CDevice& cDevice = cAdd(cFamily.ulType);
        const std::array<CFilterObj*, 3> apcFilters = cFamily.fnFilters(cDevice);
        uint32_t ulBandsAdded = 0;
        for (const CSlot& cSlot : acSlots)
            for (const uint32_t ulStray : cSlot.aulStray)
            {
                SCOPED_TRACE(testing::Message() << cSlot.pchName << " edited to " << ulStray);
                const int32_t lIndex = cFamily.alFilterIndex[cSlot.ulFilter];
                if (lIndex >= 0)
                {
                    const CControlBinding cType = cBinding(cDevice, cFamily.ulOutputChannel, 3, 4, lIndex);
                    vEdit(cType, VALUE_MULTIPLE, static_cast<int32_t>(ulStray));
                    EXPECT_EQ(static_cast<uint32_t>(lValue(cType)), cSlot.ulDefault);
                    EXPECT_EQ(ulTypeOf(*apcFilters[cSlot.ulFilter]), cSlot.ulDefault);
                    continue;
                }
                vEdit(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), CControlBinding::CHANNEL_DEVICE,
                                      static_cast<int32_t>(cFamily.ulOutputChannel), 38, 0, 0),
                      VALUE_MULTIPLE, static_cast<int32_t>(ulStray));
                EXPECT_EQ(
                    ulTypeOf(dynamic_cast<CWuxDevice&>(cDevice).m_cProcObjs.m_acOutputs[0].m_acEQ[ulBandsAdded++]),
                    cSlot.ulDefault);
            }

        for (const CSlot& cSlot : acSlots)
        {
            vPlantType(*apcFilters[cSlot.ulFilter], cSlot.ulFiled, cSlot.bCrossover);
            ASSERT_EQ(ulTypeOf(*apcFilters[cSlot.ulFilter]), cSlot.ulFiled) << cSlot.pchName;
        }
        vSave(cFamily, cDevice, false);
        vOpen(cFamily, cDevice, false);
        for (const CSlot& cSlot : acSlots)
            EXPECT_EQ(ulTypeOf(*apcFilters[cSlot.ulFilter]), cSlot.ulDefault) << cSlot.pchName << ", preset file";
    }
}

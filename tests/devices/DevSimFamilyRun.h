#pragma once

#include "controls/CPresetSlots.h"
#include "devices/BlockCodes.h"
#include "devices/DevSimProgram.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// One family's part in a run through the simulator program: its models; how a device's copy reads in the units'
// layout and where two such images differ; what a read of a fresh unit gives the copy; the steps a user takes
// online, each sent and answered before the next; and a level the document changes while offline.
template <typename TDevice, typename TImage> struct CDevSimFamily
{
    std::vector<uint32_t> aulModels;
    std::function<TImage(TDevice&)> fnCopy;
    std::function<std::string(const TImage&, const TImage&)> fnDifference;
    TImage cFresh;
    std::vector<std::function<void(TDevice&)>> afnSteps;
    std::function<void(TDevice&, int32_t)> fnChangeOffline;
};

// Standard output while the object lives, for what the program tells the user about the units. Once the test has
// failed, what was taken goes to standard error, failures' messages among it.
class CDevSimPrinted
{
public:
    CDevSimPrinted() { testing::internal::CaptureStdout(); }
    ~CDevSimPrinted()
    {
        if (!m_bTaken)
            strTake();
    }
    CDevSimPrinted(const CDevSimPrinted&) = delete;
    CDevSimPrinted& operator=(const CDevSimPrinted&) = delete;

    std::string strTake()
    {
        m_bTaken = true;
        std::fflush(stdout);
        std::string strPrinted = testing::internal::GetCapturedStdout();
        if (testing::Test::HasFailure())
            std::fputs(strPrinted.c_str(), stderr);
        return strPrinted;
    }

private:
    bool m_bTaken = false;
};

// A unit of each of the family's models in the simulator program, and the core online with them: it finds and
// reads them whole, takes the user's steps, then sends them the document changed offline. After the read each copy
// is the fresh unit's image; after the steps and after the send, a read that gets the settings from the units over
// a document changed offline finds each unit holding its copy. No request goes unanswered on the way.
template <typename TDevice, typename TImage>
void vRunThroughTheProgram(CScopedScriptedServices& cServices, CCore& cCore,
                           const CDevSimFamily<TDevice, TImage>& cFamily)
{
    CDevSimPrinted cPrinted;
    const CSimLoopbackBlock cBlock = CSimLoopbackBlock::cForProcess();
    std::vector<CSimFleetGroup> vecGroups;
    for (const uint32_t ulModel : cFamily.aulModels)
        vecGroups.push_back({1, ulModel});
    CDevSimProgram cProgram(cBlock, vecGroups, 170);
    ASSERT_TRUE(cProgram.bStarted()) << cProgram.strOutput();
    CDevSimSession cSession(cServices, cCore, cBlock, cFamily.aulModels.size());

    ASSERT_TRUE(cSession.bGoOnline(0));
    const std::vector<TDevice*> vecDevices = cSession.template vecDevices<TDevice>();
    ASSERT_EQ(vecDevices.size(), cFamily.aulModels.size());
    for (size_t ulUnit = 0; ulUnit < vecDevices.size(); ++ulUnit)
    {
        EXPECT_EQ(vecDevices[ulUnit]->m_ulDeviceType, cFamily.aulModels[ulUnit]);
        EXPECT_EQ(cFamily.fnDifference(cFamily.fnCopy(*vecDevices[ulUnit]), cFamily.cFresh), "none")
            << "read of unit " << ulUnit;
    }

    // Goes offline, changes the document, and online again getting the settings from the units: each copy must
    // come back as it was.
    const auto fnExpectUnitsHold = [&](const char* pchAfter)
    {
        std::vector<TImage> vecHeld;
        for (TDevice* pcDevice : vecDevices)
            vecHeld.push_back(cFamily.fnCopy(*pcDevice));
        cSession.vGoOffline();
        for (TDevice* pcDevice : vecDevices)
        {
            std::lock_guard cLock(pcDevice->m_cMutex);
            cFamily.fnChangeOffline(*pcDevice, -2500);
        }
        ASSERT_TRUE(cSession.bGoOnline(0)) << pchAfter;
        for (size_t ulUnit = 0; ulUnit < vecDevices.size(); ++ulUnit)
            EXPECT_EQ(cFamily.fnDifference(cFamily.fnCopy(*vecDevices[ulUnit]), vecHeld[ulUnit]), "none")
                << "unit " << ulUnit << " after " << pchAfter;
    };
    for (const auto& fnStep : cFamily.afnSteps)
    {
        for (TDevice* pcDevice : vecDevices)
        {
            fnStep(*pcDevice);
            cServices.cQueue().ulRunPending();
        }
        ASSERT_TRUE(cSession.bSettle());
    }
    fnExpectUnitsHold("the user's steps");

    cSession.vGoOffline();
    for (TDevice* pcDevice : vecDevices)
    {
        std::lock_guard cLock(pcDevice->m_cMutex);
        cFamily.fnChangeOffline(*pcDevice, -2000);
    }
    ASSERT_TRUE(cSession.bGoOnline(1));
    fnExpectUnitsHold("the send");
    cSession.vGoOffline();
    const std::string strPrinted = cPrinted.strTake();
    for (const char* pchFault : {"Giving up", "Load incomplete", "not taken by the unit"})
    {
        const size_t ulAt = strPrinted.find(pchFault);
        EXPECT_EQ(ulAt, std::string::npos) << strPrinted.substr(ulAt == std::string::npos ? 0 : ulAt, 200);
    }
}

// The messages of the user's steps, as the panels' controls send them through the core.
struct CDevSimUser
{
    // A value of a channel's block.
    static void vEdit(CCore& cCore, const CDevice& cDevice, int32_t lChannel, int32_t lObject, int32_t lParameter,
                      int32_t lKind, int32_t lValue)
    {
        CControlMessage cEdit(
            CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), lChannel, lObject, lParameter, 0, 0));
        cEdit.m_lValueKind = lKind;
        (lKind == VALUE_GAIN ? cEdit.m_lValue2 : cEdit.m_lValue) = lValue;
        std::vector<CXPRect> cRects;
        cCore.vHandleControlMessage(cEdit, cRects, nullptr, true, false, true);
    }

    // A device-level button.
    static void vPress(CCore& cCore, const CDevice& cDevice, int32_t lCode)
    {
        vEdit(cCore, cDevice, -1, 0, lCode, VALUE_FLAG, 1);
    }

    // A row picked in the preset list of ulRows rows bound to parameter lList.
    static void vSelectPreset(CCore& cCore, const CDevice& cDevice, int32_t lList, uint32_t ulRows, uint32_t ulRow)
    {
        const CPresetSlots cSlots(
            &cCore, CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), -1, 0, lList, 0, 0), ulRows);
        std::vector<CXPRect> cRects;
        cCore.vHandleControlMessage(cSlots.cSelectMessage(ulRow), cRects, nullptr, true, false, true);
    }
};

// What the user's steps of a family's run press in its editor.
struct CDevSimEditor
{
    int32_t lFirstOutput; // the channel of the first output
    int32_t lPresetList;  // the preset list's parameter and its rows
    uint32_t ulPresetRows;
    int32_t lStore;
    int32_t lRecall;
};

// The user's steps of every family's run: the first output's level edited and stored as preset 4, edited again, and
// the preset recalled.
template <typename TDevice>
std::vector<std::function<void(TDevice&)>> vecEditStoreAndRecall(CCore& cCore, const CDevSimEditor& cEditor)
{
    const auto fnLevel = [&cCore, cEditor](int32_t lLevel)
    {
        return [&cCore, cEditor, lLevel](TDevice& cDevice)
        {
            CDevSimUser::vEdit(cCore, cDevice, cEditor.lFirstOutput, BlockCodes::OBJECT_GAIN, BlockCodes::GAIN_LEVEL,
                               VALUE_GAIN, lLevel);
        };
    };
    return {fnLevel(-1200),
            [&cCore, cEditor](TDevice& cDevice)
            {
                CDevSimUser::vSelectPreset(cCore, cDevice, cEditor.lPresetList, cEditor.ulPresetRows, 3);
                CDevSimUser::vPress(cCore, cDevice, cEditor.lStore);
            },
            fnLevel(-300),
            [&cCore, cEditor](TDevice& cDevice) { CDevSimUser::vPress(cCore, cDevice, cEditor.lRecall); }};
}

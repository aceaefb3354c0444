#pragma once

#include "devices/DevSimFamilyRun.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// One edit a family's editor makes: the binding it goes to, the value sent to the unit while online and the one the
// document takes while offline. An edit with texts names something: its value kind is VALUE_STRING.
struct CDevSimEditCase
{
    const char* pchName;
    int32_t lChannel;
    int32_t lObject;
    int32_t lParameter;
    int32_t lIndex;
    int32_t lSubIndex;
    int32_t lKind;
    int32_t lOnline;
    int32_t lOffline;
    const char* pchOnline = nullptr;
    const char* pchOffline = nullptr;
};

// The edit as a control sends it through the dispatcher, with the online or the offline value.
inline CControlMessage cDevSimEdit(const CDevice& cDevice, const CDevSimEditCase& cCase, bool bOnline)
{
    CControlMessage cEdit(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), cCase.lChannel, cCase.lObject,
                                          cCase.lParameter, cCase.lIndex, cCase.lSubIndex));
    cEdit.m_lValueKind = cCase.lKind;
    const int32_t lValue = bOnline ? cCase.lOnline : cCase.lOffline;
    if (cCase.lKind == VALUE_STRING)
        cEdit.m_strText = CXPString(bOnline ? cCase.pchOnline : cCase.pchOffline);
    else
        (cCase.lKind == VALUE_GAIN ? cEdit.m_lValue2 : cEdit.m_lValue) = lValue;
    return cEdit;
}

// Whether the device holds the edit's online or offline value, as its control reads it.
inline std::string strHeld(CCore& cCore, const CDevice& cDevice, const CDevSimEditCase& cCase)
{
    const CControlMessage cRead = cCore.cGetControlValue(cDevSimEdit(cDevice, cCase, true));
    if (cCase.lKind == VALUE_STRING)
        return cRead.m_strText.strGetString();
    return std::to_string(cCase.lKind == VALUE_GAIN ? cRead.m_lValue2 : cRead.m_lValue);
}

inline std::string strExpected(const CDevSimEditCase& cCase, bool bOnline)
{
    if (cCase.lKind == VALUE_STRING)
        return bOnline ? cCase.pchOnline : cCase.pchOffline;
    return std::to_string(bOnline ? cCase.lOnline : cCase.lOffline);
}

// What a family's run does beyond its table, each step optional: fnOnline once the unit is read, before the table's
// edits (settings no control value shows, a preset for the table to rename); fnOffline changes the document after the
// table's offline edits; fnReadBack checks the device once the unit is read again.
template <typename TDevice> struct CDevSimExtraSteps
{
    std::function<void(TDevice&)> fnOnline;
    std::function<void(TDevice&)> fnOffline;
    std::function<void(TDevice&)> fnReadBack;
};

// One unit of the model in the simulator program and the core online with it, reading it whole: fnFresh checks the
// device after that first read. Then every edit of the table goes to the unit as a control sends it, the document
// takes each edit's other value offline, and going online again getting the settings from the unit must bring back
// every value the unit was sent.
template <typename TDevice>
void vEditOfflineAndReadBack(CScopedScriptedServices& cServices, CCore& cCore, uint32_t ulModel,
                             const std::vector<CDevSimEditCase>& cCases, const std::function<void(TDevice&)>& fnFresh,
                             const CDevSimExtraSteps<TDevice>& cExtra = {})
{
    CDevSimPrinted cPrinted;
    const CSimLoopbackBlock cBlock = CSimLoopbackBlock::cForProcess();
    CDevSimProgram cProgram(cBlock, {{1, ulModel}}, 170);
    ASSERT_TRUE(cProgram.bStarted()) << cProgram.strOutput();
    CDevSimSession cSession(cServices, cCore, cBlock, 1);
    ASSERT_TRUE(cSession.bGoOnline(0));
    const std::vector<TDevice*> vecDevices = cSession.template vecDevices<TDevice>();
    ASSERT_EQ(vecDevices.size(), 1U);
    TDevice& cDevice = *vecDevices[0];
    fnFresh(cDevice);
    if (cExtra.fnOnline)
    {
        cExtra.fnOnline(cDevice);
        ASSERT_TRUE(cSession.bSettle());
    }

    // Online each edit is answered before the next: the queue drops a block's message that a newer one of the
    // channel's same block replaces, as it should, and the table edits blocks of a channel one after another.
    const auto fnEditAll = [&](bool bOnline)
    {
        for (const CDevSimEditCase& cCase : cCases)
        {
            std::vector<CXPRect> cRects;
            cCore.vHandleControlMessage(cDevSimEdit(cDevice, cCase, bOnline), cRects, nullptr, true, false, true);
            cServices.cQueue().ulRunPending();
            if (bOnline)
            {
                ASSERT_TRUE(cSession.bSettle()) << cCase.pchName;
            }
        }
    };
    fnEditAll(true);
    cSession.vGoOffline();
    fnEditAll(false);
    if (cExtra.fnOffline)
        cExtra.fnOffline(cDevice);
    for (const CDevSimEditCase& cCase : cCases)
        EXPECT_EQ(strHeld(cCore, cDevice, cCase), strExpected(cCase, false)) << cCase.pchName << " offline";

    ASSERT_TRUE(cSession.bGoOnline(0));
    for (const CDevSimEditCase& cCase : cCases)
        EXPECT_EQ(strHeld(cCore, cDevice, cCase), strExpected(cCase, true)) << cCase.pchName << " read back";
    if (cExtra.fnReadBack)
        cExtra.fnReadBack(cDevice);
    cSession.vGoOffline();
    const std::string strPrinted = cPrinted.strTake();
    for (const char* pchFault : {"Giving up", "Load incomplete", "not taken by the unit"})
        EXPECT_EQ(strPrinted.find(pchFault), std::string::npos) << pchFault;
}

#pragma once

#include "devices/DevSimFamilyRun.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// One value the family's editor edits: where a control addresses it, its kind, the value the user gives it online
// and the one the document takes offline (each unlike the factory's and the other).
struct CDevSimEditCase
{
    const char* pchWhat;
    int32_t lChannel;
    int32_t lObject;
    int32_t lParameter;
    int32_t lIndex;
    int32_t lSubIndex;
    int32_t lKind;
    int32_t lOnline;
    int32_t lOffline;
};

// A text the editor edits (a device-level code, the channel in the object word), written offline straight into the
// document, since an offline device-level edit is still queued for the unit.
template <typename TDevice> struct CDevSimTextCase
{
    const char* pchWhat;
    int32_t lCode;
    int32_t lObject;
    std::string strOnline;
    std::string strOffline;
    std::function<void(TDevice&, const std::string&)> fnWriteOffline;
};

// A family's edit run: its models, what a device must read of a fresh unit, and what its editor edits.
template <typename TDevice> struct CDevSimEdits
{
    std::vector<uint32_t> aulModels;
    std::function<void(TDevice&)> fnExpectFactoryNames;
    std::vector<CDevSimEditCase> acValues;
    std::vector<CDevSimTextCase<TDevice>> acTexts;
};

struct CDevSimValues
{
    static CControlMessage cAddress(const CDevice& cDevice, const CDevSimEditCase& cCase)
    {
        return CControlMessage(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), cCase.lChannel,
                                               cCase.lObject, cCase.lParameter, cCase.lIndex, cCase.lSubIndex));
    }

    static void vEdit(CCore& cCore, const CDevice& cDevice, const CDevSimEditCase& cCase, int32_t lValue)
    {
        CControlMessage cEdit = cAddress(cDevice, cCase);
        cEdit.m_lValueKind = cCase.lKind;
        (cCase.lKind == VALUE_GAIN ? cEdit.m_lValue2 : cEdit.m_lValue) = lValue;
        std::vector<CXPRect> cRects;
        cCore.vHandleControlMessage(cEdit, cRects, nullptr, true, false, true);
    }

    static int32_t lValue(CCore& cCore, const CDevice& cDevice, const CDevSimEditCase& cCase)
    {
        const CControlMessage cValue = cCore.cGetControlValue(cAddress(cDevice, cCase));
        return cCase.lKind == VALUE_GAIN ? cValue.m_lValue2 : cValue.m_lValue;
    }

    template <typename TDevice>
    static CControlMessage cTextAddress(const CDevice& cDevice, const CDevSimTextCase<TDevice>& cCase)
    {
        return CControlMessage(
            CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), -1, cCase.lObject, cCase.lCode, 0, 0));
    }

    template <typename TDevice>
    static void vEditText(CCore& cCore, const CDevice& cDevice, const CDevSimTextCase<TDevice>& cCase)
    {
        CControlMessage cEdit;
        cEdit.vSetText(cTextAddress(cDevice, cCase), CXPString(cCase.strOnline));
        std::vector<CXPRect> cRects;
        cCore.vHandleControlMessage(cEdit, cRects, nullptr, true, false, true);
    }

    template <typename TDevice>
    static std::string strText(CCore& cCore, const CDevice& cDevice, const CDevSimTextCase<TDevice>& cCase)
    {
        return cCore.cGetControlValue(cTextAddress(cDevice, cCase)).m_strText.strGetString();
    }
};

// A unit of each model in the simulator program and the core online with them, getting their settings: the devices
// read the factory names; then every case is edited online as a control does, changed offline in the document, and
// read back from the units with "Get the settings from the devices": each device must hold the value given online.
template <typename TDevice>
void vRunEditsThroughTheProgram(CScopedScriptedServices& cServices, CCore& cCore, const CDevSimEdits<TDevice>& cRun)
{
    CDevSimPrinted cPrinted;
    const CSimLoopbackBlock cBlock = CSimLoopbackBlock::cForProcess();
    std::vector<CSimFleetGroup> vecGroups;
    for (const uint32_t ulModel : cRun.aulModels)
        vecGroups.push_back({1, ulModel});
    CDevSimProgram cProgram(cBlock, vecGroups, 170);
    ASSERT_TRUE(cProgram.bStarted()) << cProgram.strOutput();
    CDevSimSession cSession(cServices, cCore, cBlock, cRun.aulModels.size());

    ASSERT_TRUE(cSession.bGoOnline(0));
    const std::vector<TDevice*> vecDevices = cSession.template vecDevices<TDevice>();
    ASSERT_EQ(vecDevices.size(), cRun.aulModels.size());
    for (TDevice* pcDevice : vecDevices)
    {
        SCOPED_TRACE("model " + std::to_string(pcDevice->m_ulDeviceType));
        cRun.fnExpectFactoryNames(*pcDevice);
    }

    // Each edit is sent and answered before the next, as a user's are: a queued edit of the same block kind on the
    // channel would take the place of one not yet sent.
    for (const CDevSimEditCase& cCase : cRun.acValues)
    {
        for (TDevice* pcDevice : vecDevices)
            CDevSimValues::vEdit(cCore, *pcDevice, cCase, cCase.lOnline);
        ASSERT_TRUE(cSession.bSettle()) << cCase.pchWhat;
    }
    for (const CDevSimTextCase<TDevice>& cCase : cRun.acTexts)
    {
        for (TDevice* pcDevice : vecDevices)
            CDevSimValues::vEditText(cCore, *pcDevice, cCase);
        ASSERT_TRUE(cSession.bSettle()) << cCase.pchWhat;
    }

    cSession.vGoOffline();
    for (TDevice* pcDevice : vecDevices)
    {
        for (const CDevSimEditCase& cCase : cRun.acValues)
        {
            ASSERT_EQ(CDevSimValues::lValue(cCore, *pcDevice, cCase), cCase.lOnline) << cCase.pchWhat;
            CDevSimValues::vEdit(cCore, *pcDevice, cCase, cCase.lOffline);
            ASSERT_EQ(CDevSimValues::lValue(cCore, *pcDevice, cCase), cCase.lOffline) << cCase.pchWhat;
        }
        for (const CDevSimTextCase<TDevice>& cCase : cRun.acTexts)
        {
            ASSERT_EQ(CDevSimValues::strText(cCore, *pcDevice, cCase), cCase.strOnline) << cCase.pchWhat;
            std::lock_guard cLock(pcDevice->m_cMutex);
            cCase.fnWriteOffline(*pcDevice, cCase.strOffline);
        }
    }

    ASSERT_TRUE(cSession.bGoOnline(0));
    for (TDevice* pcDevice : vecDevices)
    {
        SCOPED_TRACE("model " + std::to_string(pcDevice->m_ulDeviceType));
        for (const CDevSimEditCase& cCase : cRun.acValues)
            EXPECT_EQ(CDevSimValues::lValue(cCore, *pcDevice, cCase), cCase.lOnline) << cCase.pchWhat;
        for (const CDevSimTextCase<TDevice>& cCase : cRun.acTexts)
            EXPECT_EQ(CDevSimValues::strText(cCore, *pcDevice, cCase), cCase.strOnline) << cCase.pchWhat;
    }
    cSession.vGoOffline();
    const std::string strPrinted = cPrinted.strTake();
    for (const char* pchFault : {"Giving up", "Load incomplete", "not taken by the unit"})
    {
        const size_t ulAt = strPrinted.find(pchFault);
        EXPECT_EQ(ulAt, std::string::npos) << strPrinted.substr(ulAt == std::string::npos ? 0 : ulAt, 200);
    }
}

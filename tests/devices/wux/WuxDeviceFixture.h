#pragma once

#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "devices/DeviceCommandCases.h"
#include "devices/wux/CWuxDevice.h"
#include "devsim/CSimLoopbackBlock.h"
#include "devsim/CSimRecord.h"
#include "support/ArchiveBytes.h"
#include "support/ByteBuilder.h"
#include "support/CScriptedServices.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// A record as the unit gets it or sends it: channel, block, id and payload length, then the payload.
inline ByteVector vecWuxRecord(int32_t lChannel, uint32_t ulBlock, uint32_t ulID, const ByteVector& vecPayload)
{
    return CByteBuilder()
        .cAddInt32(lChannel)
        .cAddInt32(ulBlock)
        .cAddInt32(ulID)
        .cAddInt32(static_cast<int64_t>(vecPayload.size()))
        .cAddBytes(vecPayload);
}

// A core holding Wux devices made by the factory, with helpers to read what they queued for their units.
class CWuxDeviceFixture : public testing::Test
{
protected:
    static constexpr uint32_t WUX_TYPE = CWuxDevice::WUX_TYPE;

    CWuxDevice& cAddWux(uint32_t ulType = WUX_TYPE)
    {
        std::unique_ptr<CDevice> pcDevice = m_cCore.pcCreateDevice(ulType, 0, "", "");
        auto* pcWux = dynamic_cast<CWuxDevice*>(pcDevice.get());
        EXPECT_NE(pcWux, nullptr);
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        return *pcWux;
    }

    static ByteVector vecBytes(const CCommsMessage& cMessage)
    {
        return ByteVector(cMessage.m_pchBuffer.get(), cMessage.m_pchBuffer.get() + cMessage.m_ulSize);
    }

    static ByteVector vecPayload(const CCommsMessage& cMessage)
    {
        return ByteVector(cMessage.pchGetPayload(), cMessage.pchGetPayload() + cMessage.m_ulPayloadLength);
    }

    // Hands a device-level record to the device as its connection would.
    static void vReceive(CWuxDevice& cDevice, uint32_t ulID, const ByteVector& vecPayload)
    {
        CDeviceLock cLock(cDevice.m_cMutex);
        cDevice.vHandleDeviceMessage(ulID, static_cast<uint32_t>(vecPayload.size()), vecPayload.data());
    }

    static void vSync(CWuxDevice& cDevice, uint32_t ulMode)
    {
        CDeviceLock cLock(cDevice.m_cMutex);
        cDevice.vSyncSettingsOnConnect(ulMode);
    }

    // The archive form of one device record, as the document writes it.
    static ByteVector vecStored(CWuxDevice& cDevice)
    {
        CXPArchive cArchive;
        cDevice.vSerialise(cArchive);
        return vecArchiveContents(cArchive);
    }

    // The core goes online on this process's own loopback block, where no unit answers: edits are queued and
    // nothing reaches a unit.
    void vGoOnline()
    {
        const CSimLoopbackBlock cBlock = CSimLoopbackBlock::cForProcess();
        m_cServices.cNetwork().vSetInterfaces({{"en0", cBlock.strApplicationAddress()}});
        m_cServices.cNetwork().vSetDiscoveryDestination({cBlock.strUnitAddress(0), SIM_DISCOVERY_PORT});
        if (!m_cCore.cGetDevices().empty())
            m_cServices.cWindow().vAnswerGoOnlineDialog({true, 0, false});
        m_cCore.vGoOnline(true);
        ASSERT_TRUE(m_cCore.bIsOnline());
    }

    CWuxDevice& cOnlineWux()
    {
        CWuxDevice& cDevice = cAddWux();
        vGoOnline();
        CDeviceLock cLock(cDevice.m_cMutex);
        cDevice.vClearMessageQueue();
        return cDevice;
    }

    static CControlMessage cEdit(const CWuxDevice& cDevice, int32_t lChannel, int32_t lObject, int32_t lParameter,
                                 int32_t lIndex, int32_t lSubIndex, int32_t lKind, int32_t lValue)
    {
        CControlMessage cMessage(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), lChannel, lObject,
                                                 lParameter, lIndex, lSubIndex));
        cMessage.m_lValueKind = lKind;
        if (lKind == VALUE_GAIN)
            cMessage.m_lValue2 = lValue;
        else
            cMessage.m_lValue = lValue;
        return cMessage;
    }

    int32_t lValueOf(CWuxDevice& cDevice, int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lIndex = 0,
                     int32_t lSubIndex = 0)
    {
        const CControlMessage cValue =
            m_cCore.cGetControlValue(cEdit(cDevice, lChannel, lObject, lParameter, lIndex, lSubIndex, 0, 0));
        return cValue.m_lValueKind == VALUE_GAIN ? cValue.m_lValue2 : cValue.m_lValue;
    }

    void vDispatch(const CControlMessage& cMessage, bool bUser = true)
    {
        std::vector<CXPRect> cRects;
        m_cCore.vHandleControlMessage(cMessage, cRects, nullptr, bUser, false, true);
        m_cServices.cQueue().ulRunPending();
    }

    CScopedScriptedServices m_cServices;
    CCore m_cCore;
};

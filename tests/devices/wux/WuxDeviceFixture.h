#pragma once

#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "devices/wux/CWuxDevice.h"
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

    static std::vector<uint32_t> vecQueuedIDs(const CWuxDevice& cDevice)
    {
        std::vector<uint32_t> vecIDs;
        for (const std::unique_ptr<CCommsMessage>& pcMessage : cDevice.m_cMessageQueue)
            vecIDs.push_back(pcMessage->m_ulMessageID);
        return vecIDs;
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

    CScopedScriptedServices m_cServices;
    CCore m_cCore;
};

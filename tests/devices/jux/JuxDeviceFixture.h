#pragma once

#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "devices/jux/CJuxDevice.h"
#include "support/ArchiveBytes.h"
#include "support/ByteBuilder.h"
#include "support/CScriptedServices.h"

#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// A fixed-size text field up to its first zero.
inline std::string strText(const char* pchField, size_t ulBytes)
{
    return std::string(pchField, strnlen(pchField, ulBytes));
}

// A core holding Jux devices made by the factory, with helpers to read what they queued for their units.
class CJuxDeviceFixture : public testing::Test
{
protected:
    static constexpr uint32_t JUX_KOB = 501;
    static constexpr uint32_t JUX_LETTERED = 511;

    CJuxDevice& cAddJux(uint32_t ulType = JUX_KOB)
    {
        std::unique_ptr<CDevice> pcDevice = m_cCore.pcCreateDevice(ulType, 0, "", "");
        auto* pcJux = dynamic_cast<CJuxDevice*>(pcDevice.get());
        EXPECT_NE(pcJux, nullptr);
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        return *pcJux;
    }

    static ByteVector vecBytes(const CCommsMessage& cMessage)
    {
        return ByteVector(cMessage.m_pchBuffer.get(), cMessage.m_pchBuffer.get() + cMessage.m_ulSize);
    }

    static std::vector<ByteVector> vecQueued(const CJuxDevice& cDevice)
    {
        std::vector<ByteVector> vecMessages;
        for (const std::unique_ptr<CCommsMessage>& pcMessage : cDevice.m_cMessageQueue)
            vecMessages.push_back(vecBytes(*pcMessage));
        return vecMessages;
    }

    // A record as the unit gets it: channel, block, id and payload length, then the payload.
    static ByteVector vecRecord(int32_t lChannel, uint32_t ulBlock, uint32_t ulID, const ByteVector& vecPayload)
    {
        return CByteBuilder()
            .cAddInt32(lChannel)
            .cAddInt32(ulBlock)
            .cAddInt32(ulID)
            .cAddInt32(static_cast<int64_t>(vecPayload.size()))
            .cAddBytes(vecPayload);
    }

    static ByteVector vecRequest(uint32_t ulID, uint32_t ulWord)
    {
        return vecRecord(-1, 0, ulID, CByteBuilder().cAddInt32(ulWord));
    }

    // The memory information and seven sections of a settings set, as the device queues them.
    static std::vector<ByteVector> vecSet(const CJuxDevice& cDevice, uint32_t ulPreset)
    {
        std::vector<ByteVector> vecMessages;
        for (const uint32_t ulSection : {125u, 0u, 1u, 2u, 3u, 4u, 5u, 6u})
            vecMessages.push_back(vecBytes(*cDevice.pcBuildPresetDataMessage(ulPreset, ulSection)));
        return vecMessages;
    }

    // The current image and memory information as archive bytes, to tell whether anything changed.
    static ByteVector vecSettings(CJuxDevice& cDevice)
    {
        CXPArchive cArchive;
        cDevice.m_cProcObjs.vSerialise(cArchive);
        vSerialiseJuxDeviceMemoryInfo(cDevice.m_cMemoryInfo, cArchive);
        return vecArchiveContents(cArchive);
    }

    CScopedScriptedServices m_cServices;
    CCore m_cCore;
};

#pragma once

#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "devices/tarsk/CTarskDevice.h"
#include "support/ArchiveBytes.h"
#include "support/ByteBuilder.h"
#include "support/CScriptedServices.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// Blocks of a Tarsk settings section written out from their layouts.
inline ByteVector vecTarskGain(int32_t lLevel, uint8_t ucFlags = 0, uint8_t ucLock = 0)
{
    return CByteBuilder().cAddInt32(lLevel).cAddInt32(0).cAddInt32(0).cAddByte(ucFlags).cAddByte(ucLock).cAddBytes(
        {0, 0});
}

inline ByteVector vecTarskDelay(uint32_t ulDelay, uint8_t ucLock = 0)
{
    return CByteBuilder().cAddInt32(ulDelay).cAddInt32(0).cAddByte(ucLock).cAddBytes({0, 0, 0});
}

inline ByteVector vecTarskBand(uint32_t ulFrequency, int32_t lGain = 0, uint32_t ulQ = 300, uint8_t ucType = 0,
                               uint8_t ucBypass = 0)
{
    return CByteBuilder().cAddInt32(ulFrequency).cAddInt32(lGain).cAddInt32(ulQ).cAddBytes({ucType, ucBypass, 0, 0});
}

inline ByteVector vecTarskXover(uint32_t ulFrequency, uint8_t ucType, uint8_t ucBypass)
{
    return CByteBuilder().cAddInt32(ulFrequency).cAddBytes({ucType, ucBypass, 0, 0});
}

// Threshold without the 2200 offset, attack, release, clip threshold, clip release, auto, lock byte and padding.
inline ByteVector vecTarskLimiter(int32_t lThreshold = 0)
{
    return CByteBuilder()
        .cAddInt32(lThreshold)
        .cAddInt32(45000)
        .cAddInt32(16)
        .cAddInt32(400)
        .cAddInt32(16)
        .cAddInt32(1)
        .cAddBytes({0, 0, 0, 0});
}

// A record as the unit gets it: channel, block, id and payload length, then the payload.
inline ByteVector vecTarskRecord(int32_t lChannel, uint32_t ulBlock, uint32_t ulID, const ByteVector& vecPayload)
{
    return CByteBuilder()
        .cAddInt32(lChannel)
        .cAddInt32(ulBlock)
        .cAddInt32(ulID)
        .cAddInt32(static_cast<int64_t>(vecPayload.size()))
        .cAddBytes(vecPayload);
}

// A core holding Tarsk devices made by the factory, with helpers to read what they queued for their units.
class CTarskDeviceFixture : public testing::Test
{
protected:
    static constexpr uint32_t TARSK_KOB = 502;
    static constexpr uint32_t TARSK_NUV = 505;

    CTarskDevice& cAddTarsk(uint32_t ulType = TARSK_KOB)
    {
        std::unique_ptr<CDevice> pcDevice = m_cCore.pcCreateDevice(ulType, 0, "", "");
        auto* pcTarsk = dynamic_cast<CTarskDevice*>(pcDevice.get());
        EXPECT_NE(pcTarsk, nullptr);
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        return *pcTarsk;
    }

    static ByteVector vecBytes(const CCommsMessage& cMessage)
    {
        return ByteVector(cMessage.m_pchBuffer.get(), cMessage.m_pchBuffer.get() + cMessage.m_ulSize);
    }

    static std::vector<ByteVector> vecQueued(const CTarskDevice& cDevice)
    {
        std::vector<ByteVector> vecMessages;
        for (const std::unique_ptr<CCommsMessage>& pcMessage : cDevice.m_cMessageQueue)
            vecMessages.push_back(vecBytes(*pcMessage));
        return vecMessages;
    }

    // The current image and memory information as archive bytes, to tell whether anything changed.
    static ByteVector vecSettings(CTarskDevice& cDevice)
    {
        CXPArchive cArchive;
        cDevice.m_cCurrentProcObjs.vSerialise(cArchive);
        vSerialiseTarskDeviceMemoryInfo(cDevice.m_cCurrentMemoryInfo, cArchive);
        return vecArchiveContents(cArchive);
    }

    // The archive form of one device record, as the document writes it.
    static ByteVector vecStored(CTarskDevice& cDevice)
    {
        CXPArchive cArchive;
        cDevice.vSerialise(cArchive);
        return vecArchiveContents(cArchive);
    }

    CScopedScriptedServices m_cServices;
    CCore m_cCore;
};

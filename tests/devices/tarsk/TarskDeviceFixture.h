#pragma once

#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "devices/tarsk/CTarskDevice.h"
#include "devsim/CSimLoopbackBlock.h"
#include "devsim/CSimRecord.h"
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

    static CControlMessage cEdit(const CTarskDevice& cDevice, int32_t lChannel, int32_t lObject, int32_t lParameter,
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

    static CControlMessage cQuery(const CTarskDevice& cDevice, int32_t lChannel, int32_t lObject, int32_t lParameter,
                                  int32_t lIndex = 0, int32_t lSubIndex = 0)
    {
        return CControlMessage(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), lChannel, lObject,
                                               lParameter, lIndex, lSubIndex));
    }

    // The value of a binding as its control shows it: value2 for gains, else the value.
    static int32_t lValueOf(CTarskDevice& cDevice, const CControlMessage& cBinding)
    {
        const CControlMessage cValue = cDevice.cGetParameter(cBinding);
        return cValue.m_lValueKind == VALUE_GAIN ? cValue.m_lValue2 : cValue.m_lValue;
    }

    void vDispatch(const CControlMessage& cMessage, bool bSend = true)
    {
        std::vector<CXPRect> cRects;
        m_cCore.vHandleControlMessage(cMessage, cRects, nullptr, bSend, false, true);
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
        cDevice.m_cProcObjs.vSerialise(cArchive);
        vSerialiseTarskDeviceMemoryInfo(cDevice.m_cMemoryInfo, cArchive);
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

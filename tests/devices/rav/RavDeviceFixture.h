#pragma once

#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "devices/rav/CRavDevice.h"
#include "devsim/CSimLoopbackBlock.h"
#include "devsim/CSimRecord.h"
#include "support/ByteBuilder.h"
#include "support/CScriptedServices.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

// A record as the unit gets it: channel, block, id and payload length, then the payload.
inline ByteVector vecRecord(int32_t lChannel, uint32_t ulBlock, uint32_t ulID, const ByteVector& vecPayload)
{
    return CByteBuilder()
        .cAddInt32(lChannel)
        .cAddInt32(ulBlock)
        .cAddInt32(ulID)
        .cAddInt32(static_cast<int64_t>(vecPayload.size()))
        .cAddBytes(vecPayload);
}

// A core holding Rav devices made by the factory, with helpers to edit them through the dispatcher and to read
// what they queued for their units.
class CRavDeviceFixture : public testing::Test
{
protected:
    static constexpr uint32_t RAV_8_OUTPUTS = 201;
    static constexpr uint32_t RAV_6_OUTPUTS = 206;

    CRavDevice& cAddRav(uint32_t ulType = RAV_8_OUTPUTS)
    {
        std::unique_ptr<CDevice> pcDevice = m_cCore.pcCreateDevice(ulType, 0, "", "");
        auto* pcRav = dynamic_cast<CRavDevice*>(pcDevice.get());
        EXPECT_NE(pcRav, nullptr);
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        return *pcRav;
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

    static CControlMessage cEdit(const CRavDevice& cDevice, int32_t lChannel, int32_t lObject, int32_t lParameter,
                                 int32_t lIndex, int32_t lSubIndex, int32_t lKind, int32_t lValue, int32_t lValue2 = 0)
    {
        CControlMessage cMessage(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), lChannel, lObject,
                                                 lParameter, lIndex, lSubIndex));
        cMessage.m_lValueKind = lKind;
        cMessage.m_lValue = lValue;
        cMessage.m_lValue2 = lValue2;
        return cMessage;
    }

    static CControlMessage cQuery(const CRavDevice& cDevice, int32_t lChannel, int32_t lObject, int32_t lParameter,
                                  int32_t lIndex = 0, int32_t lSubIndex = 0)
    {
        return CControlMessage(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), lChannel, lObject,
                                               lParameter, lIndex, lSubIndex));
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

    static std::vector<ByteVector> vecQueued(const CRavDevice& cDevice)
    {
        std::vector<ByteVector> vecMessages;
        for (const std::unique_ptr<CCommsMessage>& pcMessage : cDevice.m_cMessageQueue)
            vecMessages.push_back(vecBytes(*pcMessage));
        return vecMessages;
    }

    // The whole current image and memory information as archive bytes, to tell whether anything changed.
    static ByteVector vecSettings(CRavDevice& cDevice)
    {
        CXPArchive cArchive;
        cDevice.m_cProcObjs.vSerialise(cArchive);
        vSerialiseRavDeviceMemoryInfo(cDevice.m_cMemoryInfo, cArchive);
        uint32_t ulLength = 0;
        const std::unique_ptr<char[]> pchBytes = cArchive.pchGetContents(ulLength);
        return ByteVector(pchBytes.get(), pchBytes.get() + ulLength);
    }

    // Locks the unit with a PIN and restricts its panel by the flags.
    static void vRestrict(CRavDevice& cDevice, uint32_t ulFlags)
    {
        cDevice.m_cDeviceInfo.usLockCode = 4321;
        cDevice.m_cDeviceInfo.usLockMode = RavDeviceInfo::LOCK_MODE_RESTRICTED_PANEL;
        cDevice.m_cDeviceInfo.ulLockFlags = ulFlags;
    }

    CScopedScriptedServices m_cServices;
    CCore m_cCore;
};

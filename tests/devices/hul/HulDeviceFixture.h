#pragma once

#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "devices/hul/CHulDevice.h"
#include "devsim/CSimLoopbackBlock.h"
#include "devsim/CSimRecord.h"
#include "support/ArchiveBytes.h"
#include "support/ByteBuilder.h"
#include "support/CScriptedServices.h"

#include <gtest/gtest.h>
#include <vector>

// A queued message: its header words (channel, block, id) and its payload.
struct Queued
{
    int32_t lChannel;
    uint32_t ulBlock;
    uint32_t ulID;
    ByteVector vecPayload;
    bool operator==(const Queued&) const = default;
};

// A core holding Hul devices made by the factory, with helpers to reach them as the core and the panels do.
class CHulDeviceFixture : public testing::Test
{
protected:
    static constexpr uint32_t HUL_2_OUTPUTS = 203;
    static constexpr uint32_t HUL_4_OUTPUTS = 226;

    CHulDevice& cAddHul(uint32_t ulType = HUL_4_OUTPUTS)
    {
        std::unique_ptr<CDevice> pcDevice = m_cCore.pcCreateDevice(ulType, 0, "", "");
        auto* pcHul = dynamic_cast<CHulDevice*>(pcDevice.get());
        EXPECT_NE(pcHul, nullptr);
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        return *pcHul;
    }

    static CControlMessage cQuery(const CHulDevice& cDevice, int32_t lChannel, int32_t lObject, int32_t lParameter,
                                  int32_t lIndex = 0, int32_t lSubIndex = 0)
    {
        return CControlMessage(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), lChannel, lObject,
                                               lParameter, lIndex, lSubIndex));
    }

    static CControlMessage cEdit(const CHulDevice& cDevice, int32_t lChannel, int32_t lObject, int32_t lParameter,
                                 int32_t lIndex, int32_t lSubIndex, int32_t lKind, int32_t lValue)
    {
        CControlMessage cMessage = cQuery(cDevice, lChannel, lObject, lParameter, lIndex, lSubIndex);
        cMessage.m_lValueKind = lKind;
        (lKind == VALUE_GAIN ? cMessage.m_lValue2 : cMessage.m_lValue) = lValue;
        return cMessage;
    }

    // The value a control shows: value 2 of a gain, value 1 of anything else.
    static int32_t lValue(const CControlMessage& cAnswer)
    {
        return cAnswer.m_lValueKind == VALUE_GAIN ? cAnswer.m_lValue2 : cAnswer.m_lValue;
    }

    void vDispatch(const CControlMessage& cMessage, bool bSend = true)
    {
        std::vector<CXPRect> cRects;
        m_cCore.vHandleControlMessage(cMessage, cRects, nullptr, bSend, false, true);
    }

    // The core goes online on this process's own loopback block, where no unit answers: messages stay queued.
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

    static std::vector<Queued> vecQueued(const CHulDevice& cDevice)
    {
        std::vector<Queued> vecMessages;
        for (const std::unique_ptr<CCommsMessage>& pcMessage : cDevice.m_cMessageQueue)
        {
            const uint8_t* pchPayload = pcMessage->pchGetPayload();
            vecMessages.push_back({pcMessage->m_lChannel, pcMessage->m_ulBlock, pcMessage->m_ulMessageID,
                                   ByteVector(pchPayload, pchPayload + pcMessage->m_ulPayloadLength)});
        }
        return vecMessages;
    }

    // The archive form of one device record, as the document writes it.
    static ByteVector vecStored(CHulDevice& cDevice)
    {
        CXPArchive cArchive;
        cDevice.vSerialise(cArchive);
        return vecArchiveContents(cArchive);
    }

    // The current image and memory information as archive bytes, to tell whether anything changed.
    static ByteVector vecSettings(CHulDevice& cDevice)
    {
        CXPArchive cArchive;
        cDevice.m_cProcObjs.vSerialise(cArchive);
        vSerialiseHulDeviceMemoryInfo(cDevice.m_cMemoryInfo, cArchive);
        return vecArchiveContents(cArchive);
    }

    CScopedScriptedServices m_cServices;
    CCore m_cCore;
};

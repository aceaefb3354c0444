#pragma once

#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "devices/DeviceCommandCases.h"
#include "devices/mok/CMokDevice.h"
#include "devsim/CSimLoopbackBlock.h"
#include "devsim/CSimRecord.h"
#include "support/ArchiveBytes.h"
#include "support/ByteBuilder.h"
#include "support/CScriptedServices.h"

#include <gtest/gtest.h>
#include <vector>

// A queued message: its header words (channel, block, id) and its payload.
struct QueuedMok
{
    int32_t lChannel;
    uint32_t ulBlock;
    uint32_t ulID;
    ByteVector vecPayload;
    bool operator==(const QueuedMok&) const = default;
};

// A core holding Mok devices made by the factory.
class CMokDeviceFixture : public testing::Test
{
protected:
    static constexpr uint32_t MOK_KOB = 301;
    static constexpr uint32_t MOK_FIRMWARE_WITH_FIR = 100170;

    CMokDevice& cAddMok(uint32_t ulType = MOK_KOB)
    {
        std::unique_ptr<CDevice> pcDevice = m_cCore.pcCreateDevice(ulType, 0, "", "");
        auto* pcMok = dynamic_cast<CMokDevice*>(pcDevice.get());
        EXPECT_NE(pcMok, nullptr);
        m_cCore.vAddDevice(std::move(pcDevice), 0, false);
        return *pcMok;
    }

    // The core goes online on the loopback block, so that edits are queued.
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

    static CControlMessage cQuery(const CMokDevice& cDevice, int32_t lChannel, int32_t lObject, int32_t lParameter,
                                  int32_t lIndex = 0, int32_t lSubIndex = 0)
    {
        return CControlMessage(CControlBinding(static_cast<int32_t>(cDevice.m_ulDeviceID), lChannel, lObject,
                                               lParameter, lIndex, lSubIndex));
    }

    static CControlMessage cEdit(const CMokDevice& cDevice, int32_t lChannel, int32_t lObject, int32_t lParameter,
                                 int32_t lIndex, int32_t lSubIndex, int32_t lKind, int32_t lValue)
    {
        CControlMessage cMessage = cQuery(cDevice, lChannel, lObject, lParameter, lIndex, lSubIndex);
        cMessage.m_lValueKind = lKind;
        (lKind == VALUE_GAIN ? cMessage.m_lValue2 : cMessage.m_lValue) = lValue;
        return cMessage;
    }

    // The value of a binding as its control shows it: value2 for gains, else the value.
    static int32_t lValueOf(CMokDevice& cDevice, const CControlMessage& cBinding)
    {
        const CControlMessage cValue = cDevice.cGetParameter(cBinding);
        return cValue.m_lValueKind == VALUE_GAIN ? cValue.m_lValue2 : cValue.m_lValue;
    }

    // An edit through the core, as a control makes it (bSend) or as the unit reports it.
    void vDispatch(const CControlMessage& cMessage, bool bSend = true)
    {
        std::vector<CXPRect> cRects;
        m_cCore.vHandleControlMessage(cMessage, cRects, nullptr, bSend, false, true);
    }

    // One value of a block, set as an edit sets it: value and value 2 both carry it.
    static void vSetBlock(CProcObj& cBlock, int32_t lParameter, int32_t lKind, int32_t lValue)
    {
        CControlMessage cMessage;
        cMessage.m_lParameter = lParameter;
        cMessage.m_lValueKind = lKind;
        cMessage.m_lValue = lValue;
        cMessage.m_lValue2 = lValue;
        cBlock.pcSetParameter(cMessage, false);
    }

    static QueuedMok cQueued(const CCommsMessage& cMessage)
    {
        const uint8_t* pchPayload = cMessage.pchGetPayload();
        return {cMessage.m_lChannel, cMessage.m_ulBlock, cMessage.m_ulMessageID,
                ByteVector(pchPayload, pchPayload + cMessage.m_ulPayloadLength)};
    }

    static std::vector<QueuedMok> vecQueued(const CMokDevice& cDevice)
    {
        std::vector<QueuedMok> vecMessages;
        for (const std::unique_ptr<CCommsMessage>& pcMessage : cDevice.m_cMessageQueue)
            vecMessages.push_back(cQueued(*pcMessage));
        return vecMessages;
    }

    // The archive form of one device record, as the document writes it.
    static ByteVector vecStored(CMokDevice& cDevice)
    {
        CXPArchive cArchive;
        cDevice.vSerialise(cArchive);
        return vecArchiveContents(cArchive);
    }

    // The current image and memory information as archive bytes, to tell whether anything changed.
    static ByteVector vecSettings(CMokDevice& cDevice)
    {
        CXPArchive cArchive;
        cDevice.m_cProcObjs.vSerialise(cArchive);
        vSerialiseMokDeviceMemoryInfo(cDevice.m_cMemoryInfo, cArchive);
        return vecArchiveContents(cArchive);
    }

    CScopedScriptedServices m_cServices;
    CCore m_cCore;
};

#pragma once

#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "devices/mok/CMokDevice.h"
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

    // The ids of the queued messages, in order.
    static std::vector<uint32_t> vecQueuedIDs(const CMokDevice& cDevice)
    {
        std::vector<uint32_t> vecIDs;
        for (const std::unique_ptr<CCommsMessage>& pcMessage : cDevice.m_cMessageQueue)
            vecIDs.push_back(pcMessage->m_ulMessageID);
        return vecIDs;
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
        cDevice.m_cCurrentProcObjs.vSerialise(cArchive);
        vSerialiseMokDeviceMemoryInfo(cDevice.m_cCurrentMemoryInfo, cArchive);
        return vecArchiveContents(cArchive);
    }

    CScopedScriptedServices m_cServices;
    CCore m_cCore;
};

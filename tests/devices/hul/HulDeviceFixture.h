#pragma once

#include "core/CCore.h"
#include "core/CXPArchive.h"
#include "devices/hul/CHulDevice.h"
#include "support/ArchiveBytes.h"
#include "support/ByteBuilder.h"
#include "support/CScriptedServices.h"

#include <gtest/gtest.h>
#include <vector>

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

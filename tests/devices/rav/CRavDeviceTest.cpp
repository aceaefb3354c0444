#include "devices/rav/CRavDevice.h"

#include "core/CCore.h"
#include "core/CoreMessages.h"
#include "devices/CommsMessageIDs.h"
#include "support/ByteBuilder.h"
#include "support/CScriptedServices.h"

#include <gtest/gtest.h>

namespace
{
class CRavDeviceTest : public testing::Test
{
protected:
    CScopedScriptedServices m_cServices;
    CCore m_cCore;
    CRavDevice m_cDevice{&m_cCore, 201, 3, "Device 3", MACAddress{}};
};

// A device-information answer written out from its layout: type code, a spare word, then the 84-byte record.
ByteVector cAnswer(const std::string& strName, uint16_t usLockCode)
{
    CByteBuilder cBuilder;
    cBuilder.cAddInt32(201).cAddInt32(0);
    ByteVector cName(strName.begin(), strName.end());
    cName.resize(50, 0);
    cBuilder.cAddBytes(cName).cAddBytes({0, 0});
    cBuilder.cAddBytes({0x02, 0x00, 0x11, 0x22, 0x33, 0x44}).cAddBytes({0, 0});
    cBuilder.cAddInt32(10203004);
    cBuilder.cAddInt32(48000).cAddInt32(1);
    cBuilder.cAddByte(static_cast<uint8_t>(usLockCode)).cAddByte(static_cast<uint8_t>(usLockCode >> 8));
    cBuilder.cAddBytes({0x02, 0x00}).cAddInt32(0x80000001);
    cBuilder.cAddBytes({0, 0x03, 64, 0x85});
    return cBuilder;
}
} // namespace

TEST_F(CRavDeviceTest, DeviceInformationAnswerGivesNameAndRecord)
{
    const ByteVector cPayload = cAnswer("Hall Amp", 1234);
    ASSERT_EQ(cPayload.size(), 92u);
    testing::internal::CaptureStdout();
    m_cDevice.vHandleDeviceMessage(GET_DEVICE_INFO, static_cast<uint32_t>(cPayload.size()), cPayload.data());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Got Zeb device info, firmware version 1.2.3.4\n");

    EXPECT_EQ(m_cDevice.m_strName, "Hall Amp");
    const RavDeviceInfo& cInfo = m_cDevice.m_cDeviceInfo;
    EXPECT_EQ(MACAddress(std::to_array(cInfo.ucMAC)), (MACAddress{0x02, 0x00, 0x11, 0x22, 0x33, 0x44}));
    EXPECT_EQ(cInfo.ulFirmwareVersion, 10203004u);
    EXPECT_EQ(cInfo.ulSampleRate, 48000u);
    EXPECT_EQ(cInfo.ulGlobalMute, 1u);
    EXPECT_EQ(cInfo.usLockCode, 1234u);
    EXPECT_EQ(cInfo.usLockMode, 2u);
    EXPECT_EQ(cInfo.ulLockFlags, 0x80000001u);
    EXPECT_EQ(cInfo.ucAESSetup, 3u);
    EXPECT_EQ(cInfo.ucCurrentPreset, 0x85u);
    EXPECT_TRUE(m_cDevice.bIsLocked());

    m_cServices.cQueue().ulRunPending();
    EXPECT_EQ(m_cServices.cWindow().cEventCodes(),
              (std::vector<uint32_t>{CORE_MESSAGE_REDRAW_RACK, CORE_MESSAGE_REDRAW_MAIN_VIEW}));
}

TEST_F(CRavDeviceTest, NameFillingItsWholeFieldStaysWithinIt)
{
    const ByteVector cPayload = cAnswer(std::string(50, 'N'), 0);
    m_cDevice.vHandleDeviceMessage(GET_DEVICE_INFO, static_cast<uint32_t>(cPayload.size()), cPayload.data());
    EXPECT_EQ(m_cDevice.m_strName, std::string(50, 'N'));
    EXPECT_FALSE(m_cDevice.bIsLocked());
}

TEST_F(CRavDeviceTest, AnswerTooShortForTheRecordChangesNothing)
{
    ByteVector cPayload = cAnswer("Hall Amp", 1234);
    cPayload.pop_back();
    testing::internal::CaptureStdout();
    m_cDevice.vHandleDeviceMessage(GET_DEVICE_INFO, static_cast<uint32_t>(cPayload.size()), cPayload.data());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(m_cDevice.m_strName, "Device 3");
    EXPECT_FALSE(m_cDevice.bIsLocked());
    EXPECT_EQ(m_cServices.cQueue().ulPendingCount(), 0u);
}

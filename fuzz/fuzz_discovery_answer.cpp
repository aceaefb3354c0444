// Datagrams reaching the core's port as discovery answers, read as the core reads them: header, stated length,
// then a device made for the answer or a device of the document found by it. New devices join the document,
// so that later answers can find them; the document is emptied when it grows to a few devices.
#include "core/CCore.h"
#include "devices/CCommsMessage.h"
#include "devices/CDevice.h"
#include "devices/CommsMessageIDs.h"
#include "support/FuzzSupport.h"

#include <cstring>

namespace
{
constexpr uint32_t MIN_ANSWER_PAYLOAD = 66;
constexpr size_t MAX_DEVICES = 8;
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pchData, size_t ulSize)
{
    if (ulSize < CCommsMessage::HEADER_SIZE || ulSize > 4096)
        return -1;
    uint32_t aulHeader[4] = {};
    std::memcpy(aulHeader, pchData, sizeof(aulHeader));
    const uint32_t ulPayloadLength = aulHeader[3];
    if (aulHeader[2] != GET_DEVICE_INFO || ulPayloadLength < MIN_ANSWER_PAYLOAD ||
        ulSize - CCommsMessage::HEADER_SIZE < ulPayloadLength)
        return 0;
    CCore& cCore = cFuzzCore();
    if (cCore.cGetDevices().size() >= MAX_DEVICES)
        cCore.vNewFile(false);
    CCommsMessage cAnswer;
    cAnswer.vBuild(static_cast<int32_t>(aulHeader[0]), aulHeader[1], GET_DEVICE_INFO, ulPayloadLength,
                   pchData + CCommsMessage::HEADER_SIZE, false);
    // Each input arrives in a round of discovery of its own.
    static uint64_t ulRound = 0;
    std::unique_ptr<CDevice> pcDevice = cCore.pcCreateDiscoveredDevice(cAnswer, "127.0.0.1", "127.0.0.1", ++ulRound);
    if (pcDevice)
    {
        FUZZ_CHECK(cCore.pcFindDevice(pcDevice->m_ulDeviceID) == nullptr);
        cCore.vAddDevice(std::move(pcDevice), 0, false);
    }
    vRunMainThreadWork();
    return 0;
}

// The walk over the records of a received datagram: every record it yields lies inside the datagram and
// inside the part of it that is read, and the records follow each other back to back.
#include "devices/CCommsMessage.h"
#include "devices/CCommsRecordReader.h"
#include "support/FuzzSupport.h"

#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pchData, size_t ulSize)
{
    const size_t ulRead = std::min(ulSize, CCommsRecordReader::MAX_DATAGRAM_SIZE);
    CCommsRecordReader cReader(pchData, ulSize);
    CCommsRecord cRecord;
    size_t ulOffset = 0;
    while (cReader.bGetNextRecord(cRecord))
    {
        FUZZ_CHECK(cRecord.m_pchPayload == pchData + ulOffset + CCommsMessage::HEADER_SIZE);
        ulOffset += CCommsMessage::HEADER_SIZE + cRecord.m_ulPayloadLength;
        FUZZ_CHECK(ulOffset <= ulRead);
        uint32_t ulWord = 0;
        for (uint32_t ulIndex = 0; cRecord.bGetPayloadWord(ulIndex, ulWord); ++ulIndex)
            FUZZ_CHECK((ulIndex + 1) * 4 <= cRecord.m_ulPayloadLength);
        cRecord.bIsAcknowledgement();
    }
    return 0;
}

// Strings read from archives, in both forms: the versioned string record and the bare length-prefixed one.
// Every read moves on through the bytes, and what was read, stored and read again stores the same bytes.
#include "core/CXPArchive.h"
#include "core/CXPString.h"
#include "support/FuzzSupport.h"

#include <vector>

namespace
{
using FRead = bool (*)(CXPArchive&, std::string&);
using FWrite = void (*)(CXPArchive&, const std::string&);

// The string is copied out even when the record fails to read; cReadAll tests the result first, so
// such a value is never kept.
bool bReadRecord(CXPArchive& cArchive, std::string& strValue)
{
    CXPString strRead;
    const bool bRead = strRead.bSerialise(cArchive);
    strValue = strRead.m_strString;
    return bRead;
}

void vWriteRecord(CXPArchive& cArchive, const std::string& strValue)
{
    CXPString strWrite(strValue);
    // The same bSerialise that reads in bReadRecord writes here, because strStoreAll makes its
    // archive without input bytes. The result is dropped; strStoreAll checks the archive once,
    // after the last string.
    strWrite.bSerialise(cArchive);
}

bool bReadBare(CXPArchive& cArchive, std::string& strValue)
{
    cArchive.vReadString(strValue);
    // vReadString returns nothing, so the archive's state tells whether the read worked.
    return cArchive.bIsGood();
}

void vWriteBare(CXPArchive& cArchive, const std::string& strValue)
{
    cArchive.vWriteString(strValue);
}

// Reads strings until one fails.
std::vector<std::string> cReadAll(const uint8_t* pchData, size_t ulSize, FRead fnRead)
{
    CXPArchive cLoad(pchData, static_cast<uint32_t>(ulSize));
    std::vector<std::string> cValues;
    int32_t lPosition = cLoad.lGetPosition();
    std::string strValue;
    while (cLoad.bIsGood() && fnRead(cLoad, strValue) && cLoad.bIsGood())
    {
        // Strictly greater: even an empty string must use up bytes. This also bounds the loop, as
        // n bytes can yield at most n strings.
        FUZZ_CHECK(cLoad.lGetPosition() > lPosition);
        lPosition = cLoad.lGetPosition();
        cValues.push_back(strValue);
    }
    return cValues;
}

std::string strStoreAll(const std::vector<std::string>& cValues, FWrite fnWrite)
{
    CXPArchive cStore;
    for (const std::string& strValue : cValues)
        fnWrite(cStore, strValue);
    FUZZ_CHECK(cStore.bIsGood());
    uint32_t ulLength = 0;
    const auto pchStored = cStore.pchGetContents(ulLength);
    return std::string(pchStored.get(), ulLength);
}

void vRoundTrip(const uint8_t* pchData, size_t ulSize, FRead fnRead, FWrite fnWrite)
{
    const std::vector<std::string> cFirst = cReadAll(pchData, ulSize, fnRead);
    const std::string strStored = strStoreAll(cFirst, fnWrite);
    const std::vector<std::string> cSecond =
        cReadAll(reinterpret_cast<const uint8_t*>(strStored.data()), strStored.size(), fnRead);
    // Compared with the first read, not with the input, which may end in bytes that no read
    // accepted.
    FUZZ_CHECK(cSecond == cFirst);
    FUZZ_CHECK(strStoreAll(cSecond, fnWrite) == strStored);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pchData, size_t ulSize)
{
    // The shift binds tighter than the comparison, so the limit is 1,048,576 bytes. Returning -1
    // keeps the input out of libFuzzer's corpus.
    if (ulSize > 1 << 20)
        return -1;
    vRoundTrip(pchData, ulSize, bReadRecord, vWriteRecord);
    vRoundTrip(pchData, ulSize, bReadBare, vWriteBare);
    return 0;
}

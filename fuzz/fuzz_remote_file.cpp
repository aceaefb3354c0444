// A remote file as a storage device hands it back, and the header it reports. A file that reads must store
// again into bytes that read back to the same file.
#include "core/CXPArchive.h"
#include "devices/wallpanels/CRemoteFile.h"
#include "support/FuzzSupport.h"

namespace
{
std::string strStored(CRemoteFile& cFile)
{
    CXPArchive cArchive;
    FUZZ_CHECK(cFile.bSerialise(cArchive));
    uint32_t ulLength = 0;
    const auto pchBytes = cArchive.pchGetContents(ulLength);
    return std::string(pchBytes.get(), ulLength);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pchData, size_t ulSize)
{
    if (ulSize > 200000)
        return -1;
    const auto ulLength = static_cast<uint32_t>(ulSize);
    CRemoteFileInfo cInfo;
    bReadRemoteFileInfo(pchData, ulLength, cInfo);
    CRemoteFile cFile;
    if (!cFile.bLoadFromBuffer(pchData, ulLength))
    {
        FUZZ_CHECK(cFile.bIsEmpty() && cFile.m_cLogo.m_cData.empty());
        return 0;
    }
    const std::string strFirst = strStored(cFile);
    CRemoteFile cAgain;
    FUZZ_CHECK(cAgain.bLoadFromBuffer(reinterpret_cast<const uint8_t*>(strFirst.data()),
                                      static_cast<uint32_t>(strFirst.size())));
    FUZZ_CHECK(strStored(cAgain) == strFirst);
    cFile.vPrepareStore({0, 0x1B, 0x50, 0, 0, 1});
    FUZZ_CHECK(cFile.ulGetStoreImageSize() == static_cast<uint32_t>(cFile.m_cInfo.m_lSize));
    return 0;
}

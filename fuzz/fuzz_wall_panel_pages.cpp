// The page and pane records that a Gir or Vyb panel keeps in the document. The first byte picks the kind
// (1..4 Gir pages, 11..17 Vyb panes, 20 a timed preset), the rest is the record behind the archive's own word.
// A record that reads must store again into bytes that read back to the same record.
#include "core/CXPArchive.h"
#include "devices/wallpanels/CGirItemData.h"
#include "devices/wallpanels/CVybItemData.h"
#include "support/FuzzSupport.h"

#include <string>

namespace
{
template <typename T> std::string strStored(T& tItem)
{
    CXPArchive cArchive;
    tItem.bSerialise(cArchive);
    uint32_t ulLength = 0;
    const auto pchBytes = cArchive.pchGetContents(ulLength);
    return std::string(pchBytes.get(), ulLength);
}

template <typename T, typename F> void vRoundTrip(F fnCreate, const uint8_t* pchData, size_t ulSize)
{
    std::unique_ptr<T> pcItem = fnCreate();
    if (pcItem == nullptr)
        return;
    CXPArchive cArchive(pchData, static_cast<uint32_t>(ulSize));
    pcItem->bSerialise(cArchive);
    if (!cArchive.bIsGood())
        return;
    const std::string strFirst = strStored(*pcItem);
    std::unique_ptr<T> pcAgain = fnCreate();
    CXPArchive cAgain(strFirst.data(), static_cast<uint32_t>(strFirst.size()));
    pcAgain->bSerialise(cAgain);
    FUZZ_CHECK(cAgain.bIsGood());
    FUZZ_CHECK(strStored(*pcAgain) == strFirst);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pchData, size_t ulSize)
{
    if (ulSize < 1 || ulSize > 65536)
        return -1;
    const uint8_t ucKind = pchData[0];
    if (ucKind == 20)
        vRoundTrip<CVybTimedPresetRecallItemData>([] { return std::make_unique<CVybTimedPresetRecallItemData>(); },
                                                  pchData + 1, ulSize - 1);
    else if (ucKind > 10)
        vRoundTrip<CVybItemData>([ucKind] { return pcCreateVybItem(ucKind - 10u); }, pchData + 1, ulSize - 1);
    else
        vRoundTrip<CGirItemData>([ucKind] { return pcCreateGirItem(ucKind); }, pchData + 1, ulSize - 1);
    return 0;
}

// The archive forms of the families' settings images and their memory-information records. The first byte
// picks the form, the rest is the archive. Whatever is read is stored, read again and stored to the same bytes.
#include "core/CXPArchive.h"
#include "devices/HulProcObjs.h"
#include "devices/JuxProcObjs.h"
#include "devices/MokProcObjs.h"
#include "devices/RavProcObjs.h"
#include "devices/TarskProcObjs.h"
#include "devices/WuxInputProcObjs.h"
#include "devices/WuxOutputProcObjs.h"
#include "devices/WuxProcObjs.h"
#include "devices/hul/HulDeviceInfo.h"
#include "devices/hul/HulDeviceMemoryInfo.h"
#include "devices/jux/JuxDeviceMemoryInfo.h"
#include "devices/mok/MokDeviceMemoryInfo.h"
#include "devices/rav/RavDeviceInfo.h"
#include "devices/rav/RavDeviceMemoryInfo.h"
#include "devices/tarsk/TarskDeviceMemoryInfo.h"
#include "devices/wux/WuxDeviceMemoryInfo.h"
#include "support/FuzzSupport.h"

#include <functional>
#include <memory>

namespace
{
// Holds either a free serialising function or vMember's lambda. T cannot be deduced from those
// through std::function, so callers of vRoundTrip name it.
template <typename T> using FSerialise = std::function<void(T&, CXPArchive&)>;

// tValue is not const because the function that writes it here is the same one that fills it from
// a loading archive.
template <typename T> std::string strStore(T& tValue, const FSerialise<T>& fnSerialise)
{
    CXPArchive cArchive;
    fnSerialise(tValue, cArchive);
    FUZZ_CHECK(cArchive.bIsGood());
    uint32_t ulLength = 0;
    const auto pchContents = cArchive.pchGetContents(ulLength);
    return std::string(pchContents.get(), ulLength);
}

template <typename T> void vRoundTrip(const uint8_t* pchData, size_t ulSize, const FSerialise<T>& fnSerialise)
{
    // On the heap: some images are large.
    auto pcRead = std::make_unique<T>();
    CXPArchive cLoad(pchData, static_cast<uint32_t>(ulSize));
    // The outcome is not checked, as arbitrary bytes may run out or be refused part way. Whatever
    // state this leaves in the object is what has to survive the round trip.
    fnSerialise(*pcRead, cLoad);
    const std::string strFirst = strStore(*pcRead, fnSerialise);
    // A new object rather than pcRead: a field that is stored but not loaded would otherwise keep
    // its old value and pass unnoticed.
    auto pcAgain = std::make_unique<T>();
    CXPArchive cReload(strFirst.data(), static_cast<uint32_t>(strFirst.size()));
    fnSerialise(*pcAgain, cReload);
    // Stricter than the first load, since these bytes came from strStore: they must read without
    // error and to the last byte.
    FUZZ_CHECK(cReload.bIsGood() && cReload.ulGetRemaining() == 0);
    FUZZ_CHECK(strStore(*pcAgain, fnSerialise) == strFirst);
}

// Puts types that serialise through a member function on the same path as those with a free
// function.
template <typename T> void vMember(const uint8_t* pchData, size_t ulSize)
{
    vRoundTrip<T>(pchData, ulSize, [](T& tValue, CXPArchive& cArchive) { tValue.vSerialise(cArchive); });
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pchData, size_t ulSize)
{
    // One byte is enough: it picks the form and leaves an empty archive. The upper limit counts
    // that byte too.
    if (ulSize < 1 || ulSize > 1 << 20)
        return -1;
    const uint8_t* pchArchive = pchData + 1;
    const size_t ulArchive = ulSize - 1;
    // The value wraps, so 0x03 and 0x13 both pick TarskProcObjs (19 % 16 = 3). The case numbers
    // are part of the input format: renumbering them would make saved inputs test another type.
    switch (pchData[0] % 16)
    {
    case 0:
        vMember<RavProcObjs>(pchArchive, ulArchive);
        break;
    case 1:
        vMember<MokProcObjs>(pchArchive, ulArchive);
        break;
    case 2:
        vMember<JuxProcObjs>(pchArchive, ulArchive);
        break;
    case 3:
        vMember<TarskProcObjs>(pchArchive, ulArchive);
        break;
    case 4:
        vMember<WuxProcObjs>(pchArchive, ulArchive);
        break;
    case 5:
        vMember<WuxInputProcObjs>(pchArchive, ulArchive);
        break;
    case 6:
        vMember<WuxOutputProcObjs>(pchArchive, ulArchive);
        break;
    case 7:
        vRoundTrip<RavDeviceInfo>(pchArchive, ulArchive, vSerialiseRavDeviceInfo);
        break;
    case 8:
        vRoundTrip<RavDeviceMemoryInfo>(pchArchive, ulArchive, vSerialiseRavDeviceMemoryInfo);
        break;
    case 9:
        vRoundTrip<MokDeviceMemoryInfo>(pchArchive, ulArchive, vSerialiseMokDeviceMemoryInfo);
        break;
    case 10:
        vRoundTrip<JuxDeviceMemoryInfo>(pchArchive, ulArchive, vSerialiseJuxDeviceMemoryInfo);
        break;
    case 11:
        vRoundTrip<TarskDeviceMemoryInfo>(pchArchive, ulArchive, vSerialiseTarskDeviceMemoryInfo);
        break;
    case 12:
        vMember<HulProcObjs>(pchArchive, ulArchive);
        break;
    case 13:
        vRoundTrip<HulDeviceInfo>(pchArchive, ulArchive, vSerialiseHulDeviceInfo);
        break;
    case 14:
        vRoundTrip<HulDeviceMemoryInfo>(pchArchive, ulArchive, vSerialiseHulDeviceMemoryInfo);
        break;
    // Reached only by remainder 15, as 0 to 14 have cases of their own.
    default:
        vRoundTrip<WuxDeviceMemoryInfo>(pchArchive, ulArchive, vSerialiseWuxDeviceMemoryInfo);
        break;
    }
    return 0;
}

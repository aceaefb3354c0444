/*
 * Creates the device object for a type code, either through an installed builder or by mapping the
 * code to a family and constructing that family's class. Both public functions share one builder
 * slot, which starts empty, so the families' table answers until something is installed.
 */
#include "devices/DeviceFactory.h"

#include "devices/CDevice.h"
#include "devices/hul/CHulDevice.h"
#include "devices/jux/CJuxDevice.h"
#include "devices/mok/CMokDevice.h"
#include "devices/rav/CRavDevice.h"
#include "devices/tarsk/CTarskDevice.h"
#include "devices/wallpanels/CGirDevice.h"
#include "devices/wallpanels/CVybDevice.h"
#include "devices/wux/CWuxDevice.h"

namespace
{
FDeviceBuilder& fnInstalledBuilder()
{
    // Built on the first call and returned by reference, so installing and building work on the
    // same object whatever the order of static initialisation.
    static FDeviceBuilder fnBuilder;
    return fnBuilder;
}
} // namespace

std::unique_ptr<CDevice> pcBuildFamilyDevice(CCore* pcCore, uint32_t ulDeviceType, uint32_t ulDeviceID,
                                             const CXPString& strName, const MACAddress& cMACAddress)
{
    // An installed builder replaces the table entirely: if it returns null, the caller gets null
    // and no family is tried.
    if (fnInstalledBuilder())
        return fnInstalledBuilder()(pcCore, ulDeviceType, ulDeviceID, strName, cMACAddress);
    switch (eGetDeviceFamily(ulDeviceType))
    {
    case EDeviceFamily::Rav:
        return std::make_unique<CRavDevice>(pcCore, ulDeviceType, ulDeviceID, strName, cMACAddress);
    case EDeviceFamily::Hul:
        return std::make_unique<CHulDevice>(pcCore, ulDeviceType, ulDeviceID, strName, cMACAddress);
    case EDeviceFamily::Mok:
        return std::make_unique<CMokDevice>(pcCore, ulDeviceType, ulDeviceID, strName, cMACAddress);
    case EDeviceFamily::Wux:
        return std::make_unique<CWuxDevice>(pcCore, ulDeviceType, ulDeviceID, strName, cMACAddress);
    case EDeviceFamily::Gir:
        return std::make_unique<CGirDevice>(pcCore, ulDeviceType, ulDeviceID, strName, cMACAddress);
    case EDeviceFamily::Vyb:
        return std::make_unique<CVybDevice>(pcCore, ulDeviceType, ulDeviceID, strName, cMACAddress);
    case EDeviceFamily::Jux:
        return std::make_unique<CJuxDevice>(pcCore, ulDeviceType, ulDeviceID, strName, cMACAddress);
    case EDeviceFamily::Tarsk:
        return std::make_unique<CTarskDevice>(pcCore, ulDeviceType, ulDeviceID, strName, cMACAddress);
    case EDeviceFamily::None:
        // Having no default case lets compilers warn when a new family is not handled here.
        break;
    }
    return nullptr;
}

void vInstallDeviceBuilder(FDeviceBuilder fnBuilder)
{
    // A plain assignment without a lock, affecting later builds only; devices already built stay
    // as they are.
    fnInstalledBuilder() = std::move(fnBuilder);
}

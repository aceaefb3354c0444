/*
 * Checks that a send's progress report moves its family's progress window only when the window was
 * armed for the reporting device. For each family it creates two devices of one type, arms the
 * shared window for the first, reports from the second and then from the first. The window tells
 * them apart by device ID.
 */
#include "core/CCore.h"
#include "devices/FamilyWindows.h"
#include "devices/hul/CHulDevice.h"
#include "devices/hul/HulDeviceDialogs.h"
#include "devices/jux/CJuxDevice.h"
#include "devices/jux/JuxDeviceDialogs.h"
#include "devices/mok/CMokDevice.h"
#include "devices/mok/MokDeviceWindows.h"
#include "devices/rav/CRavDevice.h"
#include "devices/rav/RavDeviceDialogs.h"
#include "devices/tarsk/CTarskDevice.h"
#include "devices/tarsk/TarskDeviceDialogs.h"
#include "devices/wux/CWuxDevice.h"
#include "devices/wux/WuxDeviceDialogs.h"
#include "support/CScriptedServices.h"

#include <functional>
#include <gtest/gtest.h>

namespace
{
// A family's progress window of a send (one per family) and the report its devices' sends make to it.
struct CFamilySend
{
    const char* pchFamily;
    uint32_t ulType;
    // Gives a reference to the family's one slot, so arming it here is what the report function
    // sees.
    std::function<CProgressDialogSlot&()> fnSheet;
    std::function<bool(CDevice&, uint32_t)> fnReport;
};

// Wraps a report function that takes the family's own device class so that all families fit one
// table. The reference cast throws std::bad_cast if the type code yields a device of another
// class.
template <typename TDevice, typename FReport>
CFamilySend cFamily(const char* pchFamily, uint32_t ulType, FReport fnReport)
{
    return {pchFamily, ulType, []() -> CProgressDialogSlot& { return cProgressSheetOf<TDevice>(); },
            [fnReport](CDevice& cDevice, uint32_t ulPercent)
            { return fnReport(dynamic_cast<TDevice&>(cDevice), ulPercent); }};
}
} // namespace

TEST(SendProgressOwnerTest, ASendMovesOnlyItsOwnDevicesProgressWindow)
{
    // Declared before the core so that it is destroyed after it.
    CScopedScriptedServices cServices;
    CCore cCore;
    const CFamilySend FAMILIES[] = {
        cFamily<CRavDevice>("Rav", 201, &bSetProgressDialogPercent),
        cFamily<CMokDevice>("Mok", 301, &bSetMokLibraryProgress),
        cFamily<CJuxDevice>("Jux", 501, &bSetJuxLibraryProgress),
        cFamily<CTarskDevice>("Tarsk", 502, &bSetTarskLibraryProgress),
        cFamily<CHulDevice>("Hul", 226, &bSetHulLibraryProgress),
        cFamily<CWuxDevice>("Wux", 319, &bSetWuxLibraryProgress),
    };
    for (const CFamilySend& cFamilySend : FAMILIES)
    {
        std::unique_ptr<CDevice> pcLoading = cCore.pcCreateDevice(cFamilySend.ulType, 0, "", "");
        std::unique_ptr<CDevice> pcOther = cCore.pcCreateDevice(cFamilySend.ulType, 0, "", "");
        ASSERT_TRUE(pcLoading && pcOther) << cFamilySend.pchFamily;
        // With equal IDs the slot could not tell the two sends apart and the checks below would
        // mean nothing.
        ASSERT_NE(pcLoading->m_ulDeviceID, pcOther->m_ulDeviceID) << cFamilySend.pchFamily;
        CProgressDialogSlot& cSheet = cFamilySend.fnSheet();
        cSheet.vArm(pcLoading->m_ulDeviceID);
        // The other device's send, even at its end, leaves the window of the load under way.
        EXPECT_FALSE(cFamilySend.fnReport(*pcOther, 50)) << cFamilySend.pchFamily;
        // 100 is the value that closes the window for its own device, so it is the one most likely
        // to close it wrongly.
        EXPECT_FALSE(cFamilySend.fnReport(*pcOther, 100)) << cFamilySend.pchFamily;
        EXPECT_TRUE(cSheet.bIsRunningFor(pcLoading->m_ulDeviceID)) << cFamilySend.pchFamily;
        // Its own end closes it.
        EXPECT_TRUE(cFamilySend.fnReport(*pcLoading, 100)) << cFamilySend.pchFamily;
        EXPECT_FALSE(cSheet.bIsRunningFor(pcLoading->m_ulDeviceID)) << cFamilySend.pchFamily;
        // Leaves the slot unarmed before this turn's devices are destroyed.
        cSheet.vDisarm();
    }
}

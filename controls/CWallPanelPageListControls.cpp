/*
 * Fits a shared page list to two kinds of wall panel by handing it their parameter numbers and
 * answering its questions about row count, users and target availability. Counts are fetched from
 * the device on each call, and the availability check goes through one template that serves both
 * device types.
 */
#include "controls/CWallPanelPageListControls.h"

#include "core/CCore.h"
#include "devices/wallpanels/CGirDevice.h"
#include "devices/wallpanels/CVybDevice.h"

#include <mutex>

namespace
{
// The wall panels' page parameters.
constexpr int32_t PAGE_NAME = 8;
constexpr int32_t PAGE_COUNT = 10;
constexpr int32_t PAGE_ITEM_NAME = 11;
constexpr int32_t PAGE_SWAP = 49;
constexpr int32_t USER_COUNT = 56;
constexpr int32_t PAGE_USER_ACCESS = 62;

// Whether the bound wall panel names only devices the document holds on the row, asked under its mutex; a row of
// a panel no longer there counts as available.
template <typename TDevice>
bool bRowTargetsAvailable(CCore* pcCore, const CControlBinding& cBinding, bool (TDevice::*pfnAvailable)(uint32_t),
                          uint32_t ulRow)
{
    // The cast gives null for a missing core, a missing device and a device of another type alike,
    // and all three end in the same answer.
    auto* pcDevice = pcCore != nullptr
                         ? dynamic_cast<TDevice*>(pcCore->pcFindDevice(static_cast<uint32_t>(cBinding.m_lTarget)))
                         : nullptr;
    if (pcDevice == nullptr)
        return true;
    std::lock_guard cLock(pcDevice->m_cMutex);
    // The member function is called with m_cMutex already held, and the lock is released on
    // return.
    return (pcDevice->*pfnAvailable)(ulRow);
}
} // namespace

CGirPageListControl::CGirPageListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect,
                                         const CControlBinding& cBinding, uint32_t ulStyle)
    : CRemotePageListControl(pcOwner, cRect, cBinding, ulStyle, CMethods{PAGE_ITEM_NAME, PAGE_NAME, PAGE_SWAP, 0})
{
}

uint32_t CGirPageListControl::ulGetRowCount()
{
    return static_cast<uint32_t>(lGetDeviceValue(PAGE_COUNT));
}

bool CGirPageListControl::bAreRowTargetsAvailable(uint32_t ulRow)
{
    return bRowTargetsAvailable(pcGetCore(), m_cBinding, &CGirDevice::bAreItemTargetsAvailable, ulRow);
}

CVybPageListControl::CVybPageListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect,
                                         const CControlBinding& cBinding, uint32_t ulStyle)
    : CRemotePageListControl(pcOwner, cRect, cBinding, ulStyle,
                             CMethods{PAGE_ITEM_NAME, PAGE_NAME, PAGE_SWAP, PAGE_USER_ACCESS})
{
}

uint32_t CVybPageListControl::ulGetRowCount()
{
    return static_cast<uint32_t>(lGetDeviceValue(PAGE_COUNT));
}

uint32_t CVybPageListControl::ulGetUserCount()
{
    // The number of access boxes follows this value, so it can change while the list is shown.
    return static_cast<uint32_t>(lGetDeviceValue(USER_COUNT));
}

bool CVybPageListControl::bAreRowTargetsAvailable(uint32_t ulRow)
{
    return bRowTargetsAvailable(pcGetCore(), m_cBinding, &CVybDevice::bArePaneTargetsAvailable, ulRow);
}

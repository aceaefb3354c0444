#pragma once

#include "devices/wallpanels/CRemoteControlItemData.h"
#include "devices/wallpanels/CRemoteFileBasePage.h"

#include <memory>
#include <vector>

// A page of controls, in display order; the only page kind.
class CRemoteFileBasicPage : public CRemoteFileBasePage
{
public:
    static constexpr uint32_t PAGE_TYPE = 1;

    using CRemoteFileBasePage::CRemoteFileBasePage;

    // The base part, then u32 version 1, the item count and per item its type and its own form. An unknown type
    // is followed by nothing and adds no item.
    bool bSerialise(CXPArchive& cArchive) override;
    uint32_t ulGetPageType() const override { return PAGE_TYPE; }
    std::string strGetItemName(uint32_t ulIndex) const override;
    void vSetItemName(uint32_t ulIndex, const std::string& strName) override;
    uint32_t ulGetNumItems() const override { return static_cast<uint32_t>(m_vItems.size()); }
    // A basic page's items take no actions and report nothing.
    void vHandleItemAction(int32_t, const CControlMessage&) override {}
    CRemotePageSettings cGetPageSettings(int32_t, const CControlMessage&) const override { return {}; }
    void vPrintDebug() const override;

    std::vector<std::unique_ptr<CRemoteControlItemData>> m_vItems;
};

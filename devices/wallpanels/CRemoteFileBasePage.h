#pragma once

#include "core/Identifiers.h"

#include <cstdint>
#include <string>

class CControlMessage;
class CXPArchive;

// What a page answers about one of its items; no page kind fills it yet.
struct CRemotePageSettings
{
    int32_t m_lValue = 0;
};

// A page of a remote file, which owns it.
class CRemoteFileBasePage
{
public:
    // A new GUID and no user access.
    explicit CRemoteFileBasePage(const std::string& strName = "");
    virtual ~CRemoteFileBasePage() = default;

    // u32 version 1, the name, the GUID and the user-access mask. True when stored, or read in version 1.
    virtual bool bSerialise(CXPArchive& cArchive);
    virtual uint32_t ulGetPageType() const = 0;
    // The item's name; empty when out of range.
    virtual std::string strGetItemName(uint32_t ulIndex) const = 0;
    // Ignored when out of range.
    virtual void vSetItemName(uint32_t ulIndex, const std::string& strName) = 0;
    virtual uint32_t ulGetNumItems() const = 0;
    // An action a wall-panel editor asks of one of the page's items.
    virtual void vHandleItemAction(int32_t lItem, const CControlMessage& cMessage) = 0;
    virtual CRemotePageSettings cGetPageSettings(int32_t lItem, const CControlMessage& cMessage) const = 0;
    // The page's console lines: its name, GUID and access mask, then one line per item.
    virtual void vPrintDebug() const;

    std::string m_strName;
    GUID m_cGUID{};
    // Bit n set: user n may open the page.
    int32_t m_lUserAccess = 0;
};

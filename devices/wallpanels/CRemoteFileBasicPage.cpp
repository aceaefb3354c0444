/*
 * Stores, loads, names and prints the pages of a remote file. The base class handles the fields
 * shared by its page kinds, and the basic page calls it first and then adds its own item list,
 * both when serialising and when printing. The order of the archive calls is the file layout, so
 * storing and loading must keep the same sequence.
 */
#include "devices/wallpanels/CRemoteFileBasicPage.h"

#include "core/CXPArchive.h"

#include <boost/uuid/uuid.hpp>
#include <boost/uuid/uuid_io.hpp>

#include <algorithm>
#include <cstdio>

CRemoteFileBasePage::CRemoteFileBasePage(const std::string& strName) : m_strName(strName)
{
    vGenerateGUID(m_cGUID, false);
}

bool CRemoteFileBasePage::bSerialise(CXPArchive& cArchive)
{
    if (ulSerialiseVersion(cArchive, 1) != 1)
        return false;
    vSerialiseString(m_strName, cArchive);
    vSerialiseGUID(m_cGUID, cArchive);
    cArchive.bSerialise(m_lUserAccess);
    return cArchive.bIsGood();
}

bool CRemoteFileBasicPage::bSerialise(CXPArchive& cArchive)
{
    CRemoteFileBasePage::bSerialise(cArchive);
    if (ulSerialiseVersion(cArchive, 1) != 1)
        return false;
    if (cArchive.bIsStoring())
    {
        cArchive.bWrite(static_cast<uint32_t>(m_vItems.size()));
        // The type goes before the item's own data, because a load must know which class to create
        // before it can read the rest.
        for (const std::unique_ptr<CRemoteControlItemData>& pcItem : m_vItems)
        {
            cArchive.bWrite(pcItem->ulGetItemType());
            pcItem->vSerialise(cArchive);
        }
        return cArchive.bIsGood();
    }
    // A count is believed only if the archive still holds 12 bytes for each item: 10 items need
    // 120 bytes. The product is taken in 64 bits, so a huge count cannot wrap to a small number
    // and pass.
    uint32_t ulCount = 0;
    // Every item holds at least its type and two version words.
    if (!cArchive.bRead(ulCount) || !cArchive.bEnsureRemaining(static_cast<uint64_t>(ulCount) * 12))
        return false;
    for (uint32_t i = 0; i < ulCount; ++i)
    {
        uint32_t ulType = 0;
        if (!cArchive.bRead(ulType))
            return false;
        std::unique_ptr<CRemoteControlItemData> pcItem = pcCreateRemoteItem(ulType);
        // The loop carries on with the next type word, so the page may end up with fewer items
        // than the count.
        if (pcItem == nullptr)
            continue;
        pcItem->vSerialise(cArchive);
        if (!cArchive.bIsGood())
            return false;
        // Items are appended to what the page already holds, so a load expects a page without
        // items. A later failure keeps those read so far.
        m_vItems.push_back(std::move(pcItem));
    }
    return true;
}

std::string CRemoteFileBasicPage::strGetItemName(uint32_t ulIndex) const
{
    return ulIndex < m_vItems.size() ? m_vItems[ulIndex]->m_strName : std::string();
}

void CRemoteFileBasicPage::vSetItemName(uint32_t ulIndex, const std::string& strName)
{
    if (ulIndex < m_vItems.size())
        m_vItems[ulIndex]->m_strName = strName;
}

void CRemoteFileBasePage::vPrintDebug() const
{
    boost::uuids::uuid cUUID{};
    std::copy(m_cGUID.begin(), m_cGUID.end(), cUUID.begin());
    std::printf("Page name : %s, GUID = %s, User access = %d\n", m_strName.c_str(),
                boost::uuids::to_string(cUUID).c_str(), static_cast<int>(m_lUserAccess));
}

void CRemoteFileBasicPage::vPrintDebug() const
{
    CRemoteFileBasePage::vPrintDebug();
    for (const std::unique_ptr<CRemoteControlItemData>& pcItem : m_vItems)
        pcItem->vPrintDebug();
}

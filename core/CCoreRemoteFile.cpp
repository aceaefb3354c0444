/*
 * Edits the remote file held by the core: its name and lock code, its users, its pages and the
 * rights of users to pages. Messages arrive from the core method switches, change m_cRemoteFile or
 * one of the selection indices, and end in a redraw. Users are known by position, and bit n of a
 * page's m_lUserAccess belongs to user n, so the user list and the masks must change together.
 */
#include "core/CCore.h"

#include "core/CoreMessages.h"
#include "core/CoreMethods.h"
#include "core/UserInterfaceBridge.h"
#include "devices/wallpanels/CRemoteFileBasicPage.h"
#include "panels/wallpanels/CRemoteFileConfigPanel.h"
#include "platform/CPlatformServices.h"

#include <boost/format.hpp>

namespace
{
constexpr size_t MAX_REMOTE_USERS = 10;
constexpr int32_t MAX_LOCK_CODE = 999999;

// Removes bit ulUser from an access mask: the bits above it move down by one.
int32_t lWithoutUser(int32_t lMask, uint32_t ulUser)
{
    // Unsigned, because shifting a negative mask to the right would bring in copies of the sign
    // bit.
    const auto ulMask = static_cast<uint32_t>(lMask);
    const uint32_t ulBelow = ulMask & ((1U << ulUser) - 1);
    // With mask 13 (binary 1101) and user 1, the part below is 1 and the part above is 3 shifted
    // back to 6, giving 7. For user 31 nothing lies above, and a shift by 32 would be undefined.
    // ulUser must not exceed 31.
    const uint32_t ulAbove = ulUser >= 31 ? 0 : (ulMask >> (ulUser + 1)) << ulUser;
    return static_cast<int32_t>(ulBelow | ulAbove);
}

int32_t lEveryUser(size_t ulUsers)
{
    // Three users give 7, none gives 0. From 32 on, every bit is set without the shift, which
    // would be undefined.
    return ulUsers >= 32 ? -1 : static_cast<int32_t>((1U << ulUsers) - 1);
}
} // namespace

void CCore::vRefreshRemoteFileEditor()
{
    // The storage device reports its store progress on the communications thread, under its own mutex; the
    // editor's lists ask every device for its targets, so the refresh is the main thread's.
    const CMainThreadQueue* pcQueue = cGetPlatformServices().pcMainThreadQueue;
    // Without a queue the refresh runs at once on the calling thread.
    if (pcQueue != nullptr && !pcQueue->bIsMainThread())
    {
        // The posted call enters this method again and then passes the thread test. It captures
        // this, so the core must still exist when the queue runs it.
        vPostToMainThread([this] { vRefreshRemoteFileEditor(); });
        return;
    }
    m_pcRemoteFileConfigPanel->vRefreshControls();
    vPostUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, 0, 0);
}

// True means that the method belongs to the remote file, even if its value was refused; false lets
// the caller treat it as unknown. Cases that break share the redraw at the end, the others return
// after their own refresh or because there is nothing to redraw.
bool CCore::bHandleRemoteFileMethod(const CControlMessage& cMessage)
{
    CRemoteFile& cFile = m_cRemoteFile;
    switch (cMessage.m_lParameter)
    {
    case CORE_METHOD_SET_REMOTE_FILE_NAME:
        cFile.m_cInfo.m_strName = cMessage.m_strText.strGetString();
        break;
    case CORE_METHOD_SET_REMOTE_FILE_PIN:
        // Values from 0 to 999999 are accepted. Others leave the old code in place but still count
        // as handled.
        if (cMessage.m_lValue < 0 || cMessage.m_lValue > MAX_LOCK_CODE)
            return true;
        cFile.m_cInfo.m_lLockCode = cMessage.m_lValue;
        break;
    case CORE_METHOD_SELECT_LOGO_FILE:
        vSelectLogoFile();
        return true;
    case CORE_METHOD_CLEAR_LOGO:
        cFile.vClearLogoImage();
        break;
    case CORE_METHOD_SELECT_REMOTE_FILE_DEVICE:
        m_lRemoteFileDeviceID = cMessage.m_lValue;
        return true;
    case CORE_METHOD_SELECT_USER:
        m_lSelectedRemoteUser = cMessage.m_lValue;
        break;
    case CORE_METHOD_ADD_USER:
        if (cFile.m_vUsers.size() >= MAX_REMOTE_USERS)
        {
            bShowMessageBox((boost::format("Maximum number of remote file users = %d") % MAX_REMOTE_USERS).str(), 0);
            return true;
        }
        cFile.m_vUsers.push_back({(boost::format("User %d") % (cFile.m_vUsers.size() + 1)).str(), 0, 0});
        // The new user is already in the list, so its bit is the size less one: the third user
        // gets bit 2, value 4. New users may thus open every page.
        for (const std::unique_ptr<CRemoteFileBasePage>& pcPage : cFile.m_vPages)
            pcPage->m_lUserAccess |= static_cast<int32_t>(1U << (cFile.m_vUsers.size() - 1));
        break;
    case CORE_METHOD_DELETE_USER:
    {
        // Kept before the deletion, because the masks below need the old position.
        const auto ulUser = static_cast<uint32_t>(m_lSelectedRemoteUser);
        if (!cFile.bDeleteUser(m_lSelectedRemoteUser))
            return true;
        // Without this step, each user behind the deleted one would take over the rights of the
        // user before it.
        for (const std::unique_ptr<CRemoteFileBasePage>& pcPage : cFile.m_vPages)
            pcPage->m_lUserAccess = lWithoutUser(pcPage->m_lUserAccess, ulUser);
        // The size is the one after the deletion. Removing user 2 of 0 to 2 leaves size 2, so the
        // selection steps back to 1; removing the only user makes it -1, no selection.
        if (ulUser == cFile.m_vUsers.size())
            --m_lSelectedRemoteUser;
        break;
    }
    case CORE_METHOD_SET_USER_NAME:
    {
        CRemoteFileUser* pcUser = cFile.pcGetUser(m_lSelectedRemoteUser);
        if (pcUser == nullptr || cMessage.m_strText.bIsEmpty())
            return true;
        pcUser->m_strName = cMessage.m_strText.strGetString();
        break;
    }
    case CORE_METHOD_SET_USER_PIN:
    {
        CRemoteFileUser* pcUser = cFile.pcGetUser(m_lSelectedRemoteUser);
        const std::string strText = cMessage.m_strText.strGetString();
        // Only the leading digits count: 12ab gives 12, while ab12 gives nothing and is refused.
        // When all are digits, the search returns npos and substr takes the whole text.
        const size_t ulDigits = strText.find_first_not_of("0123456789");
        const std::string strNumber = strText.substr(0, ulDigits);
        // A number too long for the PIN word is no PIN.
        if (pcUser == nullptr || strNumber.empty() || strNumber.size() > 9)
            return true;
        // At most nine digits reach this line, and 999999999 fits the word, so std::stoi can't
        // throw. Leading zeros are lost: 0042 is stored as 42.
        pcUser->m_lPin = std::stoi(strNumber);
        break;
    }
    case CORE_METHOD_SET_PAGE_USER_ACCESS:
    {
        CRemoteFileBasePage* pcPage = cFile.pcGetPage(cMessage.m_lIndex);
        if (pcPage == nullptr || cMessage.m_lSubIndex < 0 || cMessage.m_lSubIndex > 15)
            return true;
        const auto lBit = static_cast<int32_t>(1U << cMessage.m_lSubIndex);
        // Value 1 grants access and any other value withdraws it; the other users' bits stay. User
        // 3 is bit value 8.
        pcPage->m_lUserAccess = cMessage.m_lValue == 1 ? pcPage->m_lUserAccess | lBit : pcPage->m_lUserAccess & ~lBit;
        vRefreshRemoteFileEditor();
        return true;
    }
    case CORE_METHOD_SET_PAGE_NAME:
    {
        // The page comes from the editor's selection, not from the message's index.
        CRemoteFileBasePage* pcPage = cFile.pcGetPage(m_lEditedRemotePage);
        if (pcPage == nullptr || cMessage.m_strText.bIsEmpty())
            return true;
        pcPage->m_strName = cMessage.m_strText.strGetString();
        break;
    }
    case CORE_METHOD_SELECT_PAGE:
        // Stored without a range test; users of the index go through pcGetPage and test for null,
        // or through bDeletePage.
        m_lEditedRemotePage = cMessage.m_lValue;
        vRefreshRemoteFileEditor();
        return true;
    case CORE_METHOD_ADD_PAGE:
    {
        auto pcPage =
            std::make_unique<CRemoteFileBasicPage>((boost::format("Page %d") % (cFile.m_vPages.size() + 1)).str());
        // A new page starts open to all present users, just as a new user starts with access to
        // all present pages.
        pcPage->m_lUserAccess = lEveryUser(cFile.m_vUsers.size());
        cFile.m_vPages.push_back(std::move(pcPage));
        vRefreshRemoteFileEditor();
        return true;
    }
    case CORE_METHOD_DELETE_PAGE:
        if (!cFile.bDeletePage(m_lEditedRemotePage))
            return true;
        // The same step back as for users: it keeps the selection on the last page, or at -1 when
        // none is left.
        if (static_cast<size_t>(m_lEditedRemotePage) == cFile.m_vPages.size())
            --m_lEditedRemotePage;
        vRefreshRemoteFileEditor();
        return true;
    case CORE_METHOD_SELECT_PAGE_ITEM:
        m_lSelectedPageItem = cMessage.m_lValue;
        vRefreshRemoteFileEditor();
        return true;
    case CORE_METHOD_PAGE_ITEM_ACTION:
        // m_lSubIndex names the page and m_lObject the item on it. A page that isn't found makes
        // the message a handled no-op.
        if (CRemoteFileBasePage* pcPage = m_cRemoteFile.pcGetPage(cMessage.m_lSubIndex))
            pcPage->vHandleItemAction(cMessage.m_lObject, cMessage);
        return true;
    case CORE_METHOD_SET_STORE_PROGRESS:
    {
        CRemoteFileLoadSaveInfo& cProgress = m_cRemoteFileProgress;
        // Stored first, because lGetStoreProgressPercent reads it. A count that yields no
        // percentage from 1 to 100 then resets the whole record, the total included.
        cProgress.m_lBlocksDone = cMessage.m_lValue;
        const int32_t lPercent = lGetStoreProgressPercent();
        if (cProgress.m_lTotalBlocks == 0 || cProgress.m_lBlocksDone == 0 || lPercent < 1 || lPercent > 100)
            cProgress = CRemoteFileLoadSaveInfo{};
        vRefreshRemoteFileEditor();
        return true;
    }
    default:
        return false;
    }
    vPostUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, 0, 0);
    return true;
}

int32_t CCore::lGetStoreProgressPercent() const
{
    const CRemoteFileLoadSaveInfo& cProgress = m_cRemoteFileProgress;
    if (cProgress.m_lTotalBlocks == 0 || cProgress.m_lBlocksDone == 0)
        return 0;
    // Computed in double, since 30000000 blocks times 100 would overflow an int32_t. The result is
    // cut, not rounded: 1 of 3 gives 33. The test above prevents a division by zero.
    return static_cast<int32_t>(static_cast<double>(cProgress.m_lBlocksDone) * 100.0 / cProgress.m_lTotalBlocks);
}

// Kind and value are preset, so a case sets just what differs; strText is written by the two
// string cases alone. The return value says whether the method is known.
bool CCore::bGetRemoteFileMethodValue(const CControlMessage& cMessage, int32_t& lKind, int32_t& lValue,
                                      CXPString& strText)
{
    lKind = VALUE_MULTIPLE;
    lValue = 0;
    switch (cMessage.m_lParameter)
    {
    case CORE_METHOD_SELECT_LOGO_FILE:
    case CORE_METHOD_CLEAR_LOGO:
        lKind = VALUE_FLAG;
        return true;
    case CORE_METHOD_SET_REMOTE_FILE_NAME:
        lKind = VALUE_STRING;
        strText = m_cRemoteFile.m_cInfo.m_strName;
        return true;
    case CORE_METHOD_SET_REMOTE_FILE_PIN:
        lKind = VALUE_PIN;
        lValue = m_cRemoteFile.m_cInfo.m_lLockCode;
        return true;
    case CORE_METHOD_SELECT_REMOTE_FILE_DEVICE:
        lValue = m_lRemoteFileDeviceID;
        return true;
    case CORE_METHOD_SELECT_USER:
        lValue = m_lSelectedRemoteUser;
        return true;
    case CORE_METHOD_SELECT_PAGE:
        lValue = m_lEditedRemotePage;
        return true;
    case CORE_METHOD_SELECT_PAGE_ITEM:
        lValue = m_lSelectedPageItem;
        return true;
    case CORE_METHOD_SET_STORE_PROGRESS:
        lValue = lGetStoreProgressPercent();
        return true;
    case CORE_METHOD_PAGE_ITEM_ACTION:
        if (const CRemoteFileBasePage* pcPage = m_cRemoteFile.pcGetPage(cMessage.m_lSubIndex))
            lValue = pcPage->cGetPageSettings(cMessage.m_lObject, cMessage).m_lValue;
        return true;
    case CORE_METHOD_ADD_USER:
    case CORE_METHOD_DELETE_USER:
    case CORE_METHOD_ADD_PAGE:
    case CORE_METHOD_DELETE_PAGE:
        return true;
    case CORE_METHOD_SET_PAGE_USER_ACCESS:
    {
        const CRemoteFileBasePage* pcPage = m_cRemoteFile.pcGetPage(cMessage.m_lIndex);
        lKind = VALUE_FLAG;
        // The range test keeps the shift defined. With mask 5, user 2 gives 1 and user 1 gives 0.
        lValue = pcPage != nullptr && cMessage.m_lSubIndex >= 0 && cMessage.m_lSubIndex < 32 &&
                 (static_cast<uint32_t>(pcPage->m_lUserAccess) >> cMessage.m_lSubIndex & 1) != 0;
        return true;
    }
    case CORE_METHOD_GET_PAGE_NAME:
    {
        const CRemoteFileBasePage* pcPage = m_cRemoteFile.pcGetPage(cMessage.m_lIndex);
        lKind = VALUE_STRING;
        if (pcPage != nullptr)
            strText = pcPage->m_strName;
        return true;
    }
    default:
        return false;
    }
}

// The return value says whether the method is known, and bEnabled is set just then. The storage
// devices are collected anew on each call, so the answer follows the current device list.
bool CCore::bIsRemoteFileMethodEnabled(const CControlMessage& cMessage, bool& bEnabled)
{
    std::vector<CDevice*> cStorage;
    vCollectWallPanelSourceDevices(cStorage);
    const bool bRuleE = m_bOnline && !cStorage.empty();
    switch (cMessage.m_lParameter)
    {
    case CORE_METHOD_SET_REMOTE_FILE_NAME:
    case CORE_METHOD_SET_REMOTE_FILE_PIN:
        // These two need an existing file but no connection, unlike the group below.
        bEnabled = !m_cRemoteFile.bIsEmpty();
        return true;
    // The file is made for a storage device, and edited while one is online.
    case CORE_METHOD_SELECT_REMOTE_FILE_DEVICE:
    case CORE_METHOD_SELECT_LOGO_FILE:
    case CORE_METHOD_CLEAR_LOGO:
    case CORE_METHOD_SELECT_USER:
    case CORE_METHOD_ADD_USER:
    case CORE_METHOD_DELETE_USER:
    case CORE_METHOD_SELECT_PAGE:
    case CORE_METHOD_ADD_PAGE:
    case CORE_METHOD_DELETE_PAGE:
    case CORE_METHOD_SELECT_PAGE_ITEM:
        bEnabled = bRuleE;
        return true;
    case CORE_METHOD_PAGE_ITEM_ACTION:
    case CORE_METHOD_SET_STORE_PROGRESS:
        bEnabled = true;
        return true;
    case CORE_METHOD_SET_USER_NAME:
    case CORE_METHOD_SET_USER_PIN:
    case CORE_METHOD_SET_PAGE_USER_ACCESS:
    case CORE_METHOD_GET_PAGE_NAME:
    case CORE_METHOD_SET_PAGE_NAME:
        // Known here but reported as disabled, so a caller doesn't take them for unknown.
        // bHandleRemoteFileMethod doesn't ask this method and carries out a name, PIN or access
        // message all the same.
        bEnabled = false;
        return true;
    default:
        return false;
    }
}

/*
 * Reuses the page list for the items of the one page being edited, by giving the base class the
 * item methods and counting that page's items. The access method is 0 because the class reports no
 * users.
 */
#include "controls/CRemoteBasicPageListControl.h"

#include "core/CCore.h"
#include "core/CoreMethods.h"

CRemoteBasicPageListControl::CRemoteBasicPageListControl(CBaseControlPanel* pcOwner, const CXPRect& cRect,
                                                         const CControlBinding& cBinding, uint32_t ulStyle)
    : CRemotePageListControl(
          pcOwner, cRect, cBinding, ulStyle,
          CMethods{CORE_METHOD_GET_ITEM_NAME, CORE_METHOD_SET_ITEM_NAME, CORE_METHOD_MOVE_PAGE_ITEM, 0})
{
}

uint32_t CRemoteBasicPageListControl::ulGetRowCount()
{
    CCore* pcCore = pcGetCore();
    if (pcCore == nullptr)
        return 0;
    // Asked of the core at each call, so the row count follows a change of page.
    const CControlMessage cPage =
        cGetValue(CControlBinding(CControlBinding::TARGET_CORE, 0, 0, CORE_METHOD_SELECT_PAGE, 0, 0));
    const CRemoteFileBasePage* pcPage = pcCore->cGetRemoteFile().pcGetPage(cPage.m_lValue);
    return pcPage != nullptr ? pcPage->ulGetNumItems() : 0;
}

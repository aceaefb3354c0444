/*
 * Carries out, answers and enables the core's control messages that edit items on a page of the
 * remote file, and moves that file between the document and a storage device.
 * bHandleRemoteItemMethod acts on a message, bGetRemoteItemMethodValue reads its value and
 * bIsRemoteItemMethodEnabled its enabled state; each returns false for an id it does not handle.
 * No state is kept here: the selected page, item and storage device are read back from the core by
 * message whenever they are needed. Edits change the core's CRemoteFile in place, and the editor
 * panel and main view are then told to refresh.
 */
#include "core/RemoteFileItemMethods.h"

#include "core/CCore.h"
#include "core/CPinAttemptRegister.h"
#include "core/CoreMessages.h"
#include "core/CoreMethods.h"
#include "core/UserInterfaceBridge.h"
#include "devices/CDevice.h"
#include "devices/wallpanels/CRemoteFileBasicPage.h"
#include "panels/wallpanels/CRemoteFileConfigPanel.h"

#include <boost/format.hpp>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace
{
constexpr size_t MAX_PAGE_ITEMS = 20;
constexpr uint32_t NEW_ITEM_COLOUR = 0xFF009CBE;
// Limits that the gain item messages clamp to: the minimum goes no lower than -3000, and the
// maximum no higher than 1500, or 0 once the item has a matrix target.
constexpr int32_t MAX_GAIN = 1500;
constexpr int32_t MAX_MATRIX_GAIN = 0;
constexpr int32_t MIN_GAIN = -3000;
// Kinds that vAddPageItem accepts; with another value it adds nothing.
constexpr int32_t ADD_PRESET_RECALL = 63;
constexpr int32_t ADD_GAIN_CHANGE = 64;
constexpr int32_t ADD_SOURCE_SELECT = 66;
constexpr int32_t ADD_METERS = 68;
// Compared with the editor panel's own unsigned item index, not with the core's signed selection
// word, which is range checked instead.
constexpr uint32_t NO_SELECTED_ITEM = 0xFFFFFFFF;

// The lists and buttons of the editor's target editing; the lists keep their own selection.
constexpr int32_t TARGET_LIST_METHODS[] = {CORE_METHOD_ITEM_PRESET_LIST,
                                           CORE_METHOD_AVAILABLE_PRESET_LIST,
                                           CORE_METHOD_ADD_PRESET_TO_ITEM,
                                           CORE_METHOD_REMOVE_PRESET_FROM_ITEM,
                                           CORE_METHOD_ITEM_GAIN_LIST,
                                           CORE_METHOD_AVAILABLE_GAIN_TREE,
                                           CORE_METHOD_ADD_GAIN_TO_ITEM,
                                           CORE_METHOD_REMOVE_GAIN_FROM_ITEM,
                                           CORE_METHOD_ITEM_OUTPUT_LIST,
                                           CORE_METHOD_AVAILABLE_OUTPUT_LIST,
                                           CORE_METHOD_ADD_OUTPUT_TO_ITEM,
                                           CORE_METHOD_REMOVE_OUTPUT_FROM_ITEM,
                                           CORE_METHOD_REFRESH_REMOTE_PANEL,
                                           CORE_METHOD_ADD_STATE_TO_ITEM,
                                           CORE_METHOD_REMOVE_STATE_FROM_ITEM,
                                           CORE_METHOD_REFRESH_STATE_SOURCES,
                                           CORE_METHOD_REFRESH_AVAILABLE_SOURCES,
                                           CORE_METHOD_ADD_SOURCE_TO_STATE,
                                           CORE_METHOD_REMOVE_SOURCE_FROM_STATE,
                                           CORE_METHOD_ITEM_METER_LIST,
                                           CORE_METHOD_AVAILABLE_METER_LIST,
                                           CORE_METHOD_ADD_METER_TO_ITEM,
                                           CORE_METHOD_REMOVE_METER_FROM_ITEM};

// The handling, value and enabled functions all ask this first, so an id added to the table above
// is picked up by all three at once.
bool bIsTargetListMethod(int32_t lMethod)
{
    return std::find(std::begin(TARGET_LIST_METHODS), std::end(TARGET_LIST_METHODS), lMethod) !=
           std::end(TARGET_LIST_METHODS);
}

// One target with object code 1 or 12 is enough to put the whole item under the lower gain
// ceiling; an item without targets gives false.
bool bHasMatrixTarget(const CRemoteGainChangeItemData& cItem)
{
    return std::any_of(cItem.m_vGains.begin(), cItem.m_vGains.end(),
                       [](const CGainTarget& cTarget)
                       { return cTarget.m_lObjectCode == 1 || cTarget.m_lObjectCode == 12; });
}

CControlMessage cCoreMethod(int32_t lMethod, int32_t lValue = 0)
{
    // Addresses the core itself, so of the binding only the method id differs between calls. A
    // read leaves lValue at 0; a write such as vSetSelectedItem puts the new value there.
    CControlMessage cMessage(CControlBinding(CControlBinding::TARGET_CORE, 0, 0, lMethod, 0, 0));
    cMessage.m_lValueKind = VALUE_MULTIPLE;
    cMessage.m_lValue = lValue;
    return cMessage;
}

// The core's selection words, as the editor reads and sets them.
int32_t lSelection(CCore& cCore, int32_t lMethod)
{
    return cCore.cGetControlValue(cCoreMethod(lMethod)).m_lValue;
}

// Selects through the core's own message handling instead of writing a field, so the core sees it
// as it would any other selection message. The rectangles it gathers are dropped.
void vSetSelectedItem(CCore& cCore, int32_t lItem)
{
    std::vector<CXPRect> cRects;
    cCore.vHandleControlMessage(cCoreMethod(CORE_METHOD_SELECT_PAGE_ITEM, lItem), cRects, nullptr, true, false, true);
}

// Call this after the model has changed: the panel's controls are refreshed at once, while the
// redraw of the main view is posted as a message.
void vRefreshEditor(CCore& cCore)
{
    cCore.pcGetRemoteFileConfigPanel()->vRefreshControls();
    cCore.vPostUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, 0, 0);
}

// Null when the selected page does not exist or is of another type, so callers must test it before
// touching m_vItems. The page still belongs to the remote file.
CRemoteFileBasicPage* pcEditedBasicPage(CCore& cCore)
{
    return dynamic_cast<CRemoteFileBasicPage*>(
        cCore.cGetRemoteFile().pcGetPage(lSelection(cCore, CORE_METHOD_SELECT_PAGE)));
}

CRemoteControlItemData* pcSelectedItem(CCore& cCore)
{
    CRemoteFileBasicPage* pcPage = pcEditedBasicPage(cCore);
    // The selected index is not tied to the list's length, so it is checked here on every call.
    // With 3 items, 0 to 2 give an item, while -1 and 3 give null. The pointer is borrowed from
    // the page and dies when the item is erased or the file is replaced.
    const int32_t lItem = lSelection(cCore, CORE_METHOD_SELECT_PAGE_ITEM);
    if (pcPage == nullptr || lItem < 0 || static_cast<size_t>(lItem) >= pcPage->m_vItems.size())
        return nullptr;
    return pcPage->m_vItems[static_cast<size_t>(lItem)].get();
}

// The editor's own list edits, each followed by a refresh of the whole editor; a selection in a list that the
// core keeps nothing of does nothing.
bool bHandleTargetListMethod(CCore& cCore, const CControlMessage& cMessage)
{
    // False hands the message back to bHandleRemoteItemMethod, which goes on to its own ids.
    if (!bIsTargetListMethod(cMessage.m_lParameter))
        return false;
    CRemoteFileConfigPanel& cEditor = *cCore.pcGetRemoteFileConfigPanel();
    switch (cMessage.m_lParameter)
    {
    case CORE_METHOD_ADD_PRESET_TO_ITEM:
        cEditor.vAddPresetToItem();
        break;
    case CORE_METHOD_REMOVE_PRESET_FROM_ITEM:
        cEditor.vRemovePresetFromItem();
        break;
    case CORE_METHOD_ADD_GAIN_TO_ITEM:
    {
        cEditor.vAddGainToItem();
        // Looked at after the add, because the new target may be the item's first matrix one. A
        // maximum of 1500 is then lowered to 0, while one of -500 stays as it is.
        auto* pcGains = dynamic_cast<CRemoteGainChangeItemData*>(pcSelectedItem(cCore));
        if (pcGains != nullptr && bHasMatrixTarget(*pcGains) && pcGains->m_cSettings.m_lMaximum > MAX_MATRIX_GAIN)
            pcGains->m_cSettings.m_lMaximum = MAX_MATRIX_GAIN;
        break;
    }
    case CORE_METHOD_REMOVE_GAIN_FROM_ITEM:
        cEditor.vRemoveGainFromItem();
        break;
    case CORE_METHOD_ADD_OUTPUT_TO_ITEM:
        cEditor.vAddOutputToItem();
        break;
    case CORE_METHOD_REMOVE_OUTPUT_FROM_ITEM:
        cEditor.vRemoveOutputFromItem();
        break;
    case CORE_METHOD_ADD_STATE_TO_ITEM:
        cEditor.vAddStateToItem();
        break;
    case CORE_METHOD_REMOVE_STATE_FROM_ITEM:
        cEditor.vRemoveStateFromItem();
        break;
    case CORE_METHOD_ADD_SOURCE_TO_STATE:
        cEditor.vAddSourceToState();
        break;
    case CORE_METHOD_REMOVE_SOURCE_FROM_STATE:
        cEditor.vRemoveSourceFromState();
        break;
    case CORE_METHOD_ADD_METER_TO_ITEM:
        cEditor.vAddMeterToItem();
        break;
    case CORE_METHOD_REMOVE_METER_FROM_ITEM:
        cEditor.vRemoveMeterFromItem();
        break;
    // These ids change no data; they leave the switch just to reach the refresh below it.
    case CORE_METHOD_REFRESH_REMOTE_PANEL:
    case CORE_METHOD_REFRESH_STATE_SOURCES:
    case CORE_METHOD_REFRESH_AVAILABLE_SOURCES:
        break;
    // The remaining table ids are the lists themselves. They count as handled, but skip the
    // refresh.
    default:
        return true;
    }
    vRefreshEditor(cCore);
    return true;
}

// The storage unit's file as the device keeps it, copied under the device's mutex: the unit's replies rewrite
// it on the communications thread. Null when the device keeps none.
std::unique_ptr<CRemoteFile> pcCopyStoredFile(CDevice& cStorage)
{
    CDeviceLock cLock(cStorage.m_cMutex);
    const CRemoteFile* pcStored = cStorage.pcGetRemoteFile();
    if (pcStored == nullptr)
        return nullptr;
    // The whole copy is made while the lock is held, and the caller then owns it, so it can be
    // used without the mutex.
    auto pcCopy = std::make_unique<CRemoteFile>();
    *pcCopy = *pcStored;
    return pcCopy;
}

// Gives 0 both for a file without a code and for no file at all, and callers treat either as
// nothing to ask for. The lock lasts for this read alone, so it is not held while a dialog is
// open.
int32_t lStoredLockCode(CDevice& cStorage)
{
    CDeviceLock cLock(cStorage.m_cMutex);
    const CRemoteFile* pcStored = cStorage.pcGetRemoteFile();
    return pcStored != nullptr ? pcStored->m_cInfo.m_lLockCode : 0;
}

// The stored file's lock code asked for, unless it has none; wrong codes count for the device.
bool bPassStorageLockCode(CCore& cCore, CDevice& cStorage, const char* pchPrompt)
{
    const int32_t lLockCode = lStoredLockCode(cStorage);
    if (lLockCode == 0)
        return true;
    CPinAttemptRegister& cRegister = cCore.cGetPinAttemptRegister();
    // Checked before the prompt, so a locked out device does not even ask. Attempts are counted by
    // MAC address, and the register decides when the lockout begins and ends.
    if (cRegister.bIsLockedOut(cStorage.m_cMACAddress))
    {
        bShowMessageBox("PIN entry timeout after 3 wrong attempts. Please try again in 5 minutes.", 0);
        return false;
    }
    const int32_t lEntered = cCore.lAskLockCode(pchPrompt);
    // -1 means no code was entered; it ends the action without counting as a wrong attempt.
    if (lEntered == -1)
        return false;
    if (lEntered != lLockCode)
    {
        bShowMessageBox("Wrong PIN number", 0);
        cRegister.vAddWrongAttempt(cStorage.m_cMACAddress);
        return false;
    }
    // A right code wipes the earlier wrong ones, so they do not add up across successful entries.
    cRegister.vClearAttempts(cStorage.m_cMACAddress);
    return true;
}

// Store, load or delete on the storage device of the document.
void vRunStorageMethod(CCore& cCore, int32_t lMethod)
{
    // The device is looked up again for each action from the selected id; if it cannot be found,
    // nothing happens.
    CDevice* pcStorage =
        cCore.pcFindDevice(static_cast<uint32_t>(lSelection(cCore, CORE_METHOD_SELECT_REMOTE_FILE_DEVICE)));
    if (pcStorage == nullptr)
        return;
    CRemoteFile& cFile = cCore.cGetRemoteFile();
    switch (lMethod)
    {
    case CORE_METHOD_STORE_REMOTE_FILE:
    {
        // Builds the image first, so that the size printed next is that of the file as it is now.
        cFile.vBuildStoreImage();
        std::printf("CORE_METHOD_STORE_REMOTE_FILE file size = %d\n", static_cast<int>(cFile.ulGetStoreImageSize()));
        if (pcStorage->bHasRemoteFile())
        {
            const int32_t lStoredCode = lStoredLockCode(*pcStorage);
            // Storing does not prompt for a code; the document must already carry the right one. A
            // stored code of 1234 lets through a document with 1234 and refuses one with 0 or
            // 4321. A stored file without a code can be overwritten after the question below.
            if (lStoredCode != 0 && lStoredCode != cFile.m_cInfo.m_lLockCode)
            {
                bShowMessageBox("Cannot overwrite a locked remote file", 0);
                return;
            }
            if (!bShowMessageBox("This will overwrite current remote file stored on this devce. Continue file store?",
                                 1))
                return;
        }
        pcStorage->vStartRemoteFileStore(cFile, cCore.cGetRemoteFileProgress());
        return;
    }
    case CORE_METHOD_LOAD_REMOTE_FILE:
    {
        // An empty document has nothing to lose, so the question is skipped for it.
        if (!cFile.bIsEmpty() &&
            !bShowMessageBox("This will delete the current remote file being edited. Continue remote file load?", 1))
            return;
        if (!bPassStorageLockCode(cCore, *pcStorage, "Enter lock code to load remote file"))
            return;
        // Fetched after the dialogs, since the device's file can change while they are open. A
        // null copy leaves the document untouched.
        const std::unique_ptr<CRemoteFile> pcStored = pcCopyStoredFile(*pcStorage);
        if (pcStored == nullptr)
            return;
        // Replaces the pages and items of the document, so item pointers taken before this line
        // must not be used after it.
        cFile = *pcStored;
        vRefreshEditor(cCore);
        return;
    }
    // The caller passes three ids, so what is left here is the delete. The code is asked before
    // the confirmation, the other way round from loading.
    default:
        if (!bPassStorageLockCode(cCore, *pcStorage, "Enter lock code to delete remote file"))
            return;
        if (!bShowMessageBox("This will delete remote file stored on this device. Continue remote file delete?", 1))
            return;
        pcStorage->vDeleteRemoteFile();
        cCore.vPostUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, 0, 0);
        return;
    }
}
} // namespace

// Appends a new item of the chosen kind to the edited page, with a default name and colour. It
// does nothing when the selected page is not a basic page or the kind is unknown.
void CCore::vAddPageItem(int32_t lKind)
{
    CRemoteFileBasicPage* pcPage = pcEditedBasicPage(*this);
    if (pcPage == nullptr)
        return;
    std::unique_ptr<CRemoteControlItemData> pcItem;
    switch (lKind)
    {
    case ADD_PRESET_RECALL:
        pcItem = std::make_unique<CRemotePresetRecallItemData>("Preset Recall", NEW_ITEM_COLOUR);
        break;
    case ADD_GAIN_CHANGE:
        pcItem = std::make_unique<CRemoteGainChangeItemData>("Gain Change", NEW_ITEM_COLOUR);
        break;
    case ADD_SOURCE_SELECT:
        pcItem = std::make_unique<CRemoteSourceSelectItemData>("Source Select", NEW_ITEM_COLOUR);
        break;
    case ADD_METERS:
        pcItem = std::make_unique<CRemoteMetersItemData>("Meters", NEW_ITEM_COLOUR);
        break;
    default:
        return;
    }
    // Tested before the append: a page with 19 items takes one more, one with 20 shows the
    // message. The item already made is freed when pcItem goes out of scope.
    if (pcPage->m_vItems.size() >= MAX_PAGE_ITEMS)
    {
        bShowMessageBox((boost::format("Maximum number of controls on a page is %d") % MAX_PAGE_ITEMS).str(), 0);
        return;
    }
    pcPage->m_vItems.push_back(std::move(pcItem));
    vRefreshEditor(*this);
}

void CCore::vSetRemoteItemColour(uint32_t ulARGB)
{
    // The colour is applied just while the remote file editor is the current main panel and has an
    // item selected. The item itself is then found through the core's selection, which is checked
    // separately.
    if (m_pcCurrentMainPanel != m_pcRemoteFileConfigPanel.get() ||
        m_pcRemoteFileConfigPanel->ulGetSelectedItemIndex() == NO_SELECTED_ITEM)
        return;
    CRemoteControlItemData* pcItem = pcSelectedItem(*this);
    if (pcItem == nullptr)
        return;
    pcItem->m_cColour = CXPColour::cFromARGB(ulARGB);
    vRefreshEditor(*this);
}

// True means the id belongs here, even if nothing could be changed, for example because no item is
// selected; false leaves the message to the caller.
bool bHandleRemoteItemMethod(CCore& cCore, const CControlMessage& cMessage)
{
    if (bHandleTargetListMethod(cCore, cMessage))
        return true;
    CRemoteFileBasicPage* pcPage = pcEditedBasicPage(cCore);
    const int32_t lSelected = lSelection(cCore, CORE_METHOD_SELECT_PAGE_ITEM);
    // True also guarantees that pcPage is not null, which the delete and move cases rely on.
    const bool bSelected =
        pcPage != nullptr && lSelected >= 0 && static_cast<size_t>(lSelected) < pcPage->m_vItems.size();
    // Null unless the selected item is a gain change item; the gain cases below test it and
    // otherwise leave the data alone.
    auto* pcGains = dynamic_cast<CRemoteGainChangeItemData*>(pcSelectedItem(cCore));
    switch (cMessage.m_lParameter)
    {
    case CORE_METHOD_STORE_REMOTE_FILE:
    case CORE_METHOD_LOAD_REMOTE_FILE:
    case CORE_METHOD_DELETE_REMOTE_FILE:
        vRunStorageMethod(cCore, cMessage.m_lParameter);
        return true;
    case CORE_METHOD_ADD_PAGE_ITEM:
        if (pcPage != nullptr)
        {
            cCore.vShowAddPageItemMenu();
            vRefreshEditor(cCore);
        }
        return true;
    case CORE_METHOD_SELECT_ITEM_COLOUR:
        cCore.vShowColourPanel();
        return true;
    case CORE_METHOD_DELETE_PAGE_ITEM:
    {
        if (!bSelected)
            return true;
        pcPage->m_vItems.erase(pcPage->m_vItems.begin() + lSelected);
        const auto lCount = static_cast<int32_t>(pcPage->m_vItems.size());
        // Keeps the selection on the same position, which now holds the following item. Deleting
        // index 3 of 4 items selects 2, and deleting the last remaining item selects 0.
        vSetSelectedItem(cCore, lSelected < lCount ? lSelected : std::max(lCount - 1, 0));
        return true;
    }
    case CORE_METHOD_MOVE_PAGE_ITEM:
    {
        // A position outside the list moves nothing.
        if (!bSelected || cMessage.m_lValue < 0 || static_cast<size_t>(cMessage.m_lValue) >= pcPage->m_vItems.size())
            return true;
        // The value is the item's final position, counted after it has been taken out. Moving
        // index 0 to 2 in A B C D leaves B C D after the erase and gives B C A D. The bounds check
        // above keeps the insert position valid, as the shortened list may still be inserted into
        // at its end.
        std::unique_ptr<CRemoteControlItemData> pcItem = std::move(pcPage->m_vItems[static_cast<size_t>(lSelected)]);
        pcPage->m_vItems.erase(pcPage->m_vItems.begin() + lSelected);
        pcPage->m_vItems.insert(pcPage->m_vItems.begin() + cMessage.m_lValue, std::move(pcItem));
        vSetSelectedItem(cCore, cMessage.m_lValue);
        return true;
    }
    case CORE_METHOD_SET_ITEM_NAME:
        // Any existing page passes here, not just a basic one, and leads to a refresh. An empty
        // text keeps the item's old name.
        if (cCore.cGetRemoteFile().pcGetPage(lSelection(cCore, CORE_METHOD_SELECT_PAGE)) == nullptr)
            return true;
        if (CRemoteControlItemData* pcItem = pcSelectedItem(cCore); pcItem != nullptr && !cMessage.m_strText.bIsEmpty())
            pcItem->m_strName = cMessage.m_strText.strGetString();
        vRefreshEditor(cCore);
        return true;
    case CORE_METHOD_SET_GAIN_ITEM_MIN:
        // Gains arrive in m_lValue2. The new minimum must lie below the current maximum or it is
        // ignored; with a maximum of 0, -3500 is stored as -3000 and 100 is dropped.
        if (pcGains != nullptr && cMessage.m_lValue2 < pcGains->m_cSettings.m_lMaximum)
            pcGains->m_cSettings.m_lMinimum = std::max(cMessage.m_lValue2, MIN_GAIN);
        break;
    case CORE_METHOD_SET_GAIN_ITEM_MAX:
        // Ignored unless above the current minimum, then capped by the item's targets: with a
        // minimum of -3000, 2000 becomes 1500, or 0 with a matrix target.
        if (pcGains != nullptr && cMessage.m_lValue2 > pcGains->m_cSettings.m_lMinimum)
            pcGains->m_cSettings.m_lMaximum =
                std::min(cMessage.m_lValue2, bHasMatrixTarget(*pcGains) ? MAX_MATRIX_GAIN : MAX_GAIN);
        break;
    case CORE_METHOD_SET_GAIN_ITEM_OFFSET:
        if (pcGains != nullptr)
            pcGains->m_cSettings.m_lDisplayOffset = cMessage.m_lValue2;
        break;
    case CORE_METHOD_SET_GAIN_ITEM_PERCENT:
        // Sets or clears one bit and keeps the other flags; unlike the gains, the switch state
        // comes in m_lValue.
        if (pcGains != nullptr)
            pcGains->m_cSettings.m_lFlags =
                cMessage.m_lValue != 0 ? pcGains->m_cSettings.m_lFlags | CGainChangeSettings::DISPLAY_AS_PERCENTAGE
                                       : pcGains->m_cSettings.m_lFlags & ~CGainChangeSettings::DISPLAY_AS_PERCENTAGE;
        break;
    case CORE_METHOD_SET_GAIN_ITEM_INCREMENT:
    case CORE_METHOD_SET_GAIN_ITEM_MIN_MUTES:
        return true;
    case CORE_METHOD_SET_STATE_NAME:
        // m_lIndex picks the state within the selected source select item. An index out of range,
        // or another type of item, changes no name but still refreshes.
        if (auto* pcSources = dynamic_cast<CRemoteSourceSelectItemData*>(pcSelectedItem(cCore)))
            if (cMessage.m_lIndex >= 0 && static_cast<size_t>(cMessage.m_lIndex) < pcSources->m_vStates.size())
                pcSources->m_vStates[static_cast<size_t>(cMessage.m_lIndex)].m_strName =
                    cMessage.m_strText.strGetString();
        vRefreshEditor(cCore);
        return true;
    default:
        return false;
    }
    // Reached from the gain cases that break, including when the value was refused.
    if (pcGains != nullptr)
        cCore.vPostUIMessage(CORE_MESSAGE_REDRAW_MAIN_VIEW, 0, 0);
    return true;
}

bool bGetRemoteItemMethodValue(CCore& cCore, const CControlMessage& cMessage, CControlMessage& cAnswer)
{
    // The selection words are read through this same path: any other id answers false before reading them.
    if (bIsTargetListMethod(cMessage.m_lParameter))
    {
        cAnswer = CControlMessage();
        return true;
    }
    // An id must be listed here as well as in the switch below, or it is answered false before the
    // switch is reached.
    static constexpr int32_t ITEM_METHODS[] = {
        CORE_METHOD_SELECT_ITEM_COLOUR,      CORE_METHOD_STORE_REMOTE_FILE,    CORE_METHOD_LOAD_REMOTE_FILE,
        CORE_METHOD_DELETE_REMOTE_FILE,      CORE_METHOD_ADD_PAGE_ITEM,        CORE_METHOD_DELETE_PAGE_ITEM,
        CORE_METHOD_MOVE_PAGE_ITEM,          CORE_METHOD_GET_ITEM_NAME,        CORE_METHOD_SET_ITEM_NAME,
        CORE_METHOD_SET_STATE_NAME,          CORE_METHOD_SET_GAIN_ITEM_MIN,    CORE_METHOD_SET_GAIN_ITEM_MAX,
        CORE_METHOD_SET_GAIN_ITEM_INCREMENT, CORE_METHOD_SET_GAIN_ITEM_OFFSET, CORE_METHOD_SET_GAIN_ITEM_PERCENT,
        CORE_METHOD_SET_GAIN_ITEM_MIN_MUTES};
    // Must stay ahead of pcSelectedItem, which reads the selection words through the core and so
    // comes back into this function. Returning here for those ids is what ends the recursion.
    if (std::find(std::begin(ITEM_METHODS), std::end(ITEM_METHODS), cMessage.m_lParameter) == std::end(ITEM_METHODS))
        return false;
    const auto* pcGains = dynamic_cast<const CRemoteGainChangeItemData*>(pcSelectedItem(cCore));
    // Without a gain item the answers come from default settings, so the gain controls still get a
    // value.
    const CGainChangeSettings cSettings = pcGains != nullptr ? pcGains->m_cSettings : CGainChangeSettings{};
    // Starts from the request, so fields not set below, such as the index, carry over into the
    // answer. It returns true so that a case can return the call directly.
    const auto fnAnswer = [&](int32_t lKind, int32_t lValue, int32_t lValue2 = 0)
    {
        cAnswer = cMessage;
        cAnswer.m_lTarget = CControlBinding::TARGET_CORE;
        cAnswer.m_lValueKind = lKind;
        cAnswer.m_lValue = lValue;
        cAnswer.m_lValue2 = lValue2;
        cAnswer.m_strText = CXPString();
        return true;
    };
    switch (cMessage.m_lParameter)
    {
    case CORE_METHOD_STORE_REMOTE_FILE:
    case CORE_METHOD_LOAD_REMOTE_FILE:
    case CORE_METHOD_DELETE_REMOTE_FILE:
        return fnAnswer(VALUE_FLAG, 0);
    case CORE_METHOD_SELECT_ITEM_COLOUR:
        return fnAnswer(VALUE_FLAG, 1);
    case CORE_METHOD_ADD_PAGE_ITEM:
    case CORE_METHOD_DELETE_PAGE_ITEM:
        return fnAnswer(VALUE_MULTIPLE, 0);
    case CORE_METHOD_MOVE_PAGE_ITEM:
    case CORE_METHOD_SET_ITEM_NAME:
    case CORE_METHOD_SET_STATE_NAME:
        // A default message: these ids are handled but have no value to read.
        cAnswer = CControlMessage();
        return true;
    case CORE_METHOD_GET_ITEM_NAME:
    {
        // The name has to be filled in after this call, which clears the text. Without a selected
        // page the answer stays an empty string.
        fnAnswer(VALUE_STRING, 0);
        if (const CRemoteFileBasePage* pcPage =
                cCore.cGetRemoteFile().pcGetPage(lSelection(cCore, CORE_METHOD_SELECT_PAGE)))
            cAnswer.m_strText = pcPage->strGetItemName(static_cast<uint32_t>(cMessage.m_lIndex));
        return true;
    }
    // Gain values travel in m_lValue2, matching where the set messages expect them; m_lValue stays
    // 0.
    case CORE_METHOD_SET_GAIN_ITEM_MIN:
        return fnAnswer(VALUE_GAIN, 0, cSettings.m_lMinimum);
    case CORE_METHOD_SET_GAIN_ITEM_MAX:
        return fnAnswer(VALUE_GAIN, 0, cSettings.m_lMaximum);
    case CORE_METHOD_SET_GAIN_ITEM_INCREMENT:
        return fnAnswer(VALUE_MULTIPLE, cSettings.m_lIncrement);
    case CORE_METHOD_SET_GAIN_ITEM_OFFSET:
        return fnAnswer(VALUE_GAIN, 0, cSettings.m_lDisplayOffset);
    case CORE_METHOD_SET_GAIN_ITEM_PERCENT:
        return fnAnswer(VALUE_FLAG, cSettings.m_lFlags & CGainChangeSettings::DISPLAY_AS_PERCENTAGE);
    case CORE_METHOD_SET_GAIN_ITEM_MIN_MUTES:
        return fnAnswer(VALUE_FLAG, (cSettings.m_lFlags & CGainChangeSettings::MINIMUM_VALUE_MUTES) != 0 ? 1 : 0);
    default:
        return false;
    }
}

// The return value tells whether the id is known here, and bEnabled holds the answer. When false
// is returned, bEnabled has not been written.
bool bIsRemoteItemMethodEnabled(CCore& cCore, const CControlMessage& cMessage, bool& bEnabled)
{
    std::vector<CDevice*> cStorage;
    cCore.vCollectWallPanelSourceDevices(cStorage);
    // The common condition for the target lists, gain settings and storage actions: the core is
    // online and at least one wall panel source device was collected.
    const bool bRuleE = cCore.bIsOnline() && !cStorage.empty();
    const int32_t lStorageID = lSelection(cCore, CORE_METHOD_SELECT_REMOTE_FILE_DEVICE);
    CDevice* pcStorage = cCore.pcFindDevice(static_cast<uint32_t>(lStorageID));
    if (bIsTargetListMethod(cMessage.m_lParameter))
    {
        bEnabled = bRuleE;
        return true;
    }
    switch (cMessage.m_lParameter)
    {
    case CORE_METHOD_SELECT_ITEM_COLOUR:
        bEnabled = true;
        return true;
    case CORE_METHOD_STORE_REMOTE_FILE:
        // An id of 0 counts as no device chosen. Storing does not need a file on the device, while
        // loading and deleting below do.
        bEnabled = bRuleE && lStorageID != 0;
        return true;
    case CORE_METHOD_LOAD_REMOTE_FILE:
    case CORE_METHOD_DELETE_REMOTE_FILE:
        bEnabled = bRuleE && lStorageID != 0 && pcStorage != nullptr && pcStorage->bHasRemoteFile();
        return true;
    case CORE_METHOD_ADD_PAGE_ITEM:
    case CORE_METHOD_DELETE_PAGE_ITEM:
        // Depends on the page alone, so it also holds offline and when the page has no items.
        bEnabled = pcEditedBasicPage(cCore) != nullptr;
        return true;
    case CORE_METHOD_SET_GAIN_ITEM_MIN:
    case CORE_METHOD_SET_GAIN_ITEM_MAX:
    case CORE_METHOD_SET_GAIN_ITEM_INCREMENT:
    case CORE_METHOD_SET_GAIN_ITEM_OFFSET:
    case CORE_METHOD_SET_GAIN_ITEM_PERCENT:
    case CORE_METHOD_SET_GAIN_ITEM_MIN_MUTES:
        bEnabled = bRuleE;
        return true;
    case CORE_METHOD_MOVE_PAGE_ITEM:
    case CORE_METHOD_GET_ITEM_NAME:
    case CORE_METHOD_SET_ITEM_NAME:
    case CORE_METHOD_SET_STATE_NAME:
        bEnabled = false;
        return true;
    default:
        return false;
    }
}

/*
 * Plays the user for code that opens alerts, dialogs, panels and menus. The test first queues its
 * answers through the vAnswer methods, which put typed entries into one script; a window that
 * needs an answer then takes the front entry through tTakeAnswer. Where a window works on a model,
 * the entry is a function that is run on that model. Requests are also kept in public lists for
 * the test to look at afterwards. Only the events are under the mutex, so the script and those
 * lists must be used from one thread at a time.
 */
#include "support/CScriptedWindowServices.h"

#include "devices/CDeviceMutex.h"

#include <gtest/gtest.h>

namespace
{
// Takes an int because EKind is private to the class and cannot be named out here.
const char* pchKindName(int iKind)
{
    // Indexed by the value of EKind, so both must keep the same order: POPUP_MENU has value 7 and
    // finds "pop-up menu". A new kind needs its name at the same place, or the names after it
    // shift.
    static const char* const apchNames[] = {"question",
                                            "go-online dialog",
                                            "PIN dialog",
                                            "global preset dialog",
                                            "password dialog",
                                            "open panel",
                                            "save panel",
                                            "pop-up menu",
                                            "firmware-load dialog",
                                            "locking-options dialog",
                                            "locked-preset dialog",
                                            "progress window",
                                            "link matrix"};
    return apchNames[iKind];
}

// Whatever waits for the user must never hold a device: the unit's handlers would wait as long.
void vExpectNoDeviceHeld(const char* pchKind, const std::string& strShown)
{
    // Looks at the calling thread only. The failure does not stop the test, so the window still
    // gets its answer.
    if (CDeviceMutex::bAnyHeldByThisThread())
        ADD_FAILURE() << "the " << pchKind << " \"" << strShown << "\" was shown while a device mutex was held";
}
} // namespace

CScriptedWindowServices::~CScriptedWindowServices()
{
    // One window that never opens also blocks the entries queued behind it, so a single cause can
    // bring several of these failures; the first one is the place to start.
    for (const CScriptEntry& cEntry : m_cScript)
        ADD_FAILURE() << "the " << pchKindName(static_cast<int>(cEntry.eKind)) << " \"" << cEntry.strExpected
                      << "\" was scripted but never shown";
}

void CScriptedWindowServices::vHandleEvent(const CUIEvent& cEvent)
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    m_cEvents.push_back(cEvent);
}

void CScriptedWindowServices::vRunDelegateAction(EDelegateAction eAction)
{
    m_cDelegateActions.push_back(eAction);
}

void CScriptedWindowServices::vShowAlert(const std::string& strMessage, const std::string& strInformative)
{
    // Checked here because an alert takes no script entry and so does not pass through
    // tTakeAnswer.
    vExpectNoDeviceHeld("alert", strInformative);
    m_cAlerts.push_back({strMessage, strInformative, {"OK"}});
}

std::vector<std::string> CScriptedWindowServices::vecTakeAlertTexts()
{
    std::vector<std::string> vecTexts;
    for (const CQuestion& cAlert : m_cAlerts)
        vecTexts.push_back(cAlert.strInformative.empty() ? cAlert.strMessage : cAlert.strInformative);
    m_cAlerts.clear();
    return vecTexts;
}

uint32_t CScriptedWindowServices::ulAskQuestion(const CQuestion& cQuestion)
{
    // Recorded before the script is asked, so an unexpected question is in the list as well.
    m_cQuestions.push_back(cQuestion);
    // Unexpected questions end with their last button, the cancelling one.
    const auto ulCancel =
        static_cast<uint32_t>(FIRST_BUTTON + (cQuestion.cButtons.empty() ? 0 : cQuestion.cButtons.size() - 1));
    // Three buttons give FIRST_BUTTON + 2. No buttons give FIRST_BUTTON itself, since size() - 1
    // would wrap around.
    return tTakeAnswer<uint32_t>(EKind::QUESTION, cQuestion.strInformative, ulCancel);
}

CGoOnlineAnswer CScriptedWindowServices::cRunGoOnlineDialog()
{
    return tTakeAnswer(EKind::GO_ONLINE_DIALOG, "", CGoOnlineAnswer());
}

CPinDialogAnswer CScriptedWindowServices::cRunPinDialog(const CPinDialogRequest& cRequest)
{
    m_cPinDialogs.push_back(cRequest);
    // Runs before the script is looked at, so the function can still queue the answer to this very
    // dialog with vAnswerPinDialog.
    if (m_fnOnPinDialog)
        m_fnOnPinDialog(cRequest);
    return tTakeAnswer(EKind::PIN_DIALOG, cRequest.strLabel, CPinDialogAnswer());
}

CGlobalPresetAnswer CScriptedWindowServices::cRunGlobalPresetDialog()
{
    return tTakeAnswer(EKind::GLOBAL_PRESET_DIALOG, "", CGlobalPresetAnswer());
}

CPasswordDialogAnswer CScriptedWindowServices::cRunPasswordDialog()
{
    return tTakeAnswer(EKind::PASSWORD_DIALOG, "", CPasswordDialogAnswer());
}

std::wstring CScriptedWindowServices::strRunOpenPanel(const CFilePanelRequest& cRequest)
{
    m_cOpenPanels.push_back(cRequest);
    // The empty path is the cancel answer, so a test scripts a cancelled panel by queuing an empty
    // path.
    return tTakeAnswer(EKind::OPEN_PANEL, "", std::wstring());
}

std::wstring CScriptedWindowServices::strRunSavePanel(const CFilePanelRequest& cRequest)
{
    m_cSavePanels.push_back(cRequest);
    return tTakeAnswer(EKind::SAVE_PANEL, "", std::wstring());
}

std::optional<int32_t> CScriptedWindowServices::lRunPopupMenu(const CPopupMenuRequest& cRequest)
{
    m_cPopupMenus.push_back(cRequest);
    // vAnswerPopupMenu queues no expected text, so the title is not compared and serves the
    // failure messages only.
    return tTakeAnswer(EKind::POPUP_MENU, cRequest.strTitle, std::optional<int32_t>());
}

uint32_t CScriptedWindowServices::ulRunFirmwareLoadDialog(CFirmwareLoader& cLoader)
{
    const FirmwareLoadScript fnScript = tTakeAnswer(EKind::FIRMWARE_LOAD_DIALOG, "", FirmwareLoadScript());
    // An unexpected dialog yields an empty function, which would throw if called. The entry has
    // left the script by now, so the function may itself open windows that take the entries after
    // it.
    return fnScript ? fnScript(cLoader) : 0;
}

uint32_t CScriptedWindowServices::ulRunLockingOptionsDialog(const CLockingOptionsRequest& cRequest)
{
    m_cLockingOptionsDialogs.push_back(cRequest);
    // Without a matching entry the caller gets back the flags it passed in, unchanged.
    return tTakeAnswer(EKind::LOCKING_OPTIONS_DIALOG, "", cRequest.ulRestrictionFlags);
}

CLockedPresetAnswer CScriptedWindowServices::cRunLockedPresetDialog(CLockedPresetEditor& cEditor)
{
    const LockedPresetScript fnScript = tTakeAnswer(EKind::LOCKED_PRESET_DIALOG, "", LockedPresetScript());
    return fnScript ? fnScript(cEditor) : CLockedPresetAnswer();
}

uint32_t CScriptedWindowServices::ulRunProgressDialog(CProgressDialogSlot& cSlot)
{
    const ProgressDialogScript fnScript = tTakeAnswer(EKind::PROGRESS_DIALOG, "", ProgressDialogScript());
    return fnScript ? fnScript(cSlot) : 0;
}

uint32_t CScriptedWindowServices::ulRunModuleChannelAssign(const CModuleAssignRequest& cRequest)
{
    // Uses no script entry, so it can open at any point without upsetting the order of the others.
    m_cModuleAssignDialogs.push_back(cRequest);
    return 0;
}

uint32_t CScriptedWindowServices::ulRunLinkMatrix(const CLinkMatrixRequest& cRequest)
{
    const LinkMatrixScript fnScript = tTakeAnswer(EKind::LINK_MATRIX, "", LinkMatrixScript());
    // The request is not recorded, so the test's function is the place to check what it holds.
    return fnScript ? fnScript(cRequest) : 0;
}

void CScriptedWindowServices::vAnswerLinkMatrix(LinkMatrixScript fnScript)
{
    vAddEntry(EKind::LINK_MATRIX, "", std::move(fnScript));
}

void CScriptedWindowServices::vAnswerProgressDialog(ProgressDialogScript fnScript)
{
    // The parameter's exact type decides which alternative of the variant is held, and tTakeAnswer
    // must ask for that same type.
    vAddEntry(EKind::PROGRESS_DIALOG, "", std::move(fnScript));
}

void CScriptedWindowServices::vAnswerFirmwareLoadDialog(FirmwareLoadScript fnScript)
{
    vAddEntry(EKind::FIRMWARE_LOAD_DIALOG, "", std::move(fnScript));
}

void CScriptedWindowServices::vAnswerLockingOptionsDialog(uint32_t ulResult)
{
    // Held as uint32_t just like a question's button; only the kind tells the two apart.
    vAddEntry(EKind::LOCKING_OPTIONS_DIALOG, "", ulResult);
}

void CScriptedWindowServices::vAnswerLockedPresetDialog(LockedPresetScript fnScript)
{
    vAddEntry(EKind::LOCKED_PRESET_DIALOG, "", std::move(fnScript));
}

void CScriptedWindowServices::vAnswerQuestion(const std::string& strInformative, uint32_t ulButton)
{
    vAddEntry(EKind::QUESTION, strInformative, ulButton);
}

void CScriptedWindowServices::vAnswerGoOnlineDialog(const CGoOnlineAnswer& cAnswer)
{
    vAddEntry(EKind::GO_ONLINE_DIALOG, "", cAnswer);
}

void CScriptedWindowServices::vAnswerPinDialog(const std::string& strLabel, const CPinDialogAnswer& cAnswer)
{
    vAddEntry(EKind::PIN_DIALOG, strLabel, cAnswer);
}

void CScriptedWindowServices::vAnswerGlobalPresetDialog(const CGlobalPresetAnswer& cAnswer)
{
    vAddEntry(EKind::GLOBAL_PRESET_DIALOG, "", cAnswer);
}

void CScriptedWindowServices::vAnswerPasswordDialog(const CPasswordDialogAnswer& cAnswer)
{
    vAddEntry(EKind::PASSWORD_DIALOG, "", cAnswer);
}

void CScriptedWindowServices::vAnswerOpenPanel(const std::wstring& strPath)
{
    vAddEntry(EKind::OPEN_PANEL, "", strPath);
}

void CScriptedWindowServices::vAnswerSavePanel(const std::wstring& strPath)
{
    vAddEntry(EKind::SAVE_PANEL, "", strPath);
}

void CScriptedWindowServices::vAnswerPopupMenu(std::optional<int32_t> lTag)
{
    // An empty optional gives the same result as the cancel answer, but as an expected one, so the
    // test does not fail.
    vAddEntry(EKind::POPUP_MENU, "", lTag);
}

std::vector<uint32_t> CScriptedWindowServices::cEventCodes() const
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    std::vector<uint32_t> cCodes;
    for (const CUIEvent& cEvent : m_cEvents)
        cCodes.push_back(cEvent.ulCode);
    return cCodes;
}

std::vector<CUIEvent> CScriptedWindowServices::cEvents() const
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    // A copy, so the caller can walk through it while more events arrive.
    return m_cEvents;
}

void CScriptedWindowServices::vClearEvents()
{
    std::lock_guard<std::mutex> cLock(m_cMutex);
    m_cEvents.clear();
}

void CScriptedWindowServices::vAddEntry(EKind eKind, const std::string& strExpected, CAnswer cAnswer)
{
    m_cScript.push_back({eKind, strExpected, std::move(cAnswer)});
}

// Private, with its calls all in this file, which is why the template can be defined here; a call
// from another source file would find no body to instantiate.
template <typename T> T CScriptedWindowServices::tTakeAnswer(EKind eKind, const std::string& strShown, T tCancel)
{
    vExpectNoDeviceHeld(pchKindName(static_cast<int>(eKind)), strShown);
    // Only the front entry counts, even if one further back would match. The check for an empty
    // script must come first, as front() needs an element.
    const bool bExpected = !m_cScript.empty() && m_cScript.front().eKind == eKind &&
                           (m_cScript.front().strExpected.empty() || m_cScript.front().strExpected == strShown);
    if (!bExpected)
    {
        ADD_FAILURE() << "unexpected " << pchKindName(static_cast<int>(eKind)) << " \"" << strShown << "\"";
        // The front entry stays queued. If a PIN dialog is scripted and a question comes first,
        // the question gets tCancel and the PIN dialog after it still finds its answer.
        return tCancel;
    }
    // T comes from the cancel value and must be the type the vAnswer method stored for this kind;
    // otherwise std::get throws. The copy is made before pop_front destroys the entry.
    T tAnswer = std::get<T>(m_cScript.front().cAnswer);
    m_cScript.pop_front();
    return tAnswer;
}

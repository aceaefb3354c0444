#pragma once

#include "platform/CPlatformServices.h"

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

// The window system for model tests. Records every event delivered and every alert, question, dialog, panel
// and menu shown, and answers them from a script in order. Anything modal the script does not expect next
// fails the test and gets the cancel answer; script entries left at the end fail it too.
class CScriptedWindowServices : public CWindowServices
{
public:
    ~CScriptedWindowServices() override;

    void vHandleEvent(const CUIEvent& cEvent) override;
    void vRunDelegateAction(EDelegateAction eAction) override;
    // Recorded; nothing opens.
    void vShowColourPanel(const CPopupAnchor& cAnchor) override { m_cColourPanels.push_back(cAnchor); }
    void vShowAlert(const std::string& strMessage, const std::string& strInformative) override;
    uint32_t ulAskQuestion(const CQuestion& cQuestion) override;
    CGoOnlineAnswer cRunGoOnlineDialog() override;
    CPinDialogAnswer cRunPinDialog(const CPinDialogRequest& cRequest) override;
    CGlobalPresetAnswer cRunGlobalPresetDialog() override;
    CPasswordDialogAnswer cRunPasswordDialog() override;
    std::wstring strRunOpenPanel(const CFilePanelRequest& cRequest) override;
    std::wstring strRunSavePanel(const CFilePanelRequest& cRequest) override;
    std::optional<int32_t> lRunPopupMenu(const CPopupMenuRequest& cRequest) override;
    bool bIsShiftKeyDown() override { return m_bShiftKeyDown; }
    uint32_t ulRunFirmwareLoadDialog(CFirmwareLoader& cLoader) override;
    uint32_t ulRunLockingOptionsDialog(const CLockingOptionsRequest& cRequest) override;
    CLockedPresetAnswer cRunLockedPresetDialog(CLockedPresetEditor& cEditor) override;
    uint32_t ulRunProgressDialog(CProgressDialogSlot& cSlot) override;
    uint32_t ulRunLinkMatrix(const CLinkMatrixRequest& cRequest) override;
    // Recorded and closed at once with 0.
    uint32_t ulRunModuleChannelAssign(const CModuleAssignRequest& cRequest) override;

    // The script. A question is recognised by its informative text, the PIN dialog by its label.
    void vAnswerQuestion(const std::string& strInformative, uint32_t ulButton);
    void vAnswerGoOnlineDialog(const CGoOnlineAnswer& cAnswer);
    void vAnswerPinDialog(const std::string& strLabel, const CPinDialogAnswer& cAnswer);
    void vAnswerGlobalPresetDialog(const CGlobalPresetAnswer& cAnswer);
    void vAnswerPasswordDialog(const CPasswordDialogAnswer& cAnswer);
    void vAnswerOpenPanel(const std::wstring& strPath);
    void vAnswerSavePanel(const std::wstring& strPath);
    void vAnswerPopupMenu(std::optional<int32_t> lTag);
    // The windows that work on a model of their own are played by the test's function, which presses what a
    // user would and answers the window's result.
    using FirmwareLoadScript = std::function<uint32_t(CFirmwareLoader&)>;
    using LockedPresetScript = std::function<CLockedPresetAnswer(CLockedPresetEditor&)>;
    void vAnswerFirmwareLoadDialog(FirmwareLoadScript fnScript);
    void vAnswerLockingOptionsDialog(uint32_t ulResult);
    void vAnswerLockedPresetDialog(LockedPresetScript fnScript);
    using ProgressDialogScript = std::function<uint32_t(CProgressDialogSlot&)>;
    void vAnswerProgressDialog(ProgressDialogScript fnScript);
    using LinkMatrixScript = std::function<uint32_t(const CLinkMatrixRequest&)>;
    void vAnswerLinkMatrix(LinkMatrixScript fnScript);

    // The codes of the events delivered so far, in order; vClearEvents forgets them.
    std::vector<uint32_t> cEventCodes() const;
    std::vector<CUIEvent> cEvents() const;
    void vClearEvents();

    std::vector<EDelegateAction> m_cDelegateActions;
    // Alerts are recorded as questions with the one button "OK".
    std::vector<CQuestion> m_cAlerts;
    // The text of each alert shown so far (its informative text, else its message), forgetting them.
    std::vector<std::string> vecTakeAlertTexts();
    std::vector<CQuestion> m_cQuestions;
    std::vector<CPinDialogRequest> m_cPinDialogs;
    std::vector<CFilePanelRequest> m_cOpenPanels;
    std::vector<CFilePanelRequest> m_cSavePanels;
    std::vector<CPopupMenuRequest> m_cPopupMenus;
    std::vector<CPopupAnchor> m_cColourPanels;
    std::vector<CLockingOptionsRequest> m_cLockingOptionsDialogs;
    std::vector<CModuleAssignRequest> m_cModuleAssignDialogs;
    // Run with each PIN dialog's request before it is answered, as a user acting in the dialog would.
    std::function<void(const CPinDialogRequest&)> m_fnOnPinDialog;
    // What bIsShiftKeyDown answers.
    bool m_bShiftKeyDown = false;

private:
    enum class EKind
    {
        QUESTION,
        GO_ONLINE_DIALOG,
        PIN_DIALOG,
        GLOBAL_PRESET_DIALOG,
        PASSWORD_DIALOG,
        OPEN_PANEL,
        SAVE_PANEL,
        POPUP_MENU,
        FIRMWARE_LOAD_DIALOG,
        LOCKING_OPTIONS_DIALOG,
        LOCKED_PRESET_DIALOG,
        PROGRESS_DIALOG,
        LINK_MATRIX
    };
    using CAnswer = std::variant<uint32_t, CGoOnlineAnswer, CPinDialogAnswer, CGlobalPresetAnswer,
                                 CPasswordDialogAnswer, std::wstring, std::optional<int32_t>, FirmwareLoadScript,
                                 LockedPresetScript, ProgressDialogScript, LinkMatrixScript>;
    struct CScriptEntry
    {
        EKind eKind;
        // The text the request must show; empty matches any.
        std::string strExpected;
        CAnswer cAnswer;
    };

    void vAddEntry(EKind eKind, const std::string& strExpected, CAnswer cAnswer);
    template <typename T> T tTakeAnswer(EKind eKind, const std::string& strShown, T tCancel);

    mutable std::mutex m_cMutex;
    std::vector<CUIEvent> m_cEvents;
    std::deque<CScriptEntry> m_cScript;
};

#pragma once

#include "platform/CPlatformServices.h"

#include <QFlags>
#include <Qt>
#include <functional>

// The window system on Qt Widgets. Alerts and questions are application-modal message boxes; the shell
// installs the handlers of core events and delegate actions and the dialogs it has built. Dialogs without an
// installed window answer as if cancelled.
//
// Everything modal runs on the main thread. Asked from another thread, an alert and a delegate action are
// posted to the main thread; a question, dialog, file panel or menu answers as cancelled at once, since
// waiting there for the user could block the thread against a lock the main thread needs.
class QMessageBox;

// Dresses a message box as a Linux alert: the application's name as its window title, the message as its text with
// the icon of its kind (a warning, an error, a question of several buttons, else information), the informative
// text below it.
void vDressAlert(QMessageBox& cBox, const std::string& strMessage, const std::string& strInformative, size_t ulButtons);

class CQtWindowServices : public CWindowServices
{
public:
    using EventHandler = std::function<void(const CUIEvent&)>;
    using DelegateHandler = std::function<void(EDelegateAction)>;
    using GoOnlineDialog = std::function<CGoOnlineAnswer()>;
    using PinDialog = std::function<CPinDialogAnswer(const CPinDialogRequest&)>;
    using GlobalPresetDialog = std::function<CGlobalPresetAnswer()>;
    using PasswordDialog = std::function<CPasswordDialogAnswer()>;

    // Without a handler, events and delegate actions are dropped.
    void vSetEventHandler(EventHandler fnHandler) { m_fnEventHandler = std::move(fnHandler); }
    void vSetDelegateHandler(DelegateHandler fnHandler) { m_fnDelegateHandler = std::move(fnHandler); }
    void vSetGoOnlineDialog(GoOnlineDialog fnDialog) { m_fnGoOnlineDialog = std::move(fnDialog); }
    void vSetPinDialog(PinDialog fnDialog) { m_fnPinDialog = std::move(fnDialog); }
    void vSetGlobalPresetDialog(GlobalPresetDialog fnDialog) { m_fnGlobalPresetDialog = std::move(fnDialog); }
    void vSetPasswordDialog(PasswordDialog fnDialog) { m_fnPasswordDialog = std::move(fnDialog); }

    void vHandleEvent(const CUIEvent& cEvent) override;
    void vRunDelegateAction(EDelegateAction eAction) override;
    // The view that takes the colour is the anchor's, else the one holding the keyboard focus, else the first of
    // the active window. Off the main thread the anchor is dropped: its view may be gone by the time it runs.
    void vShowColourPanel(const CPopupAnchor& cAnchor) override;
    void vShowAlert(const std::string& strMessage, const std::string& strInformative) override;
    uint32_t ulAskQuestion(const CQuestion& cQuestion) override;
    CGoOnlineAnswer cRunGoOnlineDialog() override;
    CPinDialogAnswer cRunPinDialog(const CPinDialogRequest& cRequest) override;
    CGlobalPresetAnswer cRunGlobalPresetDialog() override;
    CPasswordDialogAnswer cRunPasswordDialog() override;
    std::wstring strRunOpenPanel(const CFilePanelRequest& cRequest) override;
    std::wstring strRunSavePanel(const CFilePanelRequest& cRequest) override;
    std::optional<int32_t> lRunPopupMenu(const CPopupMenuRequest& cRequest) override;
    // The Shift of the input event being handled (CQtInputEventScope), else that of the keyboard as Qt last saw
    // it.
    bool bIsShiftKeyDown() override;
    // As the desktop sets them for every Qt program.
    int32_t lGetWheelScrollLines() override;

    // ---- Device set-up dialogs ----
    using DeviceDialog = std::function<uint32_t(uint32_t ulDeviceID)>;
    void vSetRoutingWizardDialog(DeviceDialog fnDialog) { m_fnRoutingWizardDialog = std::move(fnDialog); }
    uint32_t ulRunRoutingWizard(uint32_t ulDeviceID) override;
    using ModuleAssignDialog = std::function<uint32_t(const CModuleAssignRequest&)>;
    void vSetModuleAssignDialog(ModuleAssignDialog fnDialog) { m_fnModuleAssignDialog = std::move(fnDialog); }
    uint32_t ulRunModuleChannelAssign(const CModuleAssignRequest& cRequest) override;
    using LinkMatrixDialog = std::function<uint32_t(const CLinkMatrixRequest&)>;
    void vSetLinkMatrixDialog(LinkMatrixDialog fnDialog) { m_fnLinkMatrixDialog = std::move(fnDialog); }
    uint32_t ulRunLinkMatrix(const CLinkMatrixRequest& cRequest) override;
    // ---- end of device set-up dialogs ----
    // ---- FIR configuration window ----
    using FIRConfigDialog = std::function<uint32_t(const CFIRConfigRequest&)>;
    void vSetFIRConfigDialog(FIRConfigDialog fnDialog) { m_fnFIRConfigDialog = std::move(fnDialog); }
    uint32_t ulRunFIRConfig(const CFIRConfigRequest& cRequest) override;
    // ---- end of FIR configuration window ----
    // ---- Firmware load, locking options and locked presets ----
    using FirmwareLoadDialog = std::function<uint32_t(CFirmwareLoader&)>;
    using LockingOptionsDialog = std::function<uint32_t(const CLockingOptionsRequest&)>;
    using LockedPresetDialog = std::function<CLockedPresetAnswer(CLockedPresetEditor&)>;
    void vSetFirmwareLoadDialog(FirmwareLoadDialog fnDialog) { m_fnFirmwareLoadDialog = std::move(fnDialog); }
    void vSetLockingOptionsDialog(LockingOptionsDialog fnDialog) { m_fnLockingOptionsDialog = std::move(fnDialog); }
    void vSetLockedPresetDialog(LockedPresetDialog fnDialog) { m_fnLockedPresetDialog = std::move(fnDialog); }
    uint32_t ulRunFirmwareLoadDialog(CFirmwareLoader& cLoader) override;
    uint32_t ulRunLockingOptionsDialog(const CLockingOptionsRequest& cRequest) override;
    CLockedPresetAnswer cRunLockedPresetDialog(CLockedPresetEditor& cEditor) override;
    // ---- end of firmware load, locking options and locked presets ----
    // ---- Progress of work a unit confirms ----
    using ProgressDialog = std::function<uint32_t(CProgressDialogSlot&)>;
    void vSetProgressDialog(ProgressDialog fnDialog) { m_fnProgressDialog = std::move(fnDialog); }
    uint32_t ulRunProgressDialog(CProgressDialogSlot& cSlot) override;
    // ---- end of progress of work a unit confirms ----

private:
    EventHandler m_fnEventHandler;
    DelegateHandler m_fnDelegateHandler;
    GoOnlineDialog m_fnGoOnlineDialog;
    DeviceDialog m_fnRoutingWizardDialog;
    ModuleAssignDialog m_fnModuleAssignDialog;
    LinkMatrixDialog m_fnLinkMatrixDialog;
    PinDialog m_fnPinDialog;
    GlobalPresetDialog m_fnGlobalPresetDialog;
    PasswordDialog m_fnPasswordDialog;
    FIRConfigDialog m_fnFIRConfigDialog;
    FirmwareLoadDialog m_fnFirmwareLoadDialog;
    LockingOptionsDialog m_fnLockingOptionsDialog;
    LockedPresetDialog m_fnLockedPresetDialog;
    ProgressDialog m_fnProgressDialog;
};

// While it lives, the input event with these modifiers is the one being handled.
class CQtInputEventScope
{
public:
    explicit CQtInputEventScope(Qt::KeyboardModifiers eModifiers);
    ~CQtInputEventScope();
    CQtInputEventScope(const CQtInputEventScope&) = delete;
    CQtInputEventScope& operator=(const CQtInputEventScope&) = delete;

private:
    const CQtInputEventScope* m_pcOuter;
    Qt::KeyboardModifiers m_eModifiers;

    friend class CQtWindowServices;
};

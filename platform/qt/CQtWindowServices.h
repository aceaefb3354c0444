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
class CQtWindowServices : public CWindowServices
{
public:
    using EventHandler = std::function<void(const CUIEvent&)>;
    using DelegateHandler = std::function<void(EDelegateAction)>;
    using GoOnlineDialog = std::function<CGoOnlineAnswer()>;

    // Without a handler, events and delegate actions are dropped.
    void vSetEventHandler(EventHandler fnHandler) { m_fnEventHandler = std::move(fnHandler); }
    void vSetDelegateHandler(DelegateHandler fnHandler) { m_fnDelegateHandler = std::move(fnHandler); }
    void vSetGoOnlineDialog(GoOnlineDialog fnDialog) { m_fnGoOnlineDialog = std::move(fnDialog); }

    void vHandleEvent(const CUIEvent& cEvent) override;
    void vRunDelegateAction(EDelegateAction eAction) override;
    void vShowAlert(const std::string& strMessage, const std::string& strInformative) override;
    uint32_t ulAskQuestion(const CQuestion& cQuestion) override;
    CGoOnlineAnswer cRunGoOnlineDialog() override;
    CPinDialogAnswer cRunPinDialog(const CPinDialogRequest&) override { return CPinDialogAnswer(); }
    CGlobalPresetAnswer cRunGlobalPresetDialog() override { return CGlobalPresetAnswer(); }
    std::wstring strRunOpenPanel(const CFilePanelRequest& cRequest) override;
    std::wstring strRunSavePanel(const CFilePanelRequest& cRequest) override;
    std::optional<int32_t> lRunPopupMenu(const CPopupMenuRequest& cRequest) override;
    // The Shift of the input event being handled (CQtInputEventScope), else that of the keyboard as Qt last saw
    // it.
    bool bIsShiftKeyDown() override;

private:
    EventHandler m_fnEventHandler;
    DelegateHandler m_fnDelegateHandler;
    GoOnlineDialog m_fnGoOnlineDialog;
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

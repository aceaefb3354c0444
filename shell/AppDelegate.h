#pragma once

#include "shell/CoreEventHandlers.h"

#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CBaseControlPanel;
class CCore;
class ControlPanel;
class ExceptionDelegate;
class MainView;
class MainWindowController;
class MatchDeviceWindowController;
class QMenu;

// The application's delegate: it creates and owns the one core, the main window and the control panel
// windows, handles the core events, runs the timers, carries out the menu commands and ends the application.
class AppDelegate : public QObject, public CoreEventHandlers
{
    Q_OBJECT

public:
    using CoreFactory = std::function<std::unique_ptr<CCore>()>;

    // Creates the core. When that fails the user is told "Error initialising app" and bHasInitError() answers
    // true; nothing else of the start-up runs.
    explicit AppDelegate(const CoreFactory& fnCreateCore = {});
    ~AppDelegate() override;

    // The rest of the start-up: the exception handler, the Device menu, the views' panels, the preferences,
    // the most recent document when asked for, the timers; then the main window shows. False after an
    // initialisation error.
    bool bFinishLaunching();
    bool bHasInitError() const { return m_bInitError; }

    // The Quit path: ends the event loop once bApplicationShouldTerminate agrees.
    void vTerminate();
    // True at once after an initialisation error; otherwise what the save question answers.
    bool bApplicationShouldTerminate();
    // Deletes the core; the core stops its communications first.
    void vApplicationWillTerminate();

    CCore* pcGetCore() const { return m_pcCore.get(); }
    MainWindowController* pcGetMainWindow() const { return m_pcMainWindow.get(); }
    MainView* pcGetMainView() const;

    // Main window.
    // Shows the core's current main panel in the main view.
    void OnSetMainWindowPanel();
    void redraw();

    // Control panel windows, in the order they were opened.
    void createControlPanel(CBaseControlPanel* pcPanel);
    void removePanel(ControlPanel* pcWindow);
    const std::vector<ControlPanel*>& cGetControlPanels() const { return m_cControlPanels; }
    // The first window that shows the panel with this id, or null.
    ControlPanel* pcFindControlPanel(uint64_t ulPanelID) const;

    // Document commands; each answers whether it went through.
    bool OnFileNew();
    bool OnFileOpen();
    bool OnFileOpenRecent(const std::wstring& strPath);
    // A document the desktop hands to the program, on its command line or through a later start: opened as Open
    // Recent opens one, the save question first, once no modal window is up. The main window comes forward;
    // online, nothing opens and the user is told why.
    void vOpenHandedDocument(const QString& strPath);
    // Brings the main window to the front, for a later start without a document.
    void vBringForward();
    bool OnFileSave();
    bool OnFileSaveAs();
    // The save question; true when the document may be closed.
    bool closeFile();
    // The save panel; true when a file was chosen and the document written to it.
    bool fileSaveAsDlg();
    void setTitle();
    void setTitleToUntitled();

    // Device menu.
    // Puts a submenu of models for each family, then one of the wall panels, before the menu's first item.
    void buildDeviceMenu(QMenu* pcMenu);
    // Pops the models up as a menu and adds a device of the one chosen.
    void OnDeviceMenu();
    void createDevice(int32_t lTypeCode);
    // Online when offline, offline when online.
    void goOnline();

    // The preferences dialog; a saved answer goes to the core and the preferences file and takes effect at once.
    void showPreferencesDialog();
    // Redraws every control panel window.
    void vRedrawAllOpenPanels();

    // Sets the enabled state and titles of the menu items from the core's state.
    void validateMenuItems();

    // Core events.
    void OnHandleCoreMessageAddDevice(const CUIEvent& cEvent) override;
    void OnHandleCoreMessageDeleteDevice(const CUIEvent& cEvent) override;
    void OnHandleCoreMessageShowDeviceControlPanel(const CUIEvent& cEvent) override;
    void OnHandleCoreMessageCloseProcObjControlPanel(const CUIEvent& cEvent) override;
    void OnHandleCoreMessageRedrawPanelAll(const CUIEvent& cEvent) override;
    void OnHandleCoreMessageRedrawPanelRect(const CUIEvent& cEvent) override;
    void OnHandleCoreMessageDeviceOffline(const CUIEvent& cEvent) override;
    void OnHandleCoreMessageMultiUpdateParameter(const CUIEvent& cEvent) override;
    void OnHandleCoreMessageMeterUpdateParameter(const CUIEvent& cEvent) override;
    void OnHandleCoreMessageUpdateSysMonMeters(const CUIEvent& cEvent) override;
    void OnHandleCoreMessageRedrawRack(const CUIEvent& cEvent) override;
    void OnHandleCoreMessageRedrawToolbar(const CUIEvent& cEvent) override;
    void OnHandleCoreMessageRedrawMainView(const CUIEvent& cEvent) override;
    void OnHandleCoreMessageUpdateRemoteControlPanels(const CUIEvent& cEvent) override;
    void OnHandleCoreMessageUpdateSysMonMeterLayers(const CUIEvent& cEvent) override;
    void OnHandleCoreMessageUpdateSysViewMeters(const CUIEvent& cEvent) override;
    void OnHandleCoreMessageUpdateSysViewMeterLayers(const CUIEvent& cEvent) override;

    // The timers' work; each skips it while a modal dialog is up.
    void vAutosaveTimerFired();
    void vSecondTimerFired();
    bool bHasAutosaveTimer() const { return m_pcAutosaveTimer != nullptr; }
    // The autosave timer's interval in milliseconds; 0 without one.
    int iGetAutosaveInterval() const { return m_pcAutosaveTimer ? m_pcAutosaveTimer->interval() : 0; }

private:
    void initCustom();
    void vRunDelegateAction(EDelegateAction eAction);
    void vRemoveAllControlPanels();
    void vBuildOpenRecentMenu();
    // Saves to the path and retitles; tells the user when the document could not be written.
    bool bSaveDocument(const std::wstring& strPath);
    // Opens the file in place of the current document, remembering it among the recent documents; a file that
    // has gone is dropped from them. False when the current document stayed.
    bool bOpenDocument(const std::wstring& strPath);
    void vEndBatch();
    // Stops any autosave timer and, for a nonzero interval, starts a repeating one of that many minutes.
    void vStartAutosaveTimer(uint32_t ulMinutes);
    void vControlPanelClosed(uint64_t ulPanelID);

    bool m_bInitError = false;
    bool m_bTerminating = false;
    std::unique_ptr<CCore> m_pcCore;
    std::unique_ptr<MainWindowController> m_pcMainWindow;
    std::unique_ptr<ExceptionDelegate> m_pcExceptionDelegate;
    std::vector<ControlPanel*> m_cControlPanels;
    std::unique_ptr<QTimer> m_pcAutosaveTimer;
    QTimer m_cSecondTimer;
    MatchDeviceWindowController* m_pcMatchDialog = nullptr;
};

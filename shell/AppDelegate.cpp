/*
 * Starts the application, runs its two timers and takes everything down again. The constructor
 * makes only the core; bFinishLaunching then builds the main window, connects its actions to the
 * delegate's methods and lets initCustom fill the views and apply the preferences. Requests the
 * platform layer makes arrive through vRunDelegateAction and end in the same methods as the menu
 * commands. vTerminate ends the event loop after the save question, and vApplicationWillTerminate
 * releases the objects in a fixed order, windows before the core.
 */
#include "shell/AppDelegate.h"

#include "core/CAppPreferences.h"
#include "core/CControlMessage.h"
#include "core/CCore.h"
#include "core/CFileSystemPath.h"
#include "core/CoreMethods.h"
#include "dialogs/AboutBox.h"
#include "dialogs/ApplicationPrefsDialogWindowController.h"
#include "dialogs/MatchDeviceWindowController.h"
#include "panels/CBaseControlPanel.h"
#include "panels/CSidebarView.h"
#include "panels/CToolbarView.h"
#include "platform/qt/CQtPlatform.h"
#include "platform/qt/CQtWindowServices.h"
#include "shell/CApplicationException.h"
#include "shell/ControlPanel.h"
#include "shell/ExceptionDelegate.h"
#include "shell/MainView.h"
#include "shell/MainWindowController.h"
#include "shell/QuilloApplication.h"
#include "shell/RecentDocuments.h"
#include "shell/SyncSheetWrapper.h"
#include "shell/SystemLog.h"

#include <QApplication>
#include <QMenu>
#include <algorithm>
#include <climits>

namespace
{
const char* const CORE_CREATION_FAILED = "Error creating the global core object";
constexpr int SECOND_MS = 1000;
constexpr int64_t MINUTE_MS = 60 * 1000;

bool bModalDialogIsUp()
{
    return QApplication::activeModalWidget() != nullptr;
}

// A timer interval from minutes, saturated at the longest interval a timer takes.
int iMinutesToInterval(uint32_t ulMinutes)
{
    // The product is formed in 64 bits, so it cannot overflow before it is limited. 5 minutes give
    // 300000 ms; 35791 minutes still fit an int, and from 35792 on the result is INT_MAX.
    return static_cast<int>(std::min<int64_t>(static_cast<int64_t>(ulMinutes) * MINUTE_MS, INT_MAX));
}
} // namespace

AppDelegate::AppDelegate(const CoreFactory& fnCreateCore)
{
    if (QuilloApplication* pcApp = QuilloApplication::pcGetInstance())
        pcApp->vSetEventHandlers(this);
    cQtWindowServices().vSetDelegateHandler([this](EDelegateAction eAction) { vRunDelegateAction(eAction); });
    // This text stays when the factory returns null without throwing; an exception replaces it
    // with its own description.
    std::string strFailure = CORE_CREATION_FAILED;
    try
    {
        m_pcCore = fnCreateCore ? fnCreateCore() : std::make_unique<CCore>();
    }
    catch (...)
    {
        strFailure = strDescribeException(std::current_exception(), CORE_CREATION_FAILED);
    }
    if (!m_pcCore)
    {
        // The failure is kept as a flag and not thrown on, so the delegate still exists:
        // bFinishLaunching then answers false and bApplicationShouldTerminate agrees without
        // asking.
        m_bInitError = true;
        cWindowServices().vShowAlert("Error initialising app", strFailure);
    }
}

AppDelegate::~AppDelegate()
{
    vApplicationWillTerminate();
    // The handler's lambda captures this object and the application holds a pointer to it, so both
    // are cleared before the delegate is gone.
    cQtWindowServices().vSetDelegateHandler({});
    if (QuilloApplication* pcApp = QuilloApplication::pcGetInstance())
        pcApp->vSetEventHandlers(nullptr);
}

bool AppDelegate::bFinishLaunching()
{
    if (m_bInitError)
        return false;
    m_pcExceptionDelegate = std::make_unique<ExceptionDelegate>([this] { vTerminate(); });

    m_pcMainWindow = std::make_unique<MainWindowController>([this] { vTerminate(); });
    MainWindowController& cWindow = *m_pcMainWindow;
    connect(cWindow.m_pcNewAction, &QAction::triggered, this, [this] { OnFileNew(); });
    connect(cWindow.m_pcOpenAction, &QAction::triggered, this, [this] { OnFileOpen(); });
    connect(cWindow.m_pcSaveAction, &QAction::triggered, this, [this] { OnFileSave(); });
    connect(cWindow.m_pcSaveAsAction, &QAction::triggered, this, [this] { OnFileSaveAs(); });
    connect(cWindow.m_pcQuitAction, &QAction::triggered, this, [this] { vTerminate(); });
    connect(cWindow.m_pcUndoAction, &QAction::triggered, this, [this] { m_pcCore->vUndo(1); });
    connect(cWindow.m_pcRedoAction, &QAction::triggered, this, [this] { m_pcCore->vRedo(1); });
    connect(cWindow.m_pcPreferencesAction, &QAction::triggered, this, [this] { showPreferencesDialog(); });
    connect(cWindow.m_pcAboutAction, &QAction::triggered, this, [this] { AboutBox::vShow(m_pcMainWindow.get()); });
    connect(cWindow.m_pcOpenRecentMenu, &QMenu::aboutToShow, this, [this] { vBuildOpenRecentMenu(); });
    // findChildren searches recursively, so submenus that exist by now are connected too. The Add
    // menu made below is not, and it holds no item that validateMenuItems sets.
    for (QMenu* pcMenu : cWindow.findChildren<QMenu*>())
        connect(pcMenu, &QMenu::aboutToShow, this, [this] { validateMenuItems(); });

    connect(cWindow.m_pcSystemViewAction, &QAction::triggered, this,
            [this]
            {
                std::vector<CXPRect> vecRects;
                m_pcCore->vHandleControlMessage(CControlMessage(CControlBinding(CControlBinding::TARGET_CORE, 0, 0,
                                                                                CORE_METHOD_SHOW_SYSTEM_VIEW, 0, 0)),
                                                vecRects, nullptr, true, false, false);
            });
    connect(cWindow.m_pcGoOnlineAction, &QAction::triggered, this, [this] { goOnline(); });
    auto* pcAddMenu = new QMenu("Add", cWindow.m_pcDeviceMenu);
    buildDeviceMenu(pcAddMenu);
    // For an empty menu value() gives null, and insertMenu then appends; otherwise Add goes before
    // the first item.
    cWindow.m_pcDeviceMenu->insertMenu(cWindow.m_pcDeviceMenu->actions().value(0, nullptr), pcAddMenu);

    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState eState)
            {
                if (eState == Qt::ApplicationActive)
                    redraw();
            });

    // The toolbar's minimum width is set in here, before the saved frame is restored and the
    // window shows.
    initCustom();
    cWindow.vRestoreFrame();
    cWindow.show();
    return true;
}

void AppDelegate::initCustom()
{
    MainWindowController& cWindow = *m_pcMainWindow;
    if (CBaseControlPanel* pcSidebar = m_pcCore->pcGetSidebarView())
        cWindow.pcGetSideBarView()->vSetPanel(pcSidebar);
    if (CBaseControlPanel* pcMainPanel = m_pcCore->pcGetCurrentMainPanel())
        cWindow.pcGetMainView()->vSetPanel(pcMainPanel);
    if (CBaseControlPanel* pcToolbar = m_pcCore->pcGetToolbarView())
    {
        cWindow.pcGetToolBarView()->vSetPanel(pcToolbar);
        // Narrower, the toolbar would cut off its online and mute buttons.
        cWindow.pcGetToolBarView()->setMinimumWidth(pcToolbar->lGetMinWidth());
    }

    const std::wstring strPrefsPath = strGetAppPrefsPath();
    if (!strPrefsPath.empty())
    {
        // The file is loaded before the preferences are copied below, because the autosave
        // interval and the choice to reopen the last document are read from that copy.
        m_pcCore->bLoadAppPreferences(strPrefsPath);
        m_pcCore->vRefreshToolbar();
    }

    const CAppPreferences cPreferences = m_pcCore->cGetAppPreferences();
    vStartAutosaveTimer(cPreferences.m_ulAutosaveTime);

    if (cPreferences.m_ulLoadLastFileOnStartup != 0)
    {
        const std::vector<std::wstring> cRecent = RecentDocuments::cGetDocuments();
        if (!cRecent.empty())
            bOpenDocument(cRecent.front());
    }

    connect(&m_cSecondTimer, &QTimer::timeout, this, &AppDelegate::vSecondTimerFired);
    m_cSecondTimer.start(SECOND_MS);
}

void AppDelegate::vRunDelegateAction(EDelegateAction eAction)
{
    switch (eAction)
    {
    case EDelegateAction::FILE_OPEN:
        OnFileOpen();
        break;
    case EDelegateAction::FILE_SAVE:
        OnFileSave();
        break;
    case EDelegateAction::SET_MAIN_WINDOW_PANEL:
        OnSetMainWindowPanel();
        break;
    case EDelegateAction::SHOW_DEVICE_MENU:
        OnDeviceMenu();
        break;
    case EDelegateAction::SHOW_PREFERENCES:
        showPreferencesDialog();
        break;
    }
}

void AppDelegate::vTerminate()
{
    // The flag is set only after the save question agreed, so a cancelled Quit can be tried again,
    // while a call after an agreed one does nothing.
    if (m_bTerminating || !bApplicationShouldTerminate())
        return;
    m_bTerminating = true;
    if (m_pcMainWindow)
        m_pcMainWindow->vSaveFrame();
    QCoreApplication::exit(0);
}

bool AppDelegate::bApplicationShouldTerminate()
{
    return m_bInitError || closeFile();
}

// The timers stop first, so that no tick finds the objects half gone. The windows follow, because
// they show panels that come from the core, and the core goes after them. A second run, as from
// the destructor after an explicit call, finds empty pointers and an empty list and changes
// nothing.
void AppDelegate::vApplicationWillTerminate()
{
    m_cSecondTimer.stop();
    m_pcAutosaveTimer.reset();
    vRemoveAllControlPanels();
    m_pcMainWindow.reset();
    m_pcCore.reset();
    m_pcExceptionDelegate.reset();
}

MainView* AppDelegate::pcGetMainView() const
{
    return m_pcMainWindow ? m_pcMainWindow->pcGetMainView() : nullptr;
}

void AppDelegate::OnSetMainWindowPanel()
{
    if (MainView* pcMainView = pcGetMainView())
    {
        pcMainView->vSetPanel(m_pcCore->pcGetCurrentMainPanel());
        pcMainView->vRedrawView();
    }
}

// The three handlers ignore their event, so an empty one will do. Control panel windows get their
// titles refreshed by the rack handler, but their panels are not repainted here.
void AppDelegate::redraw()
{
    OnHandleCoreMessageRedrawRack({});
    OnHandleCoreMessageRedrawToolbar({});
    OnHandleCoreMessageRedrawMainView({});
}

void AppDelegate::vStartAutosaveTimer(uint32_t ulMinutes)
{
    // The old timer goes before the zero test, which is how an interval of 0 turns autosave off.
    m_pcAutosaveTimer.reset();
    if (ulMinutes == 0)
        return;
    m_pcAutosaveTimer = std::make_unique<QTimer>();
    connect(m_pcAutosaveTimer.get(), &QTimer::timeout, this, &AppDelegate::vAutosaveTimerFired);
    m_pcAutosaveTimer->start(iMinutesToInterval(ulMinutes));
}

void AppDelegate::showPreferencesDialog()
{
    if (!m_pcCore)
        return;
    // There is no separate updater: the record's own update setting is the one shown and kept.
    const CAppPreferences cBefore = m_pcCore->cGetAppPreferences();
    ApplicationPrefsDialogWindowController cDialog(cBefore, m_pcMainWindow.get());
    SyncSheetWrapper::iRunModalSheet(cDialog);
    if (cDialog.ulGetResult() == 0)
        return;

    const CAppPreferences cAfter = cDialog.cGetAppPrefs();
    const std::wstring strPrefsPath = strGetAppPrefsPath();
    // The core takes the record even when the file cannot be written; the next save may succeed.
    if (!m_pcCore->bSaveAppPreferences(cAfter, strPrefsPath))
        vWriteSystemLog("Could not write the preferences file\n");
    // The settings are read back from the core, so the comparisons follow what it now holds and
    // not what the dialog handed over. An unchanged autosave interval leaves the running timer
    // alone, and its countdown does not start again.
    const CAppPreferences cApplied = m_pcCore->cGetAppPreferences();
    if (cApplied.m_ulAutosaveTime != cBefore.m_ulAutosaveTime)
        vStartAutosaveTimer(cApplied.m_ulAutosaveTime);
    if (cApplied.m_bDisplayQasBandwidth != cBefore.m_bDisplayQasBandwidth ||
        cApplied.m_ulDelayUnits != cBefore.m_ulDelayUnits)
        vRedrawAllOpenPanels();
    m_pcCore->vRefreshToolbar();
}

void AppDelegate::vRedrawAllOpenPanels()
{
    for (ControlPanel* pcWindow : m_cControlPanels)
        pcWindow->panelSubView()->vRedrawView();
}

void AppDelegate::vAutosaveTimerFired()
{
    if (bModalDialogIsUp() || !m_pcCore)
        return;
    vWriteSystemLog("> autosaveTimer\n");
    const std::wstring strPath = m_pcCore->strGetDocumentPath();
    // A document that has never been saved has no path; it is passed over, since asking for one
    // would put a panel in front of the user unprompted.
    if (strPath.empty())
        return;
    if (!m_pcCore->bSaveFile(strPath))
        vWriteSystemLog("Autosave failed: " + strWideToUtf8(strPath));
    setTitle();
}

void AppDelegate::vSecondTimerFired()
{
    // This stands before the guard, so the menu items are kept current even while a modal dialog
    // is up.
    validateMenuItems();
    if (bModalDialogIsUp() || !m_pcCore || m_pcMatchDialog != nullptr ||
        m_pcCore->pcGetFirstDiscoveredDevice() == nullptr)
        return;
    MatchDeviceWindowController cDialog(*m_pcCore, m_pcMainWindow.get());
    // The pointer marks the sheet as open, so a tick that arrives meanwhile opens no second one.
    // It is cleared before the dialog, a local object, is destroyed. A device still reported as
    // discovered afterwards brings the sheet up again on a later tick.
    m_pcMatchDialog = &cDialog;
    SyncSheetWrapper::iRunModalSheet(cDialog);
    m_pcMatchDialog = nullptr;
}

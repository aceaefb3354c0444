/*
 * Builds the main window in its constructor: three panel views in a grid, then the menus, whose
 * actions are kept in public members and not connected to anything here. After that the class
 * keeps the title in step with the document name and passes close requests to a callback. Place
 * and size are stored in the settings only when vSaveFrame is called and come back only through
 * vRestoreFrame.
 */
#include "shell/MainWindowController.h"

#include "shell/MainView.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QKeySequence>
#include <QMenuBar>
#include <QSettings>

namespace
{
// Saving and restoring share this key; under a changed name, a frame saved earlier would not be
// found.
const char* const FRAME_KEY = "MainWindowAutosave";
}

MainWindowController::MainWindowController(std::function<void()> fnClose) : m_fnClose(std::move(fnClose))
{
    vSetDocumentName("Untitled");
    resize(1280, 800);

    auto* pcContent = new QWidget;
    m_pcToolBarView = new MainView;
    m_pcSideBarView = new MainView;
    m_pcMainView = new MainView;
    // The main window's views turn this off, while ControlPanel leaves its view at the default.
    for (MainView* pcView : {m_pcToolBarView, m_pcSideBarView, m_pcMainView})
        pcView->vSetPassesKeys(false);
    m_pcToolBarView->setFixedHeight(TOOLBAR_HEIGHT);
    m_pcSideBarView->setFixedWidth(SIDEBAR_WIDTH);
    m_pcMainView->setMinimumHeight(MIN_MAIN_VIEW_HEIGHT);
    auto* pcLayout = new QGridLayout(pcContent);
    pcLayout->setContentsMargins(0, 0, 0, 0);
    pcLayout->setSpacing(0);
    // Row 0, column 0, one row high and two columns wide: the toolbar spans the sidebar and the
    // main view.
    pcLayout->addWidget(m_pcToolBarView, 0, 0, 1, 2);
    pcLayout->addWidget(m_pcSideBarView, 1, 0);
    pcLayout->addWidget(m_pcMainView, 1, 1);
    // Only the main view's cell stretches, so it takes up each change of the window's size. At the
    // starting width of 1280 the fixed sidebar of 240 leaves it 1040.
    pcLayout->setRowStretch(1, 1);
    pcLayout->setColumnStretch(1, 1);
    setCentralWidget(pcContent);

    // Alt and the underlined letter open a menu from the keyboard.
    QMenu* pcFile = menuBar()->addMenu("&File");
    m_pcNewAction = pcFile->addAction("New");
    m_pcNewAction->setShortcut(QKeySequence::New);
    m_pcOpenAction = pcFile->addAction("Open...");
    m_pcOpenAction->setShortcut(QKeySequence::Open);
    m_pcOpenRecentMenu = pcFile->addMenu("Open Recent");
    pcFile->addSeparator();
    m_pcSaveAction = pcFile->addAction("Save");
    m_pcSaveAction->setShortcut(QKeySequence::Save);
    m_pcSaveAsAction = pcFile->addAction("Save As...");
    m_pcSaveAsAction->setShortcut(QKeySequence::SaveAs);
    pcFile->addSeparator();
    m_pcQuitAction = pcFile->addAction("Quit Qov");
    m_pcQuitAction->setShortcut(QKeySequence::Quit);

    QMenu* pcEdit = menuBar()->addMenu("&Edit");
    m_pcUndoAction = pcEdit->addAction("Undo");
    m_pcUndoAction->setShortcut(QKeySequence::Undo);
    m_pcRedoAction = pcEdit->addAction("Redo");
    m_pcRedoAction->setShortcut(QKeySequence::Redo);
    pcEdit->addSeparator();
    m_pcPreferencesAction = pcEdit->addAction("Preferences...");
    m_pcPreferencesAction->setShortcut(QKeySequence::Preferences);
    // On macOS this role moves the entry to the application menu.
    m_pcPreferencesAction->setMenuRole(QAction::PreferencesRole);

    QMenu* pcView = menuBar()->addMenu("&View");
    m_pcSystemViewAction = pcView->addAction("System View");

    m_pcDeviceMenu = menuBar()->addMenu("&Device");
    m_pcGoOnlineAction = m_pcDeviceMenu->addAction("Go Online");

    QMenu* pcHelp = menuBar()->addMenu("&Help");
    m_pcAboutAction = pcHelp->addAction("About Qov");
}

void MainWindowController::vSetDocumentName(const QString& strName)
{
    m_strDocumentName = strName;
    // Qt replaces [*] with an asterisk while the window is marked modified, and with nothing
    // otherwise: "Untitled* — Qov" or "Untitled — Qov".
    setWindowTitle(strName + QString::fromUtf8("[*] \u2014 Qov"));
}

void MainWindowController::vRestoreFrame()
{
    const QByteArray cFrame = QSettings("Qov", "Qov").value(FRAME_KEY).toByteArray();
    // With nothing stored, as on a first run, the size set in the constructor stays.
    if (!cFrame.isEmpty())
        restoreGeometry(cFrame);
}

void MainWindowController::vSaveFrame() const
{
    QSettings("Qov", "Qov").setValue(FRAME_KEY, saveGeometry());
}

void MainWindowController::closeEvent(QCloseEvent* pcEvent)
{
    // The Quit path decides; when it goes ahead the window goes with the application.
    pcEvent->ignore();
    // Without a callback the request is simply dropped and the window stays open.
    if (m_fnClose)
        m_fnClose();
}

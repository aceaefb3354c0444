#pragma once

#include <QMainWindow>
#include <functional>

class MainView;
class QAction;
class QMenu;

// The main window: the toolbar view across the top, the sidebar view on the left and the main view beside it,
// under the menu bar. Closing it asks the application to quit. Its place and size are kept across runs.
class MainWindowController : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int TOOLBAR_HEIGHT = 60;
    static constexpr int SIDEBAR_WIDTH = 240;
    static constexpr int MIN_MAIN_VIEW_HEIGHT = 240;

    // fnClose runs when the user closes the window; the window itself stays open.
    explicit MainWindowController(std::function<void()> fnClose);

    MainView* pcGetToolBarView() const { return m_pcToolBarView; }
    MainView* pcGetSideBarView() const { return m_pcSideBarView; }
    MainView* pcGetMainView() const { return m_pcMainView; }

    // Titles the window "<name> — Qov" with the modified marker, which follows setWindowModified.
    void vSetDocumentName(const QString& strName);
    const QString& strGetDocumentName() const { return m_strDocumentName; }

    // Puts back the place and size of the last run, if any; remembers the current ones.
    void vRestoreFrame();
    void vSaveFrame() const;

    // File menu.
    QAction* m_pcNewAction;
    QAction* m_pcOpenAction;
    QMenu* m_pcOpenRecentMenu;
    QAction* m_pcSaveAction;
    QAction* m_pcSaveAsAction;
    QAction* m_pcQuitAction;
    // Edit menu.
    QAction* m_pcUndoAction;
    QAction* m_pcRedoAction;
    // View menu: the canvas of module blocks in the main view.
    QAction* m_pcSystemViewAction;
    QAction* m_pcPreferencesAction;
    // Device menu: the "Add" submenu goes first.
    QMenu* m_pcDeviceMenu;
    QAction* m_pcGoOnlineAction;
    // Help menu.
    QAction* m_pcAboutAction;

protected:
    void closeEvent(QCloseEvent* pcEvent) override;

private:
    std::function<void()> m_fnClose;
    QString m_strDocumentName;
    MainView* m_pcToolBarView;
    MainView* m_pcSideBarView;
    MainView* m_pcMainView;
};

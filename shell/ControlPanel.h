#pragma once

#include <QWidget>
#include <cstdint>
#include <functional>

class CBaseControlPanel;
class MainView;

// The floating window of one device's control panel: a tool window over the main window, filled by one view
// that hosts the panel and passes it the keys typed into the window. Closing it reports through fnWillClose;
// its owner takes the window down.
class ControlPanel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int CONTENT_WIDTH = 824;
    static constexpr int CONTENT_HEIGHT = 666;

    ControlPanel(QWidget* pcParent, std::function<void(ControlPanel&)> fnWillClose);

    // Hosts the panel and takes its minimum size and its title.
    void setPanel(CBaseControlPanel* pcPanel);
    // Titles the window with its panel's title again, after a rename. A window manager lists every window by its
    // title, so each editor's window is named after its device.
    void vRefreshTitle();
    CBaseControlPanel* getPanel() const { return m_pcPanel; }
    // The id of the panel shown, kept after the panel is detached; 0 before any.
    uint64_t ulGetPanelID() const { return m_ulPanelID; }
    MainView* panelSubView() const { return m_pcView; }

    // Redraws what the panel collected during a batch of updates.
    void endMultiUpdate();

    // The view and the panel let go of each other, and the panel is no longer open in a window.
    void vDetachPanel();

protected:
    void closeEvent(QCloseEvent* pcEvent) override;
    void changeEvent(QEvent* pcEvent) override;

private:
    std::function<void(ControlPanel&)> m_fnWillClose;
    CBaseControlPanel* m_pcPanel = nullptr;
    uint64_t m_ulPanelID = 0;
    MainView* m_pcView;
    bool m_bCloseReported = false;
};

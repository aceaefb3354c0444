/*
 * Shows one device's panel in a floating tool window and keeps the window's title and minimum size
 * in step with it. setPanel hands the panel to the view that fills the window, closeEvent reports
 * to the owner through the callback, and vDetachPanel cuts the ties between window, view and
 * panel.
 */
#include "shell/ControlPanel.h"

#include "panels/CBaseControlPanel.h"
#include "shell/MainView.h"

#include <QCloseEvent>
#include <QVBoxLayout>

ControlPanel::ControlPanel(QWidget* pcParent, std::function<void(ControlPanel&)> fnWillClose)
    : QWidget(pcParent, Qt::Tool), m_fnWillClose(std::move(fnWillClose)), m_pcView(new MainView)
{
    auto* pcLayout = new QVBoxLayout(this);
    pcLayout->setContentsMargins(0, 0, 0, 0);
    pcLayout->addWidget(m_pcView);
    resize(CONTENT_WIDTH, CONTENT_HEIGHT);
}

void ControlPanel::setPanel(CBaseControlPanel* pcPanel)
{
    m_pcPanel = pcPanel;
    m_ulPanelID = pcPanel != nullptr ? pcPanel->ulGetPanelID() : 0;
    m_pcView->vSetPanel(pcPanel);
    // A null panel leaves the earlier minimum size and title as they were.
    if (pcPanel != nullptr)
        setMinimumSize(pcPanel->lGetMinWidth(), pcPanel->lGetMinHeight());
    vRefreshTitle();
}

void ControlPanel::vRefreshTitle()
{
    if (m_pcPanel == nullptr)
        return;
    const QString strTitle = QString::fromStdString(m_pcPanel->strGetTitle().strGetString());
    if (strTitle != windowTitle())
        setWindowTitle(strTitle);
}

void ControlPanel::endMultiUpdate()
{
    m_pcView->vEndMultiUpdate();
}

void ControlPanel::vDetachPanel()
{
    if (m_pcPanel == nullptr)
        return;
    // The panel may have been given another view since; that link is left alone.
    if (m_pcPanel->pcGetView() == m_pcView)
        m_pcPanel->vSetView(nullptr);
    m_pcPanel->m_bOpenInWindow = false;
    m_pcView->vSetPanel(nullptr);
    // From here on a second detach does nothing, and closing the window no longer reports.
    m_pcPanel = nullptr;
}

void ControlPanel::closeEvent(QCloseEvent* pcEvent)
{
    pcEvent->accept();
    if (m_pcPanel == nullptr || m_bCloseReported)
        return;
    // Set before the callback, so that a further close event, even one raised inside it, does not
    // report again.
    m_bCloseReported = true;
    m_fnWillClose(*this);
}

void ControlPanel::changeEvent(QEvent* pcEvent)
{
    QWidget::changeEvent(pcEvent);
    // The window that becomes active comes to the front of the windows over the main window.
    if (pcEvent->type() == QEvent::ActivationChange && isActiveWindow())
        raise();
}

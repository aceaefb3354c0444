/*
 * Carries out the document and device commands and keeps the titles and menu items in step with
 * the core. New, Open and Open Recent share one path: refuse while online, put the save question
 * through closeFile, remove the control panel windows, then let the core change the document. Both
 * ways of saving end in bSaveDocument, whose answer also decides whether a close may go on. Models
 * chosen from the menu bar or the pop-up menu reach the core through createDevice.
 */
#include "shell/AppDelegate.h"

#include "core/CCore.h"
#include "core/UserInterfaceBridge.h"
#include "devices/DeviceModels.h"
#include "shell/MainWindowController.h"
#include "shell/RecentDocuments.h"

#include <QApplication>
#include <QCursor>
#include <QFileInfo>
#include <QMenu>
#include <QTimer>

namespace
{
const char* const DOCUMENT_TYPE = "qov";
constexpr int HANDED_DOCUMENT_WAIT_MS = 250;
const char* const UNTITLED = "Untitled";

CFilePanelRequest cDocumentPanel(const std::string& strDefaultName)
{
    return {{DOCUMENT_TYPE}, strDefaultName};
}
} // namespace

bool AppDelegate::OnFileNew()
{
    // The online test comes first, so the save question is not put for a command that would be
    // refused anyway.
    if (m_pcCore->bIsOnline() || !closeFile())
        return false;
    // The windows go before the core replaces its document, so that none still shows a panel of
    // the old one.
    vRemoveAllControlPanels();
    m_pcCore->vNewFile(true);
    setTitleToUntitled();
    return true;
}

bool AppDelegate::OnFileOpen()
{
    if (m_pcCore->bIsOnline() || !closeFile())
        return false;
    const std::wstring strPath = cWindowServices().strRunOpenPanel(cDocumentPanel(""));
    if (strPath.empty())
        return false;
    bOpenDocument(strPath);
    return true;
}

bool AppDelegate::OnFileOpenRecent(const std::wstring& strPath)
{
    if (m_pcCore->bIsOnline() || !closeFile())
        return false;
    bOpenDocument(strPath);
    return true;
}

void AppDelegate::vOpenHandedDocument(const QString& strPath)
{
    // The save question must not open over a window the user is still answering.
    if (QApplication::activeModalWidget() != nullptr)
    {
        // The path is captured by value, since the caller's string may be gone by then. Passing
        // this as the context drops the call if the delegate is destroyed first. Each try that
        // still finds a modal window waits another 250 ms.
        QTimer::singleShot(HANDED_DOCUMENT_WAIT_MS, this, [this, strPath] { vOpenHandedDocument(strPath); });
        return;
    }
    vBringForward();
    // Online, the program opens no document; the user who asked for one is told why nothing opened.
    if (m_pcCore->bIsOnline())
    {
        cWindowServices().vShowAlert(
            "The document was not opened.",
            (QString::fromUtf8("“%1” cannot be opened while Qov is online. Choose Device > Go Offline, then "
                               "open it again.")
                 .arg(QFileInfo(strPath).fileName()))
                .toStdString());
        return;
    }
    OnFileOpenRecent(strPath.toStdWString());
}

void AppDelegate::vBringForward()
{
    if (!m_pcMainWindow)
        return;
    m_pcMainWindow->showNormal();
    m_pcMainWindow->raise();
    m_pcMainWindow->activateWindow();
}

bool AppDelegate::bOpenDocument(const std::wstring& strPath)
{
    vRemoveAllControlPanels();
    // The core keeps the current document when the file cannot be read, and tells the user why.
    const bool bOpened = m_pcCore->bOpenFile(strPath);
    // A file that exists but could not be opened stays among the recent documents; only one that
    // is no longer there is dropped.
    if (bOpened)
        RecentDocuments::vNoteDocument(strPath);
    else if (!bFileExists(strPath))
        RecentDocuments::vForgetDocument(strPath);
    setTitle();
    return bOpened;
}

bool AppDelegate::OnFileSave()
{
    const std::wstring strPath = m_pcCore->strGetDocumentPath();
    if (strPath.empty())
        return fileSaveAsDlg();
    return bSaveDocument(strPath);
}

bool AppDelegate::OnFileSaveAs()
{
    return fileSaveAsDlg();
}

bool AppDelegate::fileSaveAsDlg()
{
    // The extension is added here because setTitle gives the window the name without it: for a
    // document named Hall the panel proposes Hall.qov.
    const std::string strName = m_pcMainWindow ? m_pcMainWindow->strGetDocumentName().toStdString() : UNTITLED;
    const std::wstring strPath = cWindowServices().strRunSavePanel(cDocumentPanel(strName + "." + DOCUMENT_TYPE));
    // An empty path means that no file was chosen. The false answer also stops a close that was
    // waiting for this save.
    if (strPath.empty())
        return false;
    return bSaveDocument(strPath);
}

bool AppDelegate::bSaveDocument(const std::wstring& strPath)
{
    const bool bSaved = m_pcCore->bSaveFile(strPath);
    if (bSaved)
        RecentDocuments::vNoteDocument(strPath);
    setTitle();
    // A document that was not written must not be taken as saved: the close it was saved for does not go on.
    if (!bSaved)
        cWindowServices().vShowAlert("Warning", "The file could not be saved.");
    return bSaved;
}

bool AppDelegate::closeFile()
{
    if (!m_pcCore || !m_pcCore->bIsDocumentDirty())
        return true;
    const uint32_t ulAnswer = cWindowServices().ulAskQuestion(
        {"Close File", "This file has been modified, do you want to save it?", {"Yes", "No", "Cancel"}});
    // The answers count up from FIRST_BUTTON in the order of the labels: Yes is +0, No +1 and
    // Cancel +2. No reaches the end and lets the document go unsaved.
    if (ulAnswer == FIRST_BUTTON + 2)
        return false;
    if (ulAnswer == FIRST_BUTTON)
    {
        const std::wstring strPath = m_pcCore->strGetDocumentPath();
        // After a Yes the close depends on the save: a cancelled save panel or a failed write
        // answers false, and the document stays open.
        return strPath.empty() ? fileSaveAsDlg() : bSaveDocument(strPath);
    }
    return true;
}

void AppDelegate::setTitle()
{
    if (!m_pcMainWindow)
        return;
    const std::wstring strPath = m_pcCore->strGetDocumentPath();
    if (strPath.empty())
    {
        setTitleToUntitled();
        return;
    }
    // completeBaseName drops only the last suffix, so Hall.v2.qov is shown as Hall.v2.
    m_pcMainWindow->vSetDocumentName(QFileInfo(QString::fromStdWString(strPath)).completeBaseName());
    m_pcMainWindow->setWindowModified(m_pcCore->bIsDocumentDirty());
}

void AppDelegate::setTitleToUntitled()
{
    if (!m_pcMainWindow)
        return;
    m_pcMainWindow->vSetDocumentName(UNTITLED);
    m_pcMainWindow->setWindowModified(m_pcCore && m_pcCore->bIsDocumentDirty());
}

void AppDelegate::vBuildOpenRecentMenu()
{
    QMenu* pcMenu = m_pcMainWindow->m_pcOpenRecentMenu;
    // The menu is filled anew each time it is about to show. clear() deletes the items the menu
    // owns, and their connections go with them, so none pile up.
    pcMenu->clear();
    for (const std::wstring& strPath : RecentDocuments::cGetDocuments())
    {
        const QString strQtPath = QString::fromStdWString(strPath);
        QAction* pcItem = pcMenu->addAction(QFileInfo(strQtPath).fileName());
        pcItem->setToolTip(strQtPath);
        // The path is copied into the lambda, because the loop's reference no longer holds when
        // the item is chosen.
        connect(pcItem, &QAction::triggered, this, [this, strPath] { OnFileOpenRecent(strPath); });
    }
    pcMenu->addSeparator();
    connect(pcMenu->addAction("Clear Menu"), &QAction::triggered, this, [] { RecentDocuments::vClear(); });
}

void AppDelegate::validateMenuItems()
{
    // The one-second timer, toolbar redraws, opening menus and goOnline all call this, so it has
    // to stay quick and must not open a dialog.
    if (!m_pcMainWindow || !m_pcCore)
        return;
    m_pcMainWindow->setWindowModified(m_pcCore->bIsDocumentDirty());
    const bool bOffline = !m_pcCore->bIsOnline();
    m_pcMainWindow->m_pcNewAction->setEnabled(bOffline);
    m_pcMainWindow->m_pcOpenAction->setEnabled(bOffline);
    m_pcMainWindow->m_pcSaveAction->setEnabled(m_pcCore->bIsDocumentDirty());
    m_pcMainWindow->m_pcUndoAction->setEnabled(m_pcCore->bCanUndo());
    m_pcMainWindow->m_pcRedoAction->setEnabled(m_pcCore->bCanRedo());
    m_pcMainWindow->m_pcGoOnlineAction->setText(m_pcCore->bIsOnline() ? "Go Offline" : "Go Online");
}

void AppDelegate::buildDeviceMenu(QMenu* pcMenu)
{
    // The first item is fetched once, before anything is inserted. Each group goes in front of
    // that same item and so after the groups before it: with groups A and B and an item X, the
    // menu becomes A, X and then A, B, X. In an empty menu the null makes insertMenu append.
    QAction* pcBefore = pcMenu->actions().value(0, nullptr);
    for (const CDeviceModelGroup& cGroup : vecGetDeviceModelGroups())
    {
        auto* pcGroupMenu = new QMenu(cGroup.pchTitle, pcMenu);
        for (const CDeviceModel& cModel : cGroup.vecModels)
        {
            QAction* pcItem = pcGroupMenu->addAction(QString::fromStdString(cModel.strName));
            pcItem->setData(static_cast<int>(cModel.ulTypeCode));
            connect(pcItem, &QAction::triggered, this,
                    [this, lType = static_cast<int32_t>(cModel.ulTypeCode)] { createDevice(lType); });
        }
        pcMenu->insertMenu(pcBefore, pcGroupMenu);
    }
}

void AppDelegate::OnDeviceMenu()
{
    QMenu cMenu("Contextual Menu");
    buildDeviceMenu(&cMenu);
    // The chosen item's triggered signal runs createDevice, so the return value of exec is not
    // needed. The group menus are children of cMenu and go with it.
    cMenu.exec(QCursor::pos());
}

void AppDelegate::createDevice(int32_t lTypeCode)
{
    m_pcCore->pcCreateDeviceFromMenu(static_cast<uint32_t>(lTypeCode), "");
}

void AppDelegate::goOnline()
{
    m_pcCore->vGoOnline(!m_pcCore->bIsOnline());
    // The item's text is taken from the core's state after the call and not from the state asked
    // for, so it stays right if the core did not change over.
    validateMenuItems();
}

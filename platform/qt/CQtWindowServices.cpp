/*
 * Shows the core's alerts, questions, file dialogs, popup menus and colour panel with Qt widgets,
 * and passes events, delegate actions and further dialogs to handlers held as members. Widgets
 * belong to the main thread, so a call that opens one checks the thread first: calls without a
 * result are posted to the main-thread queue, calls with one return a fallback at once. The
 * message boxes share one runner, the two file panels another that remembers the last folder. The
 * scope objects at the end hold the modifiers of the input event being handled, for the Shift
 * query.
 */
#include "platform/qt/CQtWindowServices.h"

#include "panels/CBaseControlPanel.h"
#include "platform/DiagnosticLog.h"
#include "platform/qt/CQtColourPanel.h"
#include "platform/qt/CQtPanelView.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>
#include <algorithm>

namespace
{
// The innermost live scope, or null while no input event is being handled.
const CQtInputEventScope* g_pcInputEvent = nullptr;

QString strQt(const std::string& strText)
{
    return QString::fromStdString(strText);
}

// The first button ends the box by default; Escape and the window's close button end it with the last one.
uint32_t ulRunMessageBox(const std::string& strMessage, const std::string& strInformative,
                         const std::vector<std::string>& cButtons)
{
    QMessageBox cBox;
    cBox.setWindowModality(Qt::ApplicationModal);
    vDressAlert(cBox, strMessage, strInformative, std::max<size_t>(cButtons.size(), 1));
    std::vector<QPushButton*> cPushButtons;
    for (const std::string& strButton : cButtons)
        cPushButtons.push_back(cBox.addButton(strQt(strButton), QMessageBox::ActionRole));
    // front() and back() below need at least one button, so an empty list gets an OK button.
    if (cPushButtons.empty())
        cPushButtons.push_back(cBox.addButton(QMessageBox::Ok));
    cBox.setDefaultButton(cPushButtons.front());
    // Among several buttons of the action role Qt finds no escape button by itself, and Escape and
    // the close button would then do nothing.
    cBox.setEscapeButton(cPushButtons.back());
    cBox.exec();
    // The answer is the button's place in the list counted from FIRST_BUTTON: the second button
    // gives FIRST_BUTTON + 1.
    for (size_t i = 0; i < cPushButtons.size(); ++i)
        if (cBox.clickedButton() == cPushButtons[i])
            return static_cast<uint32_t>(FIRST_BUTTON + i);
    // A box that ended without a click on a listed button counts as answered with the last one.
    return static_cast<uint32_t>(FIRST_BUTTON + cPushButtons.size() - 1);
}

bool bOnMainThread()
{
    return cMainThreadQueue().bIsMainThread();
}

QString strNameFilter(const CFilePanelRequest& cRequest)
{
    // An empty result makes strRunFileDialog set no filter, so files of every type stay
    // selectable.
    if (cRequest.cFileTypes.empty())
        return {};
    QStringList cPatterns;
    for (const std::string& strType : cRequest.cFileTypes)
        cPatterns << "*." + strQt(strType);
    // The types "abc" and "xyz" give "Files (*.abc *.xyz)".
    return "Files (" + cPatterns.join(' ') + ")";
}

const char* const LAST_FOLDER_KEY = "LastFileFolder";

// The folder of the last file chosen in either panel, else the user's documents folder.
QString strStartFolder()
{
    const QString strLast = QSettings("Qov", "Qov").value(LAST_FOLDER_KEY).toString();
    // The remembered folder may have been removed since it was stored, hence the check on disk.
    if (!strLast.isEmpty() && QFileInfo(strLast).isDir())
        return strLast;
    const QString strDocuments = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(strDocuments).isDir() ? strDocuments : QDir::homePath();
}

std::wstring strRunFileDialog(QFileDialog& cDialog, const CFilePanelRequest& cRequest)
{
    cDialog.setWindowModality(Qt::ApplicationModal);
    const QString strFilter = strNameFilter(cRequest);
    if (!strFilter.isEmpty())
        cDialog.setNameFilter(strFilter);
    // A cancelled dialog returns an empty path and leaves the remembered folder as it was.
    if (cDialog.exec() != QDialog::Accepted || cDialog.selectedFiles().isEmpty())
        return {};
    const QString strChosen = cDialog.selectedFiles().front();
    // Only the folder is kept: for /a/b.txt this stores /a.
    QSettings("Qov", "Qov").setValue(LAST_FOLDER_KEY, QFileInfo(strChosen).absolutePath());
    return strChosen.toStdWString();
}
// The bottom left of the anchor's control on the screen; the mouse without an anchor.
QPoint cAnchorPoint(const CPopupAnchor& cAnchor)
{
    // The cast gives null both for a missing view and for one that is not a CQtPanelView; either
    // way the mouse position is used.
    const auto* pcView = dynamic_cast<const CQtPanelView*>(cAnchor.pcView);
    if (pcView == nullptr)
        return QCursor::pos();
    // The control's rectangle is in view coordinates: with dY 20 and dHeight 15 the point lies 35
    // below the view's top before it is mapped to the screen.
    return pcView->mapToGlobal(QPoint(static_cast<int>(cAnchor.cControl.dX),
                                      static_cast<int>(cAnchor.cControl.dY + cAnchor.cControl.dHeight)));
}
} // namespace

void vDressAlert(QMessageBox& cBox, const std::string& strMessage, const std::string& strInformative, size_t ulButtons)
{
    // The button count only sets the starting icon; the message text outranks it. "Warning" must
    // match exactly, while "rror" finds both "Error" and "error" anywhere, so a two-button "Load
    // error" shows the critical icon and not the question mark.
    QMessageBox::Icon eIcon = ulButtons > 1 ? QMessageBox::Question : QMessageBox::Information;
    if (strMessage == "Warning")
        eIcon = QMessageBox::Warning;
    else if (strMessage.find("rror") != std::string::npos)
        eIcon = QMessageBox::Critical;
    cBox.setIcon(eIcon);
    cBox.setWindowTitle(QGuiApplication::applicationDisplayName());
    // With plain text, characters such as < and & in a message appear as they are and are not read
    // as markup.
    cBox.setTextFormat(Qt::PlainText);
    cBox.setText(strQt(strMessage));
    cBox.setInformativeText(strQt(strInformative));
}

void CQtWindowServices::vHandleEvent(const CUIEvent& cEvent)
{
    // The handler runs on the caller's thread, as there is no hop to the main one here; without a
    // handler the event is dropped.
    if (m_fnEventHandler)
        m_fnEventHandler(cEvent);
}

void CQtWindowServices::vRunDelegateAction(EDelegateAction eAction)
{
    if (!bOnMainThread())
    {
        // The same method runs again on the main thread and passes the check there. The lambda
        // holds this, so the object must outlive the queued call.
        cMainThreadQueue().vPost([this, eAction] { vRunDelegateAction(eAction); });
        return;
    }
    if (m_fnDelegateHandler)
        m_fnDelegateHandler(eAction);
}

void CQtWindowServices::vShowColourPanel(const CPopupAnchor& cAnchor)
{
    if (!bOnMainThread())
    {
        // The anchor is not carried over, since its view pointer could dangle by the time the call
        // runs. The panel then opens at the mouse and finds its target through the focus.
        cMainThreadQueue().vPost([this] { vShowColourPanel(CPopupAnchor{}); });
        return;
    }
    // The target is the anchor's view, else the nearest panel view at or above the focused widget,
    // else one found in the active window. If none is found the panel still opens, but its colours
    // go nowhere.
    QPointer<CQtPanelView> pcTarget = dynamic_cast<CQtPanelView*>(cAnchor.pcView);
    for (QWidget* pcWidget = QApplication::focusWidget(); pcWidget != nullptr && pcTarget.isNull();
         pcWidget = pcWidget->parentWidget())
        pcTarget = dynamic_cast<CQtPanelView*>(pcWidget);
    if (pcTarget.isNull() && QApplication::activeWindow() != nullptr)
        pcTarget = QApplication::activeWindow()->findChild<CQtPanelView*>();
    CQtColourPanel::vShow(
        [pcTarget](uint32_t ulARGB)
        {
            // The view's window may have closed, or the view moved on to another panel, while the panel was up.
            if (!pcTarget.isNull() && pcTarget->pcGetPanel() != nullptr)
                pcTarget->pcGetPanel()->vSetColour(ulARGB);
        },
        cAnchorPoint(cAnchor));
}

void CQtWindowServices::vShowAlert(const std::string& strMessage, const std::string& strInformative)
{
    if (!bOnMainThread())
    {
        // Both strings are captured by value, because the caller's references may be gone when the
        // queued call runs.
        cMainThreadQueue().vPost([this, strMessage, strInformative] { vShowAlert(strMessage, strInformative); });
        return;
    }
    ulRunMessageBox(strMessage, strInformative, {"OK"});
}

uint32_t CQtWindowServices::ulAskQuestion(const CQuestion& cQuestion)
{
    if (!bOnMainThread())
    {
        // Nobody can answer here; the last button, the one that cancels, answers for the user.
        vLogDiagnostic(ELogLevel::Warning, "Question asked away from the main thread, answered with its last button: " +
                                               cQuestion.strMessage + " - " + cQuestion.strInformative);
        // Three buttons give FIRST_BUTTON + 2; an empty list counts as one button and gives
        // FIRST_BUTTON, as the box itself would for its lone OK.
        return static_cast<uint32_t>(FIRST_BUTTON + std::max<size_t>(cQuestion.cButtons.size(), 1) - 1);
    }
    return ulRunMessageBox(cQuestion.strMessage, cQuestion.strInformative, cQuestion.cButtons);
}

uint32_t CQtWindowServices::ulRunRoutingWizard(uint32_t ulDeviceID)
{
    // Without a handler, or away from the main thread, no dialog is shown and 0 is returned at
    // once.
    if (!bOnMainThread() || !m_fnRoutingWizardDialog)
        return 0;
    return m_fnRoutingWizardDialog(ulDeviceID);
}

uint32_t CQtWindowServices::ulRunModuleChannelAssign(const CModuleAssignRequest& cRequest)
{
    if (!bOnMainThread() || !m_fnModuleAssignDialog)
        return 0;
    return m_fnModuleAssignDialog(cRequest);
}

uint32_t CQtWindowServices::ulRunLinkMatrix(const CLinkMatrixRequest& cRequest)
{
    if (!bOnMainThread() || !m_fnLinkMatrixDialog)
        return 0;
    return m_fnLinkMatrixDialog(cRequest);
}

// ---- FIR configuration window ----
uint32_t CQtWindowServices::ulRunFIRConfig(const CFIRConfigRequest& cRequest)
{
    // A request without pcCurrent is turned away here, so the handler is never called with a null
    // one.
    if (!bOnMainThread() || !m_fnFIRConfigDialog || cRequest.pcCurrent == nullptr)
        return 0;
    return m_fnFIRConfigDialog(cRequest);
}
// ---- end of FIR configuration window ----

// ---- Firmware load, locking options and locked presets ----
uint32_t CQtWindowServices::ulRunFirmwareLoadDialog(CFirmwareLoader& cLoader)
{
    if (!bOnMainThread() || !m_fnFirmwareLoadDialog)
        return 0;
    return m_fnFirmwareLoadDialog(cLoader);
}

uint32_t CQtWindowServices::ulRunLockingOptionsDialog(const CLockingOptionsRequest& cRequest)
{
    // Handing back the flags that came in leaves the caller's restrictions unchanged when no
    // dialog can run.
    if (!bOnMainThread() || !m_fnLockingOptionsDialog)
        return cRequest.ulRestrictionFlags;
    return m_fnLockingOptionsDialog(cRequest);
}

CLockedPresetAnswer CQtWindowServices::cRunLockedPresetDialog(CLockedPresetEditor& cEditor)
{
    // A default-constructed answer stands for a dialog that did not run; the PIN, password, preset
    // and go-online dialogs do the same.
    if (!bOnMainThread() || !m_fnLockedPresetDialog)
        return {};
    return m_fnLockedPresetDialog(cEditor);
}
// ---- end of firmware load, locking options and locked presets ----

// ---- Progress of work a unit confirms ----
uint32_t CQtWindowServices::ulRunProgressDialog(CProgressDialogSlot& cSlot)
{
    if (!bOnMainThread() || !m_fnProgressDialog)
        return 0;
    return m_fnProgressDialog(cSlot);
}
// ---- end of progress of work a unit confirms ----

CGoOnlineAnswer CQtWindowServices::cRunGoOnlineDialog()
{
    if (!bOnMainThread() || !m_fnGoOnlineDialog)
        return CGoOnlineAnswer();
    return m_fnGoOnlineDialog();
}

CPinDialogAnswer CQtWindowServices::cRunPinDialog(const CPinDialogRequest& cRequest)
{
    if (!bOnMainThread() || !m_fnPinDialog)
        return CPinDialogAnswer();
    return m_fnPinDialog(cRequest);
}

CGlobalPresetAnswer CQtWindowServices::cRunGlobalPresetDialog()
{
    if (!bOnMainThread() || !m_fnGlobalPresetDialog)
        return CGlobalPresetAnswer();
    return m_fnGlobalPresetDialog();
}

CPasswordDialogAnswer CQtWindowServices::cRunPasswordDialog()
{
    if (!bOnMainThread() || !m_fnPasswordDialog)
        return CPasswordDialogAnswer();
    return m_fnPasswordDialog();
}

std::wstring CQtWindowServices::strRunOpenPanel(const CFilePanelRequest& cRequest)
{
    // Callers get the same empty path here as after a cancel and cannot tell the two apart.
    if (!bOnMainThread())
        return {};
    QFileDialog cDialog(nullptr, QString(), strStartFolder());
    cDialog.setAcceptMode(QFileDialog::AcceptOpen);
    // This mode yields a single file that exists, so the first selected file is the whole choice.
    cDialog.setFileMode(QFileDialog::ExistingFile);
    return strRunFileDialog(cDialog, cRequest);
}

std::wstring CQtWindowServices::strRunSavePanel(const CFilePanelRequest& cRequest)
{
    if (!bOnMainThread())
        return {};
    QFileDialog cDialog(nullptr, QString(), strStartFolder());
    cDialog.setAcceptMode(QFileDialog::AcceptSave);
    cDialog.setFileMode(QFileDialog::AnyFile);
    // Qt appends the first type to a name typed without a suffix: "mix" becomes "mix.abc" when
    // that type is "abc".
    if (!cRequest.cFileTypes.empty())
        cDialog.setDefaultSuffix(strQt(cRequest.cFileTypes.front()));
    cDialog.selectFile(strQt(cRequest.strDefaultName));
    return strRunFileDialog(cDialog, cRequest);
}

std::optional<int32_t> CQtWindowServices::lRunPopupMenu(const CPopupMenuRequest& cRequest)
{
    if (!bOnMainThread())
        return std::nullopt;
    QMenu cMenu(strQt(cRequest.strTitle));
    for (const CPopupMenuItem& cItem : cRequest.cItems)
    {
        // An item without text becomes a separator, which cannot be chosen, so its tag is never
        // returned.
        if (cItem.strText.empty())
            cMenu.addSeparator();
        else
            cMenu.addAction(strQt(cItem.strText))->setData(cItem.lTag);
    }
    const QAction* pcChosen = cMenu.exec(cAnchorPoint(cRequest.cAnchor));
    // A dismissed menu gives no value rather than 0, because 0 may be the tag of a real item.
    if (pcChosen == nullptr)
        return std::nullopt;
    return pcChosen->data().toInt();
}

bool CQtWindowServices::bIsShiftKeyDown()
{
    // While an input event is being handled, the modifiers it came with decide, even if the
    // application's current keyboard state differs.
    const Qt::KeyboardModifiers eModifiers =
        g_pcInputEvent != nullptr ? g_pcInputEvent->m_eModifiers : QGuiApplication::keyboardModifiers();
    return eModifiers.testFlag(Qt::ShiftModifier);
}

int32_t CQtWindowServices::lGetWheelScrollLines()
{
    return QApplication::wheelScrollLines();
}

// Scopes nest, for instance when a handler runs a dialog whose own events open further scopes.
// Each remembers the one it replaces.
CQtInputEventScope::CQtInputEventScope(Qt::KeyboardModifiers eModifiers)
    : m_pcOuter(g_pcInputEvent), m_eModifiers(eModifiers)
{
    g_pcInputEvent = this;
}

CQtInputEventScope::~CQtInputEventScope()
{
    // Scopes must end in reverse order of their creation, as local variables do: with B opened
    // inside A, ending B makes A current again. Any other order would leave the pointer on a
    // destroyed scope.
    g_pcInputEvent = m_pcOuter;
}

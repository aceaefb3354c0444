/*
 * Drives real Qt message boxes, menus and file panels without a user. The calls under test block
 * in their own event loop, so a test first arms a timer through vWhenShown, then makes the call;
 * the timer fires inside that loop, inspects the window and closes it, which lets the call return
 * its answer. Later tests cover installed handlers and calls from worker threads, where an alert
 * or delegate action is carried out later on the main thread and requests that need an answer come
 * back as cancelled. Handlers are set on a shared services object, so tests that install one also
 * remove it.
 */
#include "platform/qt/CQtWindowServices.h"

#include "core/CFileSystemPath.h"
#include "core/UserInterfaceBridge.h"
#include "platform/DiagnosticLog.h"
#include "platform/qt/CQtPlatform.h"
#include "support/TestEnvironment.h"
#include "support/qt/QtTestHelpers.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <thread>

namespace
{
// Once a modal window (or a pop-up menu) is up, hands it to fnAct, which must close it.
void vWhenShown(std::function<QWidget*()> fnFind, std::function<void(QWidget*)> fnAct, int iTriesLeft = 200)
{
    // Looks again every 10 ms until the window appears. With the default of 200 retries that makes
    // 201 looks, about two seconds, before the test is failed. The lambda copies both functions
    // because the timer fires after this call has returned.
    QTimer::singleShot(10,
                       [=]
                       {
                           if (QWidget* pcWidget = fnFind())
                               fnAct(pcWidget);
                           else if (iTriesLeft > 0)
                               vWhenShown(fnFind, fnAct, iTriesLeft - 1);
                           else
                               ADD_FAILURE() << "nothing modal was shown";
                       });
}

// What a message box showed, copied out while it was open, since the box may be gone by the time
// the test makes its checks. The defaults differ from the values the alert test expects, so a box
// that was not recorded cannot pass there.
struct CShownBox
{
    QString strTitle;
    QString strText;
    QString strInformative;
    QMessageBox::Icon eIcon = QMessageBox::NoIcon;
    QStringList cButtons;
    bool bApplicationModal = false;
    bool bPlainText = false;
};

// Records the message box when it shows, then ends it with fnEnd.
void vOnMessageBox(CShownBox& cShown, std::function<void(QMessageBox*)> fnEnd)
{
    // Must be called before the code that opens the box, unless that code merely queues it. The
    // record is held by reference and has to outlive the box.
    vWhenShown([] { return QApplication::activeModalWidget(); },
               [&cShown, fnEnd](QWidget* pcWidget)
               {
                   auto* pcBox = qobject_cast<QMessageBox*>(pcWidget);
                   // Some other modal window is closed here as well as reported, because the call
                   // that opened it would otherwise keep the test waiting.
                   if (pcBox == nullptr)
                   {
                       ADD_FAILURE() << "the modal window is not a message box";
                       pcWidget->close();
                       return;
                   }
                   cShown.strTitle = pcBox->windowTitle();
                   cShown.strText = pcBox->text();
                   cShown.strInformative = pcBox->informativeText();
                   cShown.eIcon = pcBox->icon();
                   // Button texts are appended, so a record used for several boxes holds the
                   // buttons of all of them; check the list after the first box or use a fresh
                   // record.
                   for (QAbstractButton* pcButton : pcBox->buttons())
                       cShown.cButtons << pcButton->text();
                   cShown.bApplicationModal = pcBox->windowModality() == Qt::ApplicationModal;
                   cShown.bPlainText = pcBox->textFormat() == Qt::PlainText;
                   // Comes last because it ends the box; everything has to be read before that.
                   fnEnd(pcBox);
               });
}

// Builds an ending for vOnMessageBox that clicks the button with exactly this text. If no button
// matches, nothing is clicked and the box stays open.
std::function<void(QMessageBox*)> fnClick(const QString& strButton)
{
    return [strButton](QMessageBox* pcBox)
    {
        for (QAbstractButton* pcButton : pcBox->buttons())
            if (pcButton->text() == strButton)
                pcButton->click();
    };
}

// Sends the key straight to the widget, so it works without keyboard focus. sendEvent returns
// after the event is handled and does not take ownership, which is why the event can live on the
// stack.
void vPressKey(QWidget* pcWidget, int iKey)
{
    QKeyEvent cPress(QEvent::KeyPress, iKey, Qt::NoModifier);
    QApplication::sendEvent(pcWidget, &cPress);
}
} // namespace

TEST(CQtWindowServices, AlertIsAnApplicationModalWarningWithOneOKButton)
{
    CShownBox cShown;
    vOnMessageBox(cShown, fnClick("OK"));
    EXPECT_TRUE(bShowMessageBox("Load Failed - <b>Settings</b> file corrupt", 0));
    // As a Linux desktop shows an alert: the program's name as the window's title, the message as the text in the
    // icon of its kind, the informative text below it.
    EXPECT_EQ(cShown.strTitle, QGuiApplication::applicationDisplayName());
    EXPECT_EQ(cShown.strText, "Warning");
    // The tags must come through literally: the message is shown as plain text, not rendered as
    // bold.
    EXPECT_EQ(cShown.strInformative, "Load Failed - <b>Settings</b> file corrupt");
    EXPECT_EQ(cShown.eIcon, QMessageBox::Warning);
    EXPECT_EQ(cShown.cButtons, QStringList{"OK"});
    EXPECT_TRUE(cShown.bApplicationModal);
    EXPECT_TRUE(cShown.bPlainText);
}

TEST(CQtWindowServices, EachAlertShowsTheIconOfItsKind)
{
    struct CCase
    {
        const char* pchMessage;
        std::vector<std::string> cButtons;
        QMessageBox::Icon eIcon;
    };
    // The first case has two buttons yet keeps the warning icon, and the terminal error gets the
    // same icon as a plain one.
    const CCase acCases[] = {
        {"Warning", {"OK", "Cancel"}, QMessageBox::Warning},
        {"Error", {"OK"}, QMessageBox::Critical},
        {"A terminal error occurred", {"OK"}, QMessageBox::Critical},
        {"Close File", {"Yes", "No", "Cancel"}, QMessageBox::Question},
        {"Firmware", {"OK"}, QMessageBox::Information},
    };
    for (const CCase& cCase : acCases)
    {
        CShownBox cShown;
        // The answer is not checked here, so the first button will do for every case.
        vOnMessageBox(cShown, [](QMessageBox* pcBox) { pcBox->buttons().front()->click(); });
        cQtWindowServices().ulAskQuestion({cCase.pchMessage, "Detail", cCase.cButtons});
        EXPECT_EQ(cShown.eIcon, cCase.eIcon) << cCase.pchMessage;
        EXPECT_EQ(cShown.strText, cCase.pchMessage);
        EXPECT_EQ(cShown.strInformative, "Detail");
    }
}

TEST(CQtWindowServices, QuestionAnswersWithTheButtonThatEndedIt)
{
    CShownBox cShown;
    vOnMessageBox(cShown, fnClick("Cancel"));
    EXPECT_FALSE(bShowMessageBox("Continue?", 1));
    EXPECT_EQ(cShown.cButtons, (QStringList{"OK", "Cancel"}));

    vOnMessageBox(cShown, fnClick("OK"));
    EXPECT_TRUE(bShowMessageBox("Continue?", 1));

    // Answers count from FIRST_BUTTON in the order the buttons were requested: "Overwrite" is at
    // index 1, hence FIRST_BUTTON + 1.
    vOnMessageBox(cShown, fnClick("Overwrite"));
    EXPECT_EQ(cQtWindowServices().ulAskQuestion({"New Snapshot", "Exists", {"Create New", "Overwrite", "Cancel"}}),
              FIRST_BUTTON + 1);
    EXPECT_EQ(cShown.strText, "New Snapshot");
}

TEST(CQtWindowServices, EscapeEndsAQuestionWithItsLastButton)
{
    CShownBox cShown;
    // "Cancel" is the last of three buttons, index 2, so Escape has to give FIRST_BUTTON + 2.
    vOnMessageBox(cShown, [](QMessageBox* pcBox) { vPressKey(pcBox, Qt::Key_Escape); });
    EXPECT_EQ(cQtWindowServices().ulAskQuestion({"New Snapshot", "Exists", {"Create New", "Overwrite", "Cancel"}}),
              FIRST_BUTTON + 2);
}

TEST(CQtWindowServices, PopupMenuAnswersWithTheChosenTagOrNothing)
{
    QStringList cTexts;
    // A menu is a pop-up, not a modal widget, so it has to be looked up with a different Qt call
    // than the boxes and panels.
    vWhenShown([] { return QApplication::activePopupWidget(); },
               [&cTexts](QWidget* pcWidget)
               {
                   auto* pcMenu = qobject_cast<QMenu*>(pcWidget);
                   for (QAction* pcAction : pcMenu->actions())
                       cTexts << pcAction->text();
                   // Makes the second entry current so that Return triggers it. The expected
                   // answer is that entry's tag, 64, not its position.
                   pcMenu->setActiveAction(pcMenu->actions().at(1));
                   vPressKey(pcMenu, Qt::Key_Return);
               });
    const CPopupMenuRequest cRequest{"Contextual Menu",
                                     {{"Add Preset Recall Button", 63}, {"Add Gain Change Control", 64}}};
    EXPECT_EQ(cQtWindowServices().lRunPopupMenu(cRequest), 64);
    EXPECT_EQ(cTexts, (QStringList{"Add Preset Recall Button", "Add Gain Change Control"}));

    vWhenShown([] { return QApplication::activePopupWidget(); },
               [](QWidget* pcWidget) { vPressKey(pcWidget, Qt::Key_Escape); });
    // A dismissed menu gives no value at all, which keeps it distinct from any tag.
    EXPECT_EQ(cQtWindowServices().lRunPopupMenu(cRequest), std::nullopt);
}

TEST(CQtWindowServices, OpenPanelOffersTheRequestedTypesAndAnswersWithTheChosenFile)
{
    const std::string strPath = strMakeTestFolder("open") + "/logo.png";
    // The file has to exist before the panel can choose it. The unnamed stream closes at the end
    // of the statement, so the content is written by then.
    std::ofstream(strPath) << "png";
    QStringList cFilters;
    vWhenShown([] { return QApplication::activeModalWidget(); },
               [&](QWidget* pcWidget)
               {
                   auto* pcDialog = qobject_cast<QFileDialog*>(pcWidget);
                   cFilters = pcDialog->nameFilters();
                   vChooseFileInPanel(*pcDialog, QString::fromStdString(strPath));
               });
    EXPECT_EQ(cQtWindowServices().strRunOpenPanel({{"png", "jpg", "svg"}, ""}), strUtf8ToWide(strPath));
    // The three types are joined in one filter, in the order requested, rather than offered as
    // three separate filters.
    EXPECT_EQ(cFilters, QStringList{"Files (*.png *.jpg *.svg)"});

    vWhenShown([] { return QApplication::activeModalWidget(); }, [](QWidget* pcWidget) { pcWidget->close(); });
    EXPECT_EQ(cQtWindowServices().strRunOpenPanel({{"png"}, ""}), L"");
}

TEST(CQtWindowServices, FilePanelsStartInTheDocumentsFolderThenInTheLastFolderUsed)
{
    // The documents folder as the desktop names it in the user's folder settings.
    const std::string strDocuments = strMakeTestFolder("Documents");
    // Qt looks up the documents folder in this file under XDG_CONFIG_HOME, so it must be written
    // before the first panel opens.
    std::ofstream(std::string(std::getenv("XDG_CONFIG_HOME")) + "/user-dirs.dirs")
        << "XDG_DOCUMENTS_DIR=\"" << strDocuments << "\"\n";
    // A folder remembered from an earlier panel would take the place of the documents folder as
    // the starting point.
    QSettings("Qov", "Qov").remove("LastFileFolder");
    const std::string strShows = strMakeTestFolder("shows");
    const std::string strPath = strShows + "/Show.qov";
    std::ofstream(strPath) << "show";

    QStringList cStartFolders;
    // Arms the next panel: notes the folder it starts in, then chooses the given file, or cancels
    // if the name is empty. The name is captured by copy because the argument may be a temporary
    // that is gone when the timer fires.
    const auto fnRecordAndChoose = [&cStartFolders](const std::string& strChosen)
    {
        vWhenShown([] { return QApplication::activeModalWidget(); },
                   [&cStartFolders, strChosen](QWidget* pcWidget)
                   {
                       auto* pcDialog = qobject_cast<QFileDialog*>(pcWidget);
                       cStartFolders << pcDialog->directory().absolutePath();
                       if (strChosen.empty())
                       {
                           pcDialog->reject();
                           return;
                       }
                       pcDialog->selectFile(QString::fromStdString(strChosen));
                       // QFileDialog declares accept() as protected, while QDialog has it public.
                       // The call is virtual, so the file dialog's own version still runs.
                       static_cast<QDialog*>(pcDialog)->accept();
                   });
    };
    fnRecordAndChoose(strPath);
    EXPECT_EQ(cQtWindowServices().strRunOpenPanel({{"qov"}, ""}), strUtf8ToWide(strPath));
    fnRecordAndChoose("");
    // The save panel starts in "shows", the folder of the file just opened, so both kinds of panel
    // share one remembered folder. Cancelling is enough, as the start folder is noted first.
    EXPECT_EQ(cQtWindowServices().strRunSavePanel({{"qov"}, "Untitled.qov"}), L"");
    EXPECT_EQ(cStartFolders, (QStringList{QString::fromStdString(strDocuments), QString::fromStdString(strShows)}));
    // Leaves no remembered folder behind for later tests.
    QSettings("Qov", "Qov").remove("LastFileFolder");
}

TEST(CQtWindowServices, EventsReachTheInstalledHandlerOnly)
{
    // Sent with no handler installed, so code 1022 must not turn up later; the list ends up with
    // 1023 alone.
    cQtWindowServices().vHandleEvent({1022, 0, 0, {}});
    std::vector<uint32_t> cCodes;
    cQtWindowServices().vSetEventHandler([&](const CUIEvent& cEvent) { cCodes.push_back(cEvent.ulCode); });
    cQtWindowServices().vHandleEvent({1023, 0, 0, {}});
    // The handler refers to the local list, so it has to be removed before the test ends.
    cQtWindowServices().vSetEventHandler({});
    EXPECT_EQ(cCodes, std::vector<uint32_t>{1023});
}

TEST(CQtWindowServices, DialogsWithoutAWindowAnswerAsCancelled)
{
    EXPECT_FALSE(cQtWindowServices().cRunGoOnlineDialog().bAccepted);
    // This dialog reports cancelling through its result value, -1, where the other three use a
    // flag.
    EXPECT_EQ(cQtWindowServices().cRunPinDialog({"Enter PIN"}).lResult, -1);
    EXPECT_FALSE(cQtWindowServices().cRunGlobalPresetDialog().bAccepted);
    EXPECT_FALSE(cQtWindowServices().cRunPasswordDialog().bAccepted);
}

TEST(CQtWindowServices, TheInstalledGoOnlineDialogAnswersOnTheMainThreadOnly)
{
    cQtWindowServices().vSetGoOnlineDialog([] { return CGoOnlineAnswer{true, 1, true}; });
    const CGoOnlineAnswer cAnswer = cQtWindowServices().cRunGoOnlineDialog();
    // Starts as accepted, so the final check for false shows that the worker's call replaced it.
    CGoOnlineAnswer cFromWorker{true, 1, true};
    // The main thread waits in join() and handles no events, so a worker call that waited for the
    // dialog to run there would hang. It has to answer by itself.
    std::thread([&] { cFromWorker = cQtWindowServices().cRunGoOnlineDialog(); }).join();
    cQtWindowServices().vSetGoOnlineDialog({});
    EXPECT_TRUE(cAnswer.bAccepted);
    EXPECT_EQ(cAnswer.lOnlineChoice, 1);
    EXPECT_TRUE(cAnswer.bRememberChoice);
    EXPECT_FALSE(cFromWorker.bAccepted);
}

TEST(CQtWindowServices, AnAlertFromAnotherThreadIsShownLaterOnTheMainThread)
{
    // The join returns although no events are being processed, which shows that the worker does
    // not wait for its alert to be seen.
    std::thread([] { cQtWindowServices().vShowAlert("Warning", "Firmware load failed"); }).join();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    CShownBox cShown;
    // Arming after the call is fine here, because the queued alert cannot open until events are
    // processed below.
    vOnMessageBox(cShown, fnClick("OK"));
    EXPECT_TRUE(bProcessEventsUntil([&] { return !cShown.strText.isEmpty(); }));
    EXPECT_EQ(cShown.strInformative, "Firmware load failed");
}

TEST(CQtWindowServices, OtherModalRequestsFromAnotherThreadAnswerAsCancelledWithoutShowingAnything)
{
    std::vector<std::pair<ELogLevel, std::string>> cLogged;
    // The sink is called on the worker while the main thread is blocked in join(), so the list
    // needs no lock.
    vSetDiagnosticSink([&cLogged](ELogLevel eLevel, const std::string& strText)
                       { cLogged.emplace_back(eLevel, strText); });
    // Each variable starts with something other than the cancelled answer, so the checks below
    // fail if a call does not assign it.
    uint32_t ulButton = 0;
    std::wstring strOpened = L"x", strSaved = L"x";
    std::optional<int32_t> lTag = 1;
    std::thread(
        [&]
        {
            ulButton = cQtWindowServices().ulAskQuestion({"Close File", "Save?", {"Yes", "No", "Cancel"}});
            strOpened = cQtWindowServices().strRunOpenPanel({{"qov"}, ""});
            strSaved = cQtWindowServices().strRunSavePanel({{"qov"}, ""});
            lTag = cQtWindowServices().lRunPopupMenu({"Contextual Menu", {{"Add", 1}}, {}});
        })
        .join();
    // Removed before the list it refers to goes out of scope.
    vSetDiagnosticSink({});
    // The same answer as Escape on the main thread: the last button, "Cancel" at index 2. One log
    // entry from four requests means the panels and the menu add none.
    EXPECT_EQ(ulButton, FIRST_BUTTON + 2);
    // The question is logged, for the developer who asked it where nobody could answer.
    ASSERT_EQ(cLogged.size(), 1u);
    EXPECT_EQ(cLogged[0].first, ELogLevel::Warning);
    EXPECT_NE(cLogged[0].second.find("Close File - Save?"), std::string::npos) << cLogged[0].second;
    EXPECT_EQ(strOpened, L"");
    EXPECT_EQ(strSaved, L"");
    EXPECT_EQ(lTag, std::nullopt);
    // Gives anything the worker might have queued a chance to open, so that the next check rules
    // out a delayed window too.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST(CQtWindowServices, ADelegateActionFromAnotherThreadRunsOnTheMainThread)
{
    std::vector<EDelegateAction> cActions;
    bool bOnMain = false;
    cQtWindowServices().vSetDelegateHandler(
        [&](EDelegateAction eAction)
        {
            cActions.push_back(eAction);
            bOnMain = cMainThreadQueue().bIsMainThread();
        });
    std::thread([] { cQtWindowServices().vRunDelegateAction(EDelegateAction::FILE_SAVE); }).join();
    // Still empty after the worker has finished: the action is queued, and the handler runs once
    // events are pumped.
    EXPECT_TRUE(cActions.empty());
    EXPECT_TRUE(bProcessEventsUntil([&] { return !cActions.empty(); }));
    // Both captured locals end with this test, so the handler must not stay installed.
    cQtWindowServices().vSetDelegateHandler({});
    EXPECT_EQ(cActions, std::vector<EDelegateAction>{EDelegateAction::FILE_SAVE});
    EXPECT_TRUE(bOnMain);
}

/*
 * Checks how a second start of the program hands its documents to the one already running: the
 * documents are picked out of the command line, passed over a named channel, and opened by the
 * receiver. Sender and listener live in the same process here, so a test runs the event loop until
 * the listener's callbacks have fired. The last test goes past the channel and gives the document
 * straight to the application delegate while an alert is up.
 */
#include "shell/InstanceChannel.h"

#include "core/CCore.h"
#include "core/CFileSystemPath.h"
#include "platform/CPlatformServices.h"
#include "shell/AppDelegate.h"
#include "shell/MainWindowController.h"
#include "support/TestEnvironment.h"
#include "support/qt/QtTestHelpers.h"

#include <QApplication>
#include <QDir>
#include <fstream>
#include <gtest/gtest.h>

namespace
{
// A channel name of this test's own, in its temporary folder.
QString strChannelName(const char* pchStem)
{
    return QString::fromStdString(strMakeTestFolder(pchStem)) + "/channel";
}
} // namespace

TEST(InstanceChannel, TheDocumentArgumentsAreTheNonOptionsAsAbsolutePaths)
{
    const QString strHere = QDir::currentPath();
    // The first entry is dropped as the program itself, the option is left out, and the relative
    // name is completed from the current folder; the absolute path keeps its space and comes back
    // unchanged.
    EXPECT_EQ(InstanceChannel::cDocumentArguments({"qov", "Show.qov", "-reverse", "/tmp/Other Show.qov", ""}),
              (QStringList{strHere + "/Show.qov", "/tmp/Other Show.qov"}));
    EXPECT_TRUE(InstanceChannel::cDocumentArguments({"qov"}).isEmpty());
}

TEST(InstanceChannel, ALaterStartHandsItsDocumentsToTheListeningProgramOrOnlyBringsItForward)
{
    const QString strName = strChannelName("channel");
    InstanceChannel cSender(strName);
    // Nobody listens yet: the start goes on as the program itself.
    EXPECT_FALSE(cSender.bHandToRunningProgram({"/a.qov"}));

    QStringList cOpened;
    int iRaised = 0;
    InstanceChannel cRunning(strName);
    ASSERT_TRUE(cRunning.bListen([&](const QString& strPath) { cOpened << strPath; }, [&] { ++iRaised; }));
    EXPECT_TRUE(cSender.bHandToRunningProgram({"/shows/Front of House.qov", "/shows/Ünïcode.qov"}));
    EXPECT_TRUE(bProcessEventsUntil([&] { return cOpened.size() == 2; }));
    EXPECT_EQ(cOpened, (QStringList{"/shows/Front of House.qov", "/shows/Ünïcode.qov"}));
    // Documents in the message don't trigger the raise callback; the empty hand-over below does.
    EXPECT_EQ(iRaised, 0);

    EXPECT_TRUE(cSender.bHandToRunningProgram({}));
    EXPECT_TRUE(bProcessEventsUntil([&] { return iRaised == 1; }));
    EXPECT_EQ(cOpened.size(), 2);
}

TEST(InstanceChannel, AChannelLeftByAProgramThatEndedIsTakenOver)
{
    const QString strName = strChannelName("stale");
    // An ordinary file takes the channel's path before bListen, which has to succeed although the
    // name is occupied.
    std::ofstream(strName.toStdString()) << "left behind";
    InstanceChannel cRunning(strName);
    EXPECT_TRUE(cRunning.bListen([](const QString&) {}, [] {}));
}

TEST(InstanceChannel, AHandedDocumentOpensThroughTheSaveQuestionOnceTheWindowUpIsAnswered)
{
    AppDelegate cDelegate;
    ASSERT_TRUE(cDelegate.bFinishLaunching());
    CCore& cCore = *cDelegate.pcGetCore();
    const std::string strPath = strMakeTestFolder("handed") + "/Monitor Mix.qov";
    ASSERT_TRUE(cCore.bSaveFile(strUtf8ToWide(strPath)));
    // Replacing the saved document and marking the new one modified makes the hand-over below ask
    // about saving first.
    cCore.vNewFile(true);
    cCore.vSetDocumentDirty();

    // Handed over while an alert is up: the save question waits for it, then the document opens.
    QString strQuestion;
    vWhenModalsShown({[&](QWidget* pcAlert)
                      {
                          cDelegate.vOpenHandedDocument(QString::fromStdString(strPath));
                          // The alert is still the active window after the call, so the hand-over
                          // has returned without putting its question on top.
                          EXPECT_EQ(QApplication::activeModalWidget(), pcAlert);
                          fnEndMessageBox("OK")(pcAlert);
                      },
                      fnEndMessageBox("No", nullptr, &strQuestion)});
    cWindowServices().vShowAlert("Warning", "Busy");
    EXPECT_TRUE(bProcessEventsUntil([&] { return cCore.strGetDocumentPath() == strUtf8ToWide(strPath); }));
    EXPECT_EQ(strQuestion, "This file has been modified, do you want to save it?");
    EXPECT_TRUE(cDelegate.pcGetMainWindow()->windowTitle().startsWith("Monitor Mix"));
}

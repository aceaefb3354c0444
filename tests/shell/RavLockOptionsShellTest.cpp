/*
 * Locks a Rav device through the program's own windows and checks the restriction word that ends
 * up in the device's message queue. The test gives the core a device and a lock control message,
 * then works the windows that follow through nested handlers. A handler has to be armed before the
 * click that opens its window, which fixes the order of the steps.
 */
#include "shell/AppDelegate.h"

#include "core/CCore.h"
#include "devices/CommsMessageIDs.h"
#include "devices/rav/CRavDevice.h"
#include "support/qt/QtTestHelpers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <cstring>
#include <gtest/gtest.h>

namespace
{
constexpr int32_t LOCK_COMMAND = 31;

// Sends one key press per character to the first line edit found in the window. The key code is 0,
// so the character reaches the field through the event's text alone.
void vType(QWidget* pcWindow, const QString& strText)
{
    auto* pcField = pcWindow->findChild<QLineEdit*>();
    ASSERT_NE(pcField, nullptr);
    for (const QChar cChar : strText)
    {
        QKeyEvent cKey(QEvent::KeyPress, 0, Qt::NoModifier, QString(cChar));
        QApplication::sendEvent(pcField, &cKey);
    }
}
} // namespace

// The program locks a Rav device: the Lock command asks for the PIN in the PIN window, whose edit access opens the
// Rav locking-options window; the box ticked there is the restriction word the device sends with the lock.
TEST(RavLockOptionsShellTest, EditAccessInThePinWindowSetsTheWordTheLockSends)
{
    AppDelegate cDelegate;
    ASSERT_TRUE(cDelegate.bFinishLaunching());
    CCore& cCore = *cDelegate.pcGetCore();
    std::unique_ptr<CDevice> pcCreated = cCore.pcCreateDevice(201, 0, "", "");
    // The raw pointer is taken before ownership moves to the core, because pcCreated is null after
    // the move.
    auto* pcDevice = dynamic_cast<CRavDevice*>(pcCreated.get());
    ASSERT_NE(pcDevice, nullptr);
    cCore.vAddDevice(std::move(pcCreated), 0, false);

    QString strOptionsWindow;
    vWhenModalShown(
        [&](QWidget* pcPinWindow)
        {
            vWhenModalShown(
                [&](QWidget* pcOptions)
                {
                    strOptionsWindow = pcOptions->objectName();
                    EXPECT_TRUE(pcOptions->findChild<QCheckBox*>("disableEditAESConfigCheck")->isVisible());
                    pcOptions->findChild<QCheckBox*>("disableOpenSaveFilesCheck")->click();
                    pcFindButton(pcOptions, "OK")->click();
                });
            pcFindButton(pcPinWindow, "Edit Access...")->click();
            vType(pcPinWindow, "1234");
            // OK on the first PIN opens a second PIN window, which must get the same digits.
            vWhenModalShown(
                [](QWidget* pcConfirm)
                {
                    vType(pcConfirm, "1234");
                    pcFindButton(pcConfirm, "OK")->click();
                });
            pcFindButton(pcPinWindow, "OK")->click();
        });
    CControlMessage cLock(CControlBinding(static_cast<int32_t>(pcDevice->m_ulDeviceID), -1, 0, LOCK_COMMAND, 0, 0));
    cLock.m_lValueKind = VALUE_FLAG;
    cLock.m_lValue = 1;
    std::vector<CXPRect> cRects;
    cCore.vHandleControlMessage(cLock, cRects, nullptr, true, false, true);
    ASSERT_TRUE(bProcessEventsUntil([&] { return pcDevice->bIsLocked(); }));

    EXPECT_EQ(strOptionsWindow.toStdString(), "RavLockingOptionsWindowController");
    std::vector<uint32_t> cSentFlags;
    // The device is not taken online here, so the word is looked for in the queue.
    for (const std::unique_ptr<CCommsMessage>& pcMessage : pcDevice->m_cMessageQueue)
        if (pcMessage->m_ulMessageID == SET_LOCK_FLAGS && pcMessage->m_ulPayloadLength == 4)
        {
            uint32_t ulWord = 0;
            std::memcpy(&ulWord, pcMessage->pchGetPayload(), 4);
            cSentFlags.push_back(ulWord);
        }
    // Exactly one word is expected, with bit 31 alone set for the one ticked box.
    EXPECT_EQ(cSentFlags, std::vector<uint32_t>{0x80000000});
}

/*
 * Shows a progress bar for an operation that reports through a CProgressDialogSlot. The window is
 * the slot's view from the end of its constructor until done() runs, and every way of closing it
 * leads through done(), which stores the code as the result.
 */
#include "dialogs/ProgressDialogWindowController.h"

#include "shell/SyncSheetWrapper.h"

#include <QProgressBar>
#include <QVBoxLayout>

ProgressDialogWindowController::ProgressDialogWindowController(CProgressDialogSlot& cSlot, QWidget* pcParent)
    : QDialog(pcParent), m_cSlot(cSlot)
{
    setObjectName("ProgressDialogWindowController");
    m_pcProgressBar = new QProgressBar;
    m_pcProgressBar->setRange(0, 100);
    m_pcProgressBar->setValue(0);
    m_pcProgressBar->setMinimumWidth(320);
    auto* pcLayout = new QVBoxLayout(this);
    pcLayout->addWidget(m_pcProgressBar);
    // Registering comes last, so a report finds the progress bar already built.
    m_cSlot.vSetView(this);
}

ProgressDialogWindowController::~ProgressDialogWindowController()
{
    // A window destroyed without having been ended must not leave the slot pointing at it.
    m_cSlot.vSetView(nullptr);
}

uint32_t ProgressDialogWindowController::ulRunDialog(CProgressDialogSlot& cSlot)
{
    ProgressDialogWindowController cDialog(cSlot);
    SyncSheetWrapper::iRunModalSheet(cDialog);
    return cDialog.ulGetResult();
}

void ProgressDialogWindowController::closeModal(uint32_t ulCode)
{
    done(static_cast<int>(ulCode));
}

void ProgressDialogWindowController::done(int iCode)
{
    // Reports that arrive after the window ended reach nothing.
    m_cSlot.vSetView(nullptr);
    m_ulResult = static_cast<uint32_t>(iCode);
    QDialog::done(iCode);
}

void ProgressDialogWindowController::vSetProgress(int32_t lPercent)
{
    // QProgressBar ignores values outside its range of 0 to 100.
    m_pcProgressBar->setValue(lPercent);
}

void ProgressDialogWindowController::vEnd(uint32_t ulResult)
{
    closeModal(ulResult);
}

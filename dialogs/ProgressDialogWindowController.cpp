#include "dialogs/ProgressDialogWindowController.h"

#include "platform/CPlatformServices.h"

#include <QProgressBar>
#include <QVBoxLayout>

namespace
{
constexpr int32_t LAST_STEP = 99;
}

ProgressDialogWindowController::ProgressDialogWindowController(QWidget* pcParent)
    : QDialog(pcParent), m_pcSelf(std::make_shared<QPointer<ProgressDialogWindowController>>(this))
{
    m_pcProgressBar = new QProgressBar;
    m_pcProgressBar->setRange(0, 100);
    m_pcProgressBar->setValue(0);
    m_pcProgressBar->setMinimumWidth(320);
    auto* pcLayout = new QVBoxLayout(this);
    pcLayout->addWidget(m_pcProgressBar);
}

void ProgressDialogWindowController::vReportProgress(int32_t lPercent)
{
    if (lPercent > LAST_STEP)
    {
        closeModal(1);
        return;
    }
    if (lPercent < 0)
        return;
    cMainThreadQueue().vPost(
        [pcSelf = m_pcSelf, lPercent]
        {
            if (*pcSelf)
                (*pcSelf)->m_pcProgressBar->setValue(lPercent);
        });
}

void ProgressDialogWindowController::closeModal(uint32_t ulCode)
{
    cMainThreadQueue().vPost(
        [pcSelf = m_pcSelf, ulCode]
        {
            if (*pcSelf)
                (*pcSelf)->done(static_cast<int>(ulCode));
        });
}

void ProgressDialogWindowController::done(int iCode)
{
    m_ulResult = static_cast<uint32_t>(iCode);
    QDialog::done(iCode);
}

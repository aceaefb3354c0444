#include "dialogs/GlobalPresetWindowController.h"

#include "shell/SyncSheetWrapper.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

GlobalPresetWindowController::GlobalPresetWindowController(QWidget* pcParent) : QDialog(pcParent)
{
    setWindowTitle("Global Preset");
    m_pcPresetIndexTextField = new QLineEdit(QString::number(LAST_PRESET));
    auto* pcButtons = new QDialogButtonBox;
    QPushButton* pcOK = pcButtons->addButton("OK", QDialogButtonBox::AcceptRole);
    QPushButton* pcCancel = pcButtons->addButton("Cancel", QDialogButtonBox::RejectRole);
    pcOK->setDefault(true);

    auto* pcLayout = new QVBoxLayout(this);
    pcLayout->addWidget(new QLabel("Store the settings of every device as preset number:"));
    pcLayout->addWidget(m_pcPresetIndexTextField);
    pcLayout->addWidget(pcButtons);

    connect(pcOK, &QPushButton::clicked, this, &GlobalPresetWindowController::okayPressed);
    connect(pcCancel, &QPushButton::clicked, this, [this] { closeModal(0); });
}

CGlobalPresetAnswer GlobalPresetWindowController::cRunDialog()
{
    GlobalPresetWindowController cDialog;
    SyncSheetWrapper::iRunModalSheet(cDialog);
    CGlobalPresetAnswer cAnswer;
    cAnswer.bAccepted = cDialog.ulGetResult() == 1;
    cAnswer.lPresetIndex = static_cast<int32_t>(cDialog.ulGetPresetIndex());
    return cAnswer;
}

void GlobalPresetWindowController::okayPressed()
{
    // Text that does not read as a number counts as 0.
    const uint32_t ulIndex = m_pcPresetIndexTextField->text().trimmed().toUInt();
    if (ulIndex < FIRST_PRESET || ulIndex > LAST_PRESET)
    {
        cWindowServices().vShowAlert("Warning", "Preset index must be betweek 1 and 30");
        return;
    }
    m_ulPresetIndex = ulIndex;
    closeModal(1);
}

void GlobalPresetWindowController::closeModal(uint32_t ulCode)
{
    done(static_cast<int>(ulCode));
}

void GlobalPresetWindowController::done(int iCode)
{
    // Closing the window or pressing Escape ends the dialog through here with 0.
    m_ulResult = static_cast<uint32_t>(iCode);
    QDialog::done(iCode);
}

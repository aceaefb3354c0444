/*
 * Lets the user give each module channel its own output and then loads the module into the device.
 * The selections array holds the state: a choice in one pop-up is written there, and all pop-ups
 * are then rebuilt from it so that a taken output disappears from the others. OK checks that the
 * shown channels are assigned, finds the device again, asks it to confirm and loads from memory or
 * from a file. Every way out passes through done(), which settles the result.
 */
#include "dialogs/ModuleChannelAssignWindowController.h"

#include "core/CCore.h"
#include "dialogs/OkCancelButtons.h"
#include "shell/SyncSheetWrapper.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// The request is moved into m_cRequest, so the body has to read the member; the parameter is left
// in a moved-from state.
ModuleChannelAssignWindowController::ModuleChannelAssignWindowController(CCore& cCore, CModuleAssignRequest cRequest,
                                                                         QWidget* pcParent)
    : QDialog(pcParent), m_cCore(cCore), m_cRequest(std::move(cRequest))
{
    setWindowTitle("Module Channel Assignment");
    // For an unknown device the output count stays 0, and the pop-ups then offer nothing but
    // "Unassigned".
    if (CDevice* pcDevice = m_cCore.pcFindDevice(m_cRequest.ulDeviceID))
        m_ulOutputs = pcDevice->ulGetNumOutputs();
    auto* pcGrid = new QGridLayout;
    for (uint32_t ulIndex = 0; ulIndex < m_apcPopups.size(); ++ulIndex)
    {
        m_apcLabels[ulIndex] = new QLabel;
        m_apcPopups[ulIndex] = new QComboBox;
        // Labels are packed in slot order, skipping the slots without a channel.
        if (ulIndex < m_cRequest.cChannelNames.size())
            m_apcLabels[ulIndex]->setText(QString::fromStdString(m_cRequest.cChannelNames[ulIndex]));
        // All six rows exist whatever the request; those past the channel count are hidden. Their
        // selections stay UNASSIGNED, and that is what the device receives for them.
        m_apcLabels[ulIndex]->setVisible(ulIndex < m_cRequest.ulNumChannels);
        m_apcPopups[ulIndex]->setVisible(ulIndex < m_cRequest.ulNumChannels);
        pcGrid->addWidget(m_apcLabels[ulIndex], static_cast<int>(ulIndex), 0);
        pcGrid->addWidget(m_apcPopups[ulIndex], static_cast<int>(ulIndex), 1);
        // activated is emitted for a user's choice and not for setCurrentIndex(), so rebuilding
        // the pop-ups does not call the handler again.
        connect(m_apcPopups[ulIndex], &QComboBox::activated, this,
                [this, ulIndex] { popupButtonDidChange(ulIndex); });
    }
    vFillPopups();

    QDialogButtonBox* pcButtons = pcOkCancelButtons(this, [this] { okPressed(); }, [this] { closeModal(0); });
    auto* pcLayout = new QVBoxLayout(this);
    pcLayout->addLayout(pcGrid);
    pcLayout->addWidget(pcButtons);
}

// The upper limit matches the six label and pop-up slots; a seventh channel would have no row to
// be assigned in.
bool ModuleChannelAssignWindowController::bIsValidRequest(const CModuleAssignRequest& cRequest)
{
    return cRequest.ulNumChannels >= 1 && cRequest.ulNumChannels <= 6;
}

uint32_t ModuleChannelAssignWindowController::ulRunDialog(const CModuleAssignRequest& cRequest)
{
    CCore* pcCore = g_pcCore;
    if (pcCore == nullptr || !bIsValidRequest(cRequest) || pcCore->pcFindDevice(cRequest.ulDeviceID) == nullptr)
        return 0;
    ModuleChannelAssignWindowController cDialog(*pcCore, cRequest);
    SyncSheetWrapper::iRunModalSheet(cDialog);
    return cDialog.ulGetResult();
}

void ModuleChannelAssignWindowController::vFillPopups()
{
    // Every output is offered by one pop-up at most: the one that has chosen it, or all while none has.
    const bool bKnownCount = m_ulOutputs == 4 || m_ulOutputs == 8 || m_ulOutputs == 16;
    for (uint32_t ulIndex = 0; ulIndex < m_apcPopups.size(); ++ulIndex)
    {
        QComboBox* pcPopup = m_apcPopups[ulIndex];
        // Clearing, adding items and setting the index would each report index changes; the
        // blocker keeps the pop-up silent until its rebuild is done.
        const QSignalBlocker cBlock(pcPopup);
        pcPopup->clear();
        pcPopup->addItem("Unassigned", UNASSIGNED);
        for (uint32_t ulOutput = 0; bKnownCount && ulOutput < m_ulOutputs; ++ulOutput)
        {
            // A pop-up's own choice does not count as taken. With output 2 selected in slot 0,
            // slot 1 lacks "Channel 3" while slot 0 still lists it.
            bool bTakenElsewhere = false;
            for (uint32_t ulOther = 0; ulOther < m_aulSelections.size(); ++ulOther)
                bTakenElsewhere |= ulOther != ulIndex && m_aulSelections[ulOther] == static_cast<int32_t>(ulOutput);
            if (!bTakenElsewhere)
                pcPopup->addItem(QString("Channel %1").arg(ulOutput + 1), static_cast<int32_t>(ulOutput));
        }
        // Looks up by item data, because positions shift when taken outputs are left out. With
        // output 0 taken by another slot, output 2 sits at index 2 and not 3. If nothing is found,
        // the -1 becomes 0, the "Unassigned" entry.
        pcPopup->setCurrentIndex(std::max(0, pcPopup->findData(m_aulSelections[ulIndex])));
    }
}

void ModuleChannelAssignWindowController::popupButtonDidChange(uint32_t ulIndex)
{
    m_aulSelections[ulIndex] = m_apcPopups[ulIndex]->currentData().toInt();
    // All pop-ups are rebuilt, since the output just given up must return to the others and the
    // new one must leave them.
    vFillPopups();
}

// Checks just the channels the request has. It compares the visible text, so the word here must
// stay the same as the one added in vFillPopups().
bool ModuleChannelAssignWindowController::checkSelectionsValid() const
{
    for (uint32_t ulIndex = 0; ulIndex < m_cRequest.ulNumChannels && ulIndex < m_apcPopups.size(); ++ulIndex)
        if (m_apcPopups[ulIndex]->currentText() == "Unassigned")
            return false;
    return true;
}

void ModuleChannelAssignWindowController::okPressed()
{
    if (!checkSelectionsValid())
        return;
    // Looked up again: a device removed while the window was up ends it with nothing loaded.
    CDevice* pcDevice = m_cCore.pcFindDevice(m_cRequest.ulDeviceID);
    if (pcDevice == nullptr)
    {
        closeModal(0);
        return;
    }
    // If the device does not confirm, the window stays open with the choices kept, and the user
    // can change them.
    if (!pcDevice->bConfirmModuleLoad(m_aulSelections))
        return;
    // Module data in the request takes precedence over the file name. The file is passed on only
    // when there is no data and the device is of WUX_FAMILY.
    if (!m_cRequest.cModuleData.empty())
        pcDevice->vLoadModule(m_cRequest.cModuleData.data(), static_cast<uint32_t>(m_cRequest.cModuleData.size()),
                              m_aulSelections, m_cRequest.bCanExport);
    else if (pcDevice->ulGetDeviceFamily() == WUX_FAMILY)
        pcDevice->vLoadModuleFile(m_cRequest.strFilename, m_aulSelections, m_cRequest.bCanExport);
    else
        return;
    closeModal(1);
}

void ModuleChannelAssignWindowController::closeModal(uint32_t ulCode)
{
    done(static_cast<int>(ulCode));
}

// Any code other than 1 counts as 0, so ulGetResult() and the QDialog result agree.
void ModuleChannelAssignWindowController::done(int iCode)
{
    // Cancel, Escape and closing the window end it here with 0.
    m_ulResult = iCode == 1 ? 1 : 0;
    QDialog::done(static_cast<int>(m_ulResult));
}

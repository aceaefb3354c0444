/*
 * Shows a restriction word as check boxes and turns the boxes back into a word.
 * cGetRestrictionBoxes() supplies the table of boxes for the requested dialog, and the window
 * pairs its check boxes with that table by position. The result starts as the given word and is
 * replaced only when OK is pressed, so the other ways out need no code to restore it.
 */
#include "dialogs/LockingOptionsWindowController.h"

#include "devices/RestrictionWords.h"
#include "dialogs/OkCancelButtons.h"
#include "shell/SyncSheetWrapper.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QVBoxLayout>

namespace
{
// Gives each dialog its own object name. The return after the switch covers a value that is none
// of the enumerators.
const char* pchWindowName(ELockingOptionsDialog eDialog)
{
    switch (eDialog)
    {
    case ELockingOptionsDialog::RAV:
        return "RavLockingOptionsWindowController";
    case ELockingOptionsDialog::MOK:
        return "MokLockingOptionsWindowController";
    case ELockingOptionsDialog::PELMO:
        return "PelmoLockingOptionsWindowController";
    case ELockingOptionsDialog::TARSK:
        return "TarskLockingOptionsWindowController";
    }
    return "";
}

// Edit and view boxes of a block share a row; the rest follow two to a row.
constexpr int COLUMNS = 2;
} // namespace

LockingOptionsWindowController::LockingOptionsWindowController(const CLockingOptionsRequest& cRequest,
                                                               QWidget* pcParent)
    : QDialog(pcParent), m_cRequest(cRequest), m_ulResult(cRequest.ulRestrictionFlags)
{
    setObjectName(pchWindowName(cRequest.eDialog));
    setWindowTitle("Locking Options");
    auto* pcGrid = new QGridLayout;
    int iCell = 0;
    for (const CRestrictionBox& cBox : cGetRestrictionBoxes(cRequest.eDialog))
    {
        auto* pcCheck = new QCheckBox(QString::fromStdString(strRestrictionCaption(cBox)));
        pcCheck->setObjectName(cBox.pchOutlet);
        pcGrid->addWidget(pcCheck, iCell / COLUMNS, iCell % COLUMNS);
        // Must stay in table order: windowDidLoad() and okPressed() take the bit for m_cBoxes[i]
        // from entry i of the same table.
        m_cBoxes.push_back(pcCheck);
        ++iCell;
    }
    auto* pcLayout = new QVBoxLayout(this);
    pcLayout->addLayout(pcGrid);
    pcLayout->addWidget(pcOkCancelButtons(
        this, [this] { okPressed(); }, [this] { cancelPressed(); }));
    windowDidLoad();
}

uint32_t LockingOptionsWindowController::ulRunDialog(const CLockingOptionsRequest& cRequest)
{
    LockingOptionsWindowController cDialog(cRequest);
    SyncSheetWrapper::iRunModalSheet(cDialog);
    return cDialog.result();
}

void LockingOptionsWindowController::windowDidLoad()
{
    const uint32_t ulHidden = ulHiddenRestrictionBits(m_cRequest);
    const auto cBoxes = cGetRestrictionBoxes(m_cRequest.eDialog);
    for (size_t i = 0; i < m_cBoxes.size(); ++i)
    {
        // A box with ulBit 5 has the mask 0x20, so a word of 0x21 ticks it. A bit in ulHidden
        // hides the box but does not change its tick.
        const uint32_t ulMask = 1u << cBoxes[i].ulBit;
        m_cBoxes[i]->setChecked((m_cRequest.ulRestrictionFlags & ulMask) != 0);
        m_cBoxes[i]->setVisible((ulHidden & ulMask) == 0);
    }
}

// Hidden boxes are read as well, since they are ticked from the given word. The request goes along
// with the ticks so that the final word can take the bits of hidden boxes from it. The result has
// to be stored before accept() ends the window.
void LockingOptionsWindowController::okPressed()
{
    uint32_t ulTicked = 0;
    const auto cBoxes = cGetRestrictionBoxes(m_cRequest.eDialog);
    for (size_t i = 0; i < m_cBoxes.size(); ++i)
        if (m_cBoxes[i]->checkState() == Qt::Checked)
            ulTicked |= 1u << cBoxes[i].ulBit;
    m_ulResult = ulBuildRestrictionWord(m_cRequest, ulTicked);
    accept();
}

void LockingOptionsWindowController::cancelPressed()
{
    reject();
}

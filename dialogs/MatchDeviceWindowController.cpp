/*
 * Pairs the first discovered device with a device of the document, or adds it as a new one. The
 * constructor fills the label and the list once, but each button handler asks the core again for
 * the discovered device and does nothing if there is none. Matching copies the unit's address data
 * into the chosen device before going online; creating moves the discovered object itself into the
 * document. Both then end the window with accept(), while rejecting and closing are blocked.
 */
#include "dialogs/MatchDeviceWindowController.h"

#include "core/CCore.h"
#include "devices/CDevice.h"
#include "devices/CDeviceMutex.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// The go-online mode that sends the document's settings to the unit.
constexpr uint32_t SEND_SETTINGS = 1;
// The go-online mode that takes the unit's settings.
constexpr uint32_t GET_SETTINGS = 0;
} // namespace

// CustomizeWindowHint with just the title hint asks for a title bar without a close button.
MatchDeviceWindowController::MatchDeviceWindowController(CCore& cCore, QWidget* pcParent)
    : QDialog(pcParent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_cCore(cCore)
{
    setWindowTitle("Match Device");
    m_pcDeviceLabel = new QLabel;
    m_pcDeviceList = new QListWidget;
    m_pcDeviceList->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* pcSendSettings = new QPushButton("Send Settings");
    auto* pcCreateNew = new QPushButton("Create New Device");
    auto* pcFlashID = new QPushButton("Identify");
    pcSendSettings->setDefault(true);

    auto* pcButtons = new QHBoxLayout;
    pcButtons->addWidget(pcFlashID);
    pcButtons->addStretch();
    pcButtons->addWidget(pcCreateNew);
    pcButtons->addWidget(pcSendSettings);
    auto* pcLayout = new QVBoxLayout(this);
    pcLayout->addWidget(new QLabel("A device was found on the network:"));
    pcLayout->addWidget(m_pcDeviceLabel);
    pcLayout->addWidget(new QLabel("Send it the settings of this device of the document:"));
    pcLayout->addWidget(m_pcDeviceList);
    pcLayout->addLayout(pcButtons);

    connect(pcSendSettings, &QPushButton::clicked, this, &MatchDeviceWindowController::sendSettingsPressed);
    connect(pcCreateNew, &QPushButton::clicked, this, &MatchDeviceWindowController::createNewDevicePressed);
    connect(pcFlashID, &QPushButton::clicked, this, &MatchDeviceWindowController::flashIDPressed);

    if (const CDevice* pcDiscovered = m_cCore.pcGetFirstDiscoveredDevice())
    {
        m_pcDeviceLabel->setText(QString::fromStdString(pcDiscovered->m_strName.m_strString));
        for (const CDevice* pcDevice : cGetUnmatchedDevices(*pcDiscovered))
            m_pcDeviceList->addItem(QString::fromStdString(pcDevice->m_strName.m_strString));
    }
    // Filling a list widget does not make a row current, so the first is chosen here to let Send
    // Settings work at once. With an empty list the current row stays -1, which
    // sendSettingsPressed() turns away.
    if (m_pcDeviceList->count() > 0)
        m_pcDeviceList->setCurrentRow(0);
}

// Filters by the discovered device's type. The returned pointers are borrowed, and the caller does
// not delete them.
std::vector<CDevice*> MatchDeviceWindowController::cGetUnmatchedDevices(const CDevice& cDiscovered) const
{
    std::vector<CDevice*> cDevices;
    m_cCore.vFindUnmatchedDevices(cDevices, cDiscovered.m_ulDeviceType);
    return cDevices;
}

void MatchDeviceWindowController::sendSettingsPressed()
{
    CDevice* pcDiscovered = m_cCore.pcGetFirstDiscoveredDevice();
    if (pcDiscovered == nullptr)
        return;
    const std::vector<CDevice*> cUnmatched = cGetUnmatchedDevices(*pcDiscovered);
    const int iRow = m_pcDeviceList->currentRow();
    // The row indexes a freshly fetched list, which may be shorter than the one on screen: row 2
    // is refused when two devices remain.
    if (iRow < 0 || static_cast<size_t>(iRow) >= cUnmatched.size())
        return;
    CDevice* pcChosen = cUnmatched[static_cast<size_t>(iRow)];
    {
        // The inner block holds the device's mutex just for the MAC address copy and releases it
        // before the calls that follow.
        const CDeviceLock cLock(pcChosen->m_cMutex);
        pcChosen->m_cMACAddress = pcDiscovered->m_cMACAddress;
    }
    pcChosen->vSetAddresses(pcDiscovered->m_strIPAddress, pcDiscovered->m_strLocalIPAddress);
    // Going online comes after the MAC and IP addresses are set, so the device already carries the
    // unit's identity when the connection starts.
    m_cCore.vDeviceGoOnline(pcChosen, SEND_SETTINGS);
    // The document's device is the unit now; the one found for it goes.
    m_cCore.pcRemoveFirstDiscoveredDevice();
    // Reads the MAC address from pcChosen because pcDiscovered is dangling by now: the unique_ptr
    // returned by the removal was discarded, which destroyed the object.
    m_cCore.vAssignWallPanelTargetMAC(pcChosen->m_ulDeviceID, pcChosen->m_cMACAddress);
    accept();
}

// Taking the device off the waiting list hands over its ownership, which is then moved on to the
// core as a document device. An empty list gives a null pointer, and the window stays open.
void MatchDeviceWindowController::createNewDevicePressed()
{
    std::unique_ptr<CDevice> pcDiscovered = m_cCore.pcRemoveFirstDiscoveredDevice();
    if (!pcDiscovered)
        return;
    m_cCore.vAddDevice(std::move(pcDiscovered), GET_SETTINGS, true);
    accept();
}

// Leaves the waiting list and the window as they are, so the user can identify the unit repeatedly
// before deciding.
void MatchDeviceWindowController::flashIDPressed()
{
    if (const CDevice* pcDiscovered = m_cCore.pcGetFirstDiscoveredDevice())
        m_cCore.vSendFlashIDMessage(pcDiscovered->m_strIPAddress);
}

void MatchDeviceWindowController::reject()
{
    // Escape ends nothing: the device waits for an answer.
}

void MatchDeviceWindowController::closeEvent(QCloseEvent* pcEvent)
{
    // An ignored close event keeps the window open, for instance when the window system asks it to
    // close.
    pcEvent->ignore();
}

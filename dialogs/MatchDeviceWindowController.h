#pragma once

#include <QDialog>

class CCore;
class CDevice;
class QLabel;
class QListWidget;

// Offers the first device found on the network that waits for a match: it takes over the identity of one of the
// document's devices of its model that no unit has been found for yet (whose settings it is then sent), or it
// joins the document as a new device. Its identify button makes the unit show itself. Every button works on
// the core's waiting list as it is at that moment. There is no cancel: the dialog ends only by a match or a new
// device.
class MatchDeviceWindowController : public QDialog
{
    Q_OBJECT

public:
    explicit MatchDeviceWindowController(CCore& cCore, QWidget* pcParent = nullptr);

    QLabel* pcGetDeviceLabel() const { return m_pcDeviceLabel; }
    QListWidget* pcGetDeviceList() const { return m_pcDeviceList; }

    void sendSettingsPressed();
    void createNewDevicePressed();
    void flashIDPressed();

    void reject() override;

protected:
    void closeEvent(QCloseEvent* pcEvent) override;

private:
    // The document's devices of the waiting device's model without a unit, in document order.
    std::vector<CDevice*> cGetUnmatchedDevices(const CDevice& cDiscovered) const;

    CCore& m_cCore;
    QLabel* m_pcDeviceLabel;
    QListWidget* m_pcDeviceList;
};

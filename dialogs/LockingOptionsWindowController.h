#pragma once

#include "platform/CPlatformServices.h"

#include <QDialog>
#include <cstdint>
#include <vector>

class QCheckBox;

// The locking-options window of a device family: one check box per bit of the family's restriction word, named
// as the bit ("disableEditInputGainsCheck"). Boxes that do not apply to the device's model are hidden and hand
// their bits back as given. The result is the restriction word: built from the boxes after OK, the given word
// after Cancel or closing the window.
class LockingOptionsWindowController : public QDialog
{
    Q_OBJECT

public:
    explicit LockingOptionsWindowController(const CLockingOptionsRequest& cRequest, QWidget* pcParent = nullptr);

    static uint32_t ulRunDialog(const CLockingOptionsRequest& cRequest);

    uint32_t result() const { return m_ulResult; }

    void okPressed();
    void cancelPressed();

private:
    void windowDidLoad();

    const CLockingOptionsRequest m_cRequest;
    uint32_t m_ulResult;
    std::vector<QCheckBox*> m_cBoxes;
};

#pragma once

#include "devices/CDevice.h"
#include "platform/CPlatformServices.h"

#include <QDialog>

#include <array>

class CCore;
class QComboBox;
class QLabel;

// Asks which output of the device each channel of a module goes to, every output at most once, and loads the
// module on OK once every module channel has one and the device has confirmed the choice. Cancel or closing the
// window loads nothing.
class ModuleChannelAssignWindowController : public QDialog
{
    Q_OBJECT

public:
    static constexpr int32_t UNASSIGNED = -1;
    static constexpr uint32_t WUX_FAMILY = 8;

    ModuleChannelAssignWindowController(CCore& cCore, CModuleAssignRequest cRequest, QWidget* pcParent = nullptr);

    // Runs the window for the request; 0 without a window when the module's channel count is not 1 to 6 or the
    // device is not known.
    static uint32_t ulRunDialog(const CModuleAssignRequest& cRequest);
    static bool bIsValidRequest(const CModuleAssignRequest& cRequest);

    uint32_t ulGetResult() const { return m_ulResult; }
    const CModuleChannelSelection& cGetSelections() const { return m_aulSelections; }
    QComboBox* pcGetPopup(uint32_t ulIndex) const { return m_apcPopups[ulIndex]; }
    QLabel* pcGetLabel(uint32_t ulIndex) const { return m_apcLabels[ulIndex]; }

    void okPressed();
    void closeModal(uint32_t ulCode);
    void done(int iCode) override;

private:
    void popupButtonDidChange(uint32_t ulIndex);
    void vFillPopups();
    bool checkSelectionsValid() const;

    CCore& m_cCore;
    CModuleAssignRequest m_cRequest;
    uint32_t m_ulOutputs = 0;
    CModuleChannelSelection m_aulSelections{UNASSIGNED, UNASSIGNED, UNASSIGNED, UNASSIGNED, UNASSIGNED, UNASSIGNED};
    uint32_t m_ulResult = 0;
    std::array<QComboBox*, 6> m_apcPopups{};
    std::array<QLabel*, 6> m_apcLabels{};
};

#pragma once

#include "devices/CFIRConfiguration.h"
#include "platform/CPlatformServices.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;

// Edits a copy of a device's FIR set-up: the mode, which outputs use FIR (a link group at a time), each one's
// coefficient file and delay compensation. Only OK hands the set-up to the device; Cancel and closing the window
// leave it as it was.
class MokFIRConfigWindowController : public QDialog
{
    Q_OBJECT

public:
    static constexpr uint32_t CLOSED = 0xFFFFFFFF;
    static constexpr uint32_t NUM_OUTPUTS = CFIRConfiguration::NUM_OUTPUTS;

    explicit MokFIRConfigWindowController(CFIRConfigRequest cRequest, QWidget* pcParent = nullptr);

    static uint32_t ulRunDialog(const CFIRConfigRequest& cRequest);

    uint32_t ulGetResult() const { return m_ulResult; }
    const CFIRConfiguration& cGetConfiguration() const { return m_cConfig; }
    // Mode boxes in the order not used, 2, 4 and 8 channels.
    QCheckBox* pcGetModeCheck(uint32_t ulMode) const { return m_apcModeChecks[ulMode]; }
    QCheckBox* pcGetEnableCheck(uint32_t ulOutput) const { return m_apcEnableChecks[ulOutput]; }
    QPushButton* pcGetLoadButton(uint32_t ulOutput) const { return m_apcLoadButtons[ulOutput]; }
    QCheckBox* pcGetLoadedCheck(uint32_t ulOutput) const { return m_apcLoadedChecks[ulOutput]; }
    QLabel* pcGetFileNameText(uint32_t ulOutput) const { return m_apcFileNameTexts[ulOutput]; }
    QCheckBox* pcGetDelayCompCheck() const { return m_pcDelayCompCheck; }

    void okPressed();
    void closeModal(uint32_t ulCode);
    void reject() override;

protected:
    void closeEvent(QCloseEvent* pcEvent) override;

private:
    void FIRModeChanged(uint32_t ulMode);
    void coeffEnabledChange(uint32_t ulOutput, bool bOn);
    void loadChannel(uint32_t ulOutput);
    void delayCompChanged(bool bOn);
    void updateCheckBoxes();

    CFIRConfigRequest m_cRequest;
    CFIRConfiguration m_cConfig;
    uint32_t m_ulResult = CLOSED;
    bool m_bEnded = false;
    QCheckBox* m_pcDelayCompCheck = nullptr;
    std::array<QCheckBox*, 4> m_apcModeChecks{};
    std::array<QCheckBox*, NUM_OUTPUTS> m_apcEnableChecks{};
    std::array<QPushButton*, NUM_OUTPUTS> m_apcLoadButtons{};
    std::array<QCheckBox*, NUM_OUTPUTS> m_apcLoadedChecks{};
    std::array<QLabel*, NUM_OUTPUTS> m_apcFileNameTexts{};
};

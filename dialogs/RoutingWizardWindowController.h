#pragma once

#include "devices/CLinkPartition.h"
#include "devices/CRoutingWizardTarget.h"
#include "devices/XoverInfo.h"

#include <QDialog>

#include <array>
#include <vector>

class CCore;
class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QWidget;

// Sets up how a processor's inputs feed its outputs: the routing mode, the input and output link groups and,
// for the crossover modes, the crossover of each way. Nothing reaches the device while the window is open; OK
// hands the result to the device, Cancel or closing the window leaves it as it was.
class RoutingWizardWindowController : public QDialog
{
    Q_OBJECT

public:
    static constexpr int MODE_TAG = 100;
    static constexpr int INPUT_LINK_TAG = 400;
    static constexpr int OUTPUT_LINK_TAG = 300;
    static constexpr int CROSSOVER_TAB = 2;

    RoutingWizardWindowController(CCore& cCore, CRoutingWizardTarget& cDevice, uint32_t ulDeviceID,
                                  QWidget* pcParent = nullptr);

    // Runs the wizard for the device with this id; 0 when the core has no such processor.
    static uint32_t ulRunDialog(uint32_t ulDeviceID);

    uint32_t ulGetResult() const { return m_ulResult; }
    uint32_t ulGetRoutingMode() const { return m_ulRoutingMode; }
    const CLinkPartition& cGetInputLinks() const { return m_cInputLinks; }
    const CLinkPartition& cGetOutputLinks() const { return m_cOutputLinks; }

    // The window's controls, for the tests that drive it.
    QAbstractButton* pcGetModeButton(uint32_t ulMode) const;
    QCheckBox* pcGetLinkBox(bool bInput, uint32_t ulRow, uint32_t ulColumn) const;
    QTabWidget* pcGetTabs() const { return m_pcTabs; }
    QCheckBox* pcGetApplyXoverBox() const { return m_pcApplyXover; }
    QCheckBox* pcGetResetBox() const { return m_pcResetRouting; }
    QCheckBox* pcGetAutoNamingBox() const { return m_pcAutoNaming; }
    QLineEdit* pcGetFrequencyField(uint32_t ulRow) const { return m_apcFrequency[ulRow]; }
    QComboBox* pcGetTypeCombo(uint32_t ulRow) const { return m_apcType[ulRow]; }
    QLineEdit* pcGetDelayField(uint32_t ulWay) const { return m_apcDelay[ulWay]; }
    QLineEdit* pcGetGainField(uint32_t ulWay) const { return m_apcGain[ulWay]; }
    QLineEdit* pcGetLimiterField(uint32_t ulWay) const { return m_apcLimiter[ulWay]; }
    QLabel* pcGetWayLabel(uint32_t ulWay) const { return m_apcWayLabel[ulWay]; }
    QLabel* pcGetFilterLabel(uint32_t ulRow) const { return m_apcFilterLabel[ulRow]; }

    void closeModal(uint32_t ulCode);
    void done(int iCode) override;

private:
    struct LinkBox
    {
        QCheckBox* pcBox;
        uint32_t ulRow;
        uint32_t ulColumn;
    };

    QWidget* pcBuildRoutingTab();
    QWidget* pcBuildLinksTab();
    QWidget* pcBuildCrossoverTab();
    void routingChanged(int iTag);
    void linkChanged(bool bInput, uint32_t ulRow, uint32_t ulColumn, bool bOn);
    void resetInputLinksPressed();
    void resetOutputLinksPressed();
    void resetSettingsChanged(bool bOn);
    void autoChannelNamingChanged(bool bOn);
    void updateLinks();
    void initXoverTab();
    // Gives the window the size of its largest state once, so that it keeps its shape and its buttons their place.
    void vSizeForWidestState();
    void getXoverData();
    void hideCrossoverTab();
    void showCrossoverTab();
    bool bLinkingChanged() const;
    CRoutingWizardTarget::LinkBytes cGetLinkBytes() const;
    // The device the wizard was opened on, looked up again: null when it has gone meanwhile.
    CRoutingWizardTarget* pcFindTarget() const;

    CCore& m_cCore;
    uint32_t m_ulDeviceID;
    RoutingWizardSetup m_cSetup;
    uint32_t m_ulRoutingMode;
    CLinkPartition m_cInputLinks;
    CLinkPartition m_cOutputLinks;
    XoverInfo m_cXover;
    bool m_bResetSettingsToDefault = false;
    bool m_bApplyXoverSettings = false;
    bool m_bAutoRenameChannels = false;
    uint32_t m_ulResult = 0;

    QTabWidget* m_pcTabs = nullptr;
    QWidget* m_pcCrossoverTab = nullptr;
    bool m_bCrossoverTabHidden = false;
    QButtonGroup* m_pcModes = nullptr;
    QCheckBox* m_pcResetRouting = nullptr;
    QCheckBox* m_pcAutoNaming = nullptr;
    QCheckBox* m_pcResetXover = nullptr;
    QCheckBox* m_pcApplyXover = nullptr;
    std::vector<LinkBox> m_cInputBoxes;
    std::vector<LinkBox> m_cOutputBoxes;
    std::array<QLabel*, 4> m_apcWayLabel{};
    std::array<QLineEdit*, 4> m_apcDelay{};
    std::array<QLineEdit*, 4> m_apcGain{};
    std::array<QLineEdit*, 4> m_apcLimiter{};
    std::array<std::vector<QWidget*>, 4> m_acWayRow;
    std::array<QLabel*, 5> m_apcFilterLabel{};
    std::array<QLineEdit*, 5> m_apcFrequency{};
    std::array<QComboBox*, 5> m_apcType{};
    std::array<std::vector<QWidget*>, 5> m_acFilterRow;
};

#pragma once

#include "panels/CPagedEditorPanel.h"
#include "panels/CSharedEditorImages.h"
#include "panels/ChannelStrip.h"
#include "panels/PresetsPage.h"
#include "panels/SystemPage.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class CButtonControl;
class CCheckBoxControl;
class CComboBoxControl;
class CCompGraphControl;
class CDEQControl;
class CEQAddBandButtonControl;
class CFaderControl;
class CGRMeterControl;
class CImageControl;
class CKnobControl;
class CLoadProgressControl;
class CMeterControl;
class CMokPresetControl;
class CPEQControl;
class CTextControl;
class CWuxDevice;
class CXPImage;
class CXoverTypeButtonControl;

// The EQ editor of one channel: the band selected in its graph, the crossover filters after the added bands (an
// input has the high-pass alone) and the band navigation.
struct CWuxEQControls
{
    CButtonControl* pcBypassAll = nullptr;
    CButtonControl* pcRemoveBand = nullptr;
    CTextControl* pcBandGain = nullptr;
    CTextControl* pcBandFrequency = nullptr;
    CTextControl* pcBandQ = nullptr;
    CButtonControl* pcBandBypass = nullptr;
    CXoverTypeButtonControl* pcHPFType = nullptr;
    CXoverTypeButtonControl* pcLPFType = nullptr;
    CTextControl* pcHPFFrequency = nullptr;
    CTextControl* pcLPFFrequency = nullptr;
    CButtonControl* pcHPFBypass = nullptr;
    CButtonControl* pcLPFBypass = nullptr;
    CButtonControl* pcNextBand = nullptr;
    CButtonControl* pcPreviousBand = nullptr;
    CTextControl* pcBandNumber = nullptr;
    CEQAddBandButtonControl* pcAddBand = nullptr;
};

// One of a channel's four sources: its type, its channel of that type and its gain.
struct CWuxSourceRow
{
    CComboBoxControl* pcType = nullptr;
    CComboBoxControl* pcChannel = nullptr;
    CKnobControl* pcGainKnob = nullptr;
    CTextControl* pcGain = nullptr;
};

// One module slot's column on the modules page.
struct CWuxModuleStrip
{
    CTextControl* pcDescription = nullptr;
    CTextControl* pcGain = nullptr;
    CFaderControl* pcFader = nullptr;
    CButtonControl* pcMute = nullptr;
    CTextControl* pcDelay = nullptr;
    CButtonControl* pcPolarity = nullptr;
    CButtonControl* pcEdit = nullptr;
    CTextControl* pcName = nullptr;
    CCheckBoxControl* pcDisplay = nullptr;
};

// The editor of one Wux device, owned by the device: a tab row of seven pages and a module export page the device
// opens itself. The processing pages show one channel at a time (the selected one) with its strip; every control
// is made once by the constructor and the pages only show and hide them, leaving out what the lock's restriction
// flags forbid. It keeps the input page's view and the EQ, dynamic-EQ and module selections the device reads to
// answer its page and channel commands. Main thread only: the device carries its calls from the communications
// thread over (CWuxDevice::vRunOnPanel).
class CWuxControlPanel : public CSharedEditorImages<CWuxControlPanel>, public CPagedEditorPanel
{
public:
    static constexpr uint32_t PAGE_OUTPUT_ROUTING = 0;
    static constexpr uint32_t PAGE_INPUT_PROC = 1;
    static constexpr uint32_t PAGE_OUTPUT_PROC = 2;
    static constexpr uint32_t PAGE_PRESETS = 3;
    static constexpr uint32_t PAGE_SYSTEM = 4;
    static constexpr uint32_t PAGE_MODULES = 5;
    static constexpr uint32_t PAGE_MODULE_EDITOR = 45;
    static constexpr uint32_t PAGE_FAILOVER = 64;
    static constexpr uint32_t VIEW_EQ = 6;
    static constexpr uint32_t VIEW_DEQ = 7;
    static constexpr int32_t PANEL_WIDTH = 840;
    static constexpr int32_t PANEL_HEIGHT = 700;
    // Channels: inputs 0-7, outputs 8-15.
    static constexpr uint32_t CHANNELS = 16;
    static constexpr uint32_t INPUTS = 8;
    static constexpr uint32_t OUTPUTS = 8;
    static constexpr uint32_t COMPRESSOR_FIELDS = 5;
    static constexpr uint32_t LIMITER_FIELDS = 11;
    static constexpr uint32_t SOURCES = 4;
    static constexpr uint32_t DEQ_BANDS = 3;
    static constexpr uint32_t MODULE_SLOTS = 8;
    static constexpr uint32_t EXPORT_LIMIT_CONTROLS = 68;
    static constexpr uint32_t EXPORT_BANDS = 16;
    // The kinds of the dynamic-EQ band's controls, in the order they are made.
    enum EDEQKind : uint32_t
    {
        DEQ_TYPE,
        DEQ_MAX_EFFECT,
        DEQ_FREQUENCY,
        DEQ_Q,
        DEQ_BYPASS,
        DEQ_THRESHOLD,
        DEQ_ATTACK,
        DEQ_RELEASE,
        DEQ_RATIO,
        DEQ_COMP_GRAPH,
        DEQ_MODE,
        DEQ_KINDS
    };
    // The order of the compressor fields.
    enum ECompressorField : uint32_t
    {
        COMP_THRESHOLD,
        COMP_ATTACK,
        COMP_RELEASE,
        COMP_RATIO,
        COMP_KNEE
    };

    // The images every Wux panel shares, in load order.
    enum ESharedImage : int32_t
    {
        IMAGE_FADER_KNOB_BLUE,
        IMAGE_FADER_KNOB_RED,
        IMAGE_FADER_KNOB_SMALL,
        IMAGE_MUTE_ON,
        IMAGE_MUTE_OFF,
        IMAGE_PHASE_ON,
        IMAGE_PHASE_OFF,
        IMAGE_ROUTING_ON,
        IMAGE_ROUTING_OFF,
        IMAGE_KOB_LOGO,
        IMAGE_QOV_LOGO,
        IMAGE_BRELLIN_LOGO,
        IMAGE_OSKER_LOGO,
        IMAGE_DRU_LOGO,
        IMAGE_MAPPEL_LOGO,
        IMAGE_FUM_LOGO,
        IMAGE_NUV_LOGO,
        IMAGE_PILSK_LOGO,
        IMAGE_TANDREL_LOGO,
        IMAGE_TINY_KNOB,
        IMAGE_QOV_MIXER_BUTTON,
        IMAGE_QOV_EQ_BUTTON,
        IMAGE_AUTO_OFF,
        IMAGE_AUTO_ON,
        IMAGE_BYPASS_OFF,
        IMAGE_BYPASS_ON,
        IMAGE_BYPASS_NARROW_OFF,
        IMAGE_BYPASS_NARROW_ON,
        IMAGE_QOV_BUTTON_ON,
        IMAGE_FILE_OPEN,
        IMAGE_FILE_SAVE,
        IMAGE_WARNING,
        IMAGE_FIR,
        IMAGE_FIR_QOV,
        IMAGE_ADD_BAND,
        IMAGE_REMOVE_BAND,
        SHARED_IMAGE_COUNT
    };
    // Their names in the resources.
    static const std::array<const char*, SHARED_IMAGE_COUNT> SHARED_IMAGE_NAMES;

    CWuxControlPanel(CWuxDevice* pcDevice, CCore* pcCore);

    // Stores the channel and empties the tab order; neither checks the channel nor changes the page.
    void vSelectChannel(uint32_t ulChannel);
    void vBuildTabOrder(uint32_t ulPage) override;
    void vShowPage0Controls(bool bShow);
    void vShowPage1Controls(bool bShow);
    void vShowPage2Controls(bool bShow);
    void vShowPage3Controls(bool bShow);
    void vShowPage4Controls(bool bShow);
    void vShowPage5Controls(bool bShow);
    void vShowPage45Controls(bool bShow);
    void vShowPage64Controls(bool bShow);

    // Only the view; the caller shows page 1 again.
    void vSetInputPageView(uint32_t ulView) { m_ulInputPageView = ulView; }
    uint32_t ulGetInputPageView() const { return m_ulInputPageView; }
    // The EQ display position selected on a channel (-1 none): the band fields edit it and the crossover controls
    // the filters after the channel's added bands. The graph's highlighted curve is set apart.
    void vSelectEQBand(int32_t lChannel, int32_t lPosition);
    void vBindEQControls(uint32_t ulChannel, int32_t lPosition);
    void vSetSelectedEQFilter(int32_t lChannel, int32_t lPosition);
    // The module export page's band rows edit the limits of the band at the display position.
    void vBindExportBandRows(int32_t lPosition);
    // -1 for none or a channel beyond the 16.
    int32_t lGetSelectedEQBand(int32_t lChannel) const;
    int32_t lGetHighlightedEQFilter(int32_t lChannel) const;
    // The dynamic-EQ band (-1 none) of the selected input the band controls edit.
    void vSelectDEQBand(int32_t lBand);
    void vBindDEQBandControls(int32_t lBand);
    int32_t lGetSelectedDEQBand() const { return m_lSelectedDEQBand; }
    // No band selected, and the graph shows the selected input's three bands (none for an output).
    void vReloadDEQGraph();
    // Points the module texts of the output and module export pages at the slot.
    void vSelectModule(uint32_t ulSlot);
    uint32_t ulGetSelectedModule() const { return m_ulSelectedModule; }
    // Every EQ graph also draws the other graphs of its side; the caller redraws.
    void vSetShowGlobalEQ(bool bShow);
    bool bIsShowingGlobalEQ() const { return m_bShowGlobalEQ; }
    // A channel's EQ graph: emptied, filled with its added bands and crossover filters, one filter's curve added
    // (a band's before the crossover curves) or one curve removed.
    void vClearEQGraph(uint32_t ulChannel);
    void vRemovePEQCurves(uint32_t ulChannel);
    void vRebuildEQGraph(uint32_t ulChannel);
    void vAddEQFilterCurve(uint32_t ulChannel, int32_t lPosition);
    void vRemoveEQFilterCurve(uint32_t ulChannel, uint32_t ulIndex);
    // The graphs compute their curves afresh when they next draw; the caller redraws.
    void vRefreshDEQGraph();
    void vRefreshEQGraphs();
    // After the settings changed wholesale: every graph refilled, the bindings after the new band counts.
    void vReloadGraphs();
    // The curve lists follow the new band counts first.
    void vRefreshGraphs() override;
    // A source row's channel selector for the type: 16 channels for the network, else 8; a type the rows do not
    // offer leaves it. The panel is redrawn either way.
    void vFillSourceChannelList(uint32_t ulChannel, uint32_t ulSource, int32_t lType);
    // The module selector: the slots that hold a module, by name.
    void vFillModuleList(const std::array<std::string, OUTPUTS>& astrNames);
    // The selected module's outputs by name, each with the output it takes.
    void vFillModuleOutputList(const std::vector<std::pair<std::string, int32_t>>& vecOutputs);
    // The module export page's output selector: the selected module's named outputs, each with the output it takes.
    void vFillPage45ModuleOutputList(std::vector<std::string> vecNames);
    const std::vector<std::string>& cGetModuleOutputNames() const { return m_vecModuleOutputNames; }
    // The EQ graphs' rate; the outputs' crossovers offer the 48 dB slopes at every rate. Lays out again and posts a
    // redraw.
    void vSetSampleRate(uint32_t ulSampleRate);
    uint32_t ulGetSampleRate() const;
    // The compressor graphs compute their curves afresh; the caller redraws.
    void vRefreshCompGraphs();
    // Opens the in-place name editor over the selected preset's row while the presets page shows.
    void vBeginPresetRename();

    // The header, the shared buttons and the presets page (the page layouts follow the pass's order).
    void vSetSize(const CXPRect& cViewRect) override;
    // Besides the controls' own handling, a right press on a channel column of the routing page or below the
    // selected channel's graph opens the device's menu for that channel.
    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;
    // The channel whose menu a right press at the point opens on the current page; none elsewhere.
    std::optional<uint32_t> oGetMenuChannel(const CXPPoint& cPoint) const;
    void vDrawPanel(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    void vMarkMetersDirty() override;
    uint32_t ulGetBrandColour() override;
    uint32_t ulGetBackgroundColour() override;
    uint32_t ulGetHighlightColour() override;
    // The device name; on the maker's own unit the model title first.
    CXPString strGetTitle() override;
    // A module column's control keeps its caption inside the column's frame.
    CXPRect cGetControlCaptionBounds(const CBaseControl& cControl) override;

    // The unit is locked with the restricting lock mode and the bit is set.
    bool bIsViewRestricted(uint32_t ulBit) const;
    CMokPresetControl* pcGetPresetList() const { return m_cPresets.pcList; }
    // The darker and lighter brand colours of the graph curves and fills.
    uint32_t ulGetDarkBrandColour() const;
    uint32_t ulGetLightBrandColour() const;

    // Header and shared buttons.
    CButtonControl* m_pcIDButton = nullptr;
    CButtonControl* m_pcInputProcTab = nullptr;
    CButtonControl* m_pcOutputProcTab = nullptr;
    CButtonControl* m_pcPresetsTab = nullptr;
    CButtonControl* m_pcSystemTab = nullptr;
    CButtonControl* m_pcModulesTab = nullptr;
    CButtonControl* m_pcOutputRoutingTab = nullptr;
    CButtonControl* m_pcFailoverTab = nullptr;
    CButtonControl* m_pcDEQViewButton = nullptr;
    CButtonControl* m_pcEQViewButton = nullptr;
    CButtonControl* m_pcRoutingWizardButton = nullptr;
    CTextControl* m_pcPresetNameText = nullptr;
    CLoadProgressControl* m_pcLoadProgress = nullptr;
    CButtonControl* m_pcShowGlobalEQButton = nullptr;
    CButtonControl* m_pcFIRConfigButton = nullptr;

    // The output routing page: a source type and a source channel selector per analogue, AES and Dante output.
    static constexpr uint32_t DANTE_OUTPUTS = 16;
    std::array<CComboBoxControl*, OUTPUTS> m_pcAnalogueOutSourceType{};
    std::array<CComboBoxControl*, OUTPUTS> m_pcAnalogueOutSourceChannel{};
    std::array<CComboBoxControl*, OUTPUTS> m_pcAESOutSourceType{};
    std::array<CComboBoxControl*, OUTPUTS> m_pcAESOutSourceChannel{};
    std::array<CComboBoxControl*, DANTE_OUTPUTS> m_pcDanteOutSourceType{};
    std::array<CComboBoxControl*, DANTE_OUTPUTS> m_pcDanteOutSourceChannel{};
    // The failover page: three prioritised sources of each failover channel, [channel][priority].
    static constexpr uint32_t FAILOVER_CHANNELS = 8;
    static constexpr uint32_t FAILOVER_ENTRIES = 3;
    using CFailoverSelectors = std::array<std::array<CComboBoxControl*, FAILOVER_ENTRIES>, FAILOVER_CHANNELS>;
    CFailoverSelectors m_pcFailoverSourceType{};
    CFailoverSelectors m_pcFailoverSourceChannel{};
    // The System page: firmware, lock and network, the signal-flow meters by row and the source indicator boxes
    // beside them, [row][select].
    CSystemPage m_cSystem;
    std::array<CMeterControl*, OUTPUTS> m_pcAnalogueInputMeter{};
    std::array<CMeterControl*, OUTPUTS> m_pcAESInputMeter{};
    std::array<CMeterControl*, DANTE_OUTPUTS> m_pcDanteInputMeter{};
    std::array<CMeterControl*, OUTPUTS> m_pcFailoverInputMeter{};
    std::array<CMeterControl*, INPUTS> m_pcInputProcMeter{};
    std::array<CMeterControl*, OUTPUTS> m_pcOutputProcMeter{};
    std::array<CMeterControl*, OUTPUTS> m_pcAnalogueOutputMeter{};
    std::array<CMeterControl*, OUTPUTS> m_pcAESOutputMeter{};
    std::array<CMeterControl*, DANTE_OUTPUTS> m_pcDanteOutputMeter{};
    std::array<std::array<CTextControl*, FAILOVER_ENTRIES>, FAILOVER_CHANNELS> m_pcFailoverSourceBox{};
    std::array<std::array<CTextControl*, SOURCES>, INPUTS> m_pcInputSourceBox{};
    std::array<std::array<CTextControl*, SOURCES>, OUTPUTS> m_pcOutputSourceBox{};
    std::array<CTextControl*, OUTPUTS> m_pcAnalogueOutputSourceBox{};
    std::array<CTextControl*, OUTPUTS> m_pcAESOutputSourceBox{};
    std::array<CTextControl*, DANTE_OUTPUTS> m_pcDanteOutputSourceBox{};

    // The channel selector of an output's source (groups 1-3: analogue, AES and Dante outputs by row) or of a
    // failover channel's source (group 4, by channel and entry) for the type: 16 channels for the network, else
    // 8; a type the selector does not offer leaves it. The panel is redrawn either way.
    void vFillRoutingChannelList(uint32_t ulGroup, uint32_t ulRow, uint32_t ulSelect, int32_t lType);
    // The System page's indicator box of a source select framed in the colour of its source type: groups 1-3 the
    // output routing, 4 the failover channels, 5 the inputs' and 6 the outputs' selects; another group is left.
    void vSetSourceTypeColour(uint32_t ulGroup, uint32_t ulRow, uint32_t ulSelect, int32_t lType);
    // The indicator box, null for none.
    CTextControl* pcGetSourceBox(uint32_t ulGroup, uint32_t ulRow, uint32_t ulSelect) const;

    // By channel. The strip's linked-names field is the channel's name; it has no select button, name field,
    // gain-reduction meter, limiter block or thumbnail of the shared strip.
    std::array<CChannelStrip, CHANNELS> m_acStrips{};
    // By input.
    std::array<CCompGraphControl*, INPUTS> m_pcCompGraph{};
    std::array<std::array<CTextControl*, COMPRESSOR_FIELDS>, INPUTS> m_pcCompFields{};
    // By output.
    std::array<CGRMeterControl*, OUTPUTS> m_pcLimiterGRMeter{};
    // [parameter][output].
    std::array<std::array<CTextControl*, OUTPUTS>, LIMITER_FIELDS> m_pcLimiterParamText{};
    std::array<CButtonControl*, OUTPUTS> m_pcLimiterAutoButton{};
    std::array<CComboBoxControl*, OUTPUTS> m_pcLimiterBandModeSelector{};

    // By channel.
    std::array<CPEQControl*, CHANNELS> m_pcEQGraph{};
    std::array<CButtonControl*, CHANNELS> m_pcEQResetButton{};
    std::array<CWuxEQControls, CHANNELS> m_acEQ{};
    std::array<std::array<CWuxSourceRow, SOURCES>, CHANNELS> m_acSources{};
    // By output.
    std::array<CImageControl*, OUTPUTS> m_pcFIRIcon{};
    CButtonControl* m_pcExportModuleButton = nullptr;
    CComboBoxControl* m_pcModuleSelector = nullptr;
    CComboBoxControl* m_pcModuleOutputSelector = nullptr;
    CComboBoxControl* m_pcInputSelector = nullptr;
    // The dynamic EQ of the selected input: one graph and one band's controls, by kind.
    CDEQControl* m_pcDEQGraph = nullptr;
    std::array<CBaseControl*, DEQ_KINDS> m_apcDEQControls{};

    // The modules page: a column per module slot, the two ways to load a module and the library they open.
    std::array<CWuxModuleStrip, MODULE_SLOTS> m_acModuleStrips{};
    CButtonControl* m_pcLoadCustomModuleButton = nullptr;
    // The module export page: the limits of the selected output in the order of their rows, the band buttons and
    // the texts of the selected module; the description field is the output page's.
    CTextControl* m_pcModuleDescriptionText = nullptr;
    CComboBoxControl* m_pcExportOutputSelector = nullptr;
    CButtonControl* m_pcExportContinueButton = nullptr;
    CButtonControl* m_pcExportCancelButton = nullptr;
    CButtonControl* m_pcLockAllButton = nullptr;
    CButtonControl* m_pcLockHideAllButton = nullptr;
    CButtonControl* m_pcUnlockAllButton = nullptr;
    CTextControl* m_pcExportChannelNameText = nullptr;
    CTextControl* m_pcExportDescriptionText = nullptr;
    CTextControl* m_pcExportProtectionText = nullptr;
    CTextControl* m_pcExportNotesText = nullptr;
    CTextControl* m_pcExportFileVersionText = nullptr;
    std::array<CBaseControl*, EXPORT_LIMIT_CONTROLS> m_pcExportLimitControls{};
    std::array<CButtonControl*, EXPORT_BANDS> m_pcExportBandButton{};

    CImageControl* m_pcLogoImage = nullptr;
    CTextControl* m_pcDeviceNameText = nullptr;
    CPresetsPage m_cPresets;

protected:
    void vShowGroup(uint32_t ulPage, bool bShow) override;

private:
    void vCreateHeaderControls(CEditorBuilder& cBuilder);
    void vCreateStrips(CEditorBuilder& cBuilder);
    void vCreateDynamics(CEditorBuilder& cBuilder, uint32_t ulChannel);
    void vCreateProcessingPages(CEditorBuilder& cBuilder);
    void vCreateEQEditor(CEditorBuilder& cBuilder, uint32_t ulChannel);
    void vCreateSourceRows(CEditorBuilder& cBuilder, uint32_t ulChannel);
    void vCreateDEQView(CEditorBuilder& cBuilder);
    // Each graph of the channels lists the others, in channel order.
    void vLinkGraphs(uint32_t ulFirst, uint32_t ulEnd);
    CPEQControl* pcMakeEQGraph(uint32_t ulChannel, uint32_t ulPages);
    CEQAddBandButtonControl* pcMakeAddBandButton(CEditorBuilder& cBuilder, uint32_t ulChannel, uint32_t ulPages);
    void vCreateLogoAndName(CEditorBuilder& cBuilder);
    void vCreatePresetsPage(CEditorBuilder& cBuilder);
    void vCreateRoutingPage(CEditorBuilder& cBuilder);
    void vCreateFailoverPage(CEditorBuilder& cBuilder);
    // Firmware and lock, then the signal-flow meters with their boxes; the network block comes last of all.
    void vCreateSystemPage(CEditorBuilder& cBuilder);
    void vCreateNetworkBlock(CEditorBuilder& cBuilder);
    // The lock caption, the firmware button while an update is offered to the online unit, the network block.
    void vShowSystemControls(bool bShow);
    void vLayoutRoutingPage(int32_t lWidth, int32_t lHeight);
    void vLayoutFailoverPage(int32_t lWidth, int32_t lHeight);
    void vLayoutSystemPage(int32_t lWidth, int32_t lHeight);
    void vDrawRoutingPage(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawFailoverPage(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawSystemPage(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawPresetsPage(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vCreateModulesPage(CEditorBuilder& cBuilder);
    void vCreateModuleExportPage(CEditorBuilder& cBuilder);
    uint32_t ulNumInputs() const;
    uint32_t ulNumOutputs() const;
    bool bIsInput(uint32_t ulChannel) const { return ulChannel < ulNumInputs(); }
    ESharedImage eLogo() const;
    int32_t lQovOnImage() const;
    // Blue glow icons for these brands, the edition's otherwise.
    bool bBlueIcons() const;
    uint32_t ulBandCount(uint32_t ulChannel) const;
    // The preference, the firmware, the lock and the FIR configuration allow the FIR button.
    bool bShowFIRConfig() const;

    // The tabs as the restriction flags leave them, and the controls every page shows.
    void vShowTabRow(bool bShow);
    // The strips' members of the selected channel on its own page.
    void vShowStrip(uint32_t ulChannel, bool bShow);
    // The EQ editor's members the view shows, the crossover filters and the source rows.
    void vShowEQEditor(uint32_t ulChannel, bool bShow);
    void vShowCrossoverAndSources(uint32_t ulChannel, bool bShow);
    // The columns of the slots that hold a module, and the library view while it is open.
    void vShowModuleStrips(bool bShow);
    // The band buttons of the selected output's added bands.
    void vShowExportBandButtons(bool bShow);
    // A press on a module column takes it up and a drag over another column swaps their places.
    void vDragModuleColumns(int32_t lType, const CXPPoint& cPoint);
    // The display position of the module column under the point, among the loaded modules' columns; -1 for none.
    int32_t lModuleColumnAt(const CXPPoint& cPoint) const;
    // The frame of the module column at the display position.
    CXPRect cModuleColumn(int32_t lColumn) const;

    void vLayoutHeader(int32_t lWidth);
    void vLayoutSharedButtons(int32_t lWidth);
    void vLayoutInputPage(int32_t lWidth, int32_t lHeight);
    void vLayoutDEQView(int32_t lWidth, int32_t lHeight);
    void vLayoutOutputPage(int32_t lWidth, int32_t lHeight);
    // The fader column: fader, gain, mute, polarity, delay and meter.
    void vLayoutChannelColumn(const CChannelStrip& cStrip, int32_t lWidth, int32_t lHeight);
    // The band column, the add and remove buttons and the graph.
    void vLayoutBandColumn(uint32_t ulChannel, int32_t lWidth, int32_t lHeight);
    void vLayoutBandNavigation(const CWuxEQControls& cEQ, int32_t lInset);
    void vLayoutSources(uint32_t ulChannel, int32_t lHeight);
    void vLayoutModulesPage(int32_t lWidth, int32_t lHeight);
    void vLayoutModuleExportPage(int32_t lWidth, int32_t lHeight);

    // The background: what every page paints, then the page's own.
    void vDrawCommonFrame(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawPageBackground(CGraphicsContext& cContext, const CXPRect& cDirty);
    // A dirty rectangle that is exactly a graph's or a meter's paints no background under it.
    bool bIsRedrawShortcut(const CXPRect& cDirty) const;
    void vDrawInputPage(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawOutputPage(CGraphicsContext& cContext, const CXPRect& cDirty);
    // The band panel, its captions and the boxes of the add and remove buttons of the selected channel.
    void vDrawBandPanel(CGraphicsContext& cContext, const CXPRect& cDirty, uint32_t ulChannel, int32_t lPanelTop);
    // The framed box round the source rows; its rectangle.
    CXPRect cDrawSourcesBox(CGraphicsContext& cContext, const CXPRect& cDirty);
    // The framed delay, polarity and mute groups of the selected channel.
    void vDrawDelayGroups(CGraphicsContext& cContext, const CXPRect& cDirty, uint32_t ulChannel);
    void vDrawModulesPage(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawModuleExportPage(CGraphicsContext& cContext, const CXPRect& cDirty);

    CWuxDevice* m_pcDevice;
    uint32_t m_ulInputPageView = VIEW_EQ;
    std::array<int32_t, CHANNELS> m_alSelectedEQBand;
    std::array<int32_t, CHANNELS> m_alHighlightedEQFilter;
    int32_t m_lSelectedDEQBand = -1;
    uint32_t m_ulSelectedModule = 0;
    // The module slot a press on its column took up on the modules page; -1 while no column is dragged.
    int32_t m_lDraggedModule = -1;
    bool m_bShowGlobalEQ = false;
    std::vector<std::string> m_vecModuleOutputNames;
};

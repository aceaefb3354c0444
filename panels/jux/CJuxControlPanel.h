#pragma once

#include "panels/CPagedEditorPanel.h"
#include "panels/CSharedEditorImages.h"
#include "panels/ChannelStrip.h"
#include "panels/EQChannel.h"
#include "panels/PresetsPage.h"
#include "panels/SystemPage.h"

#include <array>
#include <cstdint>
#include <optional>

class CButtonControl;
class CCheckBoxControl;
class CComboBoxControl;
class CCompGraphControl;
class CDEQControl;
class CImageControl;
class CJuxDevice;
class CKnobControl;
class CMokPresetControl;
class CTextControl;
class CXPImage;

// The editor of one Jux device, owned by the device: strips of the inputs and of the outputs (on the four-input
// models one mixer page of both), the EQ of the selected channel, the dynamic EQ of the selected input, the local and
// network matrices, the network outputs, the presets, the system settings and a compact monitor page. Every control
// is made once by the constructor for all sixteen channel slots (0-7 inputs, 8-15 outputs, whatever the model) and
// the pages only show and hide them, leaving out what the lock's restriction flags forbid. Main thread only: the
// device carries its calls from the communications thread over (CJuxDevice::vRunOnPanel).
class CJuxControlPanel : public CSharedEditorImages<CJuxControlPanel>, public CPagedEditorPanel
{
public:
    static constexpr uint32_t PAGE_INPUTS = 0;
    static constexpr uint32_t PAGE_OUTPUTS = 1;
    static constexpr uint32_t PAGE_EQ = 2;
    static constexpr uint32_t PAGE_DEQ = 3;
    static constexpr uint32_t PAGE_MATRIX = 4;
    static constexpr uint32_t PAGE_NETWORK_IN = 5;
    static constexpr uint32_t PAGE_PRESETS = 6;
    static constexpr uint32_t PAGE_SYSTEM = 7;
    static constexpr uint32_t PAGE_MONITOR = 8;
    static constexpr uint32_t PAGE_MIXER = 37;
    static constexpr uint32_t PAGE_NETWORK_OUT = 39;
    static constexpr int32_t PANEL_WIDTH = 840;
    static constexpr int32_t PANEL_HEIGHT = 700;
    // Channel slots: inputs 0-7, outputs 8-15.
    static constexpr uint32_t SLOTS = 16;
    static constexpr uint32_t INPUT_SLOTS = 8;
    static constexpr uint32_t OUTPUTS = 8;
    static constexpr uint32_t INPUT_BANDS = 8;
    static constexpr uint32_t OUTPUT_BANDS = 16;
    static constexpr uint32_t DEQ_BANDS = 2;
    static constexpr uint32_t NETWORK_INPUTS = 8;
    static constexpr uint32_t NETWORK_OUTPUTS = 8;
    static constexpr uint32_t CONTACTS = 4;
    static constexpr uint32_t COMPRESSOR_FIELDS = 5;
    // The order of the compressor fields: threshold, attack, release, ratio, knee.
    static constexpr uint32_t COMP_THRESHOLD = 0;
    static constexpr uint32_t LIMITER_THRESHOLD = 0;
    // The three network-output modes a row offers, in the order of its check boxes.
    static constexpr std::array<int32_t, 3> NETWORK_OUT_MODES = {1, 2, 4};

    // The images every Jux panel shares, in load order.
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
        IMAGE_NUV_LOGO,
        IMAGE_MAPPEL_LOGO,
        IMAGE_DANTE_LOGO,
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
        IMAGE_KUX_BUTTON_ON,
        SHARED_IMAGE_COUNT
    };
    // Their names in the resources.
    static const std::array<const char*, SHARED_IMAGE_COUNT> SHARED_IMAGE_NAMES;

    // The kinds of a dynamic-EQ band's controls, in the order the bands are rebound.
    enum EDEQKind : uint32_t
    {
        DEQ_TYPE,
        DEQ_GAIN,
        DEQ_FREQUENCY,
        DEQ_Q,
        DEQ_BYPASS,
        DEQ_THRESHOLD,
        DEQ_ATTACK,
        DEQ_RELEASE,
        DEQ_RATIO,
        DEQ_MODE,
        DEQ_GRAPH,
        DEQ_KINDS
    };

    CJuxControlPanel(CJuxDevice* pcDevice, CCore* pcCore);

    // Rebinds the DEQ page to the slot while it shows, stores the slot and rebuilds the current page's tab order;
    // neither checks the slot nor changes the page.
    void vSelectChannel(uint32_t ulSlot);
    void vBuildTabOrder(uint32_t ulPage) override;
    void vShowPage0Controls(bool bShow);
    void vShowPage1Controls(bool bShow);
    void vShowPage2Controls(bool bShow);
    void vShowPage3Controls(bool bShow);
    void vShowPage4Controls(bool bShow);
    void vShowPage5Controls(bool bShow);
    void vShowPage6Controls(bool bShow);
    void vShowPage7Controls(bool bShow);
    void vShowPage8Controls(bool bShow);
    void vShowPage37Controls(bool bShow);
    void vShowPage39Controls(bool bShow);

    // The graphs compute their curves afresh when they next draw; the caller redraws.
    void vRefreshCompGraphs();
    void vRefreshDEQGraph();
    void vRefreshEQGraphs();
    // Every EQ graph also draws the other graphs of its side; the caller redraws.
    void vSetShowGlobalEQ(bool bShow);
    // The EQ graphs' rate; the outputs' crossovers offer the 48 dB slopes at every rate. Lays out again and posts a
    // redraw.
    void vSetSampleRate(uint32_t ulSampleRate);
    uint32_t ulGetSampleRate() const;
    // Opens the in-place name editor over the selected preset's row while the presets page shows.
    void vBeginPresetRename();

    void vSetSize(const CXPRect& cViewRect) override;
    // Besides the controls' own handling, a right press on a strip or below the selected channel's graph opens the
    // device's menu for that channel, and a left press on the outputs page away from the open module library closes
    // it.
    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;
    // The slot whose menu a right press at the point opens on the current page; none outside every strip.
    std::optional<uint32_t> oGetMenuChannel(const CXPPoint& cPoint) const;
    void vDrawPanel(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    void vMarkMetersDirty() override;
    uint32_t ulGetBrandColour() override;
    uint32_t ulGetBackgroundColour() override;
    uint32_t ulGetHighlightColour() override;
    // The device's name.
    CXPString strGetTitle() override;

    // Bits of the lock's restriction flags that hide controls.
    static constexpr uint32_t VIEW_INPUT_GAINS = 1;
    static constexpr uint32_t VIEW_INPUT_EQ = 3;
    static constexpr uint32_t VIEW_INPUT_DEQ = 5;
    static constexpr uint32_t VIEW_INPUT_DELAY = 7;
    static constexpr uint32_t VIEW_INPUT_COMPRESSOR = 9;
    static constexpr uint32_t VIEW_MATRIX = 11;
    static constexpr uint32_t VIEW_OUTPUT_GAINS = 13;
    static constexpr uint32_t VIEW_OUTPUT_EQ = 15;
    static constexpr uint32_t VIEW_NETWORK_IN = 17;
    static constexpr uint32_t VIEW_OUTPUT_DELAY = 19;
    static constexpr uint32_t VIEW_OUTPUT_LIMITERS = 21;
    static constexpr uint32_t VIEW_INPUT_PHASE = 22;
    static constexpr uint32_t VIEW_OUTPUT_PHASE = 23;
    static constexpr uint32_t VIEW_OUTPUT_MUTES = 25;
    static constexpr uint32_t PRESET_STORE = 26;
    static constexpr uint32_t PRESET_RECALL = 27;
    static constexpr uint32_t ROUTING_WIZARD = 28;
    static constexpr uint32_t VIEW_NETWORK_OUT = 30;
    static constexpr uint32_t OPEN_SAVE_FILES = 31;

    // Whether the lock's restriction flags hide what the bit guards.
    bool bIsViewRestricted(uint32_t ulBit) const;
    CMokPresetControl* pcGetPresetList() const { return m_cPresets.pcList; }

    // Header.
    CButtonControl* m_pcIdentifyButton = nullptr;
    CButtonControl* m_pcMixerTab = nullptr;
    CButtonControl* m_pcEQTab = nullptr;
    CButtonControl* m_pcDEQTab = nullptr;
    CButtonControl* m_pcMatrixTab = nullptr;
    CButtonControl* m_pcNetworkInTab = nullptr;
    CButtonControl* m_pcNetworkOutTab = nullptr;
    CButtonControl* m_pcPresetsTab = nullptr;
    CButtonControl* m_pcSystemTab = nullptr;
    CButtonControl* m_pcMonitorTab = nullptr;
    CTextControl* m_pcRoutingModeText = nullptr;
    CTextControl* m_pcPresetNameText = nullptr;
    CButtonControl* m_pcInputsTab = nullptr;
    CButtonControl* m_pcOutputsTab = nullptr;
    CButtonControl* m_pcRoutingWizardButton = nullptr;
    CButtonControl* m_pcShowGlobalEQButton = nullptr;

    // By slot. The strip's select button and linked names are the channel button and title of the EQ and DEQ
    // pages; its second level meter (and an output's second gain-reduction meter) are the monitor page's; its
    // limiter is an output's.
    std::array<CChannelStrip, SLOTS> m_acStrips{};
    // By input slot: the compressor graph and threshold, attack, release, ratio, knee.
    std::array<CCompGraphControl*, INPUT_SLOTS> m_pcInputCompGraph{};
    std::array<std::array<CTextControl*, COMPRESSOR_FIELDS>, INPUT_SLOTS> m_pcInputCompFields{};
    // By slot; an output's offset gain is its EQ channel's.
    std::array<CEQChannel, SLOTS> m_acEQ{};

    CDEQControl* m_pcDEQGraph = nullptr;
    // [kind][band].
    std::array<std::array<CBaseControl*, DEQ_BANDS>, DEQ_KINDS> m_pcDEQBandControls{};

    // [source][output]; the local matrix's rows of inputs the model lacks stay null.
    std::array<std::array<CKnobControl*, OUTPUTS>, INPUT_SLOTS> m_pcMatrixKnob{};
    std::array<std::array<CTextControl*, OUTPUTS>, INPUT_SLOTS> m_pcMatrixField{};
    std::array<std::array<CKnobControl*, OUTPUTS>, NETWORK_INPUTS> m_pcNetworkMatrixKnob{};
    std::array<std::array<CTextControl*, OUTPUTS>, NETWORK_INPUTS> m_pcNetworkMatrixField{};
    // [network output][mode 1, 2, 4].
    std::array<std::array<CCheckBoxControl*, 3>, NETWORK_OUTPUTS> m_pcNetworkOutModeCheckBox{};
    std::array<CComboBoxControl*, NETWORK_OUTPUTS> m_pcNetworkOutSourceCombo{};

    CImageControl* m_pcLogoImage = nullptr;
    CTextControl* m_pcDeviceNameField = nullptr;
    CSystemPage m_cSystem;
    std::array<CComboBoxControl*, CONTACTS> m_pcContactModeCombo{};
    std::array<CComboBoxControl*, CONTACTS> m_pcContactPresetCombo{};
    CCheckBoxControl* m_pcDanteFailoverCheckBox = nullptr;
    CPresetsPage m_cPresets;

protected:
    void vShowGroup(uint32_t ulPage, bool bShow) override;

private:
    void vCreateHeaderControls(CEditorBuilder& cBuilder);
    void vCreateStrips(CEditorBuilder& cBuilder);
    void vCreateDynamics(CEditorBuilder& cBuilder, uint32_t ulSlot);
    void vCreateEQPage(CEditorBuilder& cBuilder);
    void vCreateDEQPage(CEditorBuilder& cBuilder);
    void vCreateRouting(CEditorBuilder& cBuilder);
    void vCreateSystemPage(CEditorBuilder& cBuilder);
    uint32_t ulNumInputs() const;
    uint32_t ulNumOutputs() const;
    bool bIsInput(uint32_t ulSlot) const { return ulSlot < ulNumInputs(); }
    bool bLettered() const;
    // Blue glow icons for these brands, the edition's otherwise.
    bool bBlueIcons() const;
    // The first colour of the EQ graphs and the third; the colour of the compressor graphs.
    uint32_t ulEQGraphColour() const;
    uint32_t ulEQScaleColour() const;
    uint32_t ulCompGraphColour() const;
    ESharedImage eLogo() const;

    // The tabs as the model and the restriction flags leave them, and the header every page shows.
    void vShowTabRow(bool bShow);
    void vShowSharedHeader(bool bShow);
    // The strips' members on the inputs, outputs and mixer pages behind their bits.
    void vShowInputStrips(bool bShow, bool bMixer);
    void vShowOutputStrips(bool bShow, bool bMixer);
    void vShowOutputsClosing(bool bShow);
    // The channel buttons and titles of the EQ and DEQ pages.
    void vShowChannelSelectors(bool bShow, uint32_t ulInputBit, std::optional<uint32_t> oOutputBit);

    void vLayoutHeader(int32_t lRight, int32_t lBottom);
    void vLayoutSelectRow(uint32_t ulSlot, int32_t lWidth);
    void vLayoutInputStrip(uint32_t ulInput, int32_t lLeft, int32_t lPitch, int32_t lHeight, bool bMixer);
    void vLayoutOutputStrip(uint32_t ulOutput, int32_t lLeft, int32_t lPitch, int32_t lHeight, bool bMixer);
    void vLayoutMeters(uint32_t ulSlot, int32_t lLeft, bool bMixer, ESharedImage eKnob);
    void vLayoutEQPage(int32_t lWidth, int32_t lHeight);
    void vLayoutDEQPage(int32_t lWidth, int32_t lHeight);
    void vLayoutRouting(int32_t lWidth);
    void vLayoutSystemAndPresets(int32_t lHeight);
    void vPlaceOffsetGain(uint32_t ulOutput);

    bool bIsRedrawShortcut(const CXPRect& cDirty) const;
    void vDrawHeader(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawSelectorFrames(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawStripsPage(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawEQPage(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawDEQPage(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawMatrixPage(CGraphicsContext& cContext, const CXPRect& cDirty, bool bNetwork);
    void vDrawNetworkOutPage(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawPresetsPage(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawSystemPage(CGraphicsContext& cContext, const CXPRect& cDirty);
    // The network logo at a quarter of its size, centred on the height at the left edge.
    void vDrawDanteLogo(CGraphicsContext& cContext, int32_t lMiddle);
    // A caption in the panel font when its rectangle meets the dirty one.
    void vCaption(CGraphicsContext& cContext, const CXPRect& cDirty, const CXPRect& cRect, const CXPString& strText,
                  int32_t lFlags);
    // A name a user or a unit gave (a channel's) in the panel font, inside its rectangle, when that meets the dirty
    // one.
    void vName(CGraphicsContext& cContext, const CXPRect& cDirty, const CXPRect& cRect, const CXPString& strName,
               int32_t lFlags);

    CJuxDevice* m_pcDevice;
};

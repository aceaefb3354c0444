#pragma once

#include "panels/CPagedEditorPanel.h"
#include "panels/CSharedEditorImages.h"
#include "panels/ChannelStrip.h"
#include "panels/EQChannel.h"
#include "panels/PresetsPage.h"

#include <array>
#include <cstdint>
#include <optional>

class CButtonControl;
class CComboBoxControl;
class CCompGraphControl;
class CDEQControl;
class CEQTypeButtonControl;
class CFaderControl;
class CGEQControl;
class CGRMeterControl;
class CImageControl;
class CKnobControl;
class CLoadProgressControl;
class CMeterControl;
class CMokDevice;
class CTextControl;
class CXPImage;

// The editor of one Mok device, owned by the device: the main page of four input and eight output strips with the
// matrix or the limiters, the EQ of the selected channel, the dynamic and graphic EQ of the selected input, the
// presets, the system settings and a compact monitor page. Every control is made once by the constructor and the
// pages only show and hide them, leaving out what the lock's restriction flags forbid. Main thread only: the device
// carries its calls from the communications thread over (CMokDevice::vRunOnPanel).
class CMokControlPanel : public CSharedEditorImages<CMokControlPanel>, public CPagedEditorPanel
{
public:
    static constexpr uint32_t PAGE_MAIN = 0;
    static constexpr uint32_t PAGE_EQ = 1;
    static constexpr uint32_t PAGE_DEQ = 2;
    static constexpr uint32_t PAGE_GEQ = 3;
    static constexpr uint32_t PAGE_PRESETS = 4;
    static constexpr uint32_t PAGE_SYSTEM = 5;
    static constexpr uint32_t PAGE_MONITOR = 6;
    // The views of the main page: the matrix, the limiters, or neither.
    static constexpr uint32_t VIEW_ROUTING = 9;
    static constexpr uint32_t VIEW_LIMITERS = 10;
    static constexpr uint32_t VIEW_PLAIN = 30;
    static constexpr int32_t PANEL_WIDTH = 840;
    static constexpr int32_t PANEL_HEIGHT = 700;
    static constexpr uint32_t INPUTS = 4;
    static constexpr uint32_t OUTPUTS = 8;
    static constexpr uint32_t CHANNELS = INPUTS + OUTPUTS;
    static constexpr uint32_t INPUT_BANDS = 8;
    static constexpr uint32_t OUTPUT_BANDS = 16;
    static constexpr uint32_t DEQ_BANDS = 3;
    static constexpr uint32_t GEQ_BANDS = 28;
    static constexpr uint32_t IO_MODES = 6;
    static constexpr uint32_t COMPRESSOR_FIELDS = 5;
    static constexpr uint32_t LIMITER_THRESHOLD = 0;

    // The images every Mok panel shares, in load order.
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
        IMAGE_GRAVEN_LOGO,
        IMAGE_OSSIN_LOGO,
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
        SHARED_IMAGE_COUNT
    };
    // Their names in the resources.
    static const std::array<const char*, SHARED_IMAGE_COUNT> SHARED_IMAGE_NAMES;

    // The kinds of a dynamic-EQ band's controls, in the order of the band arrays.
    enum EDEQKind : uint32_t
    {
        DEQ_GAIN,
        DEQ_Q,
        DEQ_FREQUENCY,
        DEQ_BYPASS,
        DEQ_TYPE,
        DEQ_THRESHOLD,
        DEQ_ATTACK,
        DEQ_RELEASE,
        DEQ_RATIO,
        DEQ_MODE,
        DEQ_GRAPH,
        DEQ_KINDS
    };

    CMokControlPanel(CMokDevice* pcDevice, CCore* pcCore);

    // Rebinds the dynamic and graphic EQ pages to the channel when they show, stores it and rebuilds the tab
    // order of the current page; neither checks the channel nor changes the page.
    void vSelectChannel(uint32_t ulChannel);
    void vBuildTabOrder(uint32_t ulPage) override;
    void vShowPage0Controls(bool bShow);
    void vShowPage1Controls(bool bShow);
    void vShowPage2Controls(bool bShow);
    void vShowPage3Controls(bool bShow);
    void vShowPage4Controls(bool bShow);
    void vShowPage5Controls(bool bShow);
    void vShowPage6Controls(bool bShow);

    void vSetMainPageView(uint32_t ulView) { m_ulMainPageView = ulView; }
    uint32_t ulGetMainPageView() const { return m_ulMainPageView; }
    // The graphs compute their curves afresh when they next draw.
    void vRefreshEQGraphs();
    void vRefreshCompGraphs();
    void vRefreshDEQGraph();
    void vRefreshGEQGraph();
    // The EQ graphs overlay the other channels' curves of their side; the caller redraws.
    void vSetShowGlobalEQ(bool bShow);
    // The EQ graphs' rate; the 48 dB crossover types are offered whatever it is. Lays out again and posts a redraw.
    void vSetSampleRate(uint32_t ulSampleRate);
    uint32_t ulGetSampleRate() const;
    // Opens the in-place name editor over the selected preset's row while the presets page shows.
    void vBeginPresetRename();

    void vSetSize(const CXPRect& cViewRect) override;
    // Besides the controls' own handling, a right press on a strip (main and monitor pages) or below the selected
    // channel's graph opens the device's menu for that channel, and a left press away from the open module library
    // closes it.
    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;
    // The channel whose menu a right press at the point opens on the current page; none outside every strip.
    std::optional<uint32_t> oGetMenuChannel(const CXPPoint& cPoint) const;
    void vDrawPanel(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    void vMarkMetersDirty() override;
    uint32_t ulGetBrandColour() override;
    uint32_t ulGetBackgroundColour() override;
    uint32_t ulGetHighlightColour() override;
    // The brand and model prefix of the type, then the device's name.
    CXPString strGetTitle() override;

    // Whether the lock's restriction flags hide what the bit guards.
    bool bIsViewRestricted(uint32_t ulBit) const;
    // Both the input and the output EQ views are restricted: the EQ tab goes.
    bool bIsEQViewRestricted() const;
    CMokPresetControl* pcGetPresetList() const { return m_cPresets.pcList; }

    // Header.
    CButtonControl* m_pcIdentifyButton = nullptr;
    CButtonControl* m_pcEQTabButton = nullptr;
    CButtonControl* m_pcDEQTabButton = nullptr;
    CButtonControl* m_pcGEQTabButton = nullptr;
    CButtonControl* m_pcPresetsTabButton = nullptr;
    CButtonControl* m_pcSystemTabButton = nullptr;
    CButtonControl* m_pcMonitorTabButton = nullptr;
    CTextControl* m_pcRoutingModeText = nullptr;
    CTextControl* m_pcPresetNameText = nullptr;
    CButtonControl* m_pcRoutingViewButton = nullptr;
    CButtonControl* m_pcLimitersViewButton = nullptr;
    CButtonControl* m_pcRoutingWizardButton = nullptr;
    CLoadProgressControl* m_pcLoadProgress = nullptr;
    CButtonControl* m_pcShowGlobalEQButton = nullptr;
    CButtonControl* m_pcFIRConfigButton = nullptr;
    CImageControl* m_pcLogoImage = nullptr;
    CTextControl* m_pcDeviceNameText = nullptr;

    // By channel, inputs first. The strip's select button and linked names are the channel button and title of
    // the EQ, DEQ and GEQ pages; its second level meter and gain-reduction meter are the monitor page's.
    std::array<CChannelStrip, CHANNELS> m_acStrips{};
    std::array<CEQChannel, CHANNELS> m_acEQ{};
    // By input.
    std::array<CCompGraphControl*, INPUTS> m_pcCompGraphs{};
    // Threshold, attack, release, ratio, knee.
    std::array<std::array<CTextControl*, COMPRESSOR_FIELDS>, INPUTS> m_pcCompTexts{};
    // [input][output].
    std::array<std::array<CKnobControl*, OUTPUTS>, INPUTS> m_pcMatrixKnobs{};
    std::array<std::array<CTextControl*, OUTPUTS>, INPUTS> m_pcMatrixGainTexts{};
    std::array<std::array<CButtonControl*, OUTPUTS>, INPUTS> m_pcMatrixRouteButtons{};
    // By output.
    std::array<CImageControl*, OUTPUTS> m_pcFIRImages{};

    CDEQControl* m_pcDEQControl = nullptr;
    // [kind][band].
    std::array<std::array<CBaseControl*, DEQ_BANDS>, DEQ_KINDS> m_pcDEQBandControls{};

    CGEQControl* m_pcGEQControl = nullptr;
    CButtonControl* m_pcGEQBypassButton = nullptr;
    CButtonControl* m_pcGEQFlatButton = nullptr;
    std::array<CFaderControl*, GEQ_BANDS> m_pcGEQFaders{};
    std::array<CTextControl*, GEQ_BANDS> m_pcGEQTexts{};

    CButtonControl* m_pcUpgradeFirmwareButton = nullptr;
    CButtonControl* m_pcLockButton = nullptr;
    CPresetsPage m_cPresets;
    // Bit n of the AES set-up: the two input pairs, then the four output pairs.
    std::array<CComboBoxControl*, IO_MODES> m_pcIOModeCombos{};

protected:
    void vShowGroup(uint32_t ulPage, bool bShow) override;

private:
    void vCreateHeaderControls(CEditorBuilder& cBuilder);
    void vCreateStrips(CEditorBuilder& cBuilder);
    void vCreateStripExtras(CEditorBuilder& cBuilder, uint32_t ulChannel);
    void vCreateEQPage(CEditorBuilder& cBuilder);
    void vCreateDEQPage(CEditorBuilder& cBuilder);
    void vCreateGEQPage(CEditorBuilder& cBuilder);
    void vCreateSystemAndPresets(CEditorBuilder& cBuilder);
    uint32_t ulNumInputs() const;
    uint32_t ulNumOutputs() const;
    bool bIsInput(uint32_t ulChannel) const { return ulChannel < ulNumInputs(); }
    // Blue glow icons for these brands, the Qov set otherwise.
    bool bBlueIcons() const;
    const CXPImage* pcQovOnImage() const;
    int32_t lMaxDEQLevel() const;
    // The first colour of the EQ, DEQ and GEQ graphs and the fill of the compressor graphs; the curve colour.
    uint32_t ulGraphFillColour() const;
    uint32_t ulCompCurveColour() const;
    const CXPImage* pcLogo() const;

    // The tabs the restriction flags leave out.
    void vShowRestrictedTabs(bool bShow);
    // The header of pages 1 to 3, which set it one by one.
    void vShowHeader(bool bShow);
    // The channel buttons and titles of the EQ, DEQ and GEQ pages: inputs behind their bit, outputs behind theirs
    // or hidden.
    void vShowChannelSelectors(bool bShow, uint32_t ulInputBit, std::optional<uint32_t> oOutputBit);
    // Each strip's members on the main and monitor pages behind their bits.
    void vShowStrips(bool bShow, bool bMonitor);

    void vLayoutHeader(int32_t lWidth);
    void vLayoutStrips(int32_t lWidth, int32_t lHeight);
    void vLayoutInputStrip(uint32_t ulInput, int32_t lLeft, int32_t lStrip);
    void vLayoutOutputStrip(uint32_t ulOutput, int32_t lLeft, int32_t lStrip);
    void vLayoutLowerStrip(uint32_t ulChannel, int32_t lLeft, int32_t lStrip, int32_t lHeight);
    void vLayoutEQPage(int32_t lWidth, int32_t lHeight);
    void vLayoutDEQPage(int32_t lWidth, int32_t lHeight);
    void vLayoutGEQPage(int32_t lWidth, int32_t lHeight);
    void vLayoutSystemAndPresets(int32_t lHeight);

    bool bIsRedrawShortcut(const CXPRect& cDirty) const;
    void vDrawHeader(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawChannelSections(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawStripsPage(CGraphicsContext& cContext, const CXPRect& cDirty, bool bMonitor);
    void vDrawEQPage(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawDEQPage(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawGEQPage(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawPresetsPage(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawSystemPage(CGraphicsContext& cContext, const CXPRect& cDirty);

    CMokDevice* m_pcDevice;
    uint32_t m_ulMainPageView = VIEW_ROUTING;
};

#pragma once

#include "core/CControlBinding.h"
#include "drawing/CXPFont.h"
#include "panels/CBaseControlPanel.h"
#include "panels/CSharedEditorImages.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class CButtonControl;
class CComboBoxControl;
class CCompGraphControl;
class CDEQControl;
class CEQButtonControl;
class CEQTypeButtonControl;
class CFaderControl;
class CGRMeterControl;
class CImageControl;
class CKnobControl;
class CMeterControl;
class CPEQControl;
class CRavDevice;
class CRavPresetControl;
class CTextControl;
class CXPImage;
class CXoverTypeButtonControl;

// The editor of one Rav device, owned by the device. Every control is made once by the constructor and the
// pages only show and hide them. It keeps which page it shows, which channel the EQ and DEQ pages edit and
// which view the main page shows; the device reads that state to answer its page, view and link buttons.
// Main thread only: the device carries its calls from the communications thread over (CRavDevice::vRunOnPanel).
class CRavControlPanel : public CSharedEditorImages<CRavControlPanel>, public CBaseControlPanel
{
public:
    static constexpr uint32_t PAGE_MAIN = 0;
    static constexpr uint32_t PAGE_EQ = 1;
    static constexpr uint32_t PAGE_DEQ = 2;
    static constexpr uint32_t PAGE_PRESETS = 3;
    static constexpr uint32_t PAGE_SYSTEM = 4;
    static constexpr uint32_t PAGE_MONITOR = 5;
    static constexpr uint32_t NUM_PAGES = 6;
    // Views of the main page, named by the device-level codes of the buttons that choose them.
    static constexpr uint32_t VIEW_ROUTING = 8;
    static constexpr uint32_t VIEW_LIMITERS = 9;
    static constexpr int32_t PANEL_WIDTH = 840;
    static constexpr int32_t PANEL_HEIGHT = 700;
    static constexpr uint32_t MAX_INPUTS = 4;
    static constexpr uint32_t MAX_OUTPUTS = 8;
    static constexpr uint32_t MAX_CHANNELS = MAX_INPUTS + MAX_OUTPUTS;
    static constexpr uint32_t INPUT_BANDS = 6;
    static constexpr uint32_t OUTPUT_BANDS = 8;
    static constexpr uint32_t DEQ_BANDS = 2;
    static constexpr uint32_t IO_MODE_SELECTORS = 6;

    // The images every Rav panel shares, in load order.
    enum ESharedImage : uint32_t
    {
        IMAGE_FADER_KNOB_BLUE,
        IMAGE_FADER_KNOB_RED,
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
        IMAGE_TANDREL_LOGO,
        IMAGE_FUM_LOGO,
        IMAGE_MAPPEL_LOGO,
        IMAGE_YOD_LOGO,
        IMAGE_TINY_KNOB,
        IMAGE_AUTO_OFF,
        IMAGE_AUTO_ON,
        IMAGE_BYPASS_OFF,
        IMAGE_BYPASS_ON,
        IMAGE_QOV_BUTTON_ON,
        IMAGE_FILE_OPEN,
        IMAGE_FILE_SAVE,
        IMAGE_WARNING,
        SHARED_IMAGE_COUNT
    };
    // Their names in the resources.
    static const std::array<const char*, SHARED_IMAGE_COUNT> SHARED_IMAGE_NAMES;

    CRavControlPanel(CRavDevice* pcDevice, CCore* pcCore);

    // Builds the page's tab order, makes it current, lays the strips out for pages 0 and 5, shows its group
    // and hides the others, and lets the hosting view rebuild its meter rectangles.
    void vSetPage(uint32_t ulPage);
    void vBuildTabOrder(uint32_t ulPage);
    // The channel the EQ and DEQ pages edit; rebinds the DEQ page when it shows. A channel the device does not
    // have is ignored.
    void vSelectChannel(uint32_t ulChannel);
    void vSetMainPageView(uint32_t ulView) { m_ulMainPageView = ulView; }
    void vRefreshCompGraphs();
    void vRefreshDEQGraph();
    void vRefreshEQGraphs();
    void vSetShowGlobalEQ(bool bShow);
    // The EQ graphs' rate, the 48 dB crossover types, the "DEQ" tab and the header row follow the rate.
    void vSetSampleRate(uint32_t ulSampleRate);
    void vBeginPresetRename();
    void vShowPage0Controls(bool bShow);
    void vShowPage1Controls(bool bShow);
    void vShowPage2Controls(bool bShow);
    void vShowPage3Controls(bool bShow);
    void vShowPage4Controls(bool bShow);
    void vShowPage5Controls(bool bShow);

    void vSetSize(const CXPRect& cViewRect) override;
    // Besides the controls' own handling, a right press on a channel strip (main and Monitor pages) or on the
    // selected channel's EQ or DEQ graph opens the device's menu for that channel.
    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;
    // The channel whose menu a right press at the point opens on the current page; none outside every strip.
    std::optional<uint32_t> oGetMenuChannel(const CXPPoint& cPoint) const;
    void vDraw(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    // The static background under the controls.
    virtual void vDrawPanel(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vMarkMetersDirty() override;
    uint32_t ulGetBrandColour() override;
    uint32_t ulGetBackgroundColour() override;
    uint32_t ulGetHighlightColour() override;
    // The brand and model prefix, when the type code has one, then the device's name.
    CXPString strGetTitle() override;

    uint32_t ulGetCurrentPage() const { return m_ulCurrentPage; }
    uint32_t ulGetSelectedChannel() const { return m_ulSelectedChannel; }
    uint32_t ulGetMainPageView() const { return m_ulMainPageView; }
    bool bGetShowGlobalEQ() const { return m_bShowGlobalEQ; }
    uint32_t ulGetSampleRate() const { return m_ulSampleRate; }
    const std::vector<CBaseControl*>& cGetPageControls(uint32_t ulPage) const { return m_vecPageControls.at(ulPage); }

    // Header and panel-wide controls.
    CImageControl* m_pcLogoImage = nullptr;
    CTextControl* m_pcDeviceNameText = nullptr;
    CButtonControl* m_pcIDButton = nullptr;
    CButtonControl* m_pcEQTabButton = nullptr;
    CButtonControl* m_pcDEQTabButton = nullptr;
    CButtonControl* m_pcPresetsTabButton = nullptr;
    CButtonControl* m_pcSystemTabButton = nullptr;
    CButtonControl* m_pcMonitorTabButton = nullptr;
    CTextControl* m_pcRoutingModeText = nullptr;
    CTextControl* m_pcPresetNameText = nullptr;
    CButtonControl* m_pcRoutingViewButton = nullptr;
    CButtonControl* m_pcLimitersViewButton = nullptr;
    CButtonControl* m_pcRoutingWizardButton = nullptr;
    CButtonControl* m_pcShowGlobalEQButton = nullptr;

    // Channel strips, by channel index (inputs 0 to 3, then outputs).
    std::array<CTextControl*, MAX_CHANNELS> m_pcLinkedNamesText{};
    std::array<CButtonControl*, MAX_CHANNELS> m_pcChannelSelectButton{};
    std::array<CTextControl*, MAX_CHANNELS> m_pcGainText{};
    std::array<CFaderControl*, MAX_CHANNELS> m_pcGainFader{};
    std::array<CMeterControl*, MAX_CHANNELS> m_pcMeter{};
    std::array<CMeterControl*, MAX_CHANNELS> m_pcMonitorMeter{};
    std::array<CTextControl*, MAX_CHANNELS> m_pcChannelNameText{};
    std::array<CButtonControl*, MAX_CHANNELS> m_pcMuteButton{};
    std::array<CTextControl*, MAX_CHANNELS> m_pcDelayText{};
    std::array<CButtonControl*, MAX_CHANNELS> m_pcPhaseButton{};
    std::array<CEQButtonControl*, MAX_CHANNELS> m_pcEQThumbnailButton{};
    // By input.
    std::array<CCompGraphControl*, MAX_INPUTS> m_pcCompGraph{};
    std::array<CTextControl*, MAX_INPUTS> m_pcCompThresholdText{};
    std::array<CTextControl*, MAX_INPUTS> m_pcCompAttackText{};
    std::array<CTextControl*, MAX_INPUTS> m_pcCompReleaseText{};
    std::array<CTextControl*, MAX_INPUTS> m_pcCompRatioText{};
    std::array<CTextControl*, MAX_INPUTS> m_pcCompKneeText{};
    // By output (channel index minus the inputs).
    std::array<CGRMeterControl*, MAX_OUTPUTS> m_pcGRMeter{};
    std::array<CGRMeterControl*, MAX_OUTPUTS> m_pcMonitorGRMeter{};
    std::array<CButtonControl*, MAX_OUTPUTS> m_pcLimiterAutoButton{};
    std::array<CTextControl*, MAX_OUTPUTS> m_pcLimiterThresholdText{};
    std::array<CTextControl*, MAX_OUTPUTS> m_pcLimiterParam1Text{};
    std::array<CTextControl*, MAX_OUTPUTS> m_pcLimiterParam2Text{};
    std::array<CTextControl*, MAX_OUTPUTS> m_pcLimiterParam3Text{};
    std::array<CTextControl*, MAX_OUTPUTS> m_pcLimiterParam4Text{};
    // [input][output].
    std::array<std::array<CKnobControl*, MAX_OUTPUTS>, MAX_INPUTS> m_pcCrosspointKnob{};
    std::array<std::array<CTextControl*, MAX_OUTPUTS>, MAX_INPUTS> m_pcCrosspointGainText{};
    std::array<std::array<CButtonControl*, MAX_OUTPUTS>, MAX_INPUTS> m_pcCrosspointRouteButton{};

    // EQ page.
    std::array<CPEQControl*, MAX_CHANNELS> m_pcPEQGraph{};
    std::array<CButtonControl*, MAX_CHANNELS> m_pcForceFlatButton{};
    std::array<std::array<CEQTypeButtonControl*, INPUT_BANDS>, MAX_INPUTS> m_pcInputEQTypeButton{};
    std::array<std::array<CTextControl*, INPUT_BANDS>, MAX_INPUTS> m_pcInputEQGainText{};
    std::array<std::array<CTextControl*, INPUT_BANDS>, MAX_INPUTS> m_pcInputEQFreqText{};
    std::array<std::array<CTextControl*, INPUT_BANDS>, MAX_INPUTS> m_pcInputEQQText{};
    std::array<std::array<CButtonControl*, INPUT_BANDS>, MAX_INPUTS> m_pcInputEQBypassButton{};
    std::array<CButtonControl*, MAX_INPUTS> m_pcInputEQBypassAllButton{};
    std::array<CXoverTypeButtonControl*, MAX_INPUTS> m_pcInputHPFTypeButton{};
    std::array<CTextControl*, MAX_INPUTS> m_pcInputHPFFreqText{};
    std::array<CButtonControl*, MAX_INPUTS> m_pcInputHPFBypassButton{};
    std::array<std::array<CEQTypeButtonControl*, OUTPUT_BANDS>, MAX_OUTPUTS> m_pcOutputEQTypeButton{};
    std::array<std::array<CTextControl*, OUTPUT_BANDS>, MAX_OUTPUTS> m_pcOutputEQGainText{};
    std::array<std::array<CTextControl*, OUTPUT_BANDS>, MAX_OUTPUTS> m_pcOutputEQFreqText{};
    std::array<std::array<CTextControl*, OUTPUT_BANDS>, MAX_OUTPUTS> m_pcOutputEQQText{};
    std::array<std::array<CButtonControl*, OUTPUT_BANDS>, MAX_OUTPUTS> m_pcOutputEQBypassButton{};
    std::array<CButtonControl*, MAX_OUTPUTS> m_pcOutputEQBypassAllButton{};
    std::array<CXoverTypeButtonControl*, MAX_OUTPUTS> m_pcOutputHPFTypeButton{};
    std::array<CXoverTypeButtonControl*, MAX_OUTPUTS> m_pcOutputLPFTypeButton{};
    std::array<CTextControl*, MAX_OUTPUTS> m_pcOutputHPFFreqText{};
    std::array<CTextControl*, MAX_OUTPUTS> m_pcOutputLPFFreqText{};
    std::array<CButtonControl*, MAX_OUTPUTS> m_pcOutputLPFBypassButton{};

    // DEQ page: one graph and two sets of band controls (index 0 the input set, 1 the output set).
    struct DEQBandControls
    {
        CEQTypeButtonControl* pcType = nullptr;
        CTextControl* pcGain = nullptr;
        CTextControl* pcFreq = nullptr;
        CTextControl* pcQ = nullptr;
        CButtonControl* pcBypass = nullptr;
        CTextControl* pcThreshold = nullptr;
        CTextControl* pcAttack = nullptr;
        CTextControl* pcRelease = nullptr;
        CTextControl* pcRatio = nullptr;
        CCompGraphControl* pcCompGraph = nullptr;
        CComboBoxControl* pcMode = nullptr;
    };
    CDEQControl* m_pcDEQGraph = nullptr;
    std::array<std::array<DEQBandControls, DEQ_BANDS>, 2> m_cDEQSets{};

    // System page.
    CButtonControl* m_pcUpgradeFirmwareButton = nullptr;
    CButtonControl* m_pcSwitchSampleRateButton = nullptr;
    CButtonControl* m_pcLockButton = nullptr;
    std::array<CComboBoxControl*, IO_MODE_SELECTORS> m_pcIOModeCombo{};

    // Presets page.
    CButtonControl* m_pcStorePresetButton = nullptr;
    CButtonControl* m_pcRecallPresetButton = nullptr;
    CButtonControl* m_pcDeletePresetButton = nullptr;
    CButtonControl* m_pcRenamePresetButton = nullptr;
    CRavPresetControl* m_pcPresetList = nullptr;
    CButtonControl* m_pcSavePresetFileButton = nullptr;
    CButtonControl* m_pcLoadPresetFileButton = nullptr;
    CButtonControl* m_pcResetSettingsButton = nullptr;
    CButtonControl* m_pcLoadLibraryButton = nullptr;
    CButtonControl* m_pcSaveLibraryButton = nullptr;

private:
    // Construction, page by page, in the order the controls are listed (the drawing and hit-test order).
    void vCreateHeaderControls();
    void vCreateChannelStrip(uint32_t ulChannel);
    void vCreateCrosspointRow(uint32_t ulInput);
    void vCreateEQPage();
    void vCreateEQChannel(uint32_t ulChannel, uint32_t ulBands);
    void vCreateDEQPage();
    void vCreateSystemPage();
    void vCreatePresetsPage();
    void vCreateIOModeSelectors();
    // Takes the control over and puts it into the pages named by the mask (bit n = page n).
    template <typename T> T* pcAdd(std::unique_ptr<T> pcControl, uint32_t ulPages)
    {
        T* pcAdded = pcAddControl(std::move(pcControl));
        for (uint32_t ulPage = 0; ulPage < NUM_PAGES; ++ulPage)
            if ((ulPages & (1u << ulPage)) != 0)
                m_vecPageControls[ulPage].push_back(pcAdded);
        return pcAdded;
    }
    CControlBinding cBinding(int32_t lChannel, int32_t lObject, int32_t lParameter, int32_t lIndex = 0,
                             int32_t lSubIndex = 0) const;
    CButtonControl* pcMakeButton(const CXPRect& cSize, int32_t lCode, const char* pchCaption, int32_t lFontSize,
                                 const CXPImage* pcOnImage, uint32_t ulPages);
    uint32_t ulGetBrandCurveColour() const;
    uint32_t ulGetBrandAccentColour() const;
    // Whether the device takes the blue highlighted type icons.
    bool bUsesBlueIcons() const;
    const CXPImage* pcGetLogoPicture() const;

    // Restrictions in force with bit n of the restriction word set.
    bool bIsRestricted(uint32_t ulBit) const;
    uint32_t ulNumInputs() const;
    uint32_t ulNumOutputs() const;
    uint32_t ulNumChannels() const { return ulNumInputs() + ulNumOutputs(); }
    void vShowGroup(uint32_t ulPage, bool bShow);
    void vApplyTabRules(bool bShow);
    // The channel select buttons and linked-names fields of the EQ (view bits 3, 15) or DEQ (5, 17) page.
    void vShowChannelSelectors(bool bShow, uint32_t ulInputBit, uint32_t ulOutputBit);
    void vShowHeader(bool bShow);
    void vRebindDEQ(uint32_t ulChannel);

    void vLayoutHeader(int32_t lWidth);
    void vLayoutChannelSelectors(int32_t lWidth);
    void vLayoutStrips(int32_t lWidth, int32_t lHeight);
    void vLayoutEQPage(int32_t lWidth, int32_t lHeight);
    void vLayoutDEQPage(int32_t lWidth, int32_t lHeight);
    void vLayoutSystemAndPresets(int32_t lHeight);

    void vSetPanelFontSize(int32_t lPoints);
    void vDrawPanelText(CGraphicsContext& cContext, const CXPRect& cRect, const CXPString& strText, int32_t lFlags);
    void vDrawHeaderBackground(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawStripsBackground(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawMonitorBackground(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawEQBackground(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawDEQBackground(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawPresetsBackground(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawSystemBackground(CGraphicsContext& cContext, const CXPRect& cDirty);
    bool bIsMeterShortcut(const CXPRect& cDirty);
    CXPString strChannelLabel(uint32_t ulChannel) const;

    CRavDevice* m_pcDevice;
    uint32_t m_ulSelectedChannel = 0;
    uint32_t m_ulCurrentPage = PAGE_MAIN;
    uint32_t m_ulMainPageView = VIEW_ROUTING;
    bool m_bShowGlobalEQ = false;
    // What the EQ graphs compute for until the device tells the rate.
    uint32_t m_ulSampleRate = 96000;
    std::array<std::vector<CBaseControl*>, NUM_PAGES> m_vecPageControls;
    CXPFont m_cFont;
};

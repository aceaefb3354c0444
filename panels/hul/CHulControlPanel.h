#pragma once

#include "panels/CPagedEditorPanel.h"
#include "panels/CSharedEditorImages.h"
#include "panels/ChannelStrip.h"
#include "panels/EQChannel.h"

#include <array>
#include <cstdint>
#include <optional>

class CButtonControl;
class CComboBoxControl;
class CCompGraphControl;
class CDEQControl;
class CHulDevice;
class CHulPresetControl;
class CImageControl;
class CKnobControl;
class CTextControl;
class CXPImage;

// The editor of one Hul device, owned by the device: the mixer (a strip per channel with the inputs' compressors,
// the matrix on the outputs' strips and their limiters, the presets and files at the right), the EQ and crossover of
// the selected channel, and the two dynamic-EQ bands of the selected channel. Every control is made once by the
// constructor for the model's channels (2 inputs, 2 or 4 outputs); the pages only show and hide them. The DEQ page
// has one set of band controls for inputs and one for outputs, rebound to the selected channel while it shows.
// Main thread only: the device carries its calls from the communications thread over (CHulDevice::vRunOnPanel).
class CHulControlPanel : public CSharedEditorImages<CHulControlPanel>, public CPagedEditorPanel
{
public:
    static constexpr uint32_t PAGE_MIXER = 0;
    static constexpr uint32_t PAGE_EQ = 1;
    static constexpr uint32_t PAGE_DEQ = 2;
    static constexpr int32_t PANEL_WIDTH = 840;
    static constexpr int32_t PANEL_HEIGHT = 700;
    static constexpr uint32_t CHANNELS = 8;
    static constexpr uint32_t INPUTS = 4;
    static constexpr uint32_t OUTPUTS = 4;
    static constexpr uint32_t INPUT_BANDS = 6;
    static constexpr uint32_t OUTPUT_BANDS = 8;
    static constexpr uint32_t DEQ_BANDS = 2;
    // The order of the compressor fields: threshold, attack, release, ratio, knee.
    static constexpr uint32_t COMPRESSOR_FIELDS = 5;
    // The DEQ page's two sets of band controls.
    static constexpr uint32_t DEQ_INPUT_SET = 0;
    static constexpr uint32_t DEQ_OUTPUT_SET = 1;

    // The images every Hul panel shares, in load order.
    enum ESharedImage : int32_t
    {
        IMAGE_FADER_KNOB_BLUE,
        IMAGE_FADER_KNOB_RED,
        IMAGE_MUTE_ON,
        IMAGE_MUTE_OFF,
        IMAGE_PHASE_ON,
        IMAGE_PHASE_OFF,
        IMAGE_KOB_LOGO,
        IMAGE_QOV_LOGO,
        IMAGE_OSKER_LOGO,
        IMAGE_BRELLIN_LOGO,
        IMAGE_MAPPEL_LOGO,
        IMAGE_TANDREL_LOGO,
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

    // The kinds of a dynamic-EQ band's controls, in the order they are made and rebound.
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
        DEQ_GRAPH,
        DEQ_MODE,
        DEQ_KINDS
    };

    CHulControlPanel(CHulDevice* pcDevice, CCore* pcCore);

    // Rebinds the DEQ page to the channel while it shows, stores the channel and rebuilds the current page's tab
    // order; neither checks the channel nor changes the page.
    void vSelectChannel(uint32_t ulChannel);
    void vBuildTabOrder(uint32_t ulPage) override;
    void vShowPage0Controls(bool bShow);
    void vShowPage1Controls(bool bShow);
    void vShowPage2Controls(bool bShow);

    // The graphs compute their curves afresh when they next draw; the caller redraws.
    void vRefreshEQGraphs();
    void vRefreshCompGraphs();
    // The outputs' crossovers offer the 48 dB slopes at every rate; the DEQ tab shows at 48000 Hz only. Lays the
    // panel out again.
    void vSetSampleRate(uint32_t ulSampleRate);
    uint32_t ulGetSampleRate() const { return m_ulSampleRate; }
    // Opens the in-place name editor over the selected preset's row while the mixer page shows.
    void vBeginPresetRename();

    void vSetSize(const CXPRect& cViewRect) override;
    // Besides the controls' own handling, a right press on a mixer strip or below the selected channel's EQ graph
    // opens the device's menu for that channel.
    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;
    // The channel whose menu a right press at the point opens on the current page; none outside every strip.
    std::optional<uint32_t> oGetMenuChannel(const CXPPoint& cPoint) const;
    void vDrawPanel(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    void vMarkMetersDirty() override;
    uint32_t ulGetBrandColour() override;
    uint32_t ulGetBackgroundColour() override;
    uint32_t ulGetHighlightColour() override;
    // The model's brand and name before the device's name, for the models that have one.
    CXPString strGetTitle() override;

    // Header.
    CButtonControl* m_pcIdentifyButton = nullptr;
    CButtonControl* m_pcLinkingButton = nullptr;
    CButtonControl* m_pcMixerTab = nullptr;
    CButtonControl* m_pcEQTab = nullptr;
    CButtonControl* m_pcDEQTab = nullptr;
    CTextControl* m_pcPresetNameText = nullptr;
    CImageControl* m_pcLogoImage = nullptr;
    CTextControl* m_pcDeviceNameField = nullptr;

    // By channel; an output's strip holds its limiter and gain-reduction meter.
    std::array<CChannelStrip, CHANNELS> m_acStrips{};
    // By input: the compressor graph and threshold, attack, release, ratio, knee.
    std::array<CCompGraphControl*, INPUTS> m_pcCompGraph{};
    std::array<std::array<CTextControl*, COMPRESSOR_FIELDS>, INPUTS> m_pcCompFields{};
    // [input][output].
    std::array<std::array<CKnobControl*, OUTPUTS>, INPUTS> m_pcMatrixKnob{};
    std::array<std::array<CTextControl*, OUTPUTS>, INPUTS> m_pcMatrixField{};
    // By channel.
    std::array<CEQChannel, CHANNELS> m_acEQ{};

    CDEQControl* m_pcDEQGraph = nullptr;
    // [set][kind][band].
    std::array<std::array<std::array<CBaseControl*, DEQ_BANDS>, DEQ_KINDS>, 2> m_pcDEQControls{};

    CButtonControl* m_pcUpgradeFirmwareButton = nullptr;
    CButtonControl* m_pcStoreButton = nullptr;
    CButtonControl* m_pcRecallButton = nullptr;
    CButtonControl* m_pcDeleteButton = nullptr;
    CButtonControl* m_pcRenameButton = nullptr;
    CHulPresetControl* m_pcPresetList = nullptr;
    CButtonControl* m_pcSavePresetFileButton = nullptr;
    CButtonControl* m_pcOpenPresetFileButton = nullptr;
    CButtonControl* m_pcOpenLibraryButton = nullptr;
    CButtonControl* m_pcSaveLibraryButton = nullptr;

protected:
    void vShowGroup(uint32_t ulPage, bool bShow) override;

private:
    void vCreateHeaderControls(CEditorBuilder& cBuilder);
    void vCreateStrips(CEditorBuilder& cBuilder);
    void vCreateInputDynamics(CEditorBuilder& cBuilder, uint32_t ulInput);
    void vCreateEQPage(CEditorBuilder& cBuilder);
    void vCreateDEQPage(CEditorBuilder& cBuilder);
    void vCreateMixerColumn(CEditorBuilder& cBuilder);
    uint32_t ulNumInputs() const;
    uint32_t ulNumOutputs() const;
    uint32_t ulNumChannels() const { return ulNumInputs() + ulNumOutputs(); }
    bool bIsInput(uint32_t ulChannel) const { return ulChannel < ulNumInputs(); }
    // Blue glow icons for these brands, the edition's otherwise.
    bool bBlueIcons() const;
    // The first and third colours of the EQ graphs; the gradient of the compressor graphs.
    uint32_t ulEQGraphColour() const;
    uint32_t ulEQScaleColour() const;
    uint32_t ulCompGraphColour() const;
    ESharedImage eLogo() const;
    // The width of a mixer strip for the panel width.
    int32_t lStripWidth(int32_t lWidth) const;
    int32_t lStripLeft(uint32_t ulChannel, int32_t lStrip) const;

    void vLayoutHeader(int32_t lWidth, int32_t lTop, int32_t lStrip);
    void vLayoutInputStrip(uint32_t ulInput, int32_t lStrip);
    void vLayoutOutputStrip(uint32_t ulChannel, int32_t lStrip);
    void vLayoutFader(uint32_t ulChannel, int32_t lStrip, ESharedImage eKnob);
    void vLayoutFoot(uint32_t ulChannel, int32_t lStrip, int32_t lBottom);
    void vLayoutMixerColumn(int32_t lWidth, int32_t lTop, int32_t lBottom, int32_t lStrip);
    void vLayoutEQPage(int32_t lWidth, int32_t lRight, int32_t lBottom);
    void vLayoutDEQPage(int32_t lWidth, int32_t lRight, int32_t lBottom);

    bool bIsMeterOnlyRedraw(const CXPRect& cDirty) const;
    void vDrawHeader(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawMixerPage(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawInputStrip(CGraphicsContext& cContext, const CXPRect& cDirty, uint32_t ulInput, int32_t lStrip);
    void vDrawOutputStrip(CGraphicsContext& cContext, const CXPRect& cDirty, uint32_t ulChannel, int32_t lStrip);
    void vDrawEQPage(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawDEQPage(CGraphicsContext& cContext, const CXPRect& cDirty);
    // A caption in the panel font when its rectangle meets the dirty one.
    void vCaption(CGraphicsContext& cContext, const CXPRect& cDirty, const CXPRect& cRect, const CXPString& strText,
                  int32_t lFlags);

    CHulDevice* m_pcDevice;
    uint32_t m_ulSampleRate = 96000;
};

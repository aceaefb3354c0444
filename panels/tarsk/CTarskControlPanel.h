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
class CComboBoxControl;
class CImageControl;
class CKnobControl;
class CMeterControl;
class CMokPresetControl;
class CTarskDevice;
class CTextControl;
class CXPImage;

// The editor of one Tarsk device, owned by the device: sixteen output strips on two outputs pages and a compact
// page of all sixteen, the EQ of the selected output, the sixteen by sixteen network matrix, the presets, the
// system settings and the reduced page a locked master unit shows. Every control is made once by the constructor
// and the pages only show and hide them, leaving out what the lock's restriction flags forbid. Main thread only:
// the device carries its calls from the communications thread over (CTarskDevice::vRunOnPanel).
class CTarskControlPanel : public CSharedEditorImages<CTarskControlPanel>, public CPagedEditorPanel
{
public:
    static constexpr uint32_t PAGE_MAIN = 0;
    static constexpr uint32_t PAGE_OUTPUTS_9_TO_16 = 1;
    static constexpr uint32_t PAGE_EQ = 2;
    static constexpr uint32_t PAGE_MATRIX = 3;
    static constexpr uint32_t PAGE_PRESETS = 4;
    static constexpr uint32_t PAGE_SYSTEM = 5;
    static constexpr uint32_t PAGE_ALL_OUTPUTS = 6;
    // The reduced page a locked unit of the master model shows instead of asking for its PIN.
    static constexpr uint32_t PAGE_LOCKED = 35;
    static constexpr int32_t PANEL_WIDTH = 840;
    static constexpr int32_t PANEL_HEIGHT = 700;
    // The header above every page's frames.
    static constexpr int32_t HEADER_HEIGHT = 70;
    static constexpr uint32_t MAX_OUTPUTS = 16;
    static constexpr uint32_t BANDS = 16;
    static constexpr uint32_t CONTACTS = 4;
    static constexpr uint32_t QUICK_PRESETS = 6;
    static constexpr uint32_t LIMITER_THRESHOLD = 0;

    // The images every Tarsk panel shares, in load order.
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
        IMAGE_NUV_LOGO,
        IMAGE_MAPPEL_LOGO,
        IMAGE_NETWORK_LOGO,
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
        IMAGE_BIG_KNOB,
        SHARED_IMAGE_COUNT
    };
    // Their names in the resources.
    static const std::array<const char*, SHARED_IMAGE_COUNT> SHARED_IMAGE_NAMES;

    CTarskControlPanel(CTarskDevice* pcDevice, CCore* pcCore);

    // The output the EQ page edits; rebuilds the current page's tab order.
    void vSelectChannel(uint32_t ulChannel);
    void vBuildTabOrder(uint32_t ulPage) override;
    void vShowPage0Controls(bool bShow);
    void vShowPage1Controls(bool bShow);
    void vShowPage2Controls(bool bShow);
    void vShowPage3Controls(bool bShow);
    void vShowPage4Controls(bool bShow);
    void vShowPage5Controls(bool bShow);
    void vShowPage6Controls(bool bShow);
    void vShowPage35Controls(bool bShow);

    // The EQ graphs and thumbnails compute their curves afresh when they next draw.
    void vRefreshEQGraphs();
    // The EQ graphs overlay the other outputs' curves; the caller redraws.
    void vSetShowGlobalEQ(bool bShow);
    bool bIsShowingGlobalEQ() const;
    // The EQ graphs' rate; the 48 dB crossover types are offered whatever it is. Lays out again and posts a redraw.
    void vSetSampleRate(uint32_t ulSampleRate);
    uint32_t ulGetSampleRate() const;
    // Opens the in-place name editor over the selected preset's row while the presets page shows.
    void vBeginPresetRename();

    void vSetSize(const CXPRect& cViewRect) override;
    // Besides the controls' own handling, a right press on an output's strip (outputs pages) or below the selected
    // output's EQ graph opens the device's menu for that output, and a left press away from the open module library
    // closes it.
    void vMouseEvent(int32_t lType, const CXPPoint& cPoint, int32_t lReserved, std::vector<CXPRect>& vecRects,
                     int32_t lWheelDelta) override;
    // The output whose menu a right press at the point opens on the current page; none outside every strip.
    std::optional<uint32_t> oGetMenuOutput(const CXPPoint& cPoint) const;
    void vDrawPanel(CGraphicsContext& cContext, const CXPRect& cDirty) override;
    void vMarkMetersDirty() override;
    uint32_t ulGetBrandColour() override;
    uint32_t ulGetBackgroundColour() override { return 0xFF202020; }
    uint32_t ulGetHighlightColour() override;
    // The brand and model prefix of the type, then the device's name.
    CXPString strGetTitle() override;

    // Bits of the lock's restriction flags that hide controls.
    static constexpr uint32_t VIEW_GAINS = 1;
    static constexpr uint32_t VIEW_EQ = 3;
    static constexpr uint32_t VIEW_MATRIX = 5;
    static constexpr uint32_t VIEW_DELAY = 7;
    static constexpr uint32_t VIEW_LIMITERS = 9;
    static constexpr uint32_t VIEW_PHASE = 10;
    static constexpr uint32_t VIEW_MUTES = 12;
    static constexpr uint32_t PRESET_STORE = 13;
    static constexpr uint32_t PRESET_RECALL = 14;
    static constexpr uint32_t ROUTING = 15;
    static constexpr uint32_t OPEN_SAVE_FILES = 16;

    // Whether the lock's restriction flags hide what the bit guards.
    bool bIsViewRestricted(uint32_t ulBit) const;

    // Header.
    CImageControl* m_pcLogo = nullptr;
    CButtonControl* m_pcIDButton = nullptr;
    CButtonControl* m_pcEQTab = nullptr;
    CButtonControl* m_pcMatrixTab = nullptr;
    CButtonControl* m_pcPresetsTab = nullptr;
    CButtonControl* m_pcSystemTab = nullptr;
    CButtonControl* m_pcOutputs1To8Tab = nullptr;
    CButtonControl* m_pcOutputs9To16Tab = nullptr;
    CTextControl* m_pcDeviceNameText = nullptr;
    CTextControl* m_pcSpareText = nullptr;
    CTextControl* m_pcPresetNameText = nullptr;
    CButtonControl* m_pcLinkingButton = nullptr;
    CButtonControl* m_pcShowGlobalEQButton = nullptr;

    // By output.
    std::array<CChannelStrip, MAX_OUTPUTS> m_acStrips{};
    std::array<CEQChannel, MAX_OUTPUTS> m_acEQ{};

    // [network input][output].
    std::array<std::array<CKnobControl*, MAX_OUTPUTS>, MAX_OUTPUTS> m_pcMatrixKnob{};
    std::array<std::array<CTextControl*, MAX_OUTPUTS>, MAX_OUTPUTS> m_pcMatrixText{};
    std::array<CKnobControl*, MAX_OUTPUTS> m_pcInputGainKnob{};
    std::array<CTextControl*, MAX_OUTPUTS> m_pcInputGainText{};

    CPresetsPage m_cPresets;
    CMokPresetControl* pcGetPresetList() const { return m_cPresets.pcList; }
    CSystemPage m_cSystem;
    std::array<CComboBoxControl*, CONTACTS> m_pcContactFunction{};
    std::array<CComboBoxControl*, CONTACTS> m_pcContactPreset{};

    // Reduced page.
    CKnobControl* m_pcVolumeKnob = nullptr;
    CTextControl* m_pcVolumeText = nullptr;
    CButtonControl* m_pcUnlockButton = nullptr;
    std::array<CButtonControl*, QUICK_PRESETS> m_pcQuickPresetButton{};
    std::array<CMeterControl*, MAX_OUTPUTS> m_pcQuickMeter{};

protected:
    void vShowGroup(uint32_t ulPage, bool bShow) override;

private:
    void vCreateHeaderControls(CEditorBuilder& cBuilder);
    void vCreateStrips(CEditorBuilder& cBuilder);
    void vCreateEQPage(CEditorBuilder& cBuilder);
    void vCreateMatrixPage();
    void vCreateReducedPage(CEditorBuilder& cBuilder);
    void vCreateLogoAndName(CEditorBuilder& cBuilder);
    void vCreateSystemPage(CEditorBuilder& cBuilder);
    bool bIsKob() const;
    bool bIsNuv() const;
    uint32_t ulNumOutputs() const;
    // The page mask bit of the outputs page that shows the output.
    uint32_t ulStripPageOf(uint32_t ulOutput) const;

    void vShowOutputsPage(uint32_t ulFirst, uint32_t ulEnd, bool bShow);
    // The Outputs tabs the argument, the EQ and Matrix tabs when showing and not restricted, then the Presets and
    // System tabs the argument.
    void vShowTabs(bool bShow);
    void vShowHeader(bool bShow);

    void vLayoutHeader(int32_t lWidth, int32_t lRight, int32_t lTop);
    void vLayoutStrips(int32_t lWidth, int32_t lBottom);
    void vLayoutMatrix(int32_t lWidth);
    void vLayoutSystemPage();
    void vLayoutReducedPage(int32_t lWidth, int32_t lHeight);

    bool bIsMeterShortcut(const CXPRect& cDirty);
    void vDrawHeader(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawOutputsPage(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawEQPage(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawMatrixPage(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawPresetsPage(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawSystemPage(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawAllOutputsPage(CGraphicsContext& cContext, const CXPRect& cDirty);
    void vDrawReducedPage(CGraphicsContext& cContext, const CXPRect& cDirty);
    // The limiter, EQ, offset-gain and delay captions of one strip, from its controls.
    void vDrawStripCaptions(CGraphicsContext& cContext, const CXPRect& cDirty, uint32_t ulOutput, int32_t lLeft,
                            int32_t lRight, bool bOffsetGain);

    CTarskDevice* m_pcDevice;
};

#pragma once

#include "devices/BlockCodes.h"
#include "devices/CDSPDevice.h"
#include "devices/ProcessorSysMonTile.h"
#include "devices/SettingsSetArchive.h"
#include "devices/ValueAnswers.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

class CGraphicsContext;

// A processor family's settings set as a type: its image, that image's memory information and the archive form of
// the latter.
template <class TImage, class TMemoryInfo, void (*fnSerialiseMemoryInfo)(TMemoryInfo&, CXPArchive&)>
struct CFamilySettings
{
    using Image = TImage;
    using MemoryInfo = TMemoryInfo;
    static constexpr auto fnSerialiseInfo = fnSerialiseMemoryInfo;
};

// The channels of a processor model by kind; a type code that names none of the family's models has no inputs or
// outputs.
struct CModelChannels
{
    uint32_t ulInputs = 0;
    uint32_t ulOutputs = 0;
    uint32_t ulNetworkInputs = 0;
    uint32_t ulNetworkOutputs = 0;
};

// The base of a processor family's device TDevice, whose editor is a TPanel, whose device information record is a
// TInfo and whose settings are the CFamilySettings TSettings: it holds that record and the current settings, answers
// the channel slots of the image, owns the editor, built the first time a user opens it, and runs work on it; it
// queues the unit's messages as processors do; it answers the rack row's height, the family drawing the row; it draws
// the system-monitor tile of one meter per channel, unless the family draws its own; and it takes and recalls
// snapshots of the current settings, unless TDevice::TAKES_SNAPSHOTS says the family keeps none. The members that
// need the editor's class or the family's whole are defined in CDSPFamilyDeviceEditor.h: the family's own source
// instantiates its base there, and its header declares that instantiation extern.
template <class TDevice, class TPanel, class TInfo, class TSettings> class CDSPFamilyDevice : public CDSPDevice
{
public:
    using CDSPDevice::CDSPDevice;
    // Where the editor's class is complete (CDSPFamilyDeviceEditor.h).
    ~CDSPFamilyDevice() override;

    // The channel slots of the settings image.
    static constexpr uint32_t MAX_CHANNELS = TSettings::Image::NUM_CHANNELS;

    // The object codes of the blocks the families' channel bindings address alike (-1: a channel's commands); a
    // family that answers a block under another code or name gives its own.
    static constexpr int32_t OBJECT_CHANNEL_COMMAND = -1;
    static constexpr int32_t OBJECT_GAIN = BlockCodes::OBJECT_GAIN;
    static constexpr int32_t OBJECT_MATRIX = BlockCodes::OBJECT_MATRIX;
    static constexpr int32_t OBJECT_DELAY = BlockCodes::OBJECT_DELAY;
    static constexpr int32_t OBJECT_FILTER = BlockCodes::OBJECT_FILTER;
    static constexpr int32_t OBJECT_LIMITER = BlockCodes::OBJECT_LIMITER;
    static constexpr int32_t OBJECT_COMPRESSOR = 5;
    static constexpr int32_t OBJECT_DEQ = 6;
    static constexpr int32_t OBJECT_LEVEL_METER = BlockCodes::OBJECT_LEVEL_METER;
    static constexpr int32_t OBJECT_LIMITER_METER = 8;
    static constexpr int32_t OBJECT_DEQ_METER = 9;
    static constexpr int32_t OBJECT_COMPRESSOR_METER = 10;

    // The editor, built the first time; main thread only.
    TPanel& cGetPanel();
    CBaseControlPanel* pcGetControlPanel() override;
    // Opens the editor, after the PIN a unit locked outside its restricted-panel mode asks (see
    // CDSPDevice::bAskPanelPinThenShow); true when it opened.
    bool bCheckControlPanelPin() override { return bAskPanelPinThenShow(); }
    // Null while nobody has opened the editor.
    CBaseControlPanel* pcGetBuiltPanel() override;
    // Every queued repeat of the message goes; while settings load, everything but a device-level GET_PRESET_DATA
    // goes directly behind the head, so edits overtake the queued section requests.
    void vAddCommsMessage(std::unique_ptr<CCommsMessage> pcMessage) override
    {
        vQueueCommsMessage(std::move(pcMessage), EQueueRule::PROCESSOR);
    }
    uint32_t ulGetFirmwareVersion() override { return m_cDeviceInfo.ulFirmwareVersion; }
    uint32_t ulGetMaxChannels() override { return MAX_CHANNELS; }
    // The model's channels, as the family's TDevice::cModelChannelsOf(type code) gives them.
    CModelChannels cModelChannels() const;
    uint32_t ulGetNumInputs() override { return cModelChannels().ulInputs; }
    uint32_t ulGetNumOutputs() override { return cModelChannels().ulOutputs; }
    uint32_t ulGetNumNetworkInputs() override { return cModelChannels().ulNetworkInputs; }
    uint32_t ulGetNumNetworkOutputs() override { return cModelChannels().ulNetworkOutputs; }
    // Locked with a PIN, as the family's lock word says (CDSPDevice::ulGetLockWord).
    bool bIsLocked() override;
    // Whether the locked unit's restricted panel withholds what any of the restriction flags guard: it is locked
    // with a PIN in restricted-panel mode and one of the flags is set in its restriction flags.
    bool bIsRestricted(uint32_t ulFlags) const;
    // A channel's name as the current settings hold it; empty beyond the channel slots.
    CXPString strGetChannelName(uint32_t ulChannel) override
    {
        static_assert(std::extent_v<decltype(TSettings::MemoryInfo::ucChannelNames)> == MAX_CHANNELS);
        if (ulChannel >= MAX_CHANNELS)
            return CXPString();
        return strFromField(m_cMemoryInfo.ucChannelNames[ulChannel], TSettings::MemoryInfo::CHANNEL_NAME_BYTES);
    }
    // The current settings, as the document and snapshots hold them.
    SettingsSetArchive::CSettingsSet<typename TSettings::Image, typename TSettings::MemoryInfo> cCurrentSettings()
    {
        return {m_cProcObjs, m_cMemoryInfo, TSettings::fnSerialiseInfo};
    }
    // The rack row is 40 high; without a context it is only measured.
    uint32_t vDrawRackTile(CGraphicsContext* pcContext, const CXPRect& cRect) final
    {
        if (pcContext != nullptr)
            vDrawRackRow(*pcContext, cRect);
        return RACK_TILE_HEIGHT;
    }
    // The tile: the meters the family draws, their dB scale, the name and a frame that shows whether the unit is
    // online; without a context it is only measured.
    uint32_t ulDrawSysMonChannels(CGraphicsContext* pcContext, bool bMetersOnly, const CXPPoint& cOrigin) override
    {
        return ulDrawProcessorSysMonTile(*this, pcContext, bMetersOnly, cOrigin);
    }
    CXPRect cGetSysMonTileRect(const CXPRect& cRect) override { return cGetProcessorSysMonMeterRect(*this, cRect); }
    // A wall panel's gain or mute point, named under the device mutex as a processor whose outputs take a mix of its
    // inputs names it (see CDSPDevice::strDescribeMixTarget); a family whose points differ names its own.
    CXPString strGetGainDescription(uint32_t ulChannel, uint32_t ulSource, uint32_t ulKind) override
    {
        CDeviceLock cLock(m_cMutex);
        return strDescribeMixTarget(ulChannel, ulSource, ulKind, false);
    }
    CXPString strGetMuteDescription(uint32_t ulChannel, uint32_t ulSource, uint32_t ulKind) override
    {
        CDeviceLock cLock(m_cMutex);
        return strDescribeMixTarget(ulChannel, ulSource, ulKind, true);
    }
    // The current memory information and image, as a snapshot entry of this device.
    std::unique_ptr<CSnapshotEntry> pcCreateSnapshot() override;
    // Takes the entry's memory information and image as the current settings when the whole entry reads, queues
    // them to the unit and ends the current preset. A damaged entry changes nothing and sends nothing.
    void vRecallSnapshot(const CSnapshotEntry& cEntry) override;
    // A family that keeps no snapshots says so with false.
    static constexpr bool TAKES_SNAPSHOTS = true;

    // The unit's device information, as it last reported it or the document held it.
    TInfo m_cDeviceInfo{};
    // The current settings: what the unit runs, as far as the device knows it.
    typename TSettings::MemoryInfo m_cMemoryInfo{};
    typename TSettings::Image m_cProcObjs;

protected:
    // What else the device hands a new editor, after the sample rate, under the device mutex, rather than the editor
    // reading it from the device.
    virtual void vReflectOnNewPanel(TPanel&) {}
    // Under the device mutex, once a recalled snapshot or preset became the current settings: what the family kept
    // of the old settings ends (the Bypass All EQ switches and the bands they bypassed).
    virtual void vEndOldSettings() {}
    // Under the device mutex, once stored preset ulPreset became the current settings by any route (the unit's own
    // recall, a wall panel, the global presets or the Presets page): it is the current preset, unmodified, and the
    // old settings' Bypass All EQ would otherwise restore bands over the preset's own.
    void vTakeRecalledPreset(uint32_t ulPreset)
    {
        m_cDeviceInfo.ucCurrentPreset = static_cast<uint8_t>(ulPreset + 1);
        vEndOldSettings();
    }
    // Without the device mutex, after a recall: the editor shows the new settings.
    virtual void vShowRecalledSnapshot();
    // The unit's row of a rack.
    virtual void vDrawRackRow(CGraphicsContext& cContext, const CXPRect& cRect) = 0;
    // Under the device mutex: another device's memory information becomes the current one, all but what the family
    // keeps of its own (TDevice::vTakeMemoryInfo), the settings go to the unit and no preset is current then. A
    // template, so that the base's explicit instantiation asks it only of the families that call it.
    template <class TFamily = TDevice> void vTakeOtherSettings(const typename TSettings::MemoryInfo& cInfo)
    {
        TFamily::vTakeMemoryInfo(m_cMemoryInfo, cInfo);
        vQueueSettingsSet(0);
        m_cDeviceInfo.ucCurrentPreset = 0;
    }
    // Runs the work on the editor on the main thread, building it first (see CDSPDevice::vRunOnPanelAs); the
    // built-only form drops work that only brings an editor in line with the device while none is built.
    void vRunOnPanel(std::function<void(TPanel&)> fnWork) { vRunOnPanelAs<TPanel>(std::move(fnWork)); }
    void vRunOnBuiltPanel(std::function<void(TPanel&)> fnWork) { vRunOnBuiltPanelAs<TPanel>(std::move(fnWork)); }

    // Null until a user first opens the editor; set on the main thread under the device mutex, which the parameter
    // queries that read the editor's page hold.
    std::unique_ptr<TPanel> m_pcControlPanel;
};

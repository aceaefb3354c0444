#pragma once

#include "devices/CDSPDevice.h"
#include "devices/HulProcObjs.h"
#include "devices/hul/HulDeviceInfo.h"
#include "devices/hul/HulDeviceMemoryInfo.h"
#include "panels/CXPImage.h"

#include <array>
#include <cstdint>
#include <memory>

class CHulControlPanel;

// A Hul processor: two inputs, two or four outputs, a 2 x 2 or 2 x 4 matrix, input compressors, dynamic EQ and
// output limiters with a clip stage. It holds the application's whole copy of one unit: the device information,
// the current settings image with its memory information and 25 presets (50 named slots; the unit uses the
// first 25).
class CHulDevice : public CDSPDevice
{
public:
    static constexpr uint32_t MAX_CHANNELS = HulProcObjs::NUM_CHANNELS;
    static constexpr uint32_t NUM_PRESET_SLOTS = 50;
    // Slots the unit stores, the document keeps and synchronisation exchanges.
    static constexpr uint32_t NUM_DEVICE_PRESETS = 25;
    // The device-information answer: the type code, a word not read here, then the record.
    static constexpr uint32_t DEVICE_INFO_OFFSET = 8;

    CHulDevice(CCore* pcCore, uint32_t ulDeviceType, uint32_t ulDeviceID, const CXPString& strName,
               const MACAddress& cMACAddress);
    ~CHulDevice() override;

    // The document form: the device header, then version 1, the device information, the current image and
    // memory information, and each present preset of the first 25 with its slot. Loading accepts only
    // version 1; a slot beyond the 25 ends the presets' reading.
    void vSerialise(CXPArchive& cArchive) override;
    uint32_t ulGetNumChannels() override { return ulGetNumInputs() + ulGetNumOutputs(); }
    uint32_t ulGetMaxChannels() override { return MAX_CHANNELS; }
    // Both 0 for a type code that names no Hul model.
    uint32_t ulGetNumInputs() override;
    uint32_t ulGetNumOutputs() override;
    CBaseControlPanel* pcGetControlPanel() override;
    // Asks no PIN: shows the panel.
    bool bCheckControlPanelPin() override;
    // Measures the row only: the family's tile is not drawn yet.
    uint32_t vDrawRackTile(CGraphicsContext*, const CXPRect&) override { return RACK_TILE_HEIGHT; }
    uint32_t ulGetFirmwareVersion() override { return m_cDeviceInfo.ulFirmwareVersion; }
    // The version is known and older than the newest image of the model's firmware group that came with the
    // application.
    bool bIsFirmwareUpdateAvailable() override;
    uint32_t ulGetDeviceFamily() override { return 3; }
    // The current name at the channel's side position; empty beyond the model's channels.
    CXPString strGetChannelName(uint32_t ulChannel) override;
    // Every queued repeat of the message goes; while settings load, edits overtake the section requests.
    void vAddCommsMessage(std::unique_ptr<CCommsMessage> pcMessage) override
    {
        vQueueCommsMessage(std::move(pcMessage), EQueueRule::PROCESSOR);
    }
    // Sets (non-zero) or clears the changed-since mark of the current preset. Setting it needs a current preset
    // not marked yet and no settings arriving; the open panels then redraw the preset name.
    void vSetPresetModified(uint32_t ulModified) override;

    // Tops of the level and limiter-threshold ranges in 1/100 dB; 0 for a type code of no Hul model.
    int32_t lGetMaxLevel() const;
    int32_t lGetLimiterThresholdMax() const;
    // Every Hul shows the limiter's clip stage and offers 48 dB crossover slopes.
    static bool bHasExtendedDSP() { return true; }
    // Brings an image and its memory information to the model's defaults under the name (cut to 43
    // characters); the sample rate, the recall flags and the reserved fields stay.
    void vSetDefaultSettings(HulProcObjs& cProcObjs, HulDeviceMemoryInfo& cMemoryInfo, const char* pchName) const;
    // The filter of the current image: input bands 0-5 and high-pass 6; output bands 0-7, high-pass 8,
    // low-pass 9; null otherwise.
    CFilterObj* pcGetFilterObj(uint32_t ulChannel, uint32_t ulBand);
    // Dynamic-EQ band 0 or 1 of the channel; null otherwise.
    CDEQObj* pcGetDEQBand(uint32_t ulChannel, uint32_t ulBand);
    bool bIsInput(uint32_t ulChannel) const { return ulChannel < ulGetInputCount(); }
    // Entry of the channel in the memory information's names and link masks; MAX_CHANNELS beyond the model.
    uint32_t ulSidePosition(uint32_t ulChannel) const;
    const CXPImage& cGetLogo() const { return m_cLogo; }
    CHulControlPanel& cGetPanel() { return *m_pcControlPanel; }

    // Set while settings arrive from the unit or a recall mutes the outputs: edits leave the preset's mark.
    bool m_bApplyingDeviceSettings = false;
    HulDeviceInfo m_cDeviceInfo;
    HulDeviceMemoryInfo m_cMemoryInfo;
    std::array<HulDeviceMemoryInfo, NUM_PRESET_SLOTS> m_acPresetMemoryInfo{};
    std::array<uint8_t, NUM_PRESET_SLOTS> m_abPresetStored{};
    // Images of the slots the unit stores.
    std::array<std::unique_ptr<HulProcObjs>, NUM_DEVICE_PRESETS> m_apcPresetImages;
    std::array<uint8_t, 44> m_cDeviceStatus{};
    // The row selected in the panel's preset list, from 0.
    uint32_t m_ulSelectedPreset = 0;
    HulProcObjs m_cProcObjs;

private:
    uint32_t ulGetInputCount() const;
    uint32_t ulGetOutputCount() const;

    std::unique_ptr<CHulControlPanel> m_pcControlPanel;
    // Brand logo of the rack tile.
    CXPImage m_cLogo;
};

#pragma once

#include "devsim/CSimFirmwareReceiver.h"
#include "devsim/CSimJuxRemoteFile.h"
#include "devsim/CSimSectionedUnit.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

// The Jux side of a simulated unit: seven settings sections per settings set, 100 presets, the mode bytes, the names of
// 16 network inputs (GET_NETWORK_CHANNEL_NAMES) and of 16 network outputs (request 154), and the wall-panel remote file
// (CSimJuxRemoteFile). A unit of the fleet starts from cFactorySettings of its model. A request for a whole channel
// {channel, block -1, GET_DEVICE_INFO} is answered with the channel's record when one is set, else with the one built
// from the current settings (304 bytes for inputs 0-7, 520 for outputs 8-15, in the unit's own layout). Every edit
// record of a channel block is written into the current settings in the unit's own layout, on the channels linked
// with the addressed one too (but a gain's mute and polarity): gains (block 0, the second output gain 13, and the
// crosspoints of the local matrix 1 and the network matrix 12, whose sub-index names the input), delays (2), filters
// (3: input bands 0-7 and high-pass 8, output bands 0-15, high-pass 16 and low-pass 17), limiters (4), compressors (5)
// and dynamic-EQ bands (6); every channel record but a request is acknowledged. SET_CHANNEL_NAMES {u32 193, the 16
// channel names, routing mode}, SET_LINKS {16 link bytes} and SET_DEVICE_NAME {u32 field size, name} change the
// current settings' memory information and the device information; all three are acknowledged. STORE_PRESET {u32 n,
// u32 305, name, the 16 channel names, the three mask arrays, routing mode} stores the current settings as preset n
// under that header; a preset stored again keeps its recall flags, a new one gets none, and the current settings take
// them. RECALL_PRESET {u32 n} recalls preset n as its recall flags say (a set bit 1 keeps the inputs, bit 2 both
// matrices, bit 3 the outputs; a clear bit 0 mutes the outputs afterwards). SET_PRESET_NAME {u32 n, u32 64, name} and
// SET_PRESET_RECALL_FLAGS {u32 n, u32 flags} write preset n's memory information. All four are acknowledged.
class CSimJuxUnit
{
public:
    static constexpr uint32_t NUM_PRESETS = 100;
    static constexpr uint32_t NUM_SECTIONS = 7;
    static constexpr uint32_t GET_NETWORK_INPUT_NAMES = 153;
    static constexpr uint32_t GET_NETWORK_OUTPUT_NAMES = 154;

    // Slots of the blocks inside a section.
    static constexpr uint32_t GAIN_SLOT = 16;
    static constexpr uint32_t BAND_SLOT = 16;
    static constexpr uint32_t XOVER_SLOT = 8;
    static constexpr uint32_t COMPRESSOR_SLOT = 24;
    static constexpr uint32_t DEQ_SLOT = 44;
    static constexpr uint32_t DELAY_SLOT = 12;
    static constexpr uint32_t LIMITER_SLOT = 28;
    // One input of sections 0 and 1: gain, eight bands, high-pass, compressor, two dynamic-EQ bands.
    static constexpr uint32_t INPUT_STRIDE = GAIN_SLOT + 8 * BAND_SLOT + XOVER_SLOT + COMPRESSOR_SLOT + 2 * DEQ_SLOT;
    // One output of sections 5 and 6: sixteen bands, high-pass, low-pass, second gain, gain, limiter.
    static constexpr uint32_t OUTPUT_STRIDE = 16 * BAND_SLOT + 2 * XOVER_SLOT + 2 * GAIN_SLOT + LIMITER_SLOT;
    static constexpr uint32_t OUTPUT_GAIN = 16 * BAND_SLOT + 2 * XOVER_SLOT + GAIN_SLOT;

    // A zeroed image of the Jux layout.
    static CSimSectionedImage cEmptyImage();
    // A unit of the model as it leaves the factory: every block of every settings set in its factory state, the
    // current settings named "Current Settings" and preset n "Preset n", every set with the model's channel names
    // ("Input 1" or "Input A", "Output 1" or "Output A"), each channel linked with itself alone; no preset stored.
    static CSimSectionedImage cFactorySettings(uint32_t ulTypeCode);

    // Installs the handlers on the unit, which must outlive this object or be stopped first.
    explicit CSimJuxUnit(CSimUnit& cUnit);
    ~CSimJuxUnit();
    CSimJuxUnit(const CSimJuxUnit&) = delete;
    CSimJuxUnit& operator=(const CSimJuxUnit&) = delete;

    CSimUnit& cUnit() { return m_cSettings.cUnit(); }
    CSimSectionedImage cImage() const { return m_cSettings.cImage(); }
    void vSetImage(const CSimSectionedImage& cImage) { m_cSettings.vSetImage(cImage); }
    // The record the unit answers for the channel from now on.
    void vSetChannelRecord(int32_t lChannel, std::vector<uint8_t> achRecord);
    // The unit's side of a firmware upload.
    CSimFirmwareReceiver& cFirmware() { return m_cFirmware; }
    // The remote file's header and data as the unit keeps them.
    std::vector<uint8_t> achRemoteFileInfo() const { return m_cRemoteFile.achInfo(); }
    std::vector<uint8_t> achRemoteFileData() const { return m_cRemoteFile.achData(); }
    // Tells the application that the unit's crossover changed (SET_NEW_XOVER), as its front panel does.
    void vSendNewCrossover(const boost::asio::ip::udp::endpoint& cTo);

private:
    std::vector<CSimRecord> cChannel(const CSimRecord& cRequest);
    std::vector<CSimRecord> cPresetCommand(const CSimRecord& cRequest);
    std::vector<CSimRecord> cNamesAndLinks(const CSimRecord& cRequest);

    CSimSectionedUnit m_cSettings;
    CSimFirmwareReceiver m_cFirmware;
    CSimJuxRemoteFile m_cRemoteFile;
    mutable std::mutex m_cMutex;
    std::map<int32_t, std::vector<uint8_t>> m_cChannelRecords;
};

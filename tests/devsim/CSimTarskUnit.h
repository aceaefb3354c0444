#pragma once

#include "devsim/CSimFirmwareReceiver.h"
#include "devsim/CSimTarskImage.h"
#include "devsim/CSimUnit.h"

#include <boost/asio/ip/udp.hpp>

#include <cstdint>
#include <mutex>
#include <vector>

// The Tarsk side of a simulated unit: serves its settings image and takes the application's writes into it.
// - GET_PRESET_DIRECTORY: {u32 100, one stored flag per preset 1 to 100}.
// - GET_PRESET_INFO {u32 n}: {u32 n, u32 0, the 512 bytes of memory information of set n}.
// - GET_PRESET_DATA {u32 preset index from 0, u32 section}: {index, section, u32 byte count, the section}.
// - GET_CURRENT_SETTINGS_SECTION {u32 section}: {section, u32 byte count, the section of the current set}.
// - GET_MODE_BYTES: the four mode bytes. GET_NETWORK_CHANNEL_NAMES {u32 g}: {u32 0, g, eight 64-byte names}.
// - SET_MEMORY_INFO {u32 set, u32 512, bytes} and SET_PRESET_DATA_BLOCK {u32 set, u32 section, u32 byte count,
//   bytes} replace that part of the set (a write to a preset stores it); the first is acknowledged, the second
//   answered {set, section}.
// - STORE_PRESET {u32 index from 0, u32 449, name, channel names, three mask arrays, naming byte} stores the current
//   set as that preset under the header, answered {index, u32 recall flags, u32 64, the name};
//   RECALL_PRESET {u32 index} recalls a stored preset as its recall flags say and is answered RECALL_PRESET {u32 index}
//   (a recall of an empty preset is only acknowledged);
//   DELETE_PRESET {u32 index} empties it; SET_PRESET_NAME {u32 index, u32 64, name} and SET_PRESET_RECALL_FLAGS
//   {u32 index, u32 flags} write its memory information. SET_CHANNEL_NAMES {u32 193, the 16 output names, the
//   naming byte} writes the current set's, SET_LINKS {u32[16]} its link masks. SET_LOCK_CODE {u32 PIN | mode << 16} and
//   SET_LOCK_FLAGS {u32} change the device information, as SET_DEVICE_NAME {u32 50, the name in 50 bytes} its name.
//   All the others are acknowledged.
// - Firmware uploads as CSimFirmwareReceiver answers them.
// - GET_DEVICE_INFO on output c with block -1: the whole settings of output c (CSimTarskImage::cChannelRecord).
// - Channel edit records of every block are applied to the current set (CSimTarskImage), and acknowledged. On a unit of
// type 507 the
//   first output's level is every output's.
// Requests whose payload is too short or names nothing the image holds are only acknowledged.
class CSimTarskUnit
{
public:
    // Installs the handlers on the unit, which must outlive this object or be stopped first.
    explicit CSimTarskUnit(CSimUnit& cUnit);
    ~CSimTarskUnit();
    CSimTarskUnit(const CSimTarskUnit&) = delete;
    CSimTarskUnit& operator=(const CSimTarskUnit&) = delete;

    CSimUnit& cUnit() { return m_cUnit; }
    CSimTarskImage cImage() const;
    void vSetImage(const CSimTarskImage& cImage);

    // METER_DATA with the words as payload.
    void vSendMeters(const boost::asio::ip::udp::endpoint& cTo, const std::vector<uint32_t>& aulWords);
    // SET_NEW_XOVER, unasked, as the unit tells of a change made on its own panel; the application then asks for
    // every output's whole settings.
    void vSendNewCrossover(const boost::asio::ip::udp::endpoint& cTo);
    CSimFirmwareReceiver& cFirmware() { return m_cFirmware; }

private:
    std::vector<CSimRecord> cPresetDirectory(const CSimRecord& cRequest);
    std::vector<CSimRecord> cPresetInfo(const CSimRecord& cRequest);
    std::vector<CSimRecord> cPresetData(const CSimRecord& cRequest);
    std::vector<CSimRecord> cCurrentSection(const CSimRecord& cRequest);
    std::vector<CSimRecord> cModeBytes(const CSimRecord& cRequest);
    std::vector<CSimRecord> cNetworkNames(const CSimRecord& cRequest);
    std::vector<CSimRecord> cSetMemoryInfo(const CSimRecord& cRequest);
    std::vector<CSimRecord> cSetSection(const CSimRecord& cRequest);
    std::vector<CSimRecord> cChannel(const CSimRecord& cRequest);
    std::vector<CSimRecord> cPresetCommand(const CSimRecord& cRequest);
    std::vector<CSimRecord> cChannelNames(const CSimRecord& cRequest);
    // The sixteen output link masks of the current settings.
    std::vector<CSimRecord> cLinks(const CSimRecord& cRequest);
    std::vector<CSimRecord> cLock(const CSimRecord& cRequest);
    std::vector<CSimRecord> cDeviceName(const CSimRecord& cRequest);

    CSimUnit& m_cUnit;
    mutable std::mutex m_cMutex;
    CSimTarskImage m_cImage;
    CSimFirmwareReceiver m_cFirmware;
};

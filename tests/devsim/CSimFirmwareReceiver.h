#pragma once

#include "devsim/CSimRavUnit.h"
#include "devsim/CSimRecord.h"

#include <cstdint>
#include <mutex>
#include <vector>

// A simulated unit's side of a firmware upload, as every family's unit answers it:
// - START_FIRMWARE_LOAD {u32 length, u32 7} answers {u32 error code};
// - each SEND_FIRMWARE_BLOCK (block field = block number from 0, up to 512 bytes) answers {u32 error code}, the
//   blocks in order making the received image; a block sent again after a lost answer is taken once;
// - FINISH_FIRMWARE_LOAD answers with an empty payload; REBOOT_DEVICE is only recorded.
// The plan injects an error code at the start or at one block, or silence from one block on.
class CSimFirmwareReceiver
{
public:
    static constexpr uint32_t MESSAGE_IDS[] = {SIM_MSG_START_FIRMWARE_LOAD, SIM_MSG_SEND_FIRMWARE_BLOCK,
                                               SIM_MSG_FINISH_FIRMWARE_LOAD, SIM_MSG_REBOOT_DEVICE};

    void vSetPlan(const CSimFirmwarePlan& cPlan);
    std::vector<uint8_t> achFirmware() const;
    bool bRebooted() const;
    // The answer to one of MESSAGE_IDS.
    std::vector<CSimRecord> cAnswer(const CSimRecord& cRequest);
    // FIRMWARE_LOAD_ERROR {u32 code}, as the unit sends it unasked.
    static CSimRecord cLoadError(uint32_t ulCode);

private:
    mutable std::mutex m_cMutex;
    CSimFirmwarePlan m_cPlan;
    std::vector<uint8_t> m_achFirmware;
    uint32_t m_ulNextBlock = 0;
    bool m_bRebooted = false;
};

#pragma once

#include "devsim/CSimUnit.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

// The wall-panel remote file a simulated Jux unit keeps, and the six messages that store, read and delete it.
// Store: START_REMOTE_FILE_STORE {u32 size} begins one, answered {u32 0}; SEND_REMOTE_FILE_BLOCK (block word n)
// takes block n when it is the next, or again when it is the last one taken (its answer was lost), answered
// {u32 0, n}, else {u32 1, n}; FINISH_REMOTE_FILE_STORE keeps what arrived as the file, answered {u32 0};
// SET_REMOTE_FILE_INFO keeps its payload as the header, answered {u32 0} (a deletion sends the empty header).
// Read: GET_REMOTE_FILE_INFO answers {u32 L, the L header bytes}, L 0 while none was stored; GET_REMOTE_FILE_BLOCK
// (block word n) {u32 m} answers {n, the count, up to m bytes from 1024 n}, and is only acknowledged when m is
// missing. Every answer repeats the request's block word.
class CSimJuxRemoteFile
{
public:
    static constexpr std::array<uint32_t, 6> MESSAGE_IDS = {
        SIM_MSG_START_REMOTE_FILE_STORE, SIM_MSG_SEND_REMOTE_FILE_BLOCK, SIM_MSG_FINISH_REMOTE_FILE_STORE,
        SIM_MSG_GET_REMOTE_FILE_INFO,    SIM_MSG_GET_REMOTE_FILE_BLOCK,  SIM_MSG_SET_REMOTE_FILE_INFO};
    static constexpr uint32_t BLOCK_BYTES = 1024;

    // Installs the handlers on the unit, which must outlive this object or be stopped first.
    explicit CSimJuxRemoteFile(CSimUnit& cUnit);
    // Takes the handlers off the unit.
    ~CSimJuxRemoteFile();
    CSimJuxRemoteFile(const CSimJuxRemoteFile&) = delete;
    CSimJuxRemoteFile& operator=(const CSimJuxRemoteFile&) = delete;

    // The header and the file as the unit keeps them.
    std::vector<uint8_t> achInfo() const;
    std::vector<uint8_t> achData() const;

private:
    std::vector<CSimRecord> cAnswer(const CSimRecord& cRequest);
    // Block n of the store in progress; false when it is neither the next block nor the last one taken.
    bool bTakeBlock(uint32_t ulBlock, const std::vector<uint8_t>& achBlock);

    CSimUnit& m_cUnit;
    mutable std::mutex m_cMutex;
    std::vector<uint8_t> m_achInfo;
    std::vector<uint8_t> m_achData;
    std::vector<uint8_t> m_achStoring;
    // Where the last block taken begins in the store in progress, while there is one.
    bool m_bTookBlock = false;
    uint64_t m_ullLastBlockStart = 0;
};

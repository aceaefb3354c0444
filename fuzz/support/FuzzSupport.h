#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class CCore;
class CDevice;

// What every target runs in: a fresh folder for its files (removed at exit), platform services that show no
// window, answer every dialog with cancel and list no network interface, and one core made on first use.
// Nothing here opens a socket.
CCore& cFuzzCore();

// Runs everything posted to the main thread so far, so that nothing piles up from one input to the next.
void vRunMainThreadWork();

// Hands the device each record of a datagram from its unit as the device's connection does, under the device
// mutex, then forgets what the device queued in answer, as if it had been sent.
void vDeliverDatagram(CDevice& cDevice, const uint8_t* pchData, size_t ulSize);

// One input of a family's datagram target: a device of one of the two models, fresh from the factory, added to the
// document. The first byte picks the model (bit 0), what its connection has just started (bits 1-2): nothing, a
// complete read of the unit, or sending it the document's settings, and whether a remote-file store has started
// (bit 3); the rest is the datagram.
int iFuzzFreshDeviceDatagram(const uint32_t (&aulTypes)[2], const uint8_t* pchData, size_t ulSize);

// A path in the fuzz folder; the same name gives the same path.
std::wstring strFuzzPath(const std::string& strName);
// Replaces the file with the bytes; false when it cannot be written.
bool bWriteFuzzFile(const std::wstring& strPath, const uint8_t* pchData, size_t ulSize);
// The file's bytes; empty when it cannot be read.
std::string strReadFuzzFile(const std::wstring& strPath);

// A broken promise of the code under test: reports it and aborts, which the fuzzer records as a crash.
[[noreturn]] void vFuzzFault(const char* pchWhat);
#define FUZZ_CHECK(bCondition)                                                                                        \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(bCondition))                                                                                             \
            vFuzzFault(#bCondition);                                                                                   \
    } while (false)

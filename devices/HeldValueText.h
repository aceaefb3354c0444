#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class CProcObj;

// How the lines about values a unit reports out of range tell them.

// What the hold changed of a unit's blocks, one note a block (strHeldBlockNote), for the line that tells it.
using HeldBlockNotes = std::vector<std::string>;

// One value of a kind (VALUE_GAIN, VALUE_TIME...) as the editor shows it: "+3.00 dB", "0.100 ms", "Q 2.00".
std::string strHeldValueText(int32_t lKind, int32_t lValue);
// What a block is: "high-pass filter", "EQ band", "limiter"...; with a band's number where lBand is given (from 1).
std::string strHeldBlockKind(const CProcObj& cBlock, int32_t lBand = 0);
// The unit's values that differ from the ones shown, each as a pair {as sent, as shown}, of the block as the unit
// sent it (cSent) and as it is held (cShown); empty where no single value tells the difference.
std::vector<std::pair<std::string, std::string>> vecHeldValueChanges(const CProcObj& cSent, const CProcObj& cShown);
// The pairs told in a line: "the unit's 0.001 ms is shown as 0.100 ms, its +30.00 dB as +20.00 dB".
std::string strHeldValuePairs(const std::vector<std::pair<std::string, std::string>>& vecPairs);
// A flags byte or word of which only the two lowest bits are kept: "flags 0x07 shown as 0x03".
std::string strHeldFlagsNote(uint32_t ulFlags);
// One held block of a stored preset's section as its line tells it: "limiter 0.001 ms shown as 0.100 ms".
std::string strHeldBlockNote(const CProcObj& cSent, const CProcObj& cShown);

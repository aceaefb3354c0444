#pragma once

#include "core/CAppPreferences.h"

#include <cstdint>
#include <string>

class CCore;

// What the kill-during-save test saves over and over: a document of 64 devices, every family in turn, whose first
// device is named with the save's number in ten digits, and preferences whose autosave time is that number. Two
// saves differ only in those places.
constexpr uint32_t SAVE_LOOP_DEVICES = 64;
inline const char* const SAVE_LOOP_DOCUMENT = "system.qov";
inline const char* const SAVE_LOOP_PREFERENCES = "AppPrefs.dat";

// Empties the document and fills it with the devices.
void vBuildSaveLoopDocument(CCore& cCore);
// The first device's name for the save.
std::string strSaveLoopName(uint32_t ulSave);
void vMarkSaveLoopDocument(CCore& cCore, uint32_t ulSave);
CAppPreferences cSaveLoopPreferences(uint32_t ulSave);

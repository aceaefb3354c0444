#pragma once

#include <string>

// Points XDG_DATA_HOME, XDG_CONFIG_HOME and TMPDIR at a fresh folder, so no test touches the real home.
// Sets QT_QPA_PLATFORM to "offscreen" when it is unset. Call once from main.
void vPrepareTestEnvironment();

// The fresh folder made by vPrepareTestEnvironment; removed at exit.
const std::string& strTestRootFolder();

// A new empty folder under the test root.
std::string strMakeTestFolder(const std::string& strStem);

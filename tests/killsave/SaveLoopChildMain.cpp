// The child of the kill-during-save test: saves the save-loop document and preferences into the folder again and
// again, numbering the saves from the first number given, and writes each number as a line to the descriptor
// given once both files of that save are written. Runs until killed; exit status 1 when a save fails.
#include "core/CCore.h"
#include "support/CScriptedServices.h"
#include "support/SaveLoopDocument.h"
#include "support/TestEnvironment.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: %s FOLDER FIRST_SAVE REPORT_FD\n", argv[0]);
        return 2;
    }
    const std::string strFolder = argv[1];
    auto ulSave = static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 10));
    const int iReport = std::atoi(argv[3]);
    vPrepareTestEnvironment();
    CScopedScriptedServices cServices;
    CCore cCore;
    vBuildSaveLoopDocument(cCore);
    const std::string strDocument = strFolder + "/" + SAVE_LOOP_DOCUMENT;
    const std::string strPreferences = strFolder + "/" + SAVE_LOOP_PREFERENCES;
    for (;; ++ulSave)
    {
        vMarkSaveLoopDocument(cCore, ulSave);
        if (!cCore.bSaveFile(std::wstring(strDocument.begin(), strDocument.end())) ||
            !cCore.bSaveAppPreferences(cSaveLoopPreferences(ulSave),
                                       std::wstring(strPreferences.begin(), strPreferences.end())))
            return 1;
        const std::string strLine = std::to_string(ulSave) + "\n";
        if (write(iReport, strLine.data(), strLine.size()) != static_cast<ssize_t>(strLine.size()))
            return 1;
    }
}

// The child of the kill-during-save test. It builds the save-loop document once, then for each number read as a
// line from standard input starts a saver: a copy of itself, made by fork, that first writes "pid P" and then
// saves the document and the preferences into the folder again and again, numbering the saves from that number
// and writing each number as a line once both files of that save are written. A saver runs until killed and exits
// with status 1 when a save fails. Starting savers this way spares each the start-up and the building of the
// document, which took most of a round. The child ends at the end of its input.
#include "core/CCore.h"
#include "support/CScriptedServices.h"
#include "support/SaveLoopDocument.h"
#include "support/TestEnvironment.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <unistd.h>

namespace
{
bool bReport(int iReport, const std::string& strLine)
{
    return write(iReport, strLine.data(), strLine.size()) == static_cast<ssize_t>(strLine.size());
}

[[noreturn]] void vSaveForever(CCore& cCore, const std::string& strFolder, uint32_t ulSave, int iReport)
{
    const std::string strDocument = strFolder + "/" + SAVE_LOOP_DOCUMENT;
    const std::string strPreferences = strFolder + "/" + SAVE_LOOP_PREFERENCES;
    if (!bReport(iReport, "pid " + std::to_string(getpid()) + "\n"))
        _exit(1);
    for (;; ++ulSave)
    {
        vMarkSaveLoopDocument(cCore, ulSave);
        if (!cCore.bSaveFile(std::wstring(strDocument.begin(), strDocument.end())) ||
            !cCore.bSaveAppPreferences(cSaveLoopPreferences(ulSave),
                                       std::wstring(strPreferences.begin(), strPreferences.end())) ||
            !bReport(iReport, std::to_string(ulSave) + "\n"))
            _exit(1);
    }
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s FOLDER REPORT_FD < first save numbers\n", argv[0]);
        return 2;
    }
    const std::string strFolder = argv[1];
    const int iReport = std::atoi(argv[2]);
    vPrepareTestEnvironment();
    CScopedScriptedServices cServices;
    CCore cCore;
    vBuildSaveLoopDocument(cCore);
    // Savers are reaped by the system; the test sees each end through its own handle on it.
    std::signal(SIGCHLD, SIG_IGN);
    std::string strLine;
    while (std::getline(std::cin, strLine))
    {
        const auto ulFirstSave = static_cast<uint32_t>(std::strtoul(strLine.c_str(), nullptr, 10));
        const pid_t iSaver = fork();
        if (iSaver == 0)
            vSaveForever(cCore, strFolder, ulFirstSave, iReport);
        if (iSaver < 0)
            return 1;
    }
    return 0;
}

/*
 * Writes a text to stderr as whole lines and flushes it.
 */
#include "shell/SystemLog.h"

#include <cstdio>

void vWriteSystemLog(const std::string& strText)
{
    std::fputs(strText.c_str(), stderr);
    if (strText.empty() || strText.back() != '\n')
        std::fputc('\n', stderr);
    std::fflush(stderr);
}

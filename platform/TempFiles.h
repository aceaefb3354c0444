#pragma once

#include <string>

// Creates a new, empty file with a unique name in the temporary folder ($TMPDIR, else /tmp) and returns its
// path; empty when it cannot be created. The caller removes it.
std::string strCreateUniqueTempFile(const std::string& strStem);

// A unique temporary file that is removed when this owner goes.
class CTempFile
{
public:
    explicit CTempFile(const std::string& strStem);
    ~CTempFile();
    CTempFile(const CTempFile&) = delete;
    CTempFile& operator=(const CTempFile&) = delete;

    const std::string& strGetPath() const { return m_strPath; }
    bool bIsValid() const { return !m_strPath.empty(); }

private:
    std::string m_strPath;
};

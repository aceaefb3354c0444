#pragma once

#include <exception>
#include <stdexcept>
#include <string>

// A failure of the window-system side with a name and a reason; what() is the reason, the text the user sees.
class CApplicationException : public std::runtime_error
{
public:
    CApplicationException(std::string strName, const std::string& strReason)
        : std::runtime_error(strReason), m_strName(std::move(strName))
    {
    }

    const std::string& strGetName() const { return m_strName; }

private:
    std::string m_strName;
};

// The text that describes a caught exception: the full diagnostic text of a Boost exception, the message of a
// standard exception, strOther for anything else.
std::string strDescribeException(const std::exception_ptr& pcException, const std::string& strOther);

/*
 * Turns a captured exception into text by rethrowing it and letting the first matching handler
 * choose the wording.
 */
#include "shell/CApplicationException.h"

#include <boost/exception/diagnostic_information.hpp>
#include <boost/exception/exception.hpp>

std::string strDescribeException(const std::exception_ptr& pcException, const std::string& strOther)
{
    try
    {
        // The pointer must hold an exception: rethrowing a null one is undefined.
        std::rethrow_exception(pcException);
    }
    catch (const boost::exception& cBoost)
    {
        // Boost goes first, since an exception may derive from both bases and what() alone would
        // drop the attached details.
        return boost::diagnostic_information(cBoost);
    }
    catch (const std::exception& cStandard)
    {
        return cStandard.what();
    }
    catch (...)
    {
        return strOther;
    }
}

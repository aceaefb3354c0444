#include "core/CSnapshot.h"

#include <algorithm>
#include <boost/uuid/random_generator.hpp>
#include <boost/uuid/uuid.hpp>

CSnapshot::CSnapshot(const CXPString& strName) : m_strName(strName)
{
    const boost::uuids::uuid cUUID = boost::uuids::random_generator()();
    std::copy(cUUID.begin(), cUUID.end(), m_cGUID.begin());
}

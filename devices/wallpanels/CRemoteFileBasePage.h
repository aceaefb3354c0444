#pragma once

// A page of a remote file, which owns it.
class CRemoteFileBasePage
{
public:
    virtual ~CRemoteFileBasePage() = default;
};

#pragma once

#include "platform/CPlatformServices.h"

// Posts work to the Qt event loop of the application's thread.
class CQtMainThreadQueue : public CMainThreadQueue
{
public:
    void vPost(std::function<void()> fnWork) override;
    bool bIsMainThread() const override;
};

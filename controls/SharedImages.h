#pragma once

#include <memory>

class CXPImage;

// A named image that the controls of one kind share: loaded when the first holder asks for it, released with
// the last holder; an image that did not load is tried again for the next holder. Main thread only.
std::shared_ptr<CXPImage> pcSharedImage(const char* pchName);

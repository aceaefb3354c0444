#include "controls/SharedImages.h"

#include "drawing/CXPImage.h"
#include "support/CScriptedServices.h"

#include <gtest/gtest.h>

// Holders share one loaded image; one that did not load is asked for again, so an image that appears later
// reaches the next holder even while the first still lives.
TEST(SharedImagesTest, HoldersShareALoadedImageAndRetryAFailedOne)
{
    CScopedScriptedServices cServices;
    const std::shared_ptr<CXPImage> pcMissing = pcSharedImage("LockIcon");
    EXPECT_FALSE(pcMissing->bIsLoaded());

    cServices.cGraphics().pcAddNamedImage("LockIcon", 12, 14);
    const std::shared_ptr<CXPImage> pcLoaded = pcSharedImage("LockIcon");
    ASSERT_TRUE(pcLoaded->bIsLoaded());
    EXPECT_EQ(pcLoaded->ulGetWidth(), 12u);
    EXPECT_EQ(pcSharedImage("LockIcon"), pcLoaded);
    EXPECT_FALSE(pcMissing->bIsLoaded());
}

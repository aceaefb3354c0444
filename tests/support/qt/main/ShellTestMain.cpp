#include "shell/QuilloApplication.h"
#include "support/CScriptedServices.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QEvent>
#include <gmock/gmock.h>

namespace
{
// What one test posted and did not wait for (core events, deferred deletions) is done before the next starts,
// so that no test receives another's events.
class CDrainPostedEvents : public testing::EmptyTestEventListener
{
    void OnTestEnd(const testing::TestInfo&) override
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
};
} // namespace

// The shell's tests run under the application object itself, as the program does.
int main(int argc, char** argv)
{
    vPrepareTestEnvironment();
    testing::InitGoogleMock(&argc, argv);
    QuilloApplication cApp(argc, argv);
    // No interface and a loopback destination: going online in a test sends nothing anywhere.
    CScriptedNetwork cNetwork;
    CPlatformServices cServices = cGetPlatformServices();
    cServices.pcNetwork = &cNetwork;
    vInstallPlatformServices(cServices);
    testing::UnitTest::GetInstance()->listeners().Append(new CDrainPostedEvents);
    return RUN_ALL_TESTS();
}

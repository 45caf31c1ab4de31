// Serves the demo point on a pseudo-terminal until SIGINT or SIGTERM; the first line of output is
// the device path to give the program as its serial port.

#include "tests/sim/simulatedpoint.h"

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <iostream>

namespace
{

int Usage()
{
    std::cerr << "usage: point-sim [--pace] [--parameters N] [--vary]\n"
                 "  --pace          send answers at the pace of 9600 baud\n"
                 "  --parameters N  number of parameters of the demo point (default 5)\n"
                 "  --vary          vary the measure and the status bits from sample to sample\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    bool pace = false;
    bool vary = false;
    int parameterCount = 5;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp(argv[i], "--pace") == 0)
            pace = true;
        else if (std::strcmp(argv[i], "--vary") == 0)
            vary = true;
        else if (std::strcmp(argv[i], "--parameters") == 0 && i + 1 < argc)
        {
            char* end = nullptr;
            const long count = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || count < 0 || count > 255)
                return Usage();
            parameterCount = static_cast<int>(count);
        }
        else
            return Usage();
    }

    // Blocked before the serving thread starts, so that only sigwait below receives them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    kalvit_test::SimulatedPoint point;
    kalvit_test::MakeDemoPoint(point, parameterCount);
    if (vary)
        kalvit_test::VaryDemoPoint(point);
    if (pace)
        point.SetPacing(kalvit_test::SimulatedPoint::ByteTimeAt9600);
    std::cout << point.DevicePath() << std::endl;

    int received = 0;
    sigwait(&stopSignals, &received);
    return 0;
}

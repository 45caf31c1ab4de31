// Reads the description of a simulated point paced at 9600 baud and sets the time taken against
// the floor of the protocol: every read of an answer first pauses 20 ms, and no read ends before
// its bytes have crossed the line.

#include "device/exception.h"
#include "device/serialportnexilprotocol.h"
#include "tests/sim/simulatedpoint.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace
{

constexpr int ParameterCount = 20;
constexpr double ReadPauseMs = 20.0;

double ByteTimeMs()
{
    return std::chrono::duration<double, std::milli>(kalvit_test::SimulatedPoint::ByteTimeAt9600)
        .count();
}

struct Floors
{
    // Each read of an answer (header, then data block with its checksum) costs the larger of the
    // 20 ms pause and its bytes' time on the line.
    double perRead = 0;
    // The same, but the data block's bytes cross the line during the header's reads, so an
    // answer ends no earlier than its whole time on the line.
    double overlapped = 0;
};

Floors FloorsMs(const std::vector<kalvit_test::SimRequest>& requests)
{
    Floors floors;
    for (const kalvit_test::SimRequest& request : requests)
    {
        if (request.answer.empty())
            continue;
        const std::size_t total = request.answer.size();
        const std::size_t header = std::min(total, kalvit_test::sim_wire::HeaderSize);
        const double headerRead = std::max(ReadPauseMs, header * ByteTimeMs());
        floors.perRead += headerRead;
        floors.overlapped += headerRead;
        if (total > header)
        {
            floors.perRead += std::max(ReadPauseMs, (total - header) * ByteTimeMs());
            floors.overlapped +=
                std::max(headerRead + ReadPauseMs, total * ByteTimeMs()) - headerRead;
        }
    }
    return floors;
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;

    kalvit_test::SimulatedPoint point;
    kalvit_test::MakeDemoPoint(point, ParameterCount);
    point.SetPacing(kalvit_test::SimulatedPoint::ByteTimeAt9600);
    const kalvit_test::SimAddress address = point.GetAddress();
    const delvo_nexil::Address pointAddress{address[0], address[1], address[2]};

    std::printf("point description: %d parameters, 11 status bits, answers at 9600 baud\n",
                ParameterCount);
    std::printf("%5s %9s %10s %10s %9s %9s %6s %11s %6s\n", "round", "requests", "bytes out",
                "bytes in", "time ms", "floor ms", "ratio", "overlap ms", "ratio");
    for (int round = 1; round <= rounds; ++round)
    {
        delvo_nexil::SerialPortNexilProtocol protocol(point.DevicePath().c_str());
        if (!protocol.IsOpen())
        {
            std::fprintf(stderr, "cannot open %s\n", point.DevicePath().c_str());
            return 1;
        }
        point.ClearRequests();
        const std::uint64_t receivedBefore = point.BytesReceived();
        const std::uint64_t sentBefore = point.BytesSent();
        PointInfo info;
        const auto start = std::chrono::steady_clock::now();
        try
        {
            protocol.ReadPointInfo(pointAddress, info);
        }
        catch (const delvo_nexil::Exception& error)
        {
            std::fprintf(stderr, "read failed: %s\n", error.GetMessage().utf8_str().data());
            return 1;
        }
        const double elapsed =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        const std::vector<kalvit_test::SimRequest> requests = point.Requests();
        const Floors floors = FloorsMs(requests);
        std::printf("%5d %9zu %10llu %10llu %9.1f %9.1f %6.3f %11.1f %6.3f\n", round,
                    requests.size(),
                    static_cast<unsigned long long>(point.BytesReceived() - receivedBefore),
                    static_cast<unsigned long long>(point.BytesSent() - sentBefore), elapsed,
                    floors.perRead, elapsed / floors.perRead, floors.overlapped,
                    elapsed / floors.overlapped);
        if (info.params.size() != ParameterCount || info.statusBits.GetBitCount() != 11)
        {
            std::fprintf(stderr, "read %zu parameters and %d status bits\n", info.params.size(),
                         info.statusBits.GetBitCount());
            return 1;
        }
    }
    std::printf("bytes out: program to point; bytes in: point to program\n"
                "floor: per read of an answer, the 20 ms pause or its bytes' time on the line, "
                "whichever is longer\n"
                "overlap: the same, but an answer's data block may cross the line during its "
                "header's pause\n");
    return 0;
}

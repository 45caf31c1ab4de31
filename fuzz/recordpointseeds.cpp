// Records the seeds of the point fuzzer: the fuzzer's operations run against the simulated demo
// point on a pseudo-terminal, with a few of its faults, and each seed is the fuzzer's header
// followed by the answers that the point really sent.
//
//   record_point_seeds FOLDER

#include <fstream>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "device/exception.h"
#include "device/serialportnexilprotocol.h"
#include "pointoperations.h"
#include "tests/sim/simulatedpoint.h"

using kalvit_test::Fault;
using kalvit_test::SimulatedPoint;
using kalvit_test::SimValue;
using namespace kalvit_fuzz;

namespace
{

// One seed: a file name, the seven header bytes the fuzzer reads first, and an optional change to
// the demo point before recording.
struct Seed
{
    const char* name;
    // The fuzzer's header: options, two operations, capacity, expected type, variable, write.
    std::vector<std::uint8_t> header;
    // This is null for seeds that record the demo point as it is. Otherwise it runs after the
    // measure variable is set and before the link opens, so its faults are in place for the first
    // request.
    std::function<void(SimulatedPoint&)> prepare;
};

// The answers that the point sent to the seed's two operations.
std::vector<std::uint8_t> Record(const Seed& seed)
{
    SimulatedPoint point;
    kalvit_test::MakeDemoPoint(point, 4);
    // Measuring is stopped before the measure variable gets its fixed bytes, so the measure answer
    // comes from these bytes.
    point.StopMeasure();
    point.Set(SimulatedPoint::MeasureVariable,
              SimValue::Bytes(1, {0, 0, 0x80, 0x3F, 0, 0, 0x20, 0x41, 5, 0, 0, 0}));
    if (seed.prepare)
        seed.prepare(point);
    {
        // The block closes the link before the point's requests are read out.
        delvo_nexil::SerialPortNexilProtocol link(point.DevicePath().c_str());
        // Bytes 3 to 6 follow the order of PointArguments; byte 0 holds the options, which this
        // recorder does not apply.
        const kalvit_fuzz::PointArguments arguments{seed.header[3], seed.header[4], seed.header[5],
                                                    seed.header[6]};
        for (const std::uint8_t operation : {seed.header[1], seed.header[2]})
        {
            // Failures are expected from the seeds with simulated faults and are swallowed, so the
            // second operation still runs and its answers are recorded.
            try
            {
                kalvit_fuzz::RunPointOperation(link, operation, arguments);
            }
            catch (const delvo_nexil::Exception&)
            {
            }
        }
    }
    // Answers are joined in the order the requests arrived, with no separator between them.
    std::vector<std::uint8_t> answers;
    for (const kalvit_test::SimRequest& request : point.Requests())
        answers.insert(answers.end(), request.answer.begin(), request.answer.end());
    return answers;
}

const std::vector<Seed>& Seeds()
{
    // Each header has PointHeaderBytes = 7 bytes. In "write-text-identify", the write byte 5 gives
    // 5 % 9 = 5, a text of 3 * 40 = 120 characters to variable 40. In "write-packed-algorithm",
    // the write byte 3 gives an LSingle write of 9 * 1.5e3 = 13500 to variable 41, run twice.
    static const std::vector<Seed> seeds = {
        {"description", {0, ReadDescription, ReadStatus, 0, 0, 0, 0}, nullptr},
        {"description-written-back",
         {0, WriteDescriptionBack, ReadMeasureSample, 0, 0, 0, 0},
         nullptr},
        {"algorithms-status-table", {0, ReadAlgorithms, ReadStatusTable, 0, 0, 0, 0}, nullptr},
        {"read-measure-into-4", {0, ReadIntoBuffer, IdentifyPoint, 4, 1, 9, 0}, nullptr},
        {"read-text-into-255", {0, ReadIntoBuffer, ReadUnit, 255, 29, 17, 0}, nullptr},
        {"write-text-identify", {0, WriteValue, IdentifyPoint, 3, 0, 40, 5}, nullptr},
        {"write-packed-algorithm", {0, WriteValue, WriteValue, 9, 0, 41, 3}, nullptr},
        {"description-optional-failures",
         {0, ReadDescription, ReadDescription, 0, 0, 0, 0},
         [](SimulatedPoint& point)
         {
             point.Remove(30);
             point.SetFault(13, {Fault::ErrorAnswer, 9});
             point.Set(7, SimValue::Bytes(1, {1, 0, 2, 0, 3}));
             point.SetStatusBitFault(3, kalvit_test::StatusBitStep::Severity,
                                     {Fault::ErrorAnswer, 4});
         }},
        {"description-text-parameter",
         {0, ReadDescription, ReadStatus, 0, 0, 0, 0},
         [](SimulatedPoint& point) {
             point.SetFault(115, {Fault::WrongType, 29});
         }},
        {"description-twenty-status-bits",
         {0, ReadDescription, ReadMeasureSample, 0, 0, 0, 0},
         [](SimulatedPoint& point)
         {
             std::vector<kalvit_test::SimStatusBit> bits;
             // Bits 1 to 20 are named "Bit 1" to "Bit 20", with bit % 3 giving 1, 2, 0 in turn.
             for (int bit = 1; bit <= 20; ++bit)
                 bits.push_back({"Bit " + std::to_string(bit), bit % 3});
             point.SetStatusBits(bits);
         }},
        {"bad-checksums",
         {0, ReadStatus, ReadMeasureSample, 0, 0, 0, 0},
         [](SimulatedPoint& point)
         {
             point.FailNextRequestsOf(24, 1, {Fault::BadHeaderChecksum, 0});
             point.FailNextRequestsOf(9, 1, {Fault::BadDataChecksum, 0});
         }},
        {"truncated-and-oversized",
         {0, ReadStatus, ReadMeasureSample, 0, 0, 0, 0},
         [](SimulatedPoint& point)
         {
             point.FailNextRequestsOf(24, 1, {Fault::TruncatedAnswer, 0});
             point.FailNextRequestsOf(9, 1, {Fault::OversizedLength, 0});
         }},
        {"wrong-types",
         {0, ReadStatus, ReadMeasureSample, 0, 0, 0, 0},
         [](SimulatedPoint& point)
         {
             point.SetFault(24, {Fault::WrongType, 33});
             point.SetFault(9, {Fault::NoDataBlock, 0});
         }},
    };
    return seeds;
}

} // namespace

int main(int argc, char** argv)
{
    // Exactly one argument, the folder, is accepted; anything else exits with 2.
    if (argc != 2)
    {
        std::cerr << "usage: record_point_seeds FOLDER\n";
        return 2;
    }
    for (const Seed& seed : Seeds())
    {
        std::vector<std::uint8_t> bytes = seed.header;
        const std::vector<std::uint8_t> answers = Record(seed);
        bytes.insert(bytes.end(), answers.begin(), answers.end());
        // The folder is not created here; it must already exist.
        const std::string path = std::string(argv[1]) + "/" + seed.name;
        // Binary mode writes the bytes without line-end translation.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        std::cout << path << ": " << bytes.size() << " bytes\n";
    }
    return 0;
}

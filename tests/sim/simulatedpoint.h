#pragma once

// A point that speaks the bus protocol on the master side of a pseudo-terminal, so that the device
// code runs unchanged on the slave side. It holds a table of typed variables, answers reads and
// writes as a point does, records every request and fails on demand.

#include "tests/sim/simframe.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kalvit_test
{

class PseudoTerminal;

// One variable as the point holds it: the wire type of its answers and the value bytes that
// follow the variable number.
struct SimValue
{
    std::uint8_t type = sim_wire::TypeNone;
    std::vector<std::uint8_t> bytes;

    static SimValue Byte(std::uint8_t value);
    static SimValue Word(std::uint16_t value);
    static SimValue Int32(std::int32_t value);
    static SimValue Float(float value);
    static SimValue LSingle(std::uint32_t rawWord);
    // UTF-8 (or ASCII) text as UTF-16LE units with the closing zero unit.
    static SimValue Text(const std::string& utf8);
    static SimValue Address(std::uint8_t a, std::uint8_t b, std::uint8_t c);
    static SimValue Raw8(const std::array<std::uint8_t, 8>& bytes);
    // Any type with any bytes, for answers that a well-behaved point would not give.
    static SimValue Bytes(std::uint8_t type, std::vector<std::uint8_t> bytes);

    // Readers of the value bytes, little-endian; missing bytes read as 0.
    std::uint8_t AsByte() const;
    std::uint16_t AsWord() const;
    std::int32_t AsInt32() const;
    std::uint32_t AsUInt32() const;
    float AsFloat() const;
    // UTF-16LE units up to the first zero unit (or the end), as UTF-8.
    std::string AsText() const;

    bool operator==(const SimValue& other) const
    {
        return type == other.type && bytes == other.bytes;
    }
};

enum class Fault
{
    None,
    NoAnswer,          // the request is recorded and never answered
    ErrorAnswer,       // an error answer (command 3) carrying the fault's argument as its code
    BadHeaderChecksum, // one bit of the header checksum is flipped
    BadDataChecksum,   // one bit of the data checksum is flipped
    TruncatedAnswer, // the answer stops halfway through its data block (its header if it has none)
    WrongType,       // the answer carries the fault's argument as its type, value bytes unchanged
    OversizedLength, // only a header (checksum right) announcing 32,768 data bytes is sent
    NoDataBlock,     // the answer's header announces no data, and nothing follows it
    LateAnswer,      // the answer goes out late, past the deadline: the fault's argument in
                     // tens of milliseconds after the request, LateAnswerDelay for 0
};

struct FaultSpec
{
    Fault fault = Fault::None;
    // The error code of ErrorAnswer, the type of WrongType, the delay of LateAnswer.
    std::uint8_t argument = 0;
};

// Steps of the status-bit table read that can be failed for one bit.
enum class StatusBitStep
{
    Selection, // the write of variable 251 that selects the bit
    Text,      // the read of variable 251
    Severity,  // the read of variable 249
};

struct SimStatusBit
{
    std::string text;
    int severity = -1; // 0 to 255; -1: the point gives none (error answer 4 on variable 249)
};

struct SimRequest
{
    SimAddress destination{};
    SimAddress source{};
    std::uint8_t command = 0;
    std::uint8_t type = 0;
    int variable = -1;              // -1 when the request carries no data
    std::vector<std::uint8_t> data; // the whole data block, the variable number included
    std::vector<std::uint8_t> frame;
    bool dataChecksumOk = true;
    std::chrono::steady_clock::time_point received;
    std::vector<std::uint8_t> answer; // the bytes sent back, faults included; empty for none
};

struct SimMeasureSample
{
    float value = 0;
    float pulses = 0;
};

// Gives the sample with the given counter (1 for the first).
using SimMeasureSource = std::function<SimMeasureSample(std::uint32_t counter)>;
// The samples in turn, starting over after the last.
SimMeasureSource MeasureSequence(std::vector<SimMeasureSample> samples);
// Values spread evenly within centre +/- spread, pulses likewise around pulses.
SimMeasureSource NoisyMeasure(float centre, float spread, float pulses, unsigned seed = 1);
// Gives the status word for the measure sample with the given counter.
using SimStatusSource = std::function<std::uint16_t(std::uint32_t counter)>;

class SimulatedPoint
{
public:
    // Key of the identify request in the variable-keyed fault setters.
    static constexpr int IdentifyRequest = 256;
    // Variables with a behaviour of their own.
    static constexpr int MeasureVariable = 9;
    static constexpr int StatusSeverityVariable = 249;
    static constexpr int StatusCountVariable = 250;
    static constexpr int StatusSelectVariable = 251;
    static constexpr int ParameterCountVariable = 23;
    static constexpr int StatusWordVariable = 24;
    static constexpr std::chrono::microseconds ByteTimeAt9600{1042};
    // Longer than the device's 500 ms read time-out: the device has given up when it comes.
    static constexpr std::chrono::milliseconds LateAnswerDelay{700};

    // Opens the pseudo-terminal and starts serving at once, with an empty table.
    SimulatedPoint();
    // Stops serving within a few milliseconds.
    ~SimulatedPoint();
    SimulatedPoint(const SimulatedPoint&) = delete;
    SimulatedPoint& operator=(const SimulatedPoint&) = delete;

    // The slave side, for the device code to open.
    std::string DevicePath() const;

    // The source address of its answers (default 1.2.3). It answers requests to this address and
    // to 255.255.255 and ignores (but records) any other.
    void SetAddress(const SimAddress& address);
    SimAddress GetAddress() const;

    void Set(int variable, const SimValue& value);
    std::optional<SimValue> Get(int variable) const;
    void Remove(int variable);

    // Parameter i of the description: name in 112 + 2i, value in 113 + 2i (modulo 256), and the
    // parameter count in variable 23 raised to i + 1 when lower. Returns i.
    int AddParameter(const std::string& name, const SimValue& value);

    // The status-bit table behind variables 249 to 251; without one those variables are unknown.
    void SetStatusBits(const std::vector<SimStatusBit>& bits);
    void RemoveStatusBits();
    // The bit (from 1) that the last selection write chose, 0 before any.
    int SelectedStatusBit() const;

    // The measure sample of variable 9: 12 bytes of value (float), pulses (float) and counter
    // (unsigned 32-bit). The counter is 1 at the start and advances every interval; an interval
    // of 0 leaves it to AdvanceMeasure.
    void StartMeasure(SimMeasureSource source, std::chrono::milliseconds interval);
    void AdvanceMeasure();
    void StopMeasure();
    std::uint32_t MeasureCounter() const;
    // While the measure runs, the status word (variable 24) is source's word for the current
    // sample; setting or removing variable 24 ends that.
    void StartStatusWord(SimStatusSource source);

    // Faults of one variable (or IdentifyRequest): persistent until cleared.
    void SetFault(int variable, FaultSpec fault);
    void ClearFault(int variable);
    // The writes of the variable only, its reads answered: persistent until cleared.
    void SetWriteFault(int variable, FaultSpec fault);
    // The next count requests of the variable fail, then it answers again.
    void FailNextRequestsOf(int variable, int count, FaultSpec fault);
    // The very next request, whatever it is.
    void FailNextRequest(FaultSpec fault);
    // One step of the status-bit table read for one bit (from 1), persistent until cleared.
    void SetStatusBitFault(int bit, StatusBitStep step, FaultSpec fault);
    // Every fault above.
    void ClearFaults();

    // Answers go out one byte every byteTime (0: all at once, the default).
    void SetPacing(std::chrono::microseconds byteTime);
    // Sends bytes that answer no request, as a point that was frozen and resumes.
    void SendUnasked(const std::vector<std::uint8_t>& bytes);

    // Called on the point's own thread with every request before it is answered, so that the
    // device waits for the answer meanwhile; an empty function for none.
    void SetRequestObserver(std::function<void(const SimRequest&)> observer);

    std::vector<SimRequest> Requests() const;
    // The write requests, without the selections of status bits that a description read makes.
    std::vector<SimRequest> Writes() const;
    void ClearRequests();
    // Every byte received from and sent to the device since the start.
    std::uint64_t BytesReceived() const;
    std::uint64_t BytesSent() const;

private:
    void Serve();
    void Handle(const SimFrameReader::Result& received);
    void Send(const std::vector<std::uint8_t>& bytes);
    // The rest expect the mutex to be held.
    std::optional<FaultSpec> TakeFault(const SimRequest& request);
    SimFrame AnswerTo(const SimRequest& request);
    SimFrame WriteAnswer(const SimRequest& request);
    std::optional<SimValue> ValueOf(int variable) const;
    std::uint32_t CurrentCounter() const;
    SimMeasureSample CurrentSample(std::uint32_t& counter) const;

    std::unique_ptr<PseudoTerminal> terminal_;
    mutable std::mutex mutex_;
    SimAddress address_{1, 2, 3};
    std::map<int, SimValue> variables_;
    std::optional<std::vector<SimStatusBit>> statusBits_;
    int selectedStatusBit_ = 0;
    SimMeasureSource measureSource_;
    SimStatusSource statusSource_;
    std::chrono::milliseconds measureInterval_{0};
    std::chrono::steady_clock::time_point measureStart_;
    std::uint32_t manualSteps_ = 0;
    std::map<int, FaultSpec> faults_;
    std::map<int, FaultSpec> writeFaults_;
    std::map<int, std::pair<int, FaultSpec>> countedFaults_;
    std::optional<FaultSpec> nextFault_;
    std::map<std::pair<int, StatusBitStep>, FaultSpec> statusBitFaults_;
    std::chrono::microseconds byteTime_{0};
    std::function<void(const SimRequest&)> requestObserver_;
    std::vector<SimRequest> requests_;
    std::uint64_t bytesReceived_ = 0;
    std::uint64_t bytesSent_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

// The point that point-sim serves: parameters of every readable type, three algorithms, the
// eleven status bits and a measure around 100 with a little noise, one sample a second. Its
// status word stays 0 and its measure all but constant, as the tests expect.
void MakeDemoPoint(SimulatedPoint& point, int parameterCount = 5);
// Variables of the demo point that tests read and write: its unit text, its current algorithm, how
// many algorithms it offers, and the values of its first two parameters (the float and the byte).
namespace demo
{
constexpr int UnitTextVariable = 17;
constexpr int AlgorithmVariable = 21;
constexpr int AlgorithmCountVariable = 22;
constexpr int FloatParameter = 113;
constexpr int ByteParameter = 115;
} // namespace demo
// The demo point as an operator watches it (point-sim --vary): from sample to sample the measure
// varies around 100 by up to 2 % and the status word sets and clears a few bits, now and then a
// severe one. Restarts the measure with the given interval (0: AdvanceMeasure steps it).
void VaryDemoPoint(SimulatedPoint& point,
                   std::chrono::milliseconds sampleInterval = std::chrono::seconds(1));

} // namespace kalvit_test

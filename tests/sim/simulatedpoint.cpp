/*
 * Runs a simulated point on its own thread: Serve polls the master side of the pseudo-terminal,
 * feeds the bytes to a SimFrameReader and passes each complete frame to Handle, which records it,
 * picks a fault, builds the answer from the variable table and sends it, sometimes late or one
 * byte at a time. Test code on other threads changes the table, faults, measure source and pacing
 * through setters that all take mutex_. The serving thread takes the same mutex only while it
 * reads or updates that state, and releases it before it waits or sends. Variables 9, 24 and 249
 * to 251 can be computed in ValueOf from the measure source, the status source and the status-bit
 * table instead of read from the map. The value constructors and readers, two measure sources and
 * the demo point setup are also here.
 */
#include "tests/sim/simulatedpoint.h"

#include "tests/sim/pseudoterminal.h"

#include <cstring>
#include <random>
#include <stdexcept>
#include <utility>

#include <poll.h>

namespace kalvit_test
{

namespace
{

using Clock = std::chrono::steady_clock;

// Destination that the point answers besides its own address.
constexpr SimAddress Broadcast{255, 255, 255};
// A request that stops arriving for this long is dropped, as a point drops a broken frame.
constexpr auto FrameGap = std::chrono::milliseconds(100);
// Data length that the OversizedLength fault writes into the header; Handle encodes a zero-filled
// block of this size only to get a header with a matching checksum.
constexpr std::uint16_t OversizedLengthValue = 32768;

// Writes size bytes, lowest first, and drops any higher bytes; LittleEndian(0x1234, 2) gives
// {0x34, 0x12}.
std::vector<std::uint8_t> LittleEndian(std::uint64_t value, int size)
{
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    return bytes;
}

// Reads at most size bytes, lowest first; a shorter vector leaves the missing high bytes 0, so
// {0x34} read as two bytes gives 0x34.
std::uint64_t FromLittleEndian(const std::vector<std::uint8_t>& bytes, std::size_t size)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < size && i < bytes.size(); ++i)
        value |= std::uint64_t(bytes[i]) << (8 * i);
    return value;
}

// memcpy copies the float's bit pattern into an integer of the same size without breaking aliasing
// rules.
std::uint32_t FloatBits(float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// One 16-bit unit, low byte first; callers split code points above 0xFFFF into surrogates
// beforehand.
void AppendUtf16(std::vector<std::uint8_t>& out, std::uint32_t unit)
{
    out.push_back(static_cast<std::uint8_t>(unit));
    out.push_back(static_cast<std::uint8_t>(unit >> 8));
}

// Picks 1 to 4 bytes by range; 0xE9 is below 0x800 and becomes 0xC3 0xA9.
void AppendUtf8(std::string& out, std::uint32_t code)
{
    if (code < 0x80)
        out += static_cast<char>(code);
    else if (code < 0x800)
    {
        out += static_cast<char>(0xC0 | code >> 6);
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else if (code < 0x10000)
    {
        out += static_cast<char>(0xE0 | code >> 12);
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | code >> 18);
        out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Type Byte, data the variable number then the error code; Handle fills in both addresses
// afterwards.
SimFrame ErrorFrame(std::uint8_t variable, std::uint8_t code)
{
    SimFrame frame;
    frame.command = sim_wire::ErrorAnswer;
    frame.type = sim_wire::TypeByte;
    frame.data = {variable, code};
    return frame;
}

// Fixed sizes for numbers and addresses, any even length for text; any other type, ByteString and
// TypeNone among them, makes WriteAnswer answer UnsupportedDataFormat.
bool TakesWrite(std::uint8_t type, std::size_t valueSize)
{
    using namespace sim_wire;
    switch (type)
    {
    case TypeByte:
        return valueSize == 1;
    case TypeWord:
        return valueSize == 2;
    case TypeInt32:
    case TypeLSingle:
    case TypeFloat:
        return valueSize == 4;
    case TypeRaw8:
        return valueSize == 8;
    case TypeAddress:
        return valueSize == 3;
    case TypeText:
        return valueSize % 2 == 0;
    default:
        return false;
    }
}

} // namespace

SimValue SimValue::Byte(std::uint8_t value)
{
    return {sim_wire::TypeByte, {value}};
}

SimValue SimValue::Word(std::uint16_t value)
{
    return {sim_wire::TypeWord, LittleEndian(value, 2)};
}

// The signed value goes out as its two's-complement bit pattern: -1 gives four 0xFF bytes.
SimValue SimValue::Int32(std::int32_t value)
{
    return {sim_wire::TypeInt32, LittleEndian(static_cast<std::uint32_t>(value), 4)};
}

SimValue SimValue::Float(float value)
{
    return {sim_wire::TypeFloat, LittleEndian(FloatBits(value), 4)};
}

// The word is stored as given; nothing here interprets its bits.
SimValue SimValue::LSingle(std::uint32_t rawWord)
{
    return {sim_wire::TypeLSingle, LittleEndian(rawWord, 4)};
}

// Decodes UTF-8 by the lead byte alone: its high bits give 0 to 3 extra bytes, each adding six
// bits. Code points from 0x10000 up become a surrogate pair: U+1F600 minus 0x10000 is 0xF600,
// giving 0xD83D then 0xDE00. A zero unit always closes the text, so an empty string gives two zero
// bytes.
SimValue SimValue::Text(const std::string& utf8)
{
    SimValue value{sim_wire::TypeText, {}};
    for (std::size_t i = 0; i < utf8.size();)
    {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // A byte from 0x80 to 0xBF met as a lead counts as a one-byte character with its whole
        // value.
        const int extra = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
        // 0x3F >> extra keeps the payload bits of the lead: 0x1F for two bytes, 0x0F for three,
        // 0x07 for four.
        std::uint32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        // A sequence cut off by the end of the string shifts in fewer bits; i then passes size and
        // the loop ends.
        for (int k = 1; k <= extra && i + k < utf8.size(); ++k)
            code = code << 6 | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += 1 + extra;
        if (code >= 0x10000)
        {
            code -= 0x10000;
            AppendUtf16(value.bytes, 0xD800 | code >> 10);
            AppendUtf16(value.bytes, 0xDC00 | (code & 0x3FF));
        }
        else
            AppendUtf16(value.bytes, code);
    }
    AppendUtf16(value.bytes, 0);
    return value;
}

SimValue SimValue::Address(std::uint8_t a, std::uint8_t b, std::uint8_t c)
{
    return {sim_wire::TypeAddress, {a, b, c}};
}

SimValue SimValue::Raw8(const std::array<std::uint8_t, 8>& bytes)
{
    return {sim_wire::TypeRaw8, {bytes.begin(), bytes.end()}};
}

SimValue SimValue::Bytes(std::uint8_t type, std::vector<std::uint8_t> bytes)
{
    return {type, std::move(bytes)};
}

std::uint8_t SimValue::AsByte() const
{
    return static_cast<std::uint8_t>(FromLittleEndian(bytes, 1));
}

std::uint16_t SimValue::AsWord() const
{
    return static_cast<std::uint16_t>(FromLittleEndian(bytes, 2));
}

// The unsigned 32 bits are read as signed, so 0xFFFFFFFF gives -1.
std::int32_t SimValue::AsInt32() const
{
    return static_cast<std::int32_t>(AsUInt32());
}

std::uint32_t SimValue::AsUInt32() const
{
    return static_cast<std::uint32_t>(FromLittleEndian(bytes, 4));
}

float SimValue::AsFloat() const
{
    const std::uint32_t bits = AsUInt32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Walks two bytes at a time and stops at the first zero unit; an odd trailing byte is ignored. A
// high surrogate without a low one after it is passed on as it stands.
std::string SimValue::AsText() const
{
    std::string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
    {
        std::uint32_t unit = bytes[i] | bytes[i + 1] << 8;
        if (unit == 0)
            break;
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size())
        {
            const std::uint32_t low = bytes[i + 2] | bytes[i + 3] << 8;
            if (low >= 0xDC00 && low < 0xE000)
            {
                // 0xD83D then 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the extra i
                // += 2 skips the low unit.
                unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        AppendUtf8(text, unit);
    }
    return text;
}

// Counter 1 gives the first sample and the list wraps: with three samples, counter 4 gives the
// first again.
SimMeasureSource MeasureSequence(std::vector<SimMeasureSample> samples)
{
    // An empty list is refused here, because the modulo in the source would divide by zero.
    if (samples.empty())
        throw std::invalid_argument("a measure sequence needs at least one sample");
    return [samples = std::move(samples)](std::uint32_t counter)
    { return samples[(counter - 1) % samples.size()]; };
}

SimMeasureSource NoisyMeasure(float centre, float spread, float pulses, unsigned seed)
{
    // Each sample is drawn from its own counter, so reading one twice gives the same values.
    return [=](std::uint32_t counter)
    {
        std::minstd_rand random(seed * 7919u + counter);
        std::uniform_real_distribution<float> offset(-1.0f, 1.0f);
        const float valueOffset = offset(random);
        const float pulseOffset = offset(random);
        // Value lies in centre ± spread, pulses within 5 % of pulses; with the demo's 100, 2 and
        // 1000 that is 98 to 102 and 950 to 1050.
        return SimMeasureSample{centre + spread * valueOffset,
                                pulses + pulses * 0.05f * pulseOffset};
    };
}

// The thread starts in the body, after every member is initialised, so Serve never sees half-built
// state.
SimulatedPoint::SimulatedPoint() : terminal_(std::make_unique<PseudoTerminal>())
{
    thread_ = std::thread([this] { Serve(); });
}

// stopping_ is atomic, so Serve reads it without the mutex; Serve polls for at most 5 ms at a time
// and Handle's waits test the flag, so join does not wait out a late answer.
SimulatedPoint::~SimulatedPoint()
{
    stopping_ = true;
    thread_.join();
}

std::string SimulatedPoint::DevicePath() const
{
    return terminal_->SlavePath();
}

void SimulatedPoint::SetAddress(const SimAddress& address)
{
    std::lock_guard<std::mutex> lock(mutex_);
    address_ = address;
}

SimAddress SimulatedPoint::GetAddress() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return address_;
}

// The check uses the unmasked number while the map key is masked: Set(265, …) stores under 9 but
// leaves a running measure in place, and reads of 9 still come from the measure.
void SimulatedPoint::Set(int variable, const SimValue& value)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (variable == MeasureVariable)
        measureSource_ = nullptr;
    if (variable == StatusWordVariable)
        statusSource_ = nullptr;
    variables_[variable & 0xFF] = value;
}

// Goes through ValueOf, so it returns the computed measure, status word or status-bit variables
// while those are active.
std::optional<SimValue> SimulatedPoint::Get(int variable) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return ValueOf(variable & 0xFF);
}

void SimulatedPoint::Remove(int variable)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (variable == MeasureVariable)
        measureSource_ = nullptr;
    if (variable == StatusWordVariable)
        statusSource_ = nullptr;
    variables_.erase(variable & 0xFF);
}

// The index is the stored count in variable 23 (0 when absent), so a count set by hand moves the
// next parameter: with count 2 the name goes to 116, the value to 117 and the count becomes 3.
// From index 72 on the numbers wrap modulo 256 onto low variables.
int SimulatedPoint::AddParameter(const std::string& name, const SimValue& value)
{
    std::lock_guard<std::mutex> lock(mutex_);
    auto count = variables_.find(ParameterCountVariable);
    const int index = count == variables_.end() ? 0 : count->second.AsByte();
    variables_[(112 + 2 * index) & 0xFF] = SimValue::Text(name);
    variables_[(113 + 2 * index) & 0xFF] = value;
    variables_[ParameterCountVariable] = SimValue::Byte(static_cast<std::uint8_t>(index + 1));
    return index;
}

// Replacing the table resets the selection to 0, so reads of 249 and 251 use bit 1 until a
// selection write.
void SimulatedPoint::SetStatusBits(const std::vector<SimStatusBit>& bits)
{
    std::lock_guard<std::mutex> lock(mutex_);
    statusBits_ = bits;
    selectedStatusBit_ = 0;
}

void SimulatedPoint::RemoveStatusBits()
{
    std::lock_guard<std::mutex> lock(mutex_);
    statusBits_.reset();
    selectedStatusBit_ = 0;
}

int SimulatedPoint::SelectedStatusBit() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return selectedStatusBit_;
}

// Restarting resets the time base and the manual steps together, so the counter is 1 again.
void SimulatedPoint::StartMeasure(SimMeasureSource source, std::chrono::milliseconds interval)
{
    std::lock_guard<std::mutex> lock(mutex_);
    measureSource_ = std::move(source);
    measureInterval_ = interval;
    measureStart_ = Clock::now();
    manualSteps_ = 0;
}

// Steps add to the time-based count; with interval 0 they are its only advance.
void SimulatedPoint::AdvanceMeasure()
{
    std::lock_guard<std::mutex> lock(mutex_);
    ++manualSteps_;
}

void SimulatedPoint::StopMeasure()
{
    std::lock_guard<std::mutex> lock(mutex_);
    measureSource_ = nullptr;
}

// 0 only when no measure runs; a running measure reports at least 1.
std::uint32_t SimulatedPoint::MeasureCounter() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return measureSource_ ? CurrentCounter() : 0;
}

// Takes effect only while a measure source is set as well, since ValueOf checks both.
void SimulatedPoint::StartStatusWord(SimStatusSource source)
{
    std::lock_guard<std::mutex> lock(mutex_);
    statusSource_ = std::move(source);
}

// Keys are matched against the request's variable, 0 to 255, or IdentifyRequest, so a fault set
// for 265 never fires.
void SimulatedPoint::SetFault(int variable, FaultSpec fault)
{
    std::lock_guard<std::mutex> lock(mutex_);
    faults_[variable] = fault;
}

void SimulatedPoint::SetWriteFault(int variable, FaultSpec fault)
{
    std::lock_guard<std::mutex> lock(mutex_);
    writeFaults_[variable] = fault;
}

// Clears the three variable-keyed kinds for this key; nextFault_ and status-bit faults stay.
void SimulatedPoint::ClearFault(int variable)
{
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.erase(variable);
    writeFaults_.erase(variable);
    countedFaults_.erase(variable);
}

// Replaces any counted fault of the variable; a count of 0 or less still fails one request,
// because TakeFault counts down after taking it.
void SimulatedPoint::FailNextRequestsOf(int variable, int count, FaultSpec fault)
{
    std::lock_guard<std::mutex> lock(mutex_);
    countedFaults_[variable] = {count, fault};
}

// Only a request addressed to this point or to broadcast takes it, since Handle returns before
// TakeFault for any other.
void SimulatedPoint::FailNextRequest(FaultSpec fault)
{
    std::lock_guard<std::mutex> lock(mutex_);
    nextFault_ = fault;
}

void SimulatedPoint::SetStatusBitFault(int bit, StatusBitStep step, FaultSpec fault)
{
    std::lock_guard<std::mutex> lock(mutex_);
    statusBitFaults_[{bit, step}] = fault;
}

void SimulatedPoint::ClearFaults()
{
    std::lock_guard<std::mutex> lock(mutex_);
    faults_.clear();
    writeFaults_.clear();
    countedFaults_.clear();
    nextFault_.reset();
    statusBitFaults_.clear();
}

void SimulatedPoint::SetPacing(std::chrono::microseconds byteTime)
{
    std::lock_guard<std::mutex> lock(mutex_);
    byteTime_ = byteTime;
}

// A copy made under the lock, so callers can inspect it while the point keeps serving.
std::vector<SimRequest> SimulatedPoint::Requests() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

// Works on the copy from Requests, so the mutex is never taken twice; writes of 251 are left out
// even when no status table is set.
std::vector<SimRequest> SimulatedPoint::Writes() const
{
    std::vector<SimRequest> writes;
    for (const SimRequest& request : Requests())
        if (request.command == sim_wire::Write && request.variable != StatusSelectVariable)
            writes.push_back(request);
    return writes;
}

void SimulatedPoint::ClearRequests()
{
    std::lock_guard<std::mutex> lock(mutex_);
    requests_.clear();
}

std::uint64_t SimulatedPoint::BytesReceived() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return bytesReceived_;
}

std::uint64_t SimulatedPoint::BytesSent() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return bytesSent_;
}

// The reader and lastByte belong to this thread alone. Each round waits up to 5 ms for input; in a
// round without input, a partial frame older than FrameGap is dropped. Then every complete frame
// is handled in arrival order, so a slow answer holds back the next request.
void SimulatedPoint::Serve()
{
    SimFrameReader reader;
    auto lastByte = Clock::now();
    while (!stopping_)
    {
        pollfd waiting{terminal_->MasterFd(), POLLIN, 0};
        if (poll(&waiting, 1, 5) > 0)
        {
            const std::vector<std::uint8_t> bytes = terminal_->Receive(4096, 0);
            if (!bytes.empty())
            {
                {
                    std::lock_guard<std::mutex> lock(mutex_);
                    // Under the lock because BytesReceived reads this counter from the test's
                    // thread.
                    bytesReceived_ += bytes.size();
                }
                reader.Feed(bytes.data(), bytes.size());
                // The gap is measured from the last byte, so a slow but steady trickle keeps its
                // partial frame.
                lastByte = Clock::now();
            }
        }
        else if (reader.HasPartialFrame() && Clock::now() - lastByte > FrameGap)
            reader.DropPartialFrame();
        while (auto received = reader.Next())
        {
            try
            {
                Handle(*received);
            }
            catch (const std::runtime_error&)
            {
                // The device stopped reading; the answer is lost as it would be on a real line.
            }
        }
    }
}

// The late-answer wait and the sending run after the lock is released, so setters stay usable
// meanwhile.
void SimulatedPoint::Handle(const SimFrameReader::Result& received)
{
    SimRequest request;
    request.destination = received.frame.destination;
    request.source = received.frame.source;
    request.command = received.frame.command;
    request.type = received.frame.type;
    // The first data byte; -1 for a request with no data, as an identify is.
    request.variable = received.frame.data.empty() ? -1 : received.frame.data[0];
    request.data = received.frame.data;
    request.frame = received.bytes;
    request.dataChecksumOk = received.dataChecksumOk;
    request.received = Clock::now();
    // The observer is copied under the lock and called outside it, so it may call locking methods
    // such as Set without deadlock.
    std::function<void(const SimRequest&)> observer;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        observer = requestObserver_;
    }
    if (observer)
        observer(request);

    std::vector<std::uint8_t> bytes;
    std::chrono::microseconds byteTime;
    std::chrono::milliseconds delay{0};
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded before the address check, so requests to other addresses appear too, with an
        // empty answer.
        requests_.push_back(request);
        if (request.destination != address_ && request.destination != Broadcast)
            return;
        // Taken once per request, so a counted fault or FailNextRequest is used up even when its
        // fault is NoAnswer.
        const std::optional<FaultSpec> fault = TakeFault(request);
        // A point that refuses a write keeps the variable as it was.
        SimFrame answer =
            fault && fault->fault == Fault::ErrorAnswer
                ? ErrorFrame(request.variable < 0 ? 0 : request.variable, fault->argument)
                : AnswerTo(request);
        // Only the header's type changes; the data bytes stay those of the real answer.
        if (fault && fault->fault == Fault::WrongType)
            answer.type = fault->argument;
        answer.destination = request.source;
        answer.source = address_;
        bytes = EncodeSimFrame(answer);
        // Taken before the switch because BadDataChecksum and TruncatedAnswer need the real data
        // length.
        const std::size_t dataLength = answer.data.size();

        switch (fault ? fault->fault : Fault::None)
        {
        case Fault::NoAnswer:
            return;
        case Fault::BadHeaderChecksum:
            // Flips the low bit of byte 10 of the 14-byte header.
            bytes[10] ^= 1;
            break;
        case Fault::BadDataChecksum:
            // An answer without data has no data checksum, so it goes out unchanged.
            if (dataLength > 0)
                bytes.back() ^= 1;
            break;
        case Fault::TruncatedAnswer:
            // With a 5-byte data block the block and its checksum are 9 bytes, and the answer is
            // cut to 14 + (5 + 4) / 2 = 18 bytes; without data only the first 7 header bytes go
            // out.
            bytes.resize(dataLength > 0 ? sim_wire::HeaderSize + (dataLength + 4) / 2
                                        : sim_wire::HeaderSize / 2);
            break;
        case Fault::OversizedLength:
        {
            answer.data.assign(OversizedLengthValue, 0);
            bytes = EncodeSimFrame(answer);
            bytes.resize(sim_wire::HeaderSize);
            break;
        }
        // Encoding again without data gives a header that announces none, with matching checksum.
        case Fault::NoDataBlock:
            answer.data.clear();
            bytes = EncodeSimFrame(answer);
            break;
        case Fault::LateAnswer:
            // The argument counts tens of milliseconds: 30 waits until 300 ms after the request
            // arrived; 0 takes LateAnswerDelay.
            delay = fault->argument > 0 ? std::chrono::milliseconds(10 * fault->argument)
                                        : LateAnswerDelay;
            break;
        default:
            break;
        }
        // The faulted bytes are what gets recorded; the earlier returns for NoAnswer and foreign
        // addresses leave the answer empty.
        requests_.back().answer = bytes;
        // Copied under the lock so that SetPacing during the send does not change this answer.
        byteTime = byteTime_;
    }

    // Busy like a point that is late: later requests wait in the line meanwhile.
    while (!stopping_ && Clock::now() < request.received + delay)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (byteTime.count() == 0)
    {
        Send(bytes);
        return;
    }
    // Paced against one start time so that the sleeps' overshoot does not add up.
    const auto start = Clock::now();
    for (std::size_t i = 0; i < bytes.size() && !stopping_; ++i)
    {
        // Byte i is due at start + (i + 1) × byteTime: at ByteTimeAt9600 a 20-byte answer ends
        // about 20.8 ms after start, however much single sleeps overshoot.
        std::this_thread::sleep_until(start + byteTime * static_cast<int>(i + 1));
        // One send per byte, so BytesSent rises byte by byte.
        Send({bytes[i]});
    }
}

void SimulatedPoint::SetRequestObserver(std::function<void(const SimRequest&)> observer)
{
    std::lock_guard<std::mutex> lock(mutex_);
    requestObserver_ = std::move(observer);
}

// Goes out at once, unpaced, and is not recorded in requests_, but BytesSent counts it.
void SimulatedPoint::SendUnasked(const std::vector<std::uint8_t>& bytes)
{
    Send(bytes);
}

// The terminal write runs without the mutex; only the counter update takes it, so setters are not
// held up while bytes are written.
void SimulatedPoint::Send(const std::vector<std::uint8_t>& bytes)
{
    terminal_->Send(bytes);
    std::lock_guard<std::mutex> lock(mutex_);
    bytesSent_ += bytes.size();
}

// The first match wins: the one-shot next fault, then a status-bit step fault, then counted
// faults, then write-only faults for writes, and persistent faults last. Identify requests use key
// IdentifyRequest (256), which no variable number reaches.
std::optional<FaultSpec> SimulatedPoint::TakeFault(const SimRequest& request)
{
    if (nextFault_)
    {
        const FaultSpec fault = *nextFault_;
        nextFault_.reset();
        return fault;
    }
    const int key = request.command == sim_wire::Identify ? IdentifyRequest : request.variable;

    // Only while a table is set, and only for 249 and 251. A read uses the bit selected now; a
    // write uses the bit it selects, counted from 1, so writing index 2 matches bit 3.
    if (statusBits_ && (key == StatusSelectVariable || key == StatusSeverityVariable))
    {
        int bit = selectedStatusBit_;
        StatusBitStep step =
            key == StatusSeverityVariable ? StatusBitStep::Severity : StatusBitStep::Text;
        if (request.command == sim_wire::Write)
        {
            step = StatusBitStep::Selection;
            // A write without its index byte matches bit 0.
            bit = request.data.size() >= 2 ? request.data[1] + 1 : 0;
        }
        const auto found = statusBitFaults_.find({bit, step});
        if (found != statusBitFaults_.end())
            return found->second;
    }

    const auto counted = countedFaults_.find(key);
    if (counted != countedFaults_.end())
    {
        const FaultSpec fault = counted->second.second;
        // Counts down on each matching request and is erased at 0: with count 2 the first two
        // requests fail and the third finds no entry.
        if (--counted->second.first <= 0)
            countedFaults_.erase(counted);
        return fault;
    }
    if (request.command == sim_wire::Write)
        if (const auto write = writeFaults_.find(key); write != writeFaults_.end())
            return write->second;
    const auto persistent = faults_.find(key);
    if (persistent != faults_.end())
        return persistent->second;
    return std::nullopt;
}

// The answer command is the request command plus one, so Read 6 answers 7; identify gets an empty
// answer of type 0, any other unknown command UnsupportedCommand.
SimFrame SimulatedPoint::AnswerTo(const SimRequest& request)
{
    using namespace sim_wire;
    // A bad data checksum is answered with DataCorrupted before the command is looked at.
    if (!request.dataChecksumOk)
        return ErrorFrame(static_cast<std::uint8_t>(request.variable), DataCorrupted);

    SimFrame answer;
    answer.command = static_cast<std::uint8_t>(request.command + 1);
    switch (request.command)
    {
    case Identify:
        return answer;
    case Read:
    {
        // A read must carry exactly the variable number; one without data (variable -1) is
        // reported on variable 0.
        if (request.data.size() != 1)
            return ErrorFrame(request.variable < 0 ? 0 : request.variable, HeaderCorrupted);
        const std::optional<SimValue> value = ValueOf(request.variable);
        if (!value)
            return ErrorFrame(request.variable, UnknownVariable);
        // The stored type goes in the header, and the data repeats the variable number before the
        // value bytes.
        answer.type = value->type;
        answer.data.push_back(static_cast<std::uint8_t>(request.variable));
        answer.data.insert(answer.data.end(), value->bytes.begin(), value->bytes.end());
        return answer;
    }
    case Write:
        return WriteAnswer(request);
    default:
        return ErrorFrame(request.variable < 0 ? 0 : request.variable, UnsupportedCommand);
    }
}

// Checks in order: data present, value size fits the type, variable known or the status selection;
// the table changes only after all pass, so a refused write leaves the value as it was. The stored
// type becomes the write's type, and the answer echoes type and variable number without the value.
SimFrame SimulatedPoint::WriteAnswer(const SimRequest& request)
{
    using namespace sim_wire;
    if (request.data.empty())
        return ErrorFrame(0, HeaderCorrupted);
    const auto variable = static_cast<std::uint8_t>(request.variable);
    const std::vector<std::uint8_t> value(request.data.begin() + 1, request.data.end());
    if (!TakesWrite(request.type, value.size()))
        return ErrorFrame(variable, UnsupportedDataFormat);

    if (statusBits_ && variable == StatusSelectVariable)
    {
        // value[0] is read only for type Byte, whose size TakesWrite fixed at 1. The zero-based
        // index is stored plus one: writing 0 selects bit 1, and an index at or past the table
        // size is refused as unknown.
        if (request.type != TypeByte || value[0] >= statusBits_->size())
            return ErrorFrame(variable, UnknownVariable);
        selectedStatusBit_ = value[0] + 1;
    }
    else if (!ValueOf(variable))
        return ErrorFrame(variable, UnknownVariable);
    else
    {
        // Writing 9 or 24 ends their sources, as Set does, so the written value is what later
        // reads see.
        if (variable == MeasureVariable)
            measureSource_ = nullptr;
        if (variable == StatusWordVariable)
            statusSource_ = nullptr;
        variables_[variable] = SimValue{request.type, value};
    }

    SimFrame answer;
    answer.command = static_cast<std::uint8_t>(request.command + 1);
    answer.type = request.type;
    answer.data = {variable};
    return answer;
}

// Computed variables come first: the measure (9) while a source runs, the status word (24) while
// both sources run, and 249 to 251 while a status table is set. Then 250 and, when no bit or
// severity fits, 249 and 251 answer without looking at the map.
std::optional<SimValue> SimulatedPoint::ValueOf(int variable) const
{
    if (variable == MeasureVariable && measureSource_)
    {
        // Value, pulses and counter each take four bytes, lowest first; sample and counter come
        // from one CurrentCounter call, so they match.
        std::uint32_t counter = 0;
        const SimMeasureSample sample = CurrentSample(counter);
        std::vector<std::uint8_t> bytes = LittleEndian(FloatBits(sample.value), 4);
        const std::vector<std::uint8_t> pulses = LittleEndian(FloatBits(sample.pulses), 4);
        const std::vector<std::uint8_t> count = LittleEndian(counter, 4);
        bytes.insert(bytes.end(), pulses.begin(), pulses.end());
        bytes.insert(bytes.end(), count.begin(), count.end());
        return SimValue{sim_wire::TypeByte, bytes};
    }
    if (variable == StatusWordVariable && statusSource_ && measureSource_)
        return SimValue::Word(statusSource_(CurrentCounter()));
    if (statusBits_)
    {
        const auto& bits = *statusBits_;
        // selectedStatusBit_ 0 means none chosen yet and reads bit 1; hasSelected also turns down
        // an empty table, where 1 > 0.
        const int selected = selectedStatusBit_ > 0 ? selectedStatusBit_ : 1;
        const bool hasSelected = selected <= static_cast<int>(bits.size());
        switch (variable)
        {
        case StatusCountVariable:
            return SimValue::Byte(static_cast<std::uint8_t>(bits.size()));
        case StatusSelectVariable:
            if (hasSelected)
                return SimValue::Text(bits[selected - 1].text);
            return std::nullopt;
        case StatusSeverityVariable:
            if (hasSelected && bits[selected - 1].severity >= 0)
                return SimValue::Byte(static_cast<std::uint8_t>(bits[selected - 1].severity));
            return std::nullopt;
        default:
            break;
        }
    }
    const auto found = variables_.find(variable);
    if (found == variables_.end())
        return std::nullopt;
    return found->second;
}

// 1 plus manual steps plus whole intervals since StartMeasure: with a 1 s interval, 2.5 s elapsed
// and one AdvanceMeasure, 1 + 1 + 2 = 4; the duration division truncates.
std::uint32_t SimulatedPoint::CurrentCounter() const
{
    std::uint32_t counter = 1 + manualSteps_;
    if (measureInterval_.count() > 0)
        counter += static_cast<std::uint32_t>((Clock::now() - measureStart_) / measureInterval_);
    return counter;
}

SimMeasureSample SimulatedPoint::CurrentSample(std::uint32_t& counter) const
{
    counter = CurrentCounter();
    return measureSource_(counter);
}

// Fills the table through the public setters, which lock, so it can run while the point serves.
// Parameters cycle through four kinds by i % 4: with the default 5, the fifth is a second float.
// Algorithm i takes five variables from 32 + 5i, so the three use 32 to 46.
void MakeDemoPoint(SimulatedPoint& point, int parameterCount)
{
    point.Set(27, SimValue::Text("Point-sim"));
    point.Set(30, SimValue::Text("1.0 simulated"));
    point.Set(12, SimValue::Raw8({0x50, 0x01, 0x01, 0, 0, 0, 0, 1}));
    point.Set(13, SimValue::Raw8({0x50, 0x01, 0x01, 0, 0, 0, 0, 2}));
    point.Set(31, SimValue::Raw8({0x50, 0x01, 0x01, 0, 0, 0, 0, 3}));
    point.Set(14, SimValue::Byte(1));
    point.Set(6, SimValue::Bytes(sim_wire::TypeByte, {0x34, 0x12}));
    point.Set(7, SimValue::Bytes(sim_wire::TypeByte, {1, 0, 2, 0, 3, 0}));
    point.Set(11, SimValue::Text("Demo"));
    point.Set(demo::UnitTextVariable, SimValue::Text("Bq"));
    point.Set(18, SimValue::Text("Activity"));
    point.Set(demo::AlgorithmVariable, SimValue::Byte(1));
    point.Set(28, SimValue::Byte(0));
    // No status source is started here, so reads of 24 return this stored 0.
    point.Set(24, SimValue::Word(0));

    // One parameter of each readable type in turn.
    const SimValue kinds[] = {SimValue::Float(2.5f), SimValue::Byte(3), SimValue::LSingle(0x0896),
                              SimValue::Address(1, 2, 3)};
    const char* kindNames[] = {"Float", "Byte", "Packed", "Address"};
    for (int i = 0; i < parameterCount; ++i)
        point.AddParameter(std::string(kindNames[i % 4]) + " parameter " + std::to_string(i + 1),
                           kinds[i % 4]);

    const char* algorithms[] = {"Integral", "Differential", "Window"};
    point.Set(demo::AlgorithmCountVariable, SimValue::Byte(3));
    for (int i = 0; i < 3; ++i)
    {
        point.Set(32 + 5 * i, SimValue::Text(algorithms[i]));
        point.Set(33 + 5 * i, SimValue::Text(std::string("Algorithm ") + std::to_string(i + 1)));
        point.Set(34 + 5 * i, SimValue::Float(0.5f * (i + 1)));
        point.Set(35 + 5 * i, SimValue::Int32(100 * (i + 1)));
        point.Set(36 + 5 * i, SimValue::Byte(static_cast<std::uint8_t>(i)));
    }

    point.SetStatusBits({{"Shortcut circuit", 1},
                         {"Block is absence", 1},
                         {"Block is broken", 1},
                         {"Memory is broken", 1},
                         {"Unknown block type", 1},
                         {"Threshold is exceeded", 2},
                         {"Preliminary threshold is exceeded", 2},
                         {"Threshold is reduced", 2},
                         {"Block sensitivity is exceeded", 2},
                         {"Block isn't ready", 0},
                         {"Params have been changed", 0}});

    point.StartMeasure(NoisyMeasure(100.0f, 2.0f, 1000.0f), std::chrono::seconds(1));
}

// Replaces the measure source and adds a status source; StartMeasure resets the counter to 1, and
// the status word is only computed while the measure runs.
void VaryDemoPoint(SimulatedPoint& point, std::chrono::milliseconds sampleInterval)
{
    // Consecutive counters seed the noise with nearly equal values, whose first draws lie close
    // together: spread over the whole range they give unrelated samples.
    const auto spread = [](std::uint32_t counter)
    {
        // Mixes all 32 bits, so neighbouring counters give far-apart values; the same counter
        // always gives the same value.
        counter ^= counter >> 16;
        counter *= 0x85EBCA6Bu;
        counter ^= counter >> 13;
        counter *= 0xC2B2AE35u;
        return counter ^ counter >> 16;
    };
    // The noise is drawn at the mixed counter, while the measure bytes still carry the plain
    // counter from CurrentCounter.
    point.StartMeasure([noise = NoisyMeasure(100.0f, 2.0f, 1000.0f), spread](std::uint32_t counter)
                       { return noise(spread(counter)); },
                       sampleInterval);
    // Indicators are numbered from 1: bit k - 1 of the word.
    point.StartStatusWord(
        [spread](std::uint32_t counter)
        {
            // Indicator k is bit k - 1: bit(10) is 0x0200.
            const auto bit = [](int indicator) { return std::uint16_t(1u << (indicator - 1)); };
            std::uint16_t word = 0;
            // Counters ending in 0 or 1, such as 1, 10, 11, 20 and 21.
            if (counter % 10 < 2)
                word |= bit(10); // "Block isn't ready" at the start of every ten samples
            // Counters 1 to 6 at the start, then 21 to 27, 42 to 48 and so on.
            if (counter / 7 % 3 == 0)
                word |= bit(11); // "Params have been changed" for seven samples of 21
            if (spread(counter) % 6 == 0)
                word |= bit(2); // "Block is absence" in about one sample of six
            if (spread(counter) % 15 == 1)
                word |= bit(6); // the severe "Threshold is exceeded" in about one of 15
            return word;
        });
}

} // namespace kalvit_test

#pragma once

#include <functional>

// How a read of a document ended.
enum class ReadOutcome
{
    Read,
    // The file, or what it holds, is not a document that may be read.
    Refused,
    // The read was asked to end before it was whole.
    Stopped,
};

// Asked between the chunks of a long read, which ends (Stopped) once it answers false; an empty
// one lets the read go on.
using KeepGoing = std::function<bool()>;

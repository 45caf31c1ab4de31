#pragma once

// Pieces shared by the tests of the releaser and of the run.

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

// A fixture run once for every case of a table.
template <class Fixture, class Case>
class CaseTest : public Fixture, public testing::WithParamInterface<Case>
{
};

// The retry log "DebugTime.txt" of the latest run, from the test's working directory.
inline std::string ReadRetryLog()
{
    std::ifstream file("DebugTime.txt", std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

// The environment of this process, with each named variable set to its value.
std::vector<std::string>
EnvironmentWith(const std::vector<std::pair<std::string, std::string>>& variables);

// Starts arguments[0] (looked up in PATH when it names no folder) with the arguments and the
// environment; its standard error goes to errorFile and its standard output to outputFile when
// they are named. -1 when it does not start.
pid_t Spawn(std::vector<std::string> arguments, std::vector<std::string> environment,
            const std::string& errorFile = std::string(),
            const std::string& outputFile = std::string());

// Runs the built orvo-cli with arguments and captures what it prints.
#pragma once

#include <string>
#include <vector>

struct TCliResult {
    int exitCode = -1;
    std::string out; // stdout
    std::string err; // stderr
};

TCliResult RunCli(const std::vector<std::string>& args);
// The path of the built orvo-cli.
std::string CliPath();

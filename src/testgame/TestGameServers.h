// The two sides the test game can play: the shared-memory objects of a game,
// and the TCP port of a Linux-native engine. Each runs until stop is set and
// returns the process's exit code.
#pragma once

#include "testgame/TestGameOptions.h"

#include <csignal>

int ServeSharedMemory(const TTestGameOptions& options, const volatile std::sig_atomic_t& stop);
int ServeTcp(const TTestGameOptions& options, const volatile std::sig_atomic_t& stop);

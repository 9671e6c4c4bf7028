// The real Windows registry behind the registry interface (Windows builds only).
#pragma once

#include "platform/Registry.h"

#ifdef _WIN32
// currentUser: HKEY_CURRENT_USER (read and write), else HKEY_LOCAL_MACHINE
// (read only).
std::unique_ptr<TRegistry> MakeWin32Registry(bool currentUser);
#endif

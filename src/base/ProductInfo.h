// Who makes Orvo and where to find them: shown in the About box and the
// splash, and written into the files Orvo generates.
#pragma once

inline constexpr const char* kMakerWebAddress = "https://orvo.example.org";
inline constexpr const char* kMakerEmail = "team@orvo.example.org";

// The version, from the one place the build sets it.
inline constexpr const char* kOrvoVersion = ORVO_VERSION;

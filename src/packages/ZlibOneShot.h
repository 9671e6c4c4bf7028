// One-shot zlib calls over whole buffers, as PRAY blocks are compressed: the
// whole block at level 9, and the whole stream inflated in one call.
#pragma once

#include "packages/ZlibStream.h"

#include <string>
#include <string_view>

// Inflates one zlib stream into out, which grows to at most capacity bytes.
// Whatever was inflated before a failure stays in out.
TInflateResult InflateWhole(std::string_view compressed, size_t capacity, std::string& out);

// Compresses the bytes at level 9 into out; false when zlib fails.
bool CompressWhole(std::string_view bytes, std::string& out);

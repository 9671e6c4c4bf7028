// BLK loading and composing the whole background.
#include "SilentSink.h"
#include "graphics/BLKClasses.h"

#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TSilentSink sink;
    TBLKFile background;
    background.LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size));
    background.ToImage();
    return 0;
}

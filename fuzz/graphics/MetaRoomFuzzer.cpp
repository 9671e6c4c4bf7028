// Metaroom data loading, saving back and the generated CAOS.
#include "graphics/RoomStuff.h"

#include <memory>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TDiagnostics diagnostics;
    auto metaRoom = std::make_unique<TMetaRoom>();
    metaRoom->LoadFromBytes(std::string_view(reinterpret_cast<const char*>(data), size),
                            diagnostics);
    metaRoom->Bytes();
    metaRoom->CosLines(true, metaRoom->Background);
    metaRoom->RemoveRoom(0);
    metaRoom->AddRoom();
    return 0;
}

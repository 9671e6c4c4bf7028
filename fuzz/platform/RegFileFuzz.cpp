// Registry text of any shape, read as a settings file and as a Wine
// system.reg; what was read must come back unchanged through the writer.
#include "platform/RegFile.h"

#include <cstdlib>

namespace {

void CheckSameValues(const TRegKey& a, const TRegKey& b) {
    for (const auto& [name, value] : a.Values()) {
        if (value.type == TRegValueType::Other)
            continue;
        const TRegValue* other = b.FindValue(name);
        if (!other || other->type != value.type || other->text != value.text ||
            other->number != value.number)
            std::abort();
    }
    for (const auto& [name, sub] : a.subKeys) {
        const TRegKey* other = b.FindSubKey(name);
        if (!sub->Values().empty() && !other)
            std::abort();
        if (other)
            CheckSameValues(*sub, *other);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const char* root : {"HKEY_CURRENT_USER", ""}) {
        TRegistryTree tree;
        ParseRegText(text, root, tree);
        TRegistryTree back;
        ParseRegText(FormatRegText(tree, "HKEY_CURRENT_USER"), "HKEY_CURRENT_USER", back);
        CheckSameValues(tree.Root(), back.Root());
    }
    return 0;
}

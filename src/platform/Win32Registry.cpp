#include "platform/Win32Registry.h"

#ifdef _WIN32
#include <cstring>
#include <windows.h>

namespace {

class TWin32Registry : public TRegistry {
public:
    explicit TWin32Registry(bool currentUser)
        : root_(currentUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE), writable_(currentUser) {}

    bool KeyExists(const std::string& key) const override {
        HKEY h = Open(key, KEY_READ);
        if (!h)
            return false;
        RegCloseKey(h);
        return true;
    }

    bool CreateKey(const std::string& key) override {
        HKEY h = nullptr;
        if (!writable_ || RegCreateKeyExA(root_, Relative(key).c_str(), 0, nullptr, 0, KEY_WRITE,
                                          nullptr, &h, nullptr) != ERROR_SUCCESS)
            return false;
        RegCloseKey(h);
        return true;
    }

    std::vector<std::string> SubKeyNames(const std::string& key) const override {
        std::vector<std::string> names;
        HKEY h = Open(key, KEY_READ);
        if (!h)
            return names;
        char name[256];
        for (DWORD i = 0;; ++i) {
            DWORD size = sizeof name;
            if (RegEnumKeyExA(h, i, name, &size, nullptr, nullptr, nullptr, nullptr) !=
                ERROR_SUCCESS)
                break;
            names.emplace_back(name, size);
        }
        RegCloseKey(h);
        return names;
    }

    TRegRead ReadString(const std::string& key, const std::string& name,
                        std::string& out) const override {
        DWORD type = 0;
        std::string data;
        const TRegRead read = Query(key, name, type, data);
        if (read != TRegRead::Ok)
            return read;
        if (type != REG_SZ && type != REG_EXPAND_SZ)
            return TRegRead::WrongType;
        out.assign(data.c_str());
        return TRegRead::Ok;
    }

    TRegRead ReadInteger(const std::string& key, const std::string& name,
                         int32_t& out) const override {
        DWORD type = 0;
        std::string data;
        const TRegRead read = Query(key, name, type, data);
        if (read != TRegRead::Ok)
            return read;
        if (type != REG_DWORD || data.size() != 4)
            return TRegRead::WrongType;
        std::memcpy(&out, data.data(), 4);
        return TRegRead::Ok;
    }

    bool WriteString(const std::string& key, const std::string& name,
                     const std::string& value) override {
        return Set(key, name, REG_SZ, value.c_str(), DWORD(value.size() + 1));
    }

    bool WriteInteger(const std::string& key, const std::string& name, int32_t value) override {
        return Set(key, name, REG_DWORD, &value, sizeof value);
    }

    bool Commit(std::string&) override { return true; }

private:
    static std::string Relative(const std::string& key) {
        std::string path;
        for (const std::string& part : SplitKeyPath(key))
            path += (path.empty() ? "" : "\\") + part;
        return path;
    }

    HKEY Open(const std::string& key, REGSAM access) const {
        HKEY h = nullptr;
        // The games are 32-bit programs: their keys are read in the 32-bit view.
        const REGSAM view = writable_ ? 0 : KEY_WOW64_32KEY;
        if (RegOpenKeyExA(root_, Relative(key).c_str(), 0, access | view, &h) != ERROR_SUCCESS)
            return nullptr;
        return h;
    }

    TRegRead Query(const std::string& key, const std::string& name, DWORD& type,
                   std::string& data) const {
        HKEY h = Open(key, KEY_READ);
        if (!h)
            return TRegRead::Missing;
        DWORD size = 0;
        LONG rc = RegQueryValueExA(h, name.c_str(), nullptr, &type, nullptr, &size);
        if (rc == ERROR_SUCCESS) {
            data.resize(size);
            rc = RegQueryValueExA(h, name.c_str(), nullptr, &type,
                                  reinterpret_cast<BYTE*>(data.data()), &size);
            data.resize(size);
        }
        RegCloseKey(h);
        return rc == ERROR_SUCCESS ? TRegRead::Ok : TRegRead::Missing;
    }

    bool Set(const std::string& key, const std::string& name, DWORD type, const void* data,
             DWORD size) {
        HKEY h = writable_ ? Open(key, KEY_WRITE) : nullptr;
        if (!h)
            return false;
        const LONG rc =
            RegSetValueExA(h, name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
        RegCloseKey(h);
        return rc == ERROR_SUCCESS;
    }

    HKEY root_;
    bool writable_;
};

} // namespace

std::unique_ptr<TRegistry> MakeWin32Registry(bool currentUser) {
    return std::make_unique<TWin32Registry>(currentUser);
}
#endif

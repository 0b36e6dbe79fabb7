// The registry functions of the stand-in over the file-backed store.

#include "platform/src/Registry.h"

#include "platform/src/BoundedFile.h"

#include "platform/src/RegistryStore.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

using namespace tarvell::platform::detail;

namespace
{
// A handle keeps the key's path rather than a pointer into the store, so each use looks the key up
// again. Handles therefore outlive a reload of the store, and a key that has gone shows up as
// ERROR_FILE_NOT_FOUND instead of a dangling pointer.
struct OpenKey final : Object
{
    ObjectKind kind() const override { return ObjectKind::registryKey; }
    std::string describe() const override { return "registry key " + path; }

    std::string path;
    // The rights asked for at opening, without the two WOW64 view bits; `keyFor` tests them on
    // each value access.
    REGSAM access = 0;
};

struct Registry
{
    RegistryStore store;
    // Empty when TARVELL_REGISTRY is unset or empty; the registry then lives in memory only and
    // `save` does nothing.
    std::string file;
    bool loaded = false;
    /** False when the file was refused: it is never written over. */
    bool writable = true;
};

// 16,777,216 bytes. The "16 MB" passed to `readBoundedFile` states the same limit in words, so the
// two must change together.
constexpr std::uintmax_t largestStore = 16u << 20;

/** The store file's text; nothing, with `refusal` set, for a file that is no regular file or
    holds more than `largestStore` bytes. A missing file is an empty text. */
std::optional<std::string> readStoreFile (const std::string& file, std::string& refusal)
{
    auto read = readBoundedFile (file, largestStore, "16 MB");
    if (read.outcome == BoundedFile::Outcome::refused)
    {
        refusal = read.refusal;
        return std::nullopt;
    }
    return std::move (read.text);
}

// Allocated once and never deleted, so registry calls made while static objects are being
// destroyed still find it.
Registry& registry()
{
    static auto* instance = new Registry();
    return *instance;
}

// Every path to the store comes through here first. The environment variable is read again at each
// load, so a new value takes effect after `reloadRegistry`, not before.
void loadIfNeeded()
{
    auto& r = registry();
    if (r.loaded)
        return;
    // Set before the file is read: a refused file is then reported once and not tried again on
    // every call.
    r.loaded = true;
    r.writable = true;
    // A reload must start from nothing, or keys of the previous load, volatile ones included,
    // would mix with those of the file.
    r.store.clear();
    const char* path = std::getenv ("TARVELL_REGISTRY");
    r.file = path != nullptr ? path : "";
    if (r.file.empty())
        return;

    std::string refusal;
    const auto text = readStoreFile (r.file, refusal);
    if (!text)
    {
        // Writing the empty registry back would destroy what the file holds.
        r.writable = false;
        std::fprintf (stderr,
                      "[stand-in] registry store %s not read: %s; the registry starts empty and "
                      "stays in memory\n",
                      r.file.c_str(), refusal.c_str());
        return;
    }
    std::vector<std::string> problems;
    r.store.parse (*text, problems);
    for (const auto& problem : problems)
        std::fprintf (stderr, "[stand-in] %s, %s: skipped\n", r.file.c_str(), problem.c_str());
}

// Writes the whole store, not just the change. A failure is only reported on stderr: the callers
// still succeed and the change stays in memory.
void save()
{
    auto& r = registry();
    if (r.file.empty() || !r.writable)
        return;
    // Written beside the store and renamed over it, so a reader never sees half a file.
    const auto temporary = r.file + ".writing";
    {
        // The stream lives in its own block so that it is closed, with its buffer written out,
        // before the rename below.
        std::ofstream out (temporary, std::ios::binary | std::ios::trunc);
        out << r.store.serialise();
        if (!out)
        {
            std::fprintf (stderr, "[stand-in] cannot write the registry store %s\n",
                          r.file.c_str());
            return;
        }
    }
    if (std::rename (temporary.c_str(), r.file.c_str()) != 0)
        std::fprintf (stderr, "[stand-in] cannot replace the registry store %s\n", r.file.c_str());
}

// Predefined keys have no entry in the handle table; they are known by value, and the name
// returned is the first component of the store path. Null means the key must be looked up as a
// handle.
const char* predefinedRoot (HKEY key)
{
    if (key == HKEY_LOCAL_MACHINE)
        return "HKEY_LOCAL_MACHINE";
    if (key == HKEY_CURRENT_USER)
        return "HKEY_CURRENT_USER";
    if (key == HKEY_CLASSES_ROOT)
        return "HKEY_CLASSES_ROOT";
    if (key == HKEY_USERS)
        return "HKEY_USERS";
    return nullptr;
}

/** The path and rights of an open or predefined key; false for anything else. */
bool resolve (HKEY key, std::string& path, REGSAM& access)
{
    if (const char* root = predefinedRoot (key))
    {
        path = root;
        // Full rights, so creating a key from a predefined root never fails the KEY_CREATE_SUB_KEY
        // test.
        access = KEY_ALL_ACCESS;
        return true;
    }
    // Null for a closed handle and also for an open handle of another kind, such as an event.
    auto open = ObjectTable::get().findAs<OpenKey> (key, ObjectKind::registryKey);
    if (open == nullptr)
        return false;
    path = open->path;
    access = open->access;
    return true;
}

// A 32-bit program on 64-bit Windows sees HKEY_LOCAL_MACHINE\Software through the
// Wow6432Node key; the store is the 64-bit machine's registry.
std::string applyView (const std::string& path, REGSAM sam)
{
    if ((sam & KEY_WOW64_32KEY) == 0)
        return path;
    auto parts = RegistryStore::split (path);
    if (parts.size() < 2 || !equalsIgnoringCase (parts[0], "HKEY_LOCAL_MACHINE")
        || !equalsIgnoringCase (parts[1], "Software"))
        return path;
    if (parts.size() >= 3 && equalsIgnoringCase (parts[2], "Wow6432Node"))
        return path;
    // `HKEY_LOCAL_MACHINE\Software\Quorlan` becomes
    // `HKEY_LOCAL_MACHINE\Software\Wow6432Node\Quorlan`. The test above keeps a path that is
    // already in the 32-bit view from getting the component twice.
    parts.insert (parts.begin() + 2, "Wow6432Node");
    std::string result;
    for (const auto& part : parts)
        result += (result.empty() ? "" : "\\") + part;
    return result;
}

/** The stored key behind an open key whose rights include `needed` (under the lock). */
LSTATUS keyFor (HKEY hKey, REGSAM needed, RegistryStore::Key*& key)
{
    loadIfNeeded();
    std::string path;
    REGSAM access = 0;
    if (!resolve (hKey, path, access))
        return ERROR_INVALID_HANDLE;
    // Every needed bit must be there; a partial match is refused.
    if ((access & needed) != needed)
        return ERROR_ACCESS_DENIED;
    // The pointer leads into the store's own tree, so it may be used only while the caller holds
    // the lock.
    key = registry().store.find (path);
    return key == nullptr ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS; // removed under its handle
}

// A null or empty subkey names the key itself, which is how a second handle to the same key is
// opened.
std::string join (const std::string& path, LPCSTR subKey)
{
    if (subKey == nullptr || *subKey == 0)
        return path;
    return path + "\\" + subKey;
}

HKEY addKey (const std::string& path, REGSAM access)
{
    auto open = std::make_shared<OpenKey>();
    open->path = path;
    // The view bits choose a path, which the callers have settled by now; they are not rights and
    // would only blur later access tests.
    open->access = access & ~(KEY_WOW64_32KEY | KEY_WOW64_64KEY);
    return static_cast<HKEY> (ObjectTable::get().add (open));
}
} // namespace

namespace tarvell::platform::detail
{
// Dropping the flag is enough, since `loadIfNeeded` clears the old content itself. Changes that
// never reached the file are lost.
void reloadRegistry()
{
    registry().loaded = false;
    loadIfNeeded();
}

std::string registryFile()
{
    loadIfNeeded();
    return registry().file;
}

// Changes made through this reference stay in memory until `saveRegistry` or another saving call
// writes them.
RegistryStore& registryStore()
{
    loadIfNeeded();
    return registry().store;
}

void saveRegistry()
{
    save();
}

// Takes the path literally: no 32-bit view is applied, even if `access` carries KEY_WOW64_32KEY.
// The caller owns the handle returned.
HKEY openKeyLocked (const std::string& path, REGSAM access, LSTATUS& status)
{
    loadIfNeeded();
    if (registry().store.find (path) == nullptr)
    {
        status = ERROR_FILE_NOT_FOUND;
        return nullptr;
    }
    status = ERROR_SUCCESS;
    return addKey (path, access);
}
} // namespace tarvell::platform::detail

extern "C"
{
    LSTATUS WINAPI RegOpenKeyExA (HKEY hKey, LPCSTR lpSubKey, DWORD, REGSAM samDesired,
                                  PHKEY phkResult)
    {
        if (phkResult == nullptr)
            return ERROR_INVALID_PARAMETER;
        *phkResult = nullptr;
        std::lock_guard held (lock());
        loadIfNeeded();
        std::string path;
        REGSAM parentAccess = 0;
        if (!resolve (hKey, path, parentAccess))
            return ERROR_INVALID_HANDLE;
        // The view is applied to the joined path, so `Software\Quorlan` under the root and
        // `Quorlan` under an open `Software` key lead to the same place.
        path = applyView (join (path, lpSubKey), samDesired);
        if (registry().store.find (path) == nullptr)
            return ERROR_FILE_NOT_FOUND;
        *phkResult = addKey (path, samDesired);
        return ERROR_SUCCESS;
    }

    LSTATUS WINAPI RegCreateKeyExA (HKEY hKey, LPCSTR lpSubKey, DWORD, LPSTR, DWORD dwOptions,
                                    REGSAM samDesired, LPSECURITY_ATTRIBUTES, PHKEY phkResult,
                                    LPDWORD lpdwDisposition)
    {
        if (phkResult == nullptr)
            return ERROR_INVALID_PARAMETER;
        *phkResult = nullptr;
        std::lock_guard held (lock());
        loadIfNeeded();
        std::string path;
        REGSAM parentAccess = 0;
        if (!resolve (hKey, path, parentAccess))
            return ERROR_INVALID_HANDLE;
        path = applyView (join (path, lpSubKey), samDesired);

        auto& store = registry().store;
        bool created = false;
        if (store.find (path) == nullptr)
        {
            // Tested only when something must be created, and against the handle passed in, even
            // if `lpSubKey` names several missing levels. Opening an existing key needs no right
            // on the parent.
            if ((parentAccess & KEY_CREATE_SUB_KEY) == 0)
                return ERROR_ACCESS_DENIED;
            if (store.create (path, (dwOptions & REG_OPTION_VOLATILE) != 0, created) == nullptr)
                return ERROR_INVALID_PARAMETER;
            save();
        }
        // An existing key keeps its own volatility; `dwOptions` counts only for keys created here.
        if (lpdwDisposition != nullptr)
            *lpdwDisposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        *phkResult = addKey (path, samDesired);
        return ERROR_SUCCESS;
    }

    LSTATUS WINAPI RegQueryValueExA (HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved,
                                     LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
    {
        if (lpReserved != nullptr || (lpData != nullptr && lpcbData == nullptr))
            return ERROR_INVALID_PARAMETER;
        std::lock_guard held (lock());
        RegistryStore::Key* key = nullptr;
        if (const auto status = keyFor (hKey, KEY_QUERY_VALUE, key); status != ERROR_SUCCESS)
            return status;
        // A null name means the default value, kept under the empty name.
        auto* value = key->value (lpValueName != nullptr ? lpValueName : "");
        if (value == nullptr)
            return ERROR_FILE_NOT_FOUND;

        // Filled before the size tests, so the caller learns the type from a size query and from
        // ERROR_MORE_DATA too.
        if (lpType != nullptr)
            *lpType = value->type;
        const auto size = static_cast<DWORD> (value->data.size());
        if (lpcbData == nullptr)
            return ERROR_SUCCESS;
        if (lpData == nullptr)
        {
            *lpcbData = size;
            return ERROR_SUCCESS;
        }
        // A 10-byte value asked for with a 4-byte buffer sets `*lpcbData` to 10 and leaves the
        // buffer untouched, so the caller can retry with the right size.
        if (*lpcbData < size)
        {
            *lpcbData = size;
            return ERROR_MORE_DATA;
        }
        std::copy (value->data.begin(), value->data.end(), lpData);
        *lpcbData = size;
        return ERROR_SUCCESS;
    }

    LSTATUS WINAPI RegSetValueExA (HKEY hKey, LPCSTR lpValueName, DWORD, DWORD dwType,
                                   const BYTE* lpData, DWORD cbData)
    {
        if (lpData == nullptr && cbData != 0)
            return ERROR_INVALID_PARAMETER;
        std::lock_guard held (lock());
        RegistryStore::Key* key = nullptr;
        if (const auto status = keyFor (hKey, KEY_SET_VALUE, key); status != ERROR_SUCCESS)
            return status;

        const std::string name = lpValueName != nullptr ? lpValueName : "";
        // The bytes are kept exactly as given, with no terminating zero added to strings; `cbData`
        // of 0 stores an empty value.
        RegistryStore::Value value{ name, dwType, {} };
        if (cbData > 0)
            value.data.assign (lpData, lpData + cbData);
        // An existing value is changed in place and so keeps its position and the spelling of its
        // name.
        if (auto* existing = key->value (name))
            existing->type = dwType, existing->data = std::move (value.data);
        else
            key->values.push_back (std::move (value));
        // Volatile keys are not written to the file, so saving would change nothing there.
        if (!key->isVolatile)
            save();
        return ERROR_SUCCESS;
    }

    LSTATUS WINAPI RegDeleteValueA (HKEY hKey, LPCSTR lpValueName)
    {
        std::lock_guard held (lock());
        RegistryStore::Key* key = nullptr;
        if (const auto status = keyFor (hKey, KEY_SET_VALUE, key); status != ERROR_SUCCESS)
            return status;
        const std::string name = lpValueName != nullptr ? lpValueName : "";
        for (auto it = key->values.begin(); it != key->values.end(); ++it)
        {
            if (equalsIgnoringCase (it->name, name))
            {
                // Erasing invalidates `it`, so the loop must be left right after it.
                key->values.erase (it);
                if (!key->isVolatile)
                    save();
                return ERROR_SUCCESS;
            }
        }
        return ERROR_FILE_NOT_FOUND;
    }

    LSTATUS WINAPI RegCloseKey (HKEY hKey)
    {
        // Predefined keys are answered before the handle table is asked, which would record a
        // fault for a value it never gave out.
        if (predefinedRoot (hKey) != nullptr)
            return ERROR_SUCCESS;
        std::lock_guard held (lock());
        if (ObjectTable::get().remove (hKey, ObjectKind::registryKey, "RegCloseKey") == nullptr)
            return ERROR_INVALID_HANDLE;
        return ERROR_SUCCESS;
    }
}

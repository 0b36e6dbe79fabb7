// Dynamic loading over the system's loader. Libraries that belong to Windows itself and that
// system code loads by name ("ksuser.dll") are built into the stand-in.

#include "platform/src/Loader.h"

#include "platform/src/ObjectTable.h"

#include <cstring>
#include <dlfcn.h>
#include <fstream>
#include <link.h>
#include <set>
#include <unistd.h>

using namespace tarvell::platform::detail;

namespace
{
// The address of an entry serves as the library's HMODULE, so entries must not move once a handle
// is out; the code here fills the vector once and adds nothing later. `available` decides whether
// a load succeeds, `loaded` whether GetModuleHandleA finds the library.
struct BuiltinModule
{
    const char* name;
    std::vector<std::pair<const char*, FARPROC>> exports;
    bool available = true;
    bool loaded = false;
};

// Created on first use and not deleted, so handles made from the entries' addresses stay valid
// while static objects are destroyed at exit. Names must be in lower case, since findBuiltin
// compares them with a lowered name.
std::vector<BuiltinModule>& builtins()
{
    static auto* modules = new std::vector<BuiltinModule>{
        { "ksuser.dll",
          { { "KsCreatePin",
              reinterpret_cast<FARPROC> (reinterpret_cast<void*> (&KsCreatePin)) } } },
    };
    return *modules;
}

// Handles obtained from dlopen, used with lock() held. GetModuleFileNameA needs to know them,
// because dlinfo takes only such a handle while dladdr takes an address inside a library.
std::set<HMODULE>& systemHandles()
{
    static auto* handles = new std::set<HMODULE>();
    return *handles;
}

std::string baseName (const std::string& path)
{
    // Both separators count: "C:\Windows\ksuser.dll" gives "ksuser.dll", and a path that ends in a
    // separator gives an empty name.
    const auto slash = path.find_last_of ("/\\");
    return slash == std::string::npos ? path : path.substr (slash + 1);
}

// The directory is ignored and a name without a dot gets ".dll", so "C:\Windows\System32\KSUSER"
// finds "ksuser.dll". The result points into the shared list; hold lock() while its flags are read
// or changed.
BuiltinModule* findBuiltin (const std::string& name)
{
    auto base = lowerCase (baseName (name));
    if (base.find ('.') == std::string::npos)
        base += ".dll";
    for (auto& module : builtins())
        if (base == module.name)
            return &module;
    return nullptr;
}

// Compares addresses and never follows the handle, so null or a handle from dlopen may be passed
// and simply finds nothing.
BuiltinModule* builtinFromHandle (HMODULE handle)
{
    for (auto& module : builtins())
        if (reinterpret_cast<HMODULE> (&module) == handle)
            return &module;
    return nullptr;
}

HMODULE mainProgram()
{
    // Kept in a static so that dlopen runs once and GetModuleFileNameA can recognise the program
    // by comparing pointers.
    static HMODULE handle = reinterpret_cast<HMODULE> (dlopen (nullptr, RTLD_LAZY));
    return handle;
}

/** Whether the file exists but is no executable image: Windows tells that apart from a library
    that is missing (or whose own dependencies are). */
bool isOtherThanALibrary (const char* path)
{
    std::ifstream file (path, std::ios::binary);
    if (!file)
        return false;
    char magic[4] = {};
    file.read (magic, sizeof (magic));
    // A file of fewer than four bytes already fails the count. The literal is in two pieces
    // because "\x7fELF" would take the E as another hexadecimal digit.
    return file.gcount() != sizeof (magic)
           || std::memcmp (magic,
                           "\x7f"
                           "ELF",
                           4)
                  != 0;
}

// A five-character name needs a size of 6. With 5, four characters and a zero are stored and
// `result` is 5; with 6 the name is whole and `result` is 5 too, the length without its zero.
void copyName (const std::string& name, LPSTR buffer, DWORD size, DWORD& result)
{
    // Windows cuts a name that does not fit, terminates it and reports the buffer as full.
    if (size == 0)
    {
        // There is no room even for the zero, so the buffer is left alone; it may be null in this
        // case.
        SetLastError (ERROR_INSUFFICIENT_BUFFER);
        result = 0;
        return;
    }
    if (name.size() >= size)
    {
        std::memcpy (buffer, name.data(), size - 1);
        buffer[size - 1] = 0;
        SetLastError (ERROR_INSUFFICIENT_BUFFER);
        result = size;
        return;
    }
    std::memcpy (buffer, name.c_str(), name.size() + 1);
    result = static_cast<DWORD> (name.size());
}
} // namespace

namespace tarvell::platform::detail
{
bool setBuiltinLibraryAvailable (const std::string& name, bool available)
{
    // Code that already holds the lock, such as SimulatedMachine::reset, calls the Locked form
    // instead.
    std::lock_guard held (lock());
    return setBuiltinLibraryAvailableLocked (name, available);
}

bool setBuiltinLibraryAvailableLocked (const std::string& name, bool available)
{
    auto* module = findBuiltin (name);
    if (module == nullptr)
        return false;
    module->available = available;
    // GetModuleHandleA stops finding the library, but the entry keeps its address, so
    // GetProcAddress still answers a handle given out before. Making the library available again
    // does not load it.
    if (!available)
        module->loaded = false;
    return true;
}
} // namespace tarvell::platform::detail

extern "C"
{
    HMODULE WINAPI LoadLibraryA (LPCSTR lpLibFileName)
    {
        if (lpLibFileName == nullptr || *lpLibFileName == 0)
        {
            SetLastError (ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        {
            std::lock_guard held (lock());
            // Built-in names are looked up before the system's loader is asked, so they never
            // reach dlopen. Loads are not counted: a second one returns the same handle.
            if (auto* module = findBuiltin (lpLibFileName))
            {
                if (!module->available)
                {
                    SetLastError (ERROR_MOD_NOT_FOUND);
                    return nullptr;
                }
                module->loaded = true;
                return reinterpret_cast<HMODULE> (module);
            }
        }
        // Called without the lock, because the library's start-up code runs inside dlopen and may
        // call functions here that take it. RTLD_NOW makes an unresolved function fail the load
        // rather than a later call.
        auto* handle = dlopen (lpLibFileName, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
        {
            // The file itself is examined to choose the code: a text file gives
            // ERROR_BAD_EXE_FORMAT, while an absent path or an ELF file with a missing dependency
            // gives ERROR_MOD_NOT_FOUND.
            SetLastError (isOtherThanALibrary (lpLibFileName) ? ERROR_BAD_EXE_FORMAT
                                                              : ERROR_MOD_NOT_FOUND);
            return nullptr;
        }
        std::lock_guard held (lock());
        systemHandles().insert (reinterpret_cast<HMODULE> (handle));
        return reinterpret_cast<HMODULE> (handle);
    }

    HMODULE WINAPI GetModuleHandleA (LPCSTR lpModuleName)
    {
        if (lpModuleName == nullptr)
            return mainProgram();
        {
            std::lock_guard held (lock());
            if (auto* module = findBuiltin (lpModuleName))
            {
                if (module->loaded)
                    return reinterpret_cast<HMODULE> (module);
                SetLastError (ERROR_MOD_NOT_FOUND);
                return nullptr;
            }
        }
        // Only a library that is loaded already, and without taking a reference to it.
        auto* handle = dlopen (lpModuleName, RTLD_LAZY | RTLD_NOLOAD);
        if (handle == nullptr)
        {
            SetLastError (ERROR_MOD_NOT_FOUND);
            return nullptr;
        }
        // RTLD_NOLOAD still adds a reference when it finds the library; this gives it back, and
        // whoever loaded the library keeps it in memory.
        dlclose (handle);
        std::lock_guard held (lock());
        systemHandles().insert (reinterpret_cast<HMODULE> (handle));
        return reinterpret_cast<HMODULE> (handle);
    }

    FARPROC WINAPI GetProcAddress (HMODULE hModule, LPCSTR lpProcName)
    {
        if (lpProcName == nullptr)
        {
            SetLastError (ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        {
            std::lock_guard held (lock());
            // A built-in handle is no dlopen handle and must not reach dlsym, so an unknown name
            // ends here with an error.
            if (auto* module = builtinFromHandle (hModule))
            {
                // An ordinal is a small number in place of the pointer, which strcmp must not
                // follow.
                if (!IS_INTRESOURCE (lpProcName))
                    for (auto& [name, address] : module->exports)
                        if (std::strcmp (name, lpProcName) == 0)
                            return address;
                SetLastError (ERROR_PROC_NOT_FOUND);
                return nullptr;
            }
        }
        // Shared objects here have no export ordinals.
        if (IS_INTRESOURCE (lpProcName))
        {
            SetLastError (ERROR_PROC_NOT_FOUND);
            return nullptr;
        }
        void* handle = hModule != nullptr ? static_cast<void*> (hModule) : mainProgram();
        dlerror();
        auto* address = dlsym (handle, lpProcName);
        if (address == nullptr)
        {
            SetLastError (ERROR_PROC_NOT_FOUND);
            return nullptr;
        }
        return reinterpret_cast<FARPROC> (address);
    }

    DWORD WINAPI GetModuleFileNameA (HMODULE hModule, LPSTR lpFilename, DWORD nSize)
    {
        if (lpFilename == nullptr && nSize > 0)
        {
            SetLastError (ERROR_INVALID_PARAMETER);
            return 0;
        }
        // The name comes from the first source that fits: the built-in list, the running
        // executable, the link map of a dlopen handle, or the library around an address. Only the
        // shared lists are read under the lock.
        std::string name;
        bool isSystemHandle = false;
        {
            std::lock_guard held (lock());
            if (auto* module = builtinFromHandle (hModule))
                name = module->name;
            isSystemHandle = systemHandles().count (hModule) > 0;
        }

        if (name.empty() && (hModule == nullptr || hModule == mainProgram()))
        {
            char path[4096];
            // readlink writes no terminating zero, so the string is built from the returned
            // length.
            const auto length = readlink ("/proc/self/exe", path, sizeof (path) - 1);
            if (length <= 0)
            {
                SetLastError (ERROR_MOD_NOT_FOUND);
                return 0;
            }
            name.assign (path, static_cast<std::size_t> (length));
        }
        else if (name.empty() && isSystemHandle)
        {
            link_map* map = nullptr;
            if (dlinfo (hModule, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr)
            {
                SetLastError (ERROR_MOD_NOT_FOUND);
                return 0;
            }
            name = map->l_name;
        }
        else if (name.empty())
        {
            // On Windows a module handle is the module's address; any address inside a loaded
            // library names that library here (a library's own start-up code uses this).
            Dl_info info{};
            if (dladdr (reinterpret_cast<void*> (hModule), &info) == 0 || info.dli_fname == nullptr)
            {
                SetLastError (ERROR_MOD_NOT_FOUND);
                return 0;
            }
            name = info.dli_fname;
        }

        DWORD result = 0;
        copyName (name, lpFilename, nSize, result);
        return result;
    }
}

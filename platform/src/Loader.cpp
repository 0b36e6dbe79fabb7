// Dynamic loading over the system's loader. Libraries that belong to Windows itself and that
// system code loads by name ("ksuser.dll") are built into the stand-in.

#include "platform/src/Loader.h"

#include "platform/src/ObjectTable.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <set>
#include <sys/stat.h>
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

/** Reads exactly `size` bytes at `offset`; false when the file holds fewer. */
bool readAt (int descriptor, off_t offset, void* buffer, std::size_t size)
{
    auto* bytes = static_cast<char*> (buffer);
    while (size > 0)
    {
        const auto got = pread (descriptor, bytes, size, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        bytes += got;
        size -= static_cast<std::size_t> (got);
        offset += got;
    }
    return true;
}

/** Whether the open file is a whole shared object of this machine's kind. The system's loader
    maps every segment that the program headers name and touches it: a segment that reaches past
    the end of a file cut short kills the process with SIGBUS instead of failing. */
bool isCompleteImage (int descriptor, std::uint64_t fileSize)
{
#if UINTPTR_MAX > 0xffffffffu
    using Header = Elf64_Ehdr;
    using ProgramHeader = Elf64_Phdr;
    constexpr unsigned char wordSize = ELFCLASS64;
#else
    using Header = Elf32_Ehdr;
    using ProgramHeader = Elf32_Phdr;
    constexpr unsigned char wordSize = ELFCLASS32;
#endif
    Header header{};
    if (fileSize < sizeof (header) || !readAt (descriptor, 0, &header, sizeof (header)))
        return false;
    if (std::memcmp (header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != wordSize
        || header.e_type != ET_DYN || header.e_phentsize != sizeof (ProgramHeader)
        || header.e_phnum == 0 || header.e_phnum == PN_XNUM)
        return false;
    const std::uint64_t tableEnd =
        std::uint64_t (header.e_phoff) + std::uint64_t (header.e_phnum) * sizeof (ProgramHeader);
    if (header.e_phoff < sizeof (header) || tableEnd > fileSize)
        return false;

    bool loadable = false;
    for (unsigned index = 0; index < header.e_phnum; ++index)
    {
        ProgramHeader segment{};
        if (!readAt (descriptor,
                     static_cast<off_t> (header.e_phoff + index * sizeof (ProgramHeader)), &segment,
                     sizeof (segment)))
            return false;
        // Both values come from the file: compare without letting their sum wrap.
        if (std::uint64_t (segment.p_offset) > fileSize
            || std::uint64_t (segment.p_filesz) > fileSize - std::uint64_t (segment.p_offset))
            return false;
        loadable = loadable || segment.p_type == PT_LOAD;
    }
    return loadable;
}

/** Why Windows would refuse to load the file at `path` before looking at its dependencies, or
    ERROR_SUCCESS. Nothing here blocks: a named pipe is refused from its status, never opened. */
DWORD checkImageFile (const char* path)
{
    struct stat status
    {
    };
    if (stat (path, &status) != 0)
        return errno == ENOTDIR ? ERROR_PATH_NOT_FOUND : ERROR_MOD_NOT_FOUND;
    if (S_ISDIR (status.st_mode))
        return ERROR_ACCESS_DENIED;
    if (!S_ISREG (status.st_mode))
        return ERROR_BAD_EXE_FORMAT;

    // Opened without blocking in case the path was replaced by a pipe since the status was read.
    const int descriptor = open (path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_MOD_NOT_FOUND;
    struct stat opened
    {
    };
    const bool complete = fstat (descriptor, &opened) == 0 && S_ISREG (opened.st_mode)
                          && isCompleteImage (descriptor, std::uint64_t (opened.st_size));
    close (descriptor);
    return complete ? ERROR_SUCCESS : ERROR_BAD_EXE_FORMAT;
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
        // A bare name is looked up along the search path by the system's loader, which checks
        // what it finds itself; a path is checked here first.
        if (std::strchr (lpLibFileName, '/') != nullptr)
            if (const auto error = checkImageFile (lpLibFileName); error != ERROR_SUCCESS)
            {
                SetLastError (error);
                return nullptr;
            }
        auto* handle = dlopen (lpLibFileName, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
        {
            // The image was whole, so what failed is finding it or one of its dependencies.
            SetLastError (ERROR_MOD_NOT_FOUND);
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

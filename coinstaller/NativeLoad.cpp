// Elsewhere than on Windows no loader calls DllMain: the library does it itself when it is
// loaded and unloaded, with an address inside it as its module handle, which is what the
// stand-in's GetModuleFileNameA accepts.

#if !defined(_WIN32)

    #include "coinstaller/CoInstaller.h"
    #include "coinstaller/LoadReasons.h"

namespace
{
HINSTANCE ownModule();

__attribute__ ((constructor)) void attachToProcess()
{
    DllMain (ownModule(), DLL_PROCESS_ATTACH, nullptr);
}

__attribute__ ((destructor)) void detachFromProcess()
{
    DllMain (ownModule(), DLL_PROCESS_DETACH, nullptr);
}

HINSTANCE ownModule()
{
    return reinterpret_cast<HINSTANCE> (reinterpret_cast<void*> (&attachToProcess));
}
} // namespace

#endif

/*
 * Counts the heap allocations made on the thread that called start() until stop(), and keeps the
 * return addresses of the first 16384 so that callers() can name the modules they came from. On
 * Linux this file defines malloc, calloc, realloc and memalign itself and passes each call on to
 * the C library's internal function. On Windows, start() rewrites the import slots of every loaded
 * module outside the Windows directory so that the listed allocator imports reach a counting
 * wrapper. Both paths feed noteCaller, which shares one counter and one caller array. Other builds
 * get stubs that count nothing.
 */
#include "AllocationCounter.h"

#include <algorithm>
#include <atomic>
#include <cstddef>

#if QUORVEL_COUNT_ALLOCATIONS && (defined(__linux__) || defined(_WIN32))

namespace
{
// Incremented once for every noted call, and its previous value is the index that call takes in
// firstCallers.
std::atomic<long> allocations { 0 };

// Where the first counted allocations were made, resolved to modules only when asked.
constexpr long keptCallers = 1 << 14;
// 1 << 14 gives 16384 entries; allocations past that are counted but their callers are not kept.
std::atomic<void*> firstCallers[keptCallers] {};

void noteCaller (void* caller)
{
    // fetch_add returns the count before the increment, so the first allocation after start() goes
    // to index 0 and the 16385th to 16384, which is out of range and is not stored.
    const auto index = allocations.fetch_add (1, std::memory_order_relaxed);

    if (index < keptCallers)
        firstCallers[index].store (caller, std::memory_order_relaxed);
}

// Declared here so that callers() can be shared by both platforms; each platform's section defines
// it.
std::string moduleOf (const void* address);
} // namespace

std::vector<std::string> AllocationCounter::callers()
{
    std::vector<std::string> modules;

    // Only filled entries are read: after 20000 allocations the loop stops at 16384, and after 10
    // it stops at 10.
    for (long i = 0; i < std::min (allocations.load(), keptCallers); ++i)
    {
        auto file = moduleOf (firstCallers[i].load());
        // The directory is cut off at the last slash or backslash: "/usr/lib/libfoo.so" becomes
        // "libfoo.so". With no separator, npos + 1 wraps to 0 and the whole name, such as "?", is
        // kept.
        file = file.substr (file.find_last_of ("/\\") + 1);

        // Modules are kept in the order of their first allocation, each once.
        if (std::find (modules.begin(), modules.end(), file) == modules.end())
            modules.push_back (file);
    }

    return modules;
}

#endif

#if defined(__linux__) && QUORVEL_COUNT_ALLOCATIONS

    #include <dlfcn.h>

namespace
{
// thread_local, so only the thread that called start() notes its allocations; the counter itself
// is shared.
thread_local bool counting = false;

std::string moduleOf (const void* address)
{
    Dl_info info {};
    // An address that dladdr cannot place in a loaded object, or one with no file name, is
    // reported as "?".
    return dladdr (address, &info) != 0 && info.dli_fname != nullptr ? info.dli_fname : "?";
}
} // namespace

// The C library's own allocator under its internal names; the process's operator new and the
// plug-in's calls of malloc all come through these.
extern "C"
{
    void* __libc_malloc (std::size_t size);
    void* __libc_calloc (std::size_t count, std::size_t size);
    void* __libc_realloc (void* block, std::size_t size);
    void* __libc_memalign (std::size_t alignment, std::size_t size);

    void* malloc (std::size_t size)
    {
        // The return address is taken inside the replacement, so it points into the code that
        // called malloc.
        if (counting)
            noteCaller (__builtin_return_address (0));

        return __libc_malloc (size);
    }

    void* calloc (std::size_t count, std::size_t size)
    {
        if (counting)
            noteCaller (__builtin_return_address (0));

        return __libc_calloc (count, size);
    }

    void* realloc (void* block, std::size_t size)
    {
        if (counting)
            noteCaller (__builtin_return_address (0));

        return __libc_realloc (block, size);
    }

    void* memalign (std::size_t alignment, std::size_t size)
    {
        if (counting)
            noteCaller (__builtin_return_address (0));

        return __libc_memalign (alignment, size);
    }
}

bool AllocationCounter::available()
{
    return true;
}

void AllocationCounter::start()
{
    // The count is reset before the flag is set, and stop() clears the flag before reading, so
    // neither step's own work is counted.
    allocations = 0;
    counting = true;
}

long AllocationCounter::stop()
{
    counting = false;
    return allocations.load();
}

#elif defined(_WIN32) && QUORVEL_COUNT_ALLOCATIONS

    #include <windows.h>

    #include <tlhelp32.h>

    #include <cstdint>
    #include <cstring>
    #include <cwctype>

namespace
{
// Thread ids are never 0. No thread-local storage here: mingw-w64 emulates it, and its first use
// on a thread allocates.
std::atomic<DWORD> countingThread { 0 };

std::string moduleOf (const void* address)
{
    HMODULE module = nullptr;
    char file[MAX_PATH] = {};

    if (GetModuleHandleExA (GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT, static_cast<const char*> (address), &module))
        GetModuleFileNameA (module, file, MAX_PATH);

    return file[0] != 0 ? file : "?";
}

// Each module calls the allocators through its own import table: the counting functions go into
// those tables and call on to what was there.
enum Allocator
{
    // Each value indexes originals and picks one counted instantiation.
    mallocCall,
    callocCall,
    reallocCall,
    recallocCall,
    alignedMallocCall,
    alignedReallocCall,
    strdupCall,
    wcsdupCall,
    heapAllocCall,
    heapReAllocCall,
    localAllocCall,
    globalAllocCall,
    numAllocators
};

// The function each allocator's import slot held before it was redirected, set once by
// countCallsFrom.
std::atomic<void*> originals[numAllocators] {};

template <Allocator allocator, typename Result, typename... Args>
Result counted (Args... args)
{
    // A relaxed load is enough: only a match with the current thread's id matters, and that thread
    // wrote the id itself.
    if (countingThread.load (std::memory_order_relaxed) == GetCurrentThreadId())
        noteCaller (__builtin_return_address (0));

    // Forwards to the stored original under the exact signature given in imports, so each entry's
    // template arguments must match the real function.
    return reinterpret_cast<Result (*) (Args...)> (originals[allocator].load()) (args...);
}

struct Import
{
    const char* name;
    Allocator allocator;
    void* counting;
};

const Import imports[] = {
    { "malloc", mallocCall, reinterpret_cast<void*> (counted<mallocCall, void*, size_t>) },
    { "calloc", callocCall, reinterpret_cast<void*> (counted<callocCall, void*, size_t, size_t>) },
    { "realloc", reallocCall, reinterpret_cast<void*> (counted<reallocCall, void*, void*, size_t>) },
    { "_recalloc", recallocCall, reinterpret_cast<void*> (counted<recallocCall, void*, void*, size_t, size_t>) },
    { "_aligned_malloc", alignedMallocCall, reinterpret_cast<void*> (counted<alignedMallocCall, void*, size_t, size_t>) },
    { "_aligned_realloc", alignedReallocCall, reinterpret_cast<void*> (counted<alignedReallocCall, void*, void*, size_t, size_t>) },
    { "_strdup", strdupCall, reinterpret_cast<void*> (counted<strdupCall, char*, const char*>) },
    { "_wcsdup", wcsdupCall, reinterpret_cast<void*> (counted<wcsdupCall, wchar_t*, const wchar_t*>) },
    { "HeapAlloc", heapAllocCall, reinterpret_cast<void*> (counted<heapAllocCall, void*, HANDLE, DWORD, SIZE_T>) },
    { "HeapReAlloc", heapReAllocCall, reinterpret_cast<void*> (counted<heapReAllocCall, void*, HANDLE, DWORD, void*, SIZE_T>) },
    { "LocalAlloc", localAllocCall, reinterpret_cast<void*> (counted<localAllocCall, HLOCAL, UINT, SIZE_T>) },
    { "GlobalAlloc", globalAllocCall, reinterpret_cast<void*> (counted<globalAllocCall, HGLOBAL, UINT, SIZE_T>) },
};

// The slot is made writable only for the one write, and its former protection is put back; if
// VirtualProtect fails the slot is left as it was.
void redirect (void** slot, void* function)
{
    DWORD protection = 0;

    if (VirtualProtect (slot, sizeof (*slot), PAGE_READWRITE, &protection))
    {
        *slot = function;
        VirtualProtect (slot, sizeof (*slot), protection, &protection);
    }
}

void countCallsFrom (HMODULE module)
{
    auto* const base = reinterpret_cast<uint8_t*> (module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*> (base);
    // e_lfanew gives the offset of the NT headers from the module's base address.
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*> (base + dos->e_lfanew);
    const auto& directory = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];

    // A module with no import directory has nothing to redirect.
    if (directory.VirtualAddress == 0)
        return;

    for (auto* library = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*> (base + directory.VirtualAddress); library->Name != 0; ++library)
    {
        // Names are read from OriginalFirstThunk when present, because FirstThunk holds the
        // addresses that are rewritten here; otherwise names are read from FirstThunk.
        const auto* names = reinterpret_cast<const IMAGE_THUNK_DATA*> (base + (library->OriginalFirstThunk != 0 ? library->OriginalFirstThunk : library->FirstThunk));
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*> (base + library->FirstThunk);

        for (; names->u1.AddressOfData != 0; ++names, ++slots)
        {
            // Imports by ordinal carry no name to match, so they are skipped.
            if (IMAGE_SNAP_BY_ORDINAL (names->u1.Ordinal))
                continue;

            const auto* name = reinterpret_cast<const char*> (reinterpret_cast<const IMAGE_IMPORT_BY_NAME*> (base + names->u1.AddressOfData)->Name);

            for (const auto& import : imports)
            {
                auto** slot = reinterpret_cast<void**> (&slots->u1.Function);

                // A slot already pointing at the counting function, from an earlier start(), is
                // skipped.
                if (std::strcmp (name, import.name) != 0 || *slot == import.counting)
                    continue;

                void* expected = nullptr;
                // The exchange succeeds only while the entry is null, so the first slot found
                // decides which function every counted call of that allocator goes on to.
                originals[import.allocator].compare_exchange_strong (expected, *slot);
                redirect (slot, import.counting);
            }
        }
    }
}

std::wstring lowerCase (std::wstring text)
{
    for (auto& c : text)
        c = static_cast<wchar_t> (std::towlower (static_cast<wint_t> (c)));

    return text;
}

/** Every module loaded but the system's own: the test host and the plug-in with everything
    linked into them.
*/
void countCallsFromLoadedModules()
{
    wchar_t windows[MAX_PATH] = {};
    GetWindowsDirectoryW (windows, MAX_PATH);
    // Lower-cased so that the prefix test below ignores the case of drive letters and folders.
    const auto system = lowerCase (windows);

    // A snapshot of the current process's modules; if it cannot be taken, nothing is redirected.
    const auto snapshot = CreateToolhelp32Snapshot (TH32CS_SNAPMODULE, 0);

    if (snapshot == INVALID_HANDLE_VALUE)
        return;

    MODULEENTRY32W entry {};
    entry.dwSize = sizeof (entry);

    for (auto more = Module32FirstW (snapshot, &entry); more; more = Module32NextW (snapshot, &entry))
        if (lowerCase (entry.szExePath).rfind (system, 0) != 0)
            countCallsFrom (entry.hModule);

    CloseHandle (snapshot);
}
} // namespace

bool AllocationCounter::available()
{
    return true;
}

void AllocationCounter::start()
{
    // The modules are redirected before the count is reset and the thread is set, so the
    // allocations the scan makes are not counted, and each start() also redirects modules loaded
    // since the last one.
    countCallsFromLoadedModules();
    allocations = 0;
    countingThread = GetCurrentThreadId();
}

long AllocationCounter::stop()
{
    countingThread = 0;
    return allocations.load();
}

#else

// Without counting support, available() is false, and stop() and callers() report nothing.
bool AllocationCounter::available()
{
    return false;
}

void AllocationCounter::start()
{
}

long AllocationCounter::stop()
{
    return 0;
}

std::vector<std::string> AllocationCounter::callers()
{
    return {};
}

#endif

#include "platform/db/IcuLibraries.h"

#include <dlfcn.h>
#include <link.h>

#include <atomic>
#include <string>

// The process's own dlopen comes before the C library's for every library it loads, the engine
// among them (the program exports it, see CMakeLists.txt).

namespace {

std::string_view baseName(std::string_view path) noexcept {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// "libicuuc.so.72.1" -> "libicuuc.so."; empty for a file that is no Unicode library.
std::string_view icuStem(std::string_view file) noexcept {
    const std::string_view name = baseName(file);
    const auto so = name.find(".so.");
    if (!name.starts_with("libicu") || so == std::string_view::npos)
        return {};
    return name.substr(0, so + 4);
}

// The Unicode libraries loaded now, by their file names.
std::vector<std::string> loadedIcu() {
    std::vector<std::string> found;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* out) {
            if (info->dlpi_name && !icuStem(info->dlpi_name).empty())
                static_cast<std::vector<std::string>*>(out)->emplace_back(baseName(info->dlpi_name));
            return 0;
        },
        &found);
    return found;
}

std::atomic<int> g_refused{0};

using Open = void* (*)(const char*, int);

Open next() noexcept {
    static const Open open = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "dlopen"));
    return open;
}

} // namespace

namespace db {

bool otherIcuVersion(std::string_view requested, const std::vector<std::string_view>& loaded) noexcept {
    const std::string_view name = baseName(requested);
    const std::string_view stem = icuStem(name);
    if (stem.empty())
        return false;
    bool sameLibrary = false;
    for (const std::string_view file : loaded) {
        if (icuStem(file) != stem)
            continue;
        sameLibrary = true;
        // "libicuuc.so.72" names "libicuuc.so.72.1"; "libicuuc.so.7" does not.
        if (file == name || (file.starts_with(name) && file[name.size()] == '.'))
            return false;
    }
    return sameLibrary;
}

int icuProbesRefused() noexcept {
    return g_refused.load();
}

bool icuProbesAnswered() noexcept {
    return dlsym(RTLD_DEFAULT, "dlopen") == reinterpret_cast<void*>(&dlopen);
}

} // namespace db

extern "C" {

void* dlopen(const char* file, int mode) {
    if (file && !icuStem(file).empty()) {
        // Read once the engine asks: by then the toolkit's libraries are all loaded.
        static const std::vector<std::string> loaded = loadedIcu();
        const std::vector<std::string_view> names(loaded.begin(), loaded.end());
        // Refused through the C library all the same, under a folder that cannot exist, so that the
        // engine finds the reason where it looks for one.
        if (db::otherIcuVersion(file, names)) {
            ++g_refused;
            return next()((std::string("/dev/null/") + std::string(baseName(file))).c_str(), mode);
        }
    }
    return next()(file, mode);
}

} // extern "C"

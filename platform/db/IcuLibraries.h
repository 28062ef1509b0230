#pragma once

#include <string_view>
#include <vector>

namespace db {

// The embedded engine looks for the Unicode library by trying every version it knows by name,
// newest first, each under several name patterns and in every folder the loader searches: about
// five hundred failed loads before it finds the one installed, each costing the loader a map and an
// unmap of its cache, at every start of every program. The program's toolkit has already loaded
// that library. This process answers "not here" at once for a Unicode library of another version
// while one is loaded, and leaves every other load to the C library. Nothing to call: linking
// platform/db is enough; the function says whether it is in force in this process.
bool icuProbesAnswered() noexcept;

// How many loads this process has answered so.
int icuProbesRefused() noexcept;

// Whether a load of `requested` (a bare name or a path) asks for a Unicode library of another
// version than the ones in `loaded` (the files this process holds): true only when `loaded` holds
// the same library under another version.
bool otherIcuVersion(std::string_view requested, const std::vector<std::string_view>& loaded) noexcept;

} // namespace db

#pragma once

namespace UEmpresas {

// The calculated field of the companies dataset that holds ARCHIVO as this machine opens it (the
// mapping the opening of a company uses), for the company list to show the file the program
// really opens rather than the way the list writes it.
inline constexpr const char* kArchivoLocal = "archivolocal";

} // namespace UEmpresas

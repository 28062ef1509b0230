// The entry of a folder's benchmark program: runs the benchmark named by the first argument.
#include "bench/support/Bancos.h"

#include "platform/interaction/RuntimeFolder.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

namespace {

// Benchmarks register into one name-to-entry map, which main searches to pick what to run. The map
// is built on first call, so a registration made during another file's static initialization finds
// it ready.
std::map<std::string, benchsupport::ProgramaBanco>& Registro() {
    static std::map<std::string, benchsupport::ProgramaBanco> registro;
    return registro;
}

} // namespace

bool benchsupport::RegistrarBanco(const char* nombre, ProgramaBanco programa) {
    // emplace leaves an existing entry untouched and reports false, which is how a duplicate
    // shows.
    if (!Registro().emplace(nombre, programa).second) {
        std::fprintf(stderr, "benchmark %s registered twice\n", nombre);
        std::abort();
    }
    return true;
}

int main(int argc, char** argv) {
    interaction::provideRuntimeFolder();
    const auto& registro = Registro();
    if (argc >= 2) {
        const auto banco = registro.find(argv[1]);
        // With `prog foo 3`, the entry gets argc 2 and argv starting at "foo".
        if (banco != registro.end())
            return banco->second(argc - 1, argv + 1);
        std::fprintf(stderr, "no benchmark named %s\n", argv[1]);
    }
    // Reached with no name or an unknown one; argc can be 0, leaving no argv[0] to print.
    std::fprintf(stderr, "usage: %s NAME [ARGS]; the benchmarks:\n", argc > 0 ? argv[0] : "bench");
    for (const auto& [nombre, programa] : registro)
        std::fprintf(stderr, "  %s\n", nombre.c_str());
    return 2;
}

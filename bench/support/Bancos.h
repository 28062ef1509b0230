#pragma once

// The benchmarks of one folder are one program: each registers its entry under a name, and
// `bench_<folder> NAME [ARGS]` runs it with ARGS (its own name standing as the program's), while the
// program alone lists the names.
namespace benchsupport {

// A benchmark's entry, given the arguments as a program's `main` is.
using ProgramaBanco = int (*)(int argc, char** argv);

// Registers `programa` under `nombre`; a name registered twice stops the program at its start.
bool RegistrarBanco(const char* nombre, ProgramaBanco programa);

} // namespace benchsupport

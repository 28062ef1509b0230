// Our interpreter against Lua 5.4 on the same three algorithms, execution only (both sides
// compile once before timing). Prints each ratio after the benchmarks.

#include "bench/support/Bancos.h"
#include "platform/script/Script.h"

#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace banco_script {

namespace {

struct Program {
    const char* name;
    const char* pascal;
    const char* lua;
};

const Program kPrograms[] = {
    {"integer_loop", "var i, s: Integer; begin s := 0; for i := 1 to 3000000 do s := (s + i * 3) mod 1000003; end.",
     "local s = 0 for i = 1, 3000000 do s = (s + i * 3) % 1000003 end return s"},
    {"string_concat", "var s: String; i: Integer; begin s := ''; for i := 1 to 20000 do s := s + 'x'; end.",
     "local s = '' for i = 1, 20000 do s = s .. 'x' end return s"},
    {"recursive_calls",
     "function Fib(n: Integer): Integer; begin if n < 2 then Result := n else Result := Fib(n - 1) + Fib(n - 2); end;\n"
     "var r: Integer; begin r := Fib(24); end.",
     "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end return fib(24)"},
};

std::map<std::string, double>& seconds() {
    static std::map<std::string, double> m;
    return m;
}

void record(benchmark::State& state, const std::string& key, double elapsed) {
    double perRun = elapsed / double(state.iterations());
    auto& m = seconds();
    if (!m.count(key) || perRun < m[key])
        m[key] = perRun;
}

void scriptRun(benchmark::State& state, const Program& p) {
    script::Script s;
    s.setSource(QString::fromUtf8(p.pascal));
    s.compile();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        s.execute();
    record(state, std::string(p.name) + "/script",
           std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

void luaRun(benchmark::State& state, const Program& p) {
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    if (luaL_loadstring(L, p.lua) != LUA_OK) {
        state.SkipWithError(lua_tostring(L, -1));
        lua_close(L);
        return;
    }
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        lua_pushvalue(L, -1);
        lua_pcall(L, 0, 1, 0);
        lua_pop(L, 1);
    }
    record(state, std::string(p.name) + "/lua",
           std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    lua_close(L);
}

} // namespace

int Ejecutar(int argc, char** argv) {
    for (const Program& p : kPrograms) {
        benchmark::RegisterBenchmark((std::string(p.name) + "/script").c_str(), scriptRun, p)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark((std::string(p.name) + "/lua").c_str(), luaRun, p)->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\nRatio of our interpreter to Lua 5.4 (execution only; goal <= 2.0):\n");
    for (const Program& p : kPrograms) {
        double ours = seconds()[std::string(p.name) + "/script"], lua = seconds()[std::string(p.name) + "/lua"];
        std::printf("  %-16s script %9.3f ms  lua %9.3f ms  ratio %.2f\n", p.name, ours * 1e3, lua * 1e3,
                    lua > 0 ? ours / lua : 0.0);
    }
    return 0;
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("script", Ejecutar);

} // namespace banco_script

// Our interpreter against Lua 5.4 on the same three algorithms, execution only (both sides
// compile once before timing): for each, five rounds alternating, each timing ten executions of
// Lua then ten of ours; the median ratio (at most 2). `bench_script script NAME` runs only the
// algorithm named.

#include "bench/support/Bancos.h"
#include "bench/support/Rondas.h"
#include "platform/script/Script.h"

#include <lua.hpp>

#include <cstdio>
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

// The executions each round times of each side.
constexpr int kVeces = 10;

} // namespace

int Ejecutar(int argc, char** argv) {
    for (const Program& p : kPrograms) {
        if (argc > 1 && std::string(argv[1]) != p.name)
            continue;
        script::Script s;
        s.setSource(QString::fromUtf8(p.pascal));
        s.compile();
        lua_State* L = luaL_newstate();
        luaL_openlibs(L);
        if (luaL_loadstring(L, p.lua) != LUA_OK) {
            std::fprintf(stderr, "%s: %s\n", p.name, lua_tostring(L, -1));
            lua_close(L);
            return 1;
        }
        benchsupport::RondasContra(
            5, "script", 2.0,
            [&] {
                return benchsupport::Segundos([&] {
                    for (int v = 0; v < kVeces; ++v) {
                        lua_pushvalue(L, -1);
                        lua_pcall(L, 0, 1, 0);
                        lua_pop(L, 1);
                    }
                });
            },
            [&] {
                return benchsupport::Segundos([&] {
                    for (int v = 0; v < kVeces; ++v)
                        s.execute();
                });
            },
            false, p.name);
        lua_close(L);
    }
    return 0;
}

[[maybe_unused]] const bool kRegistrado = benchsupport::RegistrarBanco("script", Ejecutar);

} // namespace banco_script

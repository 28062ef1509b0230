#!/usr/bin/env bash
# Runs the check of hand-made file replacements (scripts/reemplazos) on small git trees made here,
# each a sound tree with one file planted, and expects it to pass or to fail naming exactly the
# files that replace a file by hand.
#   ReemplazosTest.sh <scripts/reemplazos> <scratch folder>
set -uo pipefail
source "$(dirname "$0")/juzgar.sh"
comprobacion=$1
trabajo=$2

sano='void f() {\n    // written beside it and renamed over it\n    files::writeReplacing(a, b);\n}\n'

# Each case: name | planted file | its text | tracked (si/no) | the files the failure names,
# space-separated, empty when the check must pass.
casos=(
    "sano|app/U_Dos.cpp|$sano|si|"
    "std_rename|app/U_Dos.cpp|void f() { std::rename(a, b); }\n|si|app/U_Dos.cpp"
    "qfile_rename|console/U_Tres.cpp|void f() { QFile::rename(a, b); }\n|si|console/U_Tres.cpp"
    "qdir_rename|console/U_Tres.cpp|void f() { QDir().rename(a, b); }\n|si|console/U_Tres.cpp"
    "fs_rename|app/U_Dos.h|void f() { std::filesystem::rename(a, b, ec); }\n|si|app/U_Dos.h"
    "savefile|schema/Uno.cpp|void f() { QSaveFile g(p); }\n|si|schema/Uno.cpp"
    "borrar_copiar|app/U_Dos.cpp|void f() {\n    QFile::remove(b);\n    QFile::copy(a, b);\n}\n|si|app/U_Dos.cpp"
    "borrar_lejos|app/U_Dos.cpp|void f() {\n    QFile::remove(b);\n    x();\n    y();\n    z();\n    QFile::copy(a, c);\n}\n|si|"
    "la_rutina|platform/files/ReplaceFile.cpp|void f() { std::rename(a, b); }\n|si|"
    "pruebas|tests/app/DosTest.cpp|void f() { QFile::rename(a, b); }\n|si|"
    "sin_seguir|app/U_Dos.cpp|void f() { std::rename(a, b); }\n|no|"
)

fallos=0
for caso in "${casos[@]}"; do
    IFS='|' read -r nombre ruta texto seguido esperado <<<"$caso"
    raiz="$trabajo/$nombre"
    arbol "$raiz" "$sano"
    plantar "$raiz" "$ruta" "$texto" "$seguido"

    salida=$(bash "$comprobacion" "$raiz" 2>&1)
    juzgar "$nombre" "$esperado" $? "$salida" 's/^  \([^:]*\):.*/\1/p' || fallos=1
done
exit $fallos

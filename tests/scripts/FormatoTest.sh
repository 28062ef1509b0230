#!/usr/bin/env bash
# Runs the format check (scripts/formato) on small git trees made here, each a sound tree under the
# project's .clang-format with one file planted, and expects it to pass or to fail naming exactly
# the badly formatted tracked files.
#   FormatoTest.sh <scripts/formato> <.clang-format> <scratch folder>
set -uo pipefail
source "$(dirname "$0")/juzgar.sh"
comprobacion=$1
estilo=$2
trabajo=$3

bien='int suma(int a, int b) {\n    return a + b;\n}\n'
mal='int  suma( int a,int b ){ return a+b; }\n'

# Each case: name | planted file | its text (bien or mal) | tracked (si/no) | the files the failure
# names, space-separated, empty when the check must pass.
casos=(
    "sano|app/U_Dos.cpp|bien|si|"
    "cpp_mal|app/U_Dos.cpp|mal|si|app/U_Dos.cpp"
    "cabecera_mal|posting/U_Tres.h|mal|si|posting/U_Tres.h"
    "sin_seguir|app/U_Dos.cpp|mal|no|"
    "otro_tipo|notas.txt|mal|si|"
)

fallos=0
for caso in "${casos[@]}"; do
    IFS='|' read -r nombre ruta texto seguido esperado <<<"$caso"
    raiz="$trabajo/$nombre"
    arbol "$raiz" "$bien" "$estilo"
    if [ "$texto" = bien ]; then plantar "$raiz" "$ruta" "$bien" "$seguido"; else plantar "$raiz" "$ruta" "$mal" "$seguido"; fi

    salida=$(bash "$comprobacion" "$raiz" 2>&1)
    juzgar "$nombre" "$esperado" $? "$salida" 's/^  //p' || fallos=1
done
exit $fallos

#!/usr/bin/env bash
# Runs the format check (scripts/formato) on small git trees made here, each a sound tree under the
# project's .clang-format with one file planted, and expects it to pass or to fail naming exactly
# the badly formatted tracked files.
#   FormatoTest.sh <scripts/formato> <.clang-format> <scratch folder>
set -uo pipefail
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
    rm -rf "$raiz"
    mkdir -p "$raiz/app" "$(dirname "$raiz/$ruta")"
    cp "$estilo" "$raiz/.clang-format"
    printf "$bien" >"$raiz/app/U_Uno.cpp"
    git -C "$raiz" init -q
    git -C "$raiz" add .clang-format app/U_Uno.cpp
    if [ "$texto" = bien ]; then printf "$bien" >"$raiz/$ruta"; else printf "$mal" >"$raiz/$ruta"; fi
    [ "$seguido" = si ] && git -C "$raiz" add "$ruta"

    salida=$(bash "$comprobacion" "$raiz" 2>&1)
    resultado=$?
    if [ -z "$esperado" ]; then
        if [ "$resultado" -ne 0 ] || [ -n "$salida" ]; then
            echo "$nombre: the sound tree was refused ($resultado):"
            echo "$salida"
            fallos=1
        fi
        continue
    fi
    if [ "$resultado" -ne 1 ]; then
        echo "$nombre: the planted file passed ($resultado): $salida"
        fallos=1
        continue
    fi
    nombrados=$(sed -n 's/^  //p' <<<"$salida" | sort | tr '\n' ' ' | sed 's/ $//')
    if [ "$nombrados" != "$esperado" ]; then
        echo "$nombre: the failure names \"$nombrados\", not \"$esperado\":"
        echo "$salida"
        fallos=1
    fi
done
exit $fallos

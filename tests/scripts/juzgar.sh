# Judges one run of a tree check on a planted tree; sourced by the tests of the checks.
#   juzgar <case> <expected files, space-separated; empty: the check must pass quietly> <exit status>
#          <output> <sed expression giving a named file per output line>
# Prints what went wrong and returns 1; returns 0 when the run is as expected.
juzgar() {
    local nombre=$1 esperado=$2 resultado=$3 salida=$4 extraer=$5 nombrados
    if [ -z "$esperado" ]; then
        if [ "$resultado" -ne 0 ] || [ -n "$salida" ]; then
            echo "$nombre: the sound tree was refused ($resultado):"
            echo "$salida"
            return 1
        fi
        return 0
    fi
    if [ "$resultado" -ne 1 ]; then
        echo "$nombre: the planted file passed ($resultado): $salida"
        return 1
    fi
    nombrados=$(sed -n "$extraer" <<<"$salida" | sort -u | tr '\n' ' ' | sed 's/ $//')
    if [ "$nombrados" != "$esperado" ]; then
        echo "$nombre: the failure names \"$nombrados\", not \"$esperado\":"
        echo "$salida"
        return 1
    fi
}

# Makes the git tree `raiz` anew with app/U_Uno.cpp holding `texto` (a printf format) and the files
# named after it copied into its root, all tracked.
arbol() {
    local raiz=$1 texto=$2 archivo
    shift 2
    rm -rf "$raiz"
    mkdir -p "$raiz/app"
    printf "$texto" >"$raiz/app/U_Uno.cpp"
    git -C "$raiz" init -q
    git -C "$raiz" add app/U_Uno.cpp
    for archivo in "$@"; do
        cp "$archivo" "$raiz/"
        git -C "$raiz" add "$(basename "$archivo")"
    done
}

# Puts `texto` (a printf format) at `ruta` of the tree `raiz`, tracked when `seguido` is si.
plantar() {
    local raiz=$1 ruta=$2 texto=$3 seguido=$4
    mkdir -p "$(dirname "$raiz/$ruta")"
    printf "$texto" >"$raiz/$ruta"
    if [ "$seguido" = si ]; then
        git -C "$raiz" add "$ruta"
    fi
}

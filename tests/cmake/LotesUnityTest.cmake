# Checks how many sources a unity batch holds (cmake/LotesUnity.cmake): batches filled in order,
# as CMake fills them, for a table of targets and for every size up to 120 sources.
#
#   cmake -DLOTES=<cmake/LotesUnity.cmake> -P LotesUnityTest.cmake

cmake_minimum_required(VERSION 3.25)
include("${LOTES}")

set(fallos "")

# The batches of a target of `cuantas` sources, as a list of their sizes.
function(lotes_de cuantas sin_optimizar salida)
    bienor_lote_de(${cuantas} ${sin_optimizar} lote)
    set(tamanos "")
    set(resto ${cuantas})
    while(resto GREATER 0)
        if(resto LESS lote)
            list(APPEND tamanos ${resto})
        else()
            list(APPEND tamanos ${lote})
        endif()
        math(EXPR resto "${resto} - ${lote}")
    endwhile()
    set(${salida} "${tamanos}" PARENT_SCOPE)
endfunction()

# Each case: sources | compiled without optimisation | the batches' sizes.
set(casos
    "5|TRUE|5"
    "8|TRUE|8"
    "9|TRUE|5,4"
    "17|TRUE|9,8"
    "41|TRUE|21,20"
    "48|TRUE|24,24"
    "49|TRUE|17,17,15"
    "72|TRUE|24,24,24"
    "5|FALSE|5"
    "9|FALSE|9"
    "16|FALSE|16"
    "17|FALSE|9,8"
    "55|FALSE|14,14,14,13"
    "61|FALSE|16,16,16,13")
foreach(caso IN LISTS casos)
    string(REPLACE "|" ";" partes "${caso}")
    list(GET partes 0 cuantas)
    list(GET partes 1 sin_optimizar)
    list(GET partes 2 esperados)
    string(REPLACE "," ";" esperados "${esperados}")
    lotes_de(${cuantas} ${sin_optimizar} tamanos)
    if(NOT tamanos STREQUAL esperados)
        string(REPLACE ";" "," tamanos "${tamanos}")
        list(GET partes 2 esperados)
        list(APPEND fallos "${cuantas} sources (without optimisation: ${sin_optimizar}): batches ${tamanos}, expected ${esperados}")
    endif()
endforeach()

# For every size of a library and of a test program: no batch above the largest, a test program
# in two batches at least once it has more sources than BIENOR_UNITY_PARTIR, no more batches than
# the largest allows, and no batch less than half another (no small batch left over at the end).
foreach(sin_optimizar IN ITEMS FALSE TRUE)
    if(sin_optimizar)
        set(limite ${BIENOR_UNITY_LOTE_SIN_OPTIMIZAR})
    else()
        set(limite ${BIENOR_UNITY_LOTE})
    endif()
    foreach(cuantas RANGE 1 120)
        lotes_de(${cuantas} ${sin_optimizar} tamanos)
        list(LENGTH tamanos cuantos)
        math(EXPR minimo "(${cuantas} + ${limite} - 1) / ${limite}")
        if(sin_optimizar AND cuantas GREATER BIENOR_UNITY_PARTIR AND minimo LESS 2)
            set(minimo 2)
        endif()
        list(GET tamanos 0 mayor)
        list(GET tamanos -1 menor)
        math(EXPR doble_menor "2 * ${menor}")
        if(NOT cuantos EQUAL minimo OR mayor GREATER limite OR doble_menor LESS mayor)
            string(REPLACE ";" "," tamanos "${tamanos}")
            list(APPEND fallos "${cuantas} sources (without optimisation: ${sin_optimizar}): batches ${tamanos}, expected ${minimo} even batches of at most ${limite}")
        endif()
    endforeach()
endforeach()

if(fallos)
    list(JOIN fallos "\n" texto)
    message(FATAL_ERROR "${texto}")
endif()

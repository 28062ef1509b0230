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
    "9|FALSE|8,1"
    "55|FALSE|8,8,8,8,8,8,7")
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

# For every size of a test program: no batch above the largest, two batches at least once it has
# more sources than a library's batch, no more batches than the largest allows, and no batch
# less than half another (no small batch left over at the end).
foreach(cuantas RANGE 1 120)
    lotes_de(${cuantas} TRUE tamanos)
    list(LENGTH tamanos cuantos)
    math(EXPR minimo "(${cuantas} + ${BIENOR_UNITY_LOTE_SIN_OPTIMIZAR} - 1) / ${BIENOR_UNITY_LOTE_SIN_OPTIMIZAR}")
    if(cuantas GREATER BIENOR_UNITY_LOTE AND minimo LESS 2)
        set(minimo 2)
    endif()
    list(GET tamanos 0 mayor)
    list(GET tamanos -1 menor)
    math(EXPR doble_menor "2 * ${menor}")
    if(NOT cuantos EQUAL minimo OR mayor GREATER BIENOR_UNITY_LOTE_SIN_OPTIMIZAR OR doble_menor LESS mayor)
        string(REPLACE ";" "," tamanos "${tamanos}")
        list(APPEND fallos "${cuantas} sources: batches ${tamanos}, expected ${minimo} even batches of at most ${BIENOR_UNITY_LOTE_SIN_OPTIMIZAR}")
    endif()
endforeach()

if(fallos)
    list(JOIN fallos "\n" texto)
    message(FATAL_ERROR "${texto}")
endif()

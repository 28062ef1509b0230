# How many sources a unity batch holds, apart from the rest of cmake/Compilacion.cmake so that a
# script can check it (tests/cmake/LotesUnityTest.cmake).
#
# Every batch pays once for what its precompiled header holds: g++ loads the whole header and
# instantiates, at the batch's end, every template that the header's inline code uses, about 8 s
# of a library's batch and 12 s of a test program's, while a source costs 2 to 3 s on average.
# A library keeps batches of BIENOR_UNITY_LOTE. The code compiled without optimisation (test
# programs, benchmarks) has the larger batches that pay for their header: a target's sources are
# split evenly into as few batches of at most BIENOR_UNITY_LOTE_SIN_OPTIMIZAR as hold them, and
# two at least once it has more than BIENOR_UNITY_LOTE, so that a change to one test file never
# rebuilds its whole program.

set(BIENOR_UNITY_LOTE 8)
set(BIENOR_UNITY_LOTE_SIN_OPTIMIZAR 24)

# The sources per batch of a target of `cuantas` sources; `sin_optimizar` for the code compiled
# without optimisation.
function(bienor_lote_de cuantas sin_optimizar salida)
    if(NOT sin_optimizar OR cuantas LESS_EQUAL BIENOR_UNITY_LOTE)
        set(${salida} ${BIENOR_UNITY_LOTE} PARENT_SCOPE)
        return()
    endif()
    math(EXPR lotes "(${cuantas} + ${BIENOR_UNITY_LOTE_SIN_OPTIMIZAR} - 1) / ${BIENOR_UNITY_LOTE_SIN_OPTIMIZAR}")
    if(lotes LESS 2)
        set(lotes 2)
    endif()
    math(EXPR lote "(${cuantas} + ${lotes} - 1) / ${lotes}")
    set(${salida} ${lote} PARENT_SCOPE)
endfunction()

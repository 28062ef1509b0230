# How many sources a unity batch holds, apart from the rest of cmake/Compilacion.cmake so that a
# script can check it (tests/cmake/LotesUnityTest.cmake).
#
# Every batch pays once for what its precompiled header holds: g++ loads the whole header and
# instantiates, at the batch's end, every template that the header's inline code uses (about 1 s
# of a library's batch and 2.5 s of a test program's), and it generates the inline code the batch's
# sources share once per batch. A target's sources are split evenly into as few batches as hold
# them: at most BIENOR_UNITY_LOTE for a library or program, at most BIENOR_UNITY_LOTE_SIN_OPTIMIZAR
# for the code compiled without optimisation (test programs, benchmarks), which has two batches at
# least once it has more than BIENOR_UNITY_PARTIR sources, so that a change to one test file never
# rebuilds its whole program.

set(BIENOR_UNITY_LOTE 16)
set(BIENOR_UNITY_LOTE_SIN_OPTIMIZAR 24)
set(BIENOR_UNITY_PARTIR 8)

# The sources per batch of a target of `cuantas` sources; `sin_optimizar` for the code compiled
# without optimisation.
function(bienor_lote_de cuantas sin_optimizar salida)
    if(sin_optimizar)
        set(mayor ${BIENOR_UNITY_LOTE_SIN_OPTIMIZAR})
    else()
        set(mayor ${BIENOR_UNITY_LOTE})
    endif()
    math(EXPR lotes "(${cuantas} + ${mayor} - 1) / ${mayor}")
    if(sin_optimizar AND cuantas GREATER BIENOR_UNITY_PARTIR AND lotes LESS 2)
        set(lotes 2)
    endif()
    if(lotes LESS 1)
        set(lotes 1)
    endif()
    math(EXPR lote "(${cuantas} + ${lotes} - 1) / ${lotes}")
    set(${salida} ${lote} PARENT_SCOPE)
endfunction()

# Runs the one-way dependency check on small trees made here, each a sound tree with one file
# planted, and expects it to pass or to fail naming the file and the include.
#
#   cmake -DCOMPROBACION=<cmake/Dependencias.cmake> -DTRABAJO=<scratch folder> -P DependenciasTest.cmake

cmake_minimum_required(VERSION 3.25)

# The sound tree: shared units that include each other and platform/, and the program, which
# includes the domain folders.
set(sano
    "app/U_Uno.h|#include \"app/U_Dos.h\"\n#include \"platform/db/Statement.h\"\n"
    "app/U_Dos.cpp|#include <QString>\n#include \"schema/Structure.h\"\n"
    "app/Bienor.cpp|#include \"posting/U_GlobalAC.h\"\n#include \"scripting/U_HostEventos.h\"\n"
    "platform/db/Statement.cpp|#include \"platform/db/Statement.h\"\n#include \"platform/text/Win1252.h\"\n")

# Each case: name | planted file | its text | empty to pass, else the text the failure names.
set(casos
    "sano|app/U_Tres.cpp|#include \"app/U_Uno.h\"\n|"
    "comentado|app/U_Tres.cpp|// #include \"posting/U_GlobalAC.h\"\n|"
    "parecido|app/U_Tres.cpp|#include \"app/posting.h\"\n#include \"postings/U_X.h\"\n|"
    "app_posting|app/U_Tres.h|#include \"posting/U_GlobalAC.h\"\n|app/U_Tres.h: includes posting/U_GlobalAC.h"
    "app_espacios|app/U_Tres.cpp|  #  include <reports/U_Informe.h>\n|app/U_Tres.cpp: includes reports/U_Informe.h"
    "app_migracion|app/U_Tres.cpp|#include \"migration/U_Pontel.h\"\n|app/U_Tres.cpp: includes migration/U_Pontel.h"
    "platform_dominio|platform/ui/Grid.cpp|#include \"catalogs/U_Zonas.h\"\n|platform/ui/Grid.cpp: includes catalogs/U_Zonas.h"
    "platform_app|platform/data/Field.h|#include \"app/U_GlobalC.h\"\n|platform/data/Field.h: includes app/U_GlobalC.h")

function(escribir raiz entrada)
    string(FIND "${entrada}" "|" corte)
    string(SUBSTRING "${entrada}" 0 ${corte} ruta)
    math(EXPR corte "${corte} + 1")
    string(SUBSTRING "${entrada}" ${corte} -1 texto)
    string(REPLACE "\\n" "\n" texto "${texto}")
    file(WRITE "${raiz}/${ruta}" "${texto}")
endfunction()

set(fallos "")
foreach(caso IN LISTS casos)
    string(REPLACE "|" ";" partes "${caso}")
    list(GET partes 0 nombre)
    list(GET partes 1 ruta)
    list(GET partes 2 texto)
    list(LENGTH partes n)
    set(esperado "")
    if(n GREATER 3)
        list(GET partes 3 esperado)
    endif()

    set(raiz "${TRABAJO}/${nombre}")
    file(REMOVE_RECURSE "${raiz}")
    foreach(entrada IN LISTS sano)
        escribir("${raiz}" "${entrada}")
    endforeach()
    escribir("${raiz}" "${ruta}|${texto}")

    execute_process(COMMAND "${CMAKE_COMMAND}" "-DRAIZ=${raiz}" -P "${COMPROBACION}"
                    RESULT_VARIABLE resultado OUTPUT_VARIABLE salida ERROR_VARIABLE salida)
    if(esperado STREQUAL "")
        if(NOT resultado EQUAL 0)
            string(APPEND fallos "\n${nombre}: the sound tree was refused:\n${salida}")
        endif()
    elseif(resultado EQUAL 0)
        string(APPEND fallos "\n${nombre}: the planted include passed")
    else()
        string(FIND "${salida}" "${esperado}" donde)
        if(donde EQUAL -1)
            string(APPEND fallos "\n${nombre}: the failure does not name \"${esperado}\":\n${salida}")
        endif()
    endif()
endforeach()

if(NOT fallos STREQUAL "")
    message(FATAL_ERROR "${fallos}")
endif()

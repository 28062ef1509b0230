# Runs the one-way dependency check on small trees made here, each a sound tree with one file
# planted, and expects it to pass or to fail naming the file and the include.
#
#   cmake -DCOMPROBACION=<cmake/Dependencias.cmake> -DTRABAJO=<scratch folder> -P DependenciasTest.cmake

cmake_minimum_required(VERSION 3.25)

# The sound tree: shared units that include each other one way and platform/, the program, which
# includes the domain folders, and units of a domain folder including each other one way:
# U_Uno -> U_Dos -> U_Tres, and U_Uno -> U_Tres, and one in a subfolder including another.
set(sano
    "app/U_Uno.h|#include \"app/U_Dos.h\"\n#include \"platform/db/Statement.h\"\n"
    "app/U_Dos.cpp|#include <QString>\n#include \"schema/Structure.h\"\n"
    "app/Bienor.cpp|#include \"posting/U_GlobalAC.h\"\n#include \"scripting/U_HostEventos.h\"\n"
    "platform/db/Statement.cpp|#include \"platform/db/Statement.h\"\n#include \"platform/text/Win1252.h\"\n"
    "documents/U_Uno.h|#include \"documents/U_Tres.h\"\n"
    "documents/U_Uno.cpp|#include \"documents/U_Uno.h\"\n#include \"documents/U_Dos.h\"\n"
    "documents/U_Dos.h|#include <QString>\n"
    "documents/U_Dos.cpp|#include \"documents/U_Dos.h\"\n#include \"documents/U_Tres.h\"\n"
    "documents/U_Tres.h|#include \"posting/U_GlobalAC.h\"\n"
    "posting/U_GlobalAC.h|#include \"documents/U_Dos.h\"\n"
    "register/b/U_B.h|#include \"register/a/U_A.h\"\n")

# Each case: name | planted file | its text | empty to pass, else the text the failure names.
set(casos
    "sano|app/U_Tres.cpp|#include \"app/U_Uno.h\"\n|"
    "comentado|app/U_Tres.cpp|// #include \"posting/U_GlobalAC.h\"\n|"
    "parecido|app/U_Tres.cpp|#include \"app/posting.h\"\n#include \"postings/U_X.h\"\n|"
    "app_posting|app/U_Tres.h|#include \"posting/U_GlobalAC.h\"\n|app/U_Tres.h: includes posting/U_GlobalAC.h"
    "app_espacios|app/U_Tres.cpp|  #  include <reports/U_Informe.h>\n|app/U_Tres.cpp: includes reports/U_Informe.h"
    "app_migracion|app/U_Tres.cpp|#include \"migration/U_Pontel.h\"\n|app/U_Tres.cpp: includes migration/U_Pontel.h"
    "platform_dominio|platform/ui/Grid.cpp|#include \"catalogs/U_Zonas.h\"\n|platform/ui/Grid.cpp: includes catalogs/U_Zonas.h"
    "platform_app|platform/data/Field.h|#include \"app/U_GlobalC.h\"\n|platform/data/Field.h: includes app/U_GlobalC.h"
    "rombo|documents/U_Cuatro.cpp|#include \"documents/U_Uno.h\"\n#include \"documents/U_Tres.h\"\n|"
    "entre_carpetas|posting/U_GlobalAC.cpp|#include \"documents/U_Uno.h\"\n|"
    "ciclo_directo|documents/U_Dos.h|#include \"documents/U_Uno.h\"\n|in documents/: documents/U_Dos -> documents/U_Uno -> documents/U_Dos"
    "ciclo_fuentes|documents/U_Tres.cpp|#include \"documents/U_Tres.h\"\n#include \"documents/U_Dos.h\"\n|in documents/: documents/U_Dos -> documents/U_Tres -> documents/U_Dos"
    "ciclo_largo|documents/U_Tres.cpp|#include \"documents/U_Uno.h\"\n|in documents/: documents/U_Dos -> documents/U_Tres -> documents/U_Uno -> documents/U_Dos"
    "ciclo_subcarpeta|register/a/U_A.cpp|#include \"register/b/U_B.h\"\n|in register/: register/a/U_A -> register/b/U_B -> register/a/U_A"
    "ciclo_app|app/U_Dos.cpp|#include \"app/U_Uno.h\"\n|in app/: app/U_Dos -> app/U_Uno -> app/U_Dos"
    "ciclo_capas|platform/text/Win1252.cpp|#include \"platform/db/Statement.h\"\n|in platform/: platform/db/Statement -> platform/text/Win1252 -> platform/db/Statement"
    "programa_incluye_app|app/Bienor.cpp|#include \"app/U_Uno.h\"\n#include \"app/U_Dos.h\"\n|")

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

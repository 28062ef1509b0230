# Checks that the includes of the source tree point one way: the shared units (app/ but for the
# program's app/Bienor.cpp, and platform/) include no header of a domain folder, and platform/
# includes nothing of app/.
#
#   cmake -DRAIZ=<root of the tree> -P cmake/Dependencias.cmake
#
# Ends with an error naming every offending file and include; quiet when the tree is sound.

cmake_minimum_required(VERSION 3.25)

if(NOT DEFINED RAIZ OR NOT IS_DIRECTORY "${RAIZ}")
    message(FATAL_ERROR "Dependencias.cmake: RAIZ must name the root of the source tree")
endif()

set(dominio catalogs register documents posting purchases reports operations scripting exchange console migration)
list(JOIN dominio "|" dominio_regex)
set(programas app/Bienor.cpp)

# The header an include line names, or empty for a line that is not an include.
function(incluido linea salida)
    if(linea MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
        set(${salida} "${CMAKE_MATCH_1}" PARENT_SCOPE)
    else()
        set(${salida} "" PARENT_SCOPE)
    endif()
endfunction()

set(faltas "")
foreach(carpeta app platform)
    file(GLOB_RECURSE archivos RELATIVE "${RAIZ}" "${RAIZ}/${carpeta}/*.h" "${RAIZ}/${carpeta}/*.hpp"
         "${RAIZ}/${carpeta}/*.cpp" "${RAIZ}/${carpeta}/*.cc")
    list(SORT archivos)
    foreach(archivo IN LISTS archivos)
        if(archivo IN_LIST programas)
            continue()
        endif()
        file(STRINGS "${RAIZ}/${archivo}" lineas REGEX "^[ \t]*#[ \t]*include")
        foreach(linea IN LISTS lineas)
            incluido("${linea}" cabecera)
            if(cabecera MATCHES "^(${dominio_regex})/")
                string(APPEND faltas "\n  ${archivo}: includes ${cabecera} (a domain folder)")
            elseif(carpeta STREQUAL "platform" AND cabecera MATCHES "^app/")
                string(APPEND faltas "\n  ${archivo}: includes ${cabecera} (platform/ includes nothing of app/)")
            endif()
        endforeach()
    endforeach()
endforeach()

if(NOT faltas STREQUAL "")
    message(FATAL_ERROR "Includes against the one-way dependencies:${faltas}")
endif()

# How every target of the tree is compiled and linked, applied once at the end of the root
# CMakeLists.txt to every target the folders made, so that a folder adds its sources and links and
# nothing else:
#
#   - precompiled headers, one per kind of target, each built once and reused by every target of
#     its kind: the libraries free of Qt Widgets (Qt Core and the standard library), the window
#     libraries and programs (also Qt Widgets), the test programs and their support (also
#     GoogleTest, QTest and the test support headers);
#   - unity builds in small batches, so that a change to one file recompiles only its batch;
#   - the code that only drives the libraries (the test programs, their support, the benchmarks)
#     compiled without optimisation, with precompiled headers of its own;
#   - moc handed only this tree's include folders;
#   - line tables only as debug information (enough for a backtrace), the optimiser's lighter level
#     and the LLVM linker where it is installed.
#
# BIENOR_UNITY=OFF or CMAKE_DISABLE_PRECOMPILE_HEADERS=ON build every file on its own, as a check
# that each file includes what it uses.

option(BIENOR_UNITY "compile the targets' sources in small batches" ON)
# Sources per batch: see cmake/LotesUnity.cmake.
include("${CMAKE_CURRENT_LIST_DIR}/LotesUnity.cmake")
# Units compiled on their own: each keeps a file-local helper (in an anonymous namespace) under a
# name that another unit of its target keeps too. A unit added to a target must not reuse a name
# that another unit of the target keeps file-local; none is kept apart at present.
set(BIENOR_UNITY_APARTE)

# Debug information: line tables and function names, no variables or types.
add_compile_options($<$<CONFIG:RelWithDebInfo>:-g1>)
# The build of the README's two commands optimises the libraries and programs at -O1: g++ spends a
# quarter less on them than at -O2, while what the benchmarks time, which waits mostly on the
# database, runs 1 to 8 % slower. A Release build keeps full optimisation.
add_compile_options($<$<CONFIG:RelWithDebInfo>:-O1>)

find_program(BIENOR_LLD ld.lld)
if(BIENOR_LLD)
    add_link_options(-fuse-ld=lld)
endif()

set(BIENOR_PCH_NUCLEO
    <QByteArray> <QCoreApplication> <QDate> <QDateTime> <QDir> <QEvent> <QFile> <QFileInfo> <QHash>
    <QList> <QMap> <QObject> <QPair> <QRegularExpression> <QSet> <QString> <QStringList> <QVariant>
    <QVariantList> <QVariantMap> <algorithm> <array> <cmath> <functional> <map> <memory> <optional>
    <stdexcept> <string> <utility> <vector>)
set(BIENOR_PCH_VENTANAS
    ${BIENOR_PCH_NUCLEO}
    <QAction> <QApplication> <QCheckBox> <QComboBox> <QDialog> <QFont> <QFormLayout> <QGridLayout>
    <QGroupBox> <QHBoxLayout> <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit> <QMenu> <QPainter>
    <QPlainTextEdit> <QPointer> <QPushButton> <QRadioButton> <QShowEvent> <QStyle> <QTabWidget>
    <QTableView> <QTimer> <QToolButton> <QVBoxLayout> <QWidget>)
# The tests' header holds no header of this tree that includes another of it: a precompiled header
# fetched from the compiler cache would otherwise carry an earlier copy of a class that the test's
# own include then defines again.
set(BIENOR_PCH_PRUEBAS
    ${BIENOR_PCH_VENTANAS}
    <QProcess> <QSignalSpy> <QTemporaryDir> <QTest> <gtest/gtest.h> "tests/support/QtPrinters.h")

# moc reads the headers that a class's header includes only for their macros and for the headers
# Qt asks it to include in what it writes. Those of Qt and the system change nothing of what it
# writes for this tree's classes (the generated code includes the class's own header, which
# includes what it needs), and reading them was nearly all of its time: two seconds a header.
# Every target's moc is handed only the include folders inside the tree and the build folder.
function(bienor_moc_del_arbol salida)
    get_target_property(moc Qt6::moc IMPORTED_LOCATION)
    set(guion "${CMAKE_BINARY_DIR}/moc-del-arbol")
    configure_file("${CMAKE_SOURCE_DIR}/cmake/MocDelArbol.sh.in" "${guion}" @ONLY
                   FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                    WORLD_READ WORLD_EXECUTE)
    set(${salida} "${guion}" PARENT_SCOPE)
endfunction()

# Whether `objetivo` only drives the libraries: a target of tests/ or bench/.
function(bienor_sin_optimizar objetivo salida)
    get_target_property(carpeta ${objetivo} SOURCE_DIR)
    file(RELATIVE_PATH relativa "${CMAKE_SOURCE_DIR}" "${carpeta}")
    if(relativa MATCHES "^(tests|bench)(/|$)")
        set(${salida} TRUE PARENT_SCOPE)
    else()
        set(${salida} FALSE PARENT_SCOPE)
    endif()
endfunction()

# The sources per unity batch of `objetivo`.
function(bienor_lote objetivo sin_optimizar salida)
    get_target_property(fuentes ${objetivo} SOURCES)
    list(FILTER fuentes INCLUDE REGEX "\\.cpp$")
    list(LENGTH fuentes cuantas)
    bienor_lote_de(${cuantas} ${sin_optimizar} lote)
    set(${salida} ${lote} PARENT_SCOPE)
endfunction()

# The targets of this tree in `carpeta` and below.
function(bienor_objetivos carpeta salida)
    get_property(objetivos DIRECTORY "${carpeta}" PROPERTY BUILDSYSTEM_TARGETS)
    get_property(subcarpetas DIRECTORY "${carpeta}" PROPERTY SUBDIRECTORIES)
    foreach(sub IN LISTS subcarpetas)
        bienor_objetivos("${sub}" de_sub)
        list(APPEND objetivos ${de_sub})
    endforeach()
    set(${salida} ${objetivos} PARENT_SCOPE)
endfunction()

# What `objetivo` compiles against: itself, the targets of this tree it links for compiling
# (not those linked only), and the imported targets these name, not looked into further.
function(bienor_usos objetivo salida)
    set(usos "")
    set(pendientes ${objetivo})
    while(pendientes)
        list(POP_FRONT pendientes actual)
        if(actual IN_LIST usos OR actual MATCHES "^\\$<")
            continue()
        endif()
        list(APPEND usos ${actual})
        if(NOT TARGET "${actual}")
            continue()
        endif()
        get_target_property(importado ${actual} IMPORTED)
        if(importado)
            continue()
        endif()
        get_target_property(tipo ${actual} TYPE)
        set(enlaces "")
        if(actual STREQUAL objetivo AND NOT tipo STREQUAL "INTERFACE_LIBRARY")
            get_target_property(enlaces ${actual} LINK_LIBRARIES)
        else()
            get_target_property(enlaces ${actual} INTERFACE_LINK_LIBRARIES)
        endif()
        if(enlaces)
            list(APPEND pendientes ${enlaces})
        endif()
    endwhile()
    set(${salida} ${usos} PARENT_SCOPE)
endfunction()

# The kind of `objetivo` for its precompiled header (PRUEBAS, VENTANAS, NUCLEO), or empty for a
# target that compiles nothing of Qt.
function(bienor_clase objetivo salida)
    bienor_usos(${objetivo} usos)
    set(clase "")
    if(usos MATCHES "(^|;)GTest::")
        set(clase PRUEBAS)
    elseif("Qt6::Widgets" IN_LIST usos)
        set(clase VENTANAS)
    elseif("Qt6::Core" IN_LIST usos)
        set(clase NUCLEO)
    endif()
    set(${salida} "${clase}" PARENT_SCOPE)
endfunction()

# A test target compiles with QTest's settings, as its precompiled header does. QTest names each
# target's own folders in two macros, used only by its QTEST_MAIN and QFINDTESTDATA (the tests have
# their own main and find their data through the test support): left undefined, one header serves
# every folder.
function(bienor_como_pch_pruebas objetivo)
    target_link_libraries(${objetivo} PRIVATE Qt6::Test)
    target_compile_options(${objetivo} PRIVATE -UQT_TESTCASE_BUILDDIR -UQT_TESTCASE_SOURCEDIR)
endfunction()

# The target that builds the precompiled header of `clase`, made the first time it is asked for;
# `sin_optimizar` for the code compiled without optimisation (a header built with it serves only
# such code).
function(bienor_fuente_pch clase sin_optimizar salida)
    string(TOLOWER "bienor_pch_${clase}" nombre)
    if(sin_optimizar)
        string(APPEND nombre "_sin_optimizar")
    endif()
    if(NOT TARGET ${nombre})
        set(fuente "${CMAKE_BINARY_DIR}/pch/${nombre}.cpp")
        file(CONFIGURE OUTPUT "${fuente}" CONTENT "// The precompiled header of one kind of target.\n")
        add_library(${nombre} STATIC "${fuente}")
        target_link_libraries(${nombre} PRIVATE Qt6::Core)
        if(clase STREQUAL "VENTANAS" OR clase STREQUAL "PRUEBAS")
            target_link_libraries(${nombre} PRIVATE Qt6::Widgets)
        endif()
        if(clase STREQUAL "PRUEBAS")
            find_package(GTest REQUIRED)
            target_link_libraries(${nombre} PRIVATE GTest::gtest)
            bienor_como_pch_pruebas(${nombre})
        endif()
        if(sin_optimizar)
            target_compile_options(${nombre} PRIVATE -O0)
        endif()
        target_precompile_headers(${nombre} PRIVATE ${BIENOR_PCH_${clase}})
    endif()
    set(${salida} ${nombre} PARENT_SCOPE)
endfunction()

# Applies the above to every target made so far; called once, after the last add_subdirectory.
function(bienor_compilacion)
    foreach(unidad IN LISTS BIENOR_UNITY_APARTE)
        get_filename_component(carpeta "${CMAKE_SOURCE_DIR}/${unidad}" DIRECTORY)
        set_source_files_properties("${CMAKE_SOURCE_DIR}/${unidad}" DIRECTORY "${carpeta}"
                                    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
    endforeach()
    bienor_moc_del_arbol(moc)
    bienor_objetivos("${CMAKE_SOURCE_DIR}" objetivos)
    foreach(objetivo IN LISTS objetivos)
        get_target_property(tipo ${objetivo} TYPE)
        if(NOT tipo MATCHES "^(STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$")
            continue()
        endif()
        get_target_property(automoc ${objetivo} AUTOMOC)
        if(automoc)
            set_target_properties(${objetivo} PROPERTIES AUTOMOC_EXECUTABLE "${moc}")
        endif()
        bienor_clase(${objetivo} clase)
        bienor_sin_optimizar(${objetivo} sin_optimizar)
        if(sin_optimizar)
            target_compile_options(${objetivo} PRIVATE -O0)
        endif()
        if(BIENOR_UNITY)
            bienor_lote(${objetivo} ${sin_optimizar} lote)
            set_target_properties(${objetivo} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${lote})
        endif()
        get_target_property(propios ${objetivo} PRECOMPILE_HEADERS)
        if(clase STREQUAL "" OR propios)
            continue()
        endif()
        if(clase STREQUAL "PRUEBAS")
            bienor_como_pch_pruebas(${objetivo})
        elseif(clase STREQUAL "VENTANAS" AND sin_optimizar)
            # The few benchmarks that open windows read the Qt Widgets headers on top of the
            # header of the code compiled without optimisation: a header of their own would cost
            # more to build than all of them together.
            set(clase NUCLEO)
        endif()
        bienor_fuente_pch(${clase} ${sin_optimizar} fuente)
        target_precompile_headers(${objetivo} REUSE_FROM ${fuente})
    endforeach()
endfunction()

# quorix_avisos_produto(<target>)
# The stricter warnings of QUORIX_AVISOS_CONVERSAO, on one target of the program.
function(quorix_avisos_produto alvo)
  if(QUORIX_AVISOS_CONVERSAO)
    target_compile_options(${alvo} PRIVATE -Wconversion -Wsign-conversion -Wshadow)
  endif()
endfunction()

# quorix_modulo(<target> FONTES <src dirs...> [DEPENDE <public deps...>] [TESTES <tests dir>])
# Globs the .cpp files of the given source folders into one static library (an
# interface library while a module has no source yet) and, when the tests folder
# has .cpp files, one GoogleTest executable named test_<target>.
function(quorix_modulo alvo)
  cmake_parse_arguments(M "" "TESTES" "FONTES;DEPENDE" ${ARGN})
  # What the include-layer check needs: where the module lives and what it may see.
  string(REPLACE ";" "," fontes_virgula "${M_FONTES}")
  string(REPLACE ";" "," depende_virgula "${M_DEPENDE}")
  set_property(GLOBAL APPEND PROPERTY QUORIX_MODULOS
    "${alvo}|${CMAKE_CURRENT_SOURCE_DIR}|${fontes_virgula}|${M_TESTES}|${depende_virgula}")
  set(fontes)
  foreach(pasta IN LISTS M_FONTES)
    file(GLOB achados CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${pasta}/*.cpp)
    list(APPEND fontes ${achados})
  endforeach()
  if(fontes)
    add_library(${alvo} STATIC ${fontes})
    quorix_avisos_produto(${alvo})
    target_include_directories(${alvo} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include
                                       PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src)
    target_link_libraries(${alvo} PUBLIC ${M_DEPENDE})
  else()
    add_library(${alvo} INTERFACE)
    target_include_directories(${alvo} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_link_libraries(${alvo} INTERFACE ${M_DEPENDE})
  endif()
  if(M_TESTES AND QUORIX_TESTES)
    file(GLOB testes CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${M_TESTES}/*.cpp)
    if(testes)
      add_executable(test_${alvo} ${testes})
      target_link_libraries(test_${alvo} PRIVATE ${alvo} GTest::gtest GTest::gtest_main Threads::Threads)
      # The shared test helpers (temporary folders) are nucleo's, below every module.
      target_include_directories(test_${alvo} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR}/tests
                                                      ${PROJECT_SOURCE_DIR}/libs/nucleo/tests)
      # GCC 12 at -O3 warns falsely inside libstdc++'s inlined string and
      # copy code that the tests build their fixtures with (GCC bugs 105329
      # and 105651); the program's own code keeps these warnings.
      if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
        target_compile_options(test_${alvo} PRIVATE -Wno-restrict -Wno-array-bounds -Wno-stringop-overread)
      endif()
      target_compile_definitions(test_${alvo} PRIVATE
        QUORIX_CORPUS="${QUORIX_CORPUS}"
        QUORIX_DADOS_TESTE="${CMAKE_CURRENT_SOURCE_DIR}/tests/dados")
      gtest_discover_tests(test_${alvo} DISCOVERY_MODE PRE_TEST NO_PRETTY_VALUES
        PROPERTIES ENVIRONMENT "QUORIX_CORPUS=${QUORIX_CORPUS}")
    endif()
  endif()
endfunction()

# quorix_fuzz(<name> <source> DEPENDE <libs...>)
# The fuzz entry point is built twice: as a replay program that runs every file
# of fuzz/sementes/<name>/ (a test, so the seeds run under the sanitizers on every
# build), and with QUORIX_FUZZ under clang as a real libFuzzer binary.
function(quorix_fuzz nome fonte)
  cmake_parse_arguments(F "" "" "DEPENDE" ${ARGN})
  if(QUORIX_TESTES)
    add_executable(repetir_${nome} ${fonte} ${PROJECT_SOURCE_DIR}/tools/fuzz/repetir.cpp)
    target_link_libraries(repetir_${nome} PRIVATE ${F_DEPENDE})
    add_test(NAME fuzz_sementes_${nome}
             COMMAND repetir_${nome} ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/sementes/${nome})
  endif()
  if(QUORIX_FUZZ)
    add_executable(fuzz_${nome} ${fonte})
    target_link_options(fuzz_${nome} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(fuzz_${nome} PRIVATE ${F_DEPENDE})
  endif()
endfunction()

# quorix_grupo(<target> <modules...>)
# An interface library that gathers modules (`correio`), known to the
# include-layer check as standing for all of them.
function(quorix_grupo alvo)
  add_library(${alvo} INTERFACE)
  target_link_libraries(${alvo} INTERFACE ${ARGN})
  string(REPLACE ";" "," membros "${ARGN}")
  set_property(GLOBAL APPEND PROPERTY QUORIX_GRUPOS "${alvo}|${membros}")
endfunction()

# quorix_camadas_programa(<name> PASTAS <folders...> DEPENDE <modules...> [PRIVADOS <file>:<module>...])
# Makes the include-layer check scan a program outside the modules (the window,
# a tool, the benchmarks, the fuzz targets): its folders, recursively, and what
# it may see. PRIVADOS lists each file that deliberately reaches into a
# module's private headers, and which module; the check refuses any other such
# include, and an entry that nothing uses any more.
function(quorix_camadas_programa nome)
  cmake_parse_arguments(P "" "" "PASTAS;DEPENDE;PRIVADOS" ${ARGN})
  string(REPLACE ";" "," pastas "${P_PASTAS}")
  string(REPLACE ";" "," depende "${P_DEPENDE}")
  string(REPLACE ";" "," privados "${P_PRIVADOS}")
  set_property(GLOBAL APPEND PROPERTY QUORIX_PROGRAMAS
    "${nome}|${CMAKE_CURRENT_SOURCE_DIR}|${pastas}|${depende}|${privados}")
endfunction()

# quorix_teste_camadas()
# Once every module is declared: writes their folders and dependencies for
# tools/camadas.py and runs it as a test, so an include that reaches across
# the layers (or into another module's private headers) fails the suite.
function(quorix_teste_camadas)
  if(NOT QUORIX_TESTES)
    return()
  endif()
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  get_property(modulos GLOBAL PROPERTY QUORIX_MODULOS)
  get_property(grupos GLOBAL PROPERTY QUORIX_GRUPOS)
  get_property(programas GLOBAL PROPERTY QUORIX_PROGRAMAS)
  set(texto "")
  foreach(linha IN LISTS modulos)
    string(APPEND texto "modulo|${linha}\n")
  endforeach()
  foreach(linha IN LISTS grupos)
    string(APPEND texto "grupo|${linha}\n")
  endforeach()
  foreach(linha IN LISTS programas)
    string(APPEND texto "programa|${linha}\n")
  endforeach()
  file(WRITE ${CMAKE_BINARY_DIR}/camadas.txt "${texto}")
  add_test(NAME camadas_include
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/camadas.py
                   --raiz ${PROJECT_SOURCE_DIR} ${CMAKE_BINARY_DIR}/camadas.txt)
  add_test(NAME camadas_include_checagem
           COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/tools/camadas_teste.py)
endfunction()

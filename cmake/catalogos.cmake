# cmake -DPASTA=<locales> -DIDIOMAS=<code,code,...> -DSAIDA=<file.cpp> -P catalogos.cmake
# Turns locales/<code>/comum.ftl and correio.ftl into a C++ source, so the
# program carries its catalogues and never reads them from disk.
string(REPLACE "," ";" idiomas "${IDIOMAS}")
list(LENGTH idiomas quantos)

set(fim_literal ")ftl\"")
set(linhas "")
foreach(codigo IN LISTS idiomas)
  set(linha "  {\"${codigo}\"")
  foreach(catalogo comum correio)
    set(arquivo "${PASTA}/${codigo}/${catalogo}.ftl")
    if(NOT EXISTS "${arquivo}")
      message(FATAL_ERROR "falta o catálogo ${arquivo}")
    endif()
    file(READ "${arquivo}" texto)
    string(FIND "${texto}" "${fim_literal}" achado)
    if(NOT achado EQUAL -1)
      message(FATAL_ERROR "${arquivo} contém ${fim_literal}, que fecharia o literal gerado")
    endif()
    string(APPEND linha ",\n   R\"ftl(${texto})ftl\"")
  endforeach()
  string(APPEND linhas "${linha}},\n")
endforeach()

set(fonte "// Gerado por cmake/catalogos.cmake a partir de locales/: não editar.
#include \"idioma/catalogos.hpp\"

#include <array>

namespace nucleo::idioma_interno {

namespace {
const std::array<CatalogoEmbutido, ${quantos}> CATALOGOS = {{
${linhas}}};
}  // namespace

std::span<const CatalogoEmbutido> catalogos_embutidos() { return CATALOGOS; }

}  // namespace nucleo::idioma_interno
")
file(WRITE "${SAIDA}.novo" "${fonte}")
file(COPY_FILE "${SAIDA}.novo" "${SAIDA}" ONLY_IF_DIFFERENT)
file(REMOVE "${SAIDA}.novo")

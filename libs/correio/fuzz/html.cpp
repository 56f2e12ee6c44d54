// Any text as HTML: the converter must neither crash nor hang, and what it gives
// must be valid UTF-8 without white space at its end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "correio/cabecalho.hpp"
#include "correio/codificacao.hpp"
#include "correio/mime/texto.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    std::string html = correio::utf8_com_perdas(std::string_view(reinterpret_cast<const char*>(dados), tamanho));
    std::string texto = correio::html_para_texto(html);
    if (correio::utf8_com_perdas(texto) != texto) std::abort();
    if (correio::aparar_fim(texto).size() != texto.size()) std::abort();
    return 0;
}

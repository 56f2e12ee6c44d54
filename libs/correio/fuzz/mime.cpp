// Any bytes as a mail message: the MIME reader must neither crash nor hang, and
// its text, like the header decoders' output, must be valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "correio/cabecalho.hpp"
#include "correio/codificacao.hpp"
#include "correio/mime/texto.hpp"

namespace {

void exigir_utf8(const std::string& texto) {
    if (correio::utf8_com_perdas(texto) != texto) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    std::string_view mensagem(reinterpret_cast<const char*>(dados), tamanho);
    exigir_utf8(correio::texto_do_mime(mensagem));
    for (const auto& campo : correio::ler_cabecalhos(mensagem)) {
        exigir_utf8(campo.valor);
        exigir_utf8(correio::decodificar_palavras(campo.valor));
    }
    // The charset decoders the reader relies on, chosen by the first byte.
    if (tamanho > 0) {
        correio::Codificacao codificacao(static_cast<uint16_t>(dados[0] % 40));
        exigir_utf8(correio::decodificar(codificacao, mensagem.substr(1)));
    }
    return 0;
}

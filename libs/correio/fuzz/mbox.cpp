// Fuzz entry point for the MBOX scanner: any bytes are a mailbox. Besides not
// crashing, the index must describe the input: spans in order, inside the
// data, each message ending where the next one's text begins; and the header
// values of every message decode from those bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "correio/mbox/valores.hpp"
#include "correio/mbox/varredura.hpp"

namespace {

void exigir(bool condicao) {
    if (!condicao) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    using namespace correio::mbox;
    const auto bytes = std::as_bytes(std::span<const uint8_t>(dados, tamanho));
    const IndiceMbox indice = varrer_mbox(bytes);

    exigir(indice.tamanho == tamanho);
    uint64_t anterior = 0;
    for (size_t i = 0; i < indice.mensagens.size(); ++i) {
        const MensagemMbox& m = indice.mensagens[i];
        const uint64_t texto = m.tem_separador ? m.inicio_separador : m.inicio;
        exigir(texto <= m.inicio && m.inicio <= m.fim && m.fim <= tamanho);
        exigir(i == 0 || texto == anterior);
        exigir(m.estado != ESTADO_PREAMBULO || i == 0);
        const ValoresMbox valores = valores_da_mensagem(bytes, m);
        exigir(m.estado != ESTADO_PREAMBULO || !valores.de);
        anterior = m.fim;
    }
    exigir(indice.mensagens.empty() || indice.mensagens.back().fim == tamanho);
    return 0;
}

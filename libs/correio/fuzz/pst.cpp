// Opens arbitrary bytes as a PST/OST store, then reads every folder's
// messages with their recipients, attachments and attached messages, and the
// text of every property on the way.
#include <cstddef>
#include <cstdint>
#include <span>

#include "correio/pst/leitor.hpp"
#include "correio/pst/mensagem.hpp"

namespace {

using namespace correio::pst;

void tocar(const ListaPropriedades& propriedades) {
    for (const auto& p : propriedades) (void)propriedade_para_texto(p);
    (void)assunto_da_mensagem(propriedades);
}

void tocar(const MensagemPst& mensagem) {
    tocar(mensagem.propriedades);
    for (const auto& d : mensagem.destinatarios) tocar(d);
    for (const auto& a : mensagem.anexos) {
        tocar(a.propriedades);
        if (a.embutida) tocar(*a.embutida);
    }
}

void ler_pastas(const LeitorPst& leitor, const PastaLida& pasta) {
    tocar(pasta.propriedades);
    for (const uint32_t nid : pasta.mensagens) {
        if (const auto m = ler_mensagem_por_nid(leitor, nid)) tocar(*m);
    }
    for (const auto& filha : pasta.filhas) ler_pastas(leitor, filha);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    if (dados == nullptr) return 0;
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(dados), tamanho);
    const auto leitor = abrir_pst(bytes);
    if (!leitor) return 0;
    if (leitor->nid_ipm) (void)pasta_por_nid(*leitor->nid_ipm, leitor->raiz);
    (void)calcular_situacao(*leitor);
    ler_pastas(*leitor, leitor->raiz);
    return 0;
}

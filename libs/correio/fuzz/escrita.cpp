// Any bytes read as a PST/OST store and saved as a new PST, the way a save
// without split does: whatever the reader made of the input, the writer must
// make of it a file that the audit finds sound and the reader takes back whole,
// every saved message readable and undamaged.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>

#include "correio/pst/escrita/auditoria.hpp"
#include "correio/pst/escrita/copia.hpp"
#include "correio/pst/leitor.hpp"
#include "correio/pst/mensagem.hpp"

namespace {

using namespace correio::pst;

[[noreturn]] void falhar(const std::string& motivo) {
    std::fprintf(stderr, "escrita: %s\n", motivo.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    if (dados == nullptr) return 0;
    const std::span<const std::byte> bytes(reinterpret_cast<const std::byte*>(dados), tamanho);
    const auto origem = abrir_pst(bytes);
    if (!origem) return 0;
    auto copia = escrita::copiar_pst(*origem, escrita::SaidaPst::memoria(), origem->nome.value_or("Cópia"));
    // In memory nothing can fail to be written: an error is the writer's own.
    if (!copia) falhar("the copy failed: " + copia.erro().message());

    const auto& nova = copia->finalizado.saida.bytes();
    const auto problemas = escrita::auditar_pst(nova);
    for (const auto& p : problemas) std::fprintf(stderr, "escrita: audit: %s\n", p.c_str());
    if (!problemas.empty()) falhar("the audit found problems in the new PST");

    const auto relida = abrir_pst(nova);
    if (!relida) falhar("the new PST does not open");
    if (relida->saude.paginas_ruins != 0 || relida->saude.varredura) {
        falhar("the new PST reads with damage: " + texto_saude(relida->saude));
    }
    const auto mensagens = escrita::listar_mensagens(relida->raiz);
    if (mensagens.size() != copia->contagem.salvas) {
        falhar("saved " + std::to_string(copia->contagem.salvas) + " messages, read back " +
               std::to_string(mensagens.size()));
    }
    for (const auto& m : mensagens) {
        const auto mensagem = ler_mensagem_por_nid(*relida, m.nid);
        if (!mensagem || mensagem->danificada) falhar("message " + std::to_string(m.nid) + " reads back damaged");
    }
    return 0;
}

// Property contexts of a new file: values into the heap or into subnodes,
// then the BTH of (id, type, value or HNID) records.
#include <algorithm>
#include <array>

#include "correio/bin/escritor.hpp"
#include "contextos.hpp"
#include "correio/pst/ltp/heap.hpp"
#include "correio/pst/ltp/pc.hpp"
#include "correio/pst/ltp/propriedade.hpp"

namespace correio::pst::escrita {

ResultadoLtp<uint32_t> colocar_valor(HnNovo& heap, ListaSubnos& subnos, std::span<const std::byte> valor) {
    if (valor.empty()) return uint32_t{0};
    if (valor.size() <= MAX_ALOCACAO) return alocar_hn(heap, valor);
    const uint32_t nid = subnos.novo_nid(NID_TIPO_LTP);
    subnos.subnos.push_back({dividir_em_blocos(valor), nid, {}});
    return nid;
}

namespace {

// Data left in the source file is past the heap's room: a subnode it is copied into.
uint32_t subno_adiado(ListaSubnos& subnos, const PropriedadeNova& p) {
    const uint32_t nid = subnos.novo_nid(NID_TIPO_LTP);
    Subno subno{{}, nid, {}};
    subno.adiados = p.adiados;
    subno.tamanho_adiado = p.tamanho_adiado;
    subnos.subnos.push_back(std::move(subno));
    return nid;
}

ResultadoLtp<uint32_t> tomar_valor(HnNovo& heap, ListaSubnos& subnos, std::vector<std::byte>& valor) {
    if (valor.size() <= MAX_ALOCACAO) return colocar_valor(heap, subnos, valor);
    const uint32_t nid = subnos.novo_nid(NID_TIPO_LTP);
    subnos.subnos.push_back({{}, nid, {}, std::move(valor)});
    valor = {};
    return nid;
}

ResultadoLtp<Pedacos> construir(std::vector<PropriedadeNova>& propriedades, ListaSubnos& subnos, bool tomar) {
    std::stable_sort(propriedades.begin(), propriedades.end(),
                     [](const PropriedadeNova& a, const PropriedadeNova& b) { return a.id < b.id; });
    HnNovo heap = novo_hn(CLIENTE_PC);
    std::vector<std::byte> registros;
    bin::Escritor e(registros);
    for (size_t i = 0; i < propriedades.size(); ++i) {
        auto& p = propriedades[i];
        // A second property with the same id would make two records with one key.
        if (i > 0 && propriedades[i - 1].id == p.id) continue;
        e.u16(p.id);
        e.u16(p.tipo);
        if (const auto n = tamanho_em_linha_pc(p.tipo)) {
            std::array<std::byte, 4> celula{};
            std::copy_n(p.valor.begin(), std::min(*n, p.valor.size()), celula.begin());
            e.bytes(celula);
        } else {
            auto hnid = p.adiados ? subno_adiado(subnos, p)
                        : tomar      ? tomar_valor(heap, subnos, p.valor)
                                     : colocar_valor(heap, subnos, p.valor);
            if (!hnid) return nucleo::falha(hnid.erro());
            e.u32(*hnid);
        }
    }
    auto raiz = construir_bth(heap, 2, 6, registros);
    if (!raiz) return nucleo::falha(raiz.erro());
    return fechar_blocos_hn(std::move(heap), *raiz);
}

}  // namespace

ResultadoLtp<Pedacos> construir_pc(std::vector<PropriedadeNova>& propriedades, ListaSubnos& subnos) {
    return construir(propriedades, subnos, false);
}

ResultadoLtp<Pedacos> construir_pc_tomando(std::vector<PropriedadeNova>& propriedades, ListaSubnos& subnos) {
    return construir(propriedades, subnos, true);
}

}  // namespace correio::pst::escrita

#include <sstream>

#include "correio/bin/leitor.hpp"
#include "correio/pst/ndb/bloco.hpp"
#include "correio/pst/ndb/ndb.hpp"
#include "correio/pst/ndb/varredura.hpp"
#include "layout.hpp"

namespace correio::pst {

const EntradaBloco* Ndb::bloco(uint64_t bid) const {
    auto it = blocos.find(bid & ~uint64_t{1});
    return it == blocos.end() ? nullptr : &it->second;
}

const EntradaNo* Ndb::no(uint32_t nid) const {
    auto it = nos.find(nid);
    return it == nos.end() ? nullptr : &it->second;
}

std::string texto_saude(const Saude& saude) {
    std::ostringstream s;
    s << "Saude { paginas_lidas: " << saude.paginas_lidas << ", paginas_ruins: " << saude.paginas_ruins
      << ", varredura: " << (saude.varredura ? "true" : "false")
      << ", blocos_pela_varredura: " << saude.blocos_pela_varredura
      << ", nos_pela_varredura: " << saude.nos_pela_varredura << " }";
    return s.str();
}

std::optional<PaginaBt> ler_pagina_bt(const Ndb& ndb, uint64_t ib, uint8_t ptype) {
    const auto& lp = layout::pagina(ndb.formato());
    if (ib % layout::ALINHAMENTO_PAGINA != 0) return std::nullopt;
    bin::Leitor leitor(ndb.dados);
    auto pagina = leitor.fatia(ib, lp.tamanho);
    if (!pagina) return std::nullopt;
    bin::Leitor p(*pagina);

    if (*p.u8(lp.pos_ptype) != ptype || *p.u8(lp.pos_ptype + 1) != ptype) return std::nullopt;
    const uint32_t crc = *p.u32(lp.pos_crc);
    if (crc_pst(pagina->first(lp.crc_cobre)) != crc) {
        if (ndb.formato() != FormatoPst::Ansi || crc_pst(pagina->first(layout::CRC_ANSI_CURTO)) != crc) {
            return std::nullopt;
        }
    }
    const uint64_t cEnt = lp.cEnt_16 ? *p.u16(lp.pos_cEnt) : *p.u8(lp.pos_cEnt);
    const uint8_t cbEnt = *p.u8(lp.pos_cbEnt);
    const uint8_t cLevel = *p.u8(lp.pos_cLevel);
    const uint8_t esperado = (cLevel > 0 || ptype == PTYPE_BBT) ? lp.tam_indice : lp.tam_folha_nbt;
    if (cbEnt != esperado) return std::nullopt;
    if (cEnt * cbEnt > lp.area_entradas) return std::nullopt;
    return PaginaBt{pagina->first(cEnt * cbEnt), cLevel, cbEnt};
}

void percorrer_arvore_b(Ndb& ndb, uint64_t ib, uint8_t ptype, std::unordered_set<uint64_t>& visitadas_paginas,
                        unsigned profundidade) {
    if (profundidade > PROFUNDIDADE_MAX_ARVORE_B) return;
    if (!visitadas_paginas.insert(ib).second) return;
    auto pagina = ler_pagina_bt(ndb, ib, ptype);
    if (!pagina) {
        ++ndb.saude.paginas_ruins;
        return;
    }
    ++ndb.saude.paginas_lidas;
    const bool largo = layout::largo(ndb.formato());
    for (uint64_t pos = 0; pos + pagina->tamanho_entrada <= pagina->entradas.size(); pos += pagina->tamanho_entrada) {
        auto entrada = pagina->entradas.subspan(pos, pagina->tamanho_entrada);
        if (pagina->nivel > 0) {
            bin::Leitor e(entrada);
            uint64_t filho = largo ? *e.u64(16) : *e.u32(8);
            percorrer_arvore_b(ndb, filho, ptype, visitadas_paginas, profundidade + 1);
        } else if (ptype == PTYPE_BBT) {
            adicionar_entrada_bbt(ndb, entrada, pagina->tamanho_entrada, false);
        } else {
            adicionar_entrada_nbt(ndb, entrada, pagina->tamanho_entrada, false);
        }
    }
}

void adicionar_entrada_bbt(Ndb& ndb, Bytes entrada, uint8_t cbEnt, bool modo_varredura) {
    const bool largo = layout::largo(ndb.formato());
    bin::Leitor e(entrada.first(std::min<size_t>(cbEnt, entrada.size())));
    if (e.tamanho() < (largo ? 18u : 10u)) return;
    const uint64_t bid = largo ? *e.u64(0) : *e.u32(0);
    const uint64_t ib = largo ? *e.u64(8) : *e.u32(4);
    const uint16_t cb = *e.u16(largo ? 16 : 8);
    if (bid == 0) return;
    const uint64_t chave = bid & ~uint64_t{1};
    if (modo_varredura) {
        if (ndb.blocos.contains(chave)) return;
        if (!bloco_confere(ndb, ib, cb, bid)) return;
        ++ndb.saude.blocos_pela_varredura;
    }
    ndb.blocos.try_emplace(chave, EntradaBloco{ib, cb});
}

void adicionar_entrada_nbt(Ndb& ndb, Bytes entrada, uint8_t cbEnt, bool modo_varredura) {
    const bool largo = layout::largo(ndb.formato());
    bin::Leitor e(entrada.first(std::min<size_t>(cbEnt, entrada.size())));
    if (e.tamanho() < (largo ? 28u : 16u)) return;
    const uint32_t nid = *e.u32(0);
    const uint64_t bidData = largo ? *e.u64(8) : *e.u32(4);
    const uint64_t bidSub = largo ? *e.u64(16) : *e.u32(8);
    const uint32_t nidParent = *e.u32(largo ? 24 : 12);
    if (nid == 0) return;
    if (modo_varredura) {
        if (ndb.nos.contains(nid)) return;
        if (!ndb.blocos.contains(bidData & ~uint64_t{1})) return;
        ++ndb.saude.nos_pela_varredura;
    }
    ndb.nos.try_emplace(nid, EntradaNo{bidData, bidSub, nidParent});
}

Ndb carregar_ndb(Bytes arquivo, uint64_t comprimento, const CabecalhoPst& cabecalho, bool forcar_varredura) {
    Ndb ndb;
    ndb.dados = arquivo.first(static_cast<size_t>(std::min<uint64_t>(comprimento, arquivo.size())));
    ndb.cabecalho = cabecalho;
    std::unordered_set<uint64_t> visitadas_paginas;
    percorrer_arvore_b(ndb, cabecalho.BREFBBT.ib, PTYPE_BBT, visitadas_paginas, 0);
    percorrer_arvore_b(ndb, cabecalho.BREFNBT.ib, PTYPE_NBT, visitadas_paginas, 0);
    if (forcar_varredura || ndb.saude.paginas_ruins > 0 || ndb.nos.empty()) executar_varreduras(ndb);
    return ndb;
}

}  // namespace correio::pst

#include <algorithm>
#include <sstream>

#include "correio/bin/leitor.hpp"
#include "correio/pst/ndb/bloco.hpp"
#include "correio/pst/ndb/ndb.hpp"
#include "correio/pst/ndb/nid.hpp"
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

std::optional<PaginaBt> ler_pagina_bt(const Ndb& ndb, uint64_t ib, uint8_t ptype, bool aceitar_crc_ruim) {
    const auto& lp = layout::pagina(ndb.formato());
    if (ib % layout::ALINHAMENTO_PAGINA != 0) return std::nullopt;
    bin::Leitor leitor(ndb.dados);
    auto pagina = leitor.fatia(ib, lp.tamanho);
    if (!pagina) return std::nullopt;
    bin::Leitor p(*pagina);

    if (*p.u8(lp.pos_ptype) != ptype || *p.u8(lp.pos_ptype + 1) != ptype) return std::nullopt;
    const uint32_t crc = *p.u32(lp.pos_crc);
    bool integra = true;
    if (crc_pst(pagina->first(lp.crc_cobre)) != crc) {
        if (ndb.formato() != FormatoPst::Ansi || crc_pst(pagina->first(layout::CRC_ANSI_CURTO)) != crc) {
            if (!aceitar_crc_ruim) return std::nullopt;
            integra = false;
        }
    }
    uint64_t cEnt = lp.cEnt_16 ? *p.u16(lp.pos_cEnt) : *p.u8(lp.pos_cEnt);
    const uint8_t cbEnt = *p.u8(lp.pos_cbEnt);
    const uint8_t cLevel = *p.u8(lp.pos_cLevel);
    const uint8_t esperado = (cLevel > 0 || ptype == PTYPE_BBT) ? lp.tam_indice : lp.tam_folha_nbt;
    if (cbEnt != esperado) return std::nullopt;
    if (cEnt * cbEnt > lp.area_entradas) {
        // A count the CRC does not vouch for is cut to what the page can hold;
        // every entry is then judged on its own.
        if (integra) return std::nullopt;
        cEnt = lp.area_entradas / cbEnt;
    }
    return PaginaBt{pagina->first(cEnt * cbEnt), cLevel, cbEnt, integra};
}

namespace {

// Whether [ib, ib + tamanho) lies past the real end but within the length the
// header claims: something the indexes name that the cut took away.
bool cortado_ali(const Ndb& ndb, uint64_t ib, uint64_t tamanho) {
    const uint64_t comprimento = ndb.dados.size();
    if (bin::cabe(comprimento, ib, tamanho)) return false;
    return ib < ndb.cabecalho.ibFileEof;
}

bool vazia(Bytes entrada) {
    return std::all_of(entrada.begin(), entrada.end(), [](std::byte b) { return b == std::byte{0}; });
}

// A HID (type 0) or an attachment (type 5, always a subnode) never has a node
// of its own; stores use the other types, some not published.
bool tipo_de_no_plausivel(uint32_t nid) {
    const uint32_t tipo = tipo_nid(nid);
    return tipo != NID_TIPO_HID && tipo != 0x05;
}

// Folders, search folders and messages have data and live under a folder;
// internal nodes and queues may have no data at all.
bool sob_pasta(uint32_t nid) {
    const uint32_t tipo = tipo_nid(nid);
    return tipo == NID_TIPO_PASTA || tipo == 0x03 || tipo == 0x04 || tipo == 0x08;
}

// A BBT entry of a page that failed its CRC, taken only when the block it names
// is where it says: the trailer there has its size, its BID and its signature.
// The block's own CRC is not asked for: a block that fails it is still read,
// marked, rather than lost.
bool entrada_bbt_plausivel(const Ndb& ndb, Bytes entrada) {
    const bool largo = layout::largo(ndb.formato());
    const bin::Leitor e(entrada);
    const uint64_t bid = largo ? *e.u64(0) : *e.u32(0);
    const uint64_t ib = largo ? *e.u64(8) : *e.u32(4);
    const uint16_t cb = *e.u16(largo ? 16 : 8);
    if (bid == 0 || cb > BLOCO_MAX) return false;
    const auto trailer = ler_trailer_bloco(ndb, ib, cb);
    return trailer && trailer->cb == cb && (trailer->bid | 1) == (bid | 1) &&
           trailer->wSig == assinatura_bloco(ib, trailer->bid);
}

}  // namespace

void percorrer_arvore_b(Ndb& ndb, uint64_t ib, uint8_t ptype, std::unordered_set<uint64_t>& visitadas_paginas,
                        unsigned profundidade, bool confiavel, std::vector<PaginaBt>* nbt_adiadas) {
    if (profundidade > PROFUNDIDADE_MAX_ARVORE_B) return;
    if (!visitadas_paginas.insert(ib).second) return;
    auto pagina = ler_pagina_bt(ndb, ib, ptype, true);
    if (!pagina) {
        ++ndb.saude.paginas_ruins;
        if (confiavel && cortado_ali(ndb, ib, layout::pagina(ndb.formato()).tamanho)) ++ndb.perdas.alem_do_fim;
        // Block entries come back through the block scan; node entries only from
        // leaf pages the page scan meets, which may be older copies or none.
        if (confiavel && ptype == PTYPE_NBT) ++ndb.perdas.paginas_nbt;
        return;
    }
    if (pagina->integra) {
        ++ndb.saude.paginas_lidas;
    } else {
        ++ndb.saude.paginas_ruins;
    }
    const bool largo = layout::largo(ndb.formato());
    if (!pagina->integra && pagina->nivel == 0 && ptype == PTYPE_NBT) {
        if (nbt_adiadas != nullptr) {
            nbt_adiadas->push_back(*pagina);
        } else {
            adicionar_folha_nbt_suspeita(ndb, *pagina);
        }
        return;
    }
    for (uint64_t pos = 0; pos + pagina->tamanho_entrada <= pagina->entradas.size(); pos += pagina->tamanho_entrada) {
        auto entrada = pagina->entradas.subspan(pos, pagina->tamanho_entrada);
        if (pagina->nivel > 0) {
            bin::Leitor e(entrada);
            uint64_t filho = largo ? *e.u64(16) : *e.u32(8);
            // A child page checks itself, so a suspect index page is followed too.
            percorrer_arvore_b(ndb, filho, ptype, visitadas_paginas, profundidade + 1, true, nbt_adiadas);
        } else if (ptype == PTYPE_BBT) {
            if (pagina->integra || entrada_bbt_plausivel(ndb, entrada)) {
                adicionar_entrada_bbt(ndb, entrada, pagina->tamanho_entrada, false);
            }
        } else {
            adicionar_entrada_nbt(ndb, entrada, pagina->tamanho_entrada, false);
        }
    }
}

bool entrada_nbt_plausivel(const Ndb& ndb, Bytes entrada) {
    const bool largo = layout::largo(ndb.formato());
    const bin::Leitor e(entrada);
    if (e.tamanho() < (largo ? 28u : 16u)) return false;
    const uint32_t nid = *e.u32(0);
    const uint64_t bidData = largo ? *e.u64(8) : *e.u32(4);
    const uint64_t bidSub = largo ? *e.u64(16) : *e.u32(8);
    const uint32_t nidParent = *e.u32(largo ? 24 : 12);
    const bool dados_ok = bidData == 0 ? !sob_pasta(nid) : ndb.bloco(bidData) != nullptr;
    const bool pai_ok = !sob_pasta(nid) || nidParent == 0 || tipo_nid(nidParent) == NID_TIPO_PASTA;
    return nid != 0 && tipo_de_no_plausivel(nid) && pai_ok && dados_ok && (bidSub == 0 || ndb.bloco(bidSub) != nullptr);
}

void adicionar_folha_nbt_suspeita(Ndb& ndb, const PaginaBt& pagina) {
    bool perdeu = false;
    for (uint64_t pos = 0; pos + pagina.tamanho_entrada <= pagina.entradas.size(); pos += pagina.tamanho_entrada) {
        const Bytes entrada = pagina.entradas.subspan(pos, pagina.tamanho_entrada);
        if (vazia(entrada)) continue;
        if (!entrada_nbt_plausivel(ndb, entrada)) {
            perdeu = true;
            continue;
        }
        adicionar_entrada_nbt(ndb, entrada, pagina.tamanho_entrada, false);
    }
    if (perdeu) ++ndb.perdas.paginas_nbt;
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
    } else if (cortado_ali(ndb, ib, tamanho_bloco(ndb.formato(), cb))) {
        ++ndb.perdas.alem_do_fim;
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
    // The roots of a header that failed its checks may point anywhere.
    const bool raizes_confiaveis = cabecalho.valido;
    std::vector<PaginaBt> nbt_adiadas;
    percorrer_arvore_b(ndb, cabecalho.BREFBBT.ib, PTYPE_BBT, visitadas_paginas, 0, raizes_confiaveis);
    percorrer_arvore_b(ndb, cabecalho.BREFNBT.ib, PTYPE_NBT, visitadas_paginas, 0, raizes_confiaveis, &nbt_adiadas);
    auto tomar_adiadas = [&](Ndb& n) {
        for (const auto& pagina : nbt_adiadas) adicionar_folha_nbt_suspeita(n, pagina);
    };
    if (forcar_varredura || ndb.saude.paginas_ruins > 0 || ndb.nos.empty()) {
        executar_varreduras(ndb, tomar_adiadas);
    } else {
        tomar_adiadas(ndb);
    }
    return ndb;
}

}  // namespace correio::pst

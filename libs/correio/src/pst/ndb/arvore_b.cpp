#include <algorithm>
#include <sstream>

#include "correio/bin/leitor.hpp"
#include "correio/pst/ndb/bloco.hpp"
#include "correio/pst/ndb/ndb.hpp"
#include "correio/pst/ndb/nid.hpp"
#include "correio/pst/ndb/varredura.hpp"
#include "entradas.hpp"
#include "correio/pst/ndb/layout.hpp"

namespace correio::pst {

const EntradaBloco* Ndb::bloco(uint64_t bid) const { return blocos.procurar(bid & ~uint64_t{1}); }

const EntradaNo* Ndb::no(uint32_t nid) const { return nos.procurar(nid); }

std::string texto_saude(const Saude& saude) {
    std::ostringstream s;
    s << "Saude { paginas_lidas: " << saude.paginas_lidas << ", paginas_ruins: " << saude.paginas_ruins
      << ", varredura: " << (saude.varredura ? "true" : "false")
      << ", blocos_pela_varredura: " << saude.blocos_pela_varredura
      << ", nos_pela_varredura: " << saude.nos_pela_varredura << " }";
    return s.str();
}

std::optional<PaginaBt> ler_pagina_bt(const Ndb& ndb, uint64_t ib, uint8_t ptype, bool aceitar_crc_ruim,
                                      std::optional<uint64_t> bid_esperado) {
    const auto& lp = layout::pagina(ndb.formato());
    if (ib % layout::ALINHAMENTO_PAGINA != 0) return std::nullopt;
    bin::Leitor leitor(ndb.dados);
    auto pagina = leitor.fatia(ib, lp.tamanho);
    if (!pagina) return std::nullopt;
    bin::Leitor p(*pagina);

    bool integra = true;
    if (*p.u8(lp.pos_ptype) != ptype || *p.u8(lp.pos_ptype + 1) != ptype) {
        // The page its reference names, by its own BID, with a changed type
        // byte: its entries are still judged, one by one.
        const auto bid = p.campo(lp.pos_bid, layout::entrada(ndb.formato()).largura);
        if (!bid_esperado || *bid_esperado == 0 || bid != *bid_esperado) return std::nullopt;
        integra = false;
    }
    const uint32_t crc = *p.u32(lp.pos_crc);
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
    const auto e = ler_campos_bbt(ndb.formato(), entrada);
    if (!e || e->bid == 0 || e->cb > BLOCO_MAX) return false;
    const auto trailer = ler_trailer_bloco(ndb, e->ib, e->cb);
    return trailer && trailer->cb == e->cb && (trailer->bid | 1) == (e->bid | 1) &&
           trailer->wSig == assinatura_bloco(e->ib, trailer->bid);
}

// B-tree pages are read through the map. Every so many pages, and after each
// tree's leaves are taken, the map's owner may give back what was read: a
// large store's index would otherwise stay resident after its open, each page
// touched bringing in the file's pages around it.
constexpr uint64_t PAGINAS_POR_AVISO = 256;

void avisar_a_cada(const Ndb& ndb, uint64_t paginas) {
    if (paginas % PAGINAS_POR_AVISO == 0 && ndb.ao_avancar) ndb.ao_avancar();
}

uint64_t entradas_em(const std::vector<PaginaBt>& folhas) {
    uint64_t n = 0;
    for (const auto& folha : folhas) n += folha.entradas.size() / folha.tamanho_entrada;
    return n;
}

template <typename F>
void para_cada_entrada(const PaginaBt& pagina, F&& f) {
    for (uint64_t pos = 0; pos + pagina.tamanho_entrada <= pagina.entradas.size(); pos += pagina.tamanho_entrada) {
        f(pagina.entradas.subspan(pos, pagina.tamanho_entrada));
    }
}

// The block map from the BBT's leaves, sized by their entry counts.
void tomar_folhas_bbt(Ndb& ndb, const std::vector<PaginaBt>& folhas) {
    ndb.blocos.reservar(entradas_em(folhas));
    uint64_t tomadas = 0;
    for (const auto& folha : folhas) {
        avisar_a_cada(ndb, ++tomadas);
        para_cada_entrada(folha, [&](Bytes entrada) {
            if (folha.integra || entrada_bbt_plausivel(ndb, entrada)) {
                adicionar_entrada_bbt(ndb, entrada, folha.tamanho_entrada, false);
            }
        });
    }
    ndb.blocos.ordenar();
}

// The node map from the NBT's sound leaves; the others wait in `adiadas`
// until every block is known. Sized for both.
void tomar_folhas_nbt(Ndb& ndb, const std::vector<PaginaBt>& folhas, std::vector<PaginaBt>& adiadas) {
    ndb.nos.reservar(entradas_em(folhas));
    uint64_t tomadas = 0;
    for (const auto& folha : folhas) {
        avisar_a_cada(ndb, ++tomadas);
        if (!folha.integra) {
            adiadas.push_back(folha);
            continue;
        }
        para_cada_entrada(folha, [&](Bytes entrada) {
            adicionar_entrada_nbt(ndb, entrada, folha.tamanho_entrada, false);
        });
    }
    ndb.nos.ordenar();
}

}  // namespace

void percorrer_arvore_b(Ndb& ndb, BREF ref, uint8_t ptype, std::unordered_set<uint64_t>& visitadas_paginas,
                        unsigned profundidade, bool confiavel, std::vector<PaginaBt>& folhas) {
    const uint64_t ib = ref.ib;
    if (profundidade > PROFUNDIDADE_MAX_ARVORE_B) return;
    if (!visitadas_paginas.insert(ib).second) return;
    avisar_a_cada(ndb, visitadas_paginas.size());
    auto pagina = ler_pagina_bt(ndb, ib, ptype, true, confiavel ? std::optional<uint64_t>{ref.bid} : std::nullopt);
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
    if (pagina->nivel == 0) {
        folhas.push_back(*pagina);
        return;
    }
    const auto& le = layout::entrada(ndb.formato());
    para_cada_entrada(*pagina, [&](Bytes entrada) {
        const bin::Leitor e(entrada);
        const BREF filho{e.campo(le.bt_filho - le.largura, le.largura).value_or(0),
                         e.campo(le.bt_filho, le.largura).value_or(0)};
        // A child page checks itself, so a suspect index page is followed too.
        percorrer_arvore_b(ndb, filho, ptype, visitadas_paginas, profundidade + 1, true, folhas);
    });
}

bool entrada_nbt_plausivel(const Ndb& ndb, Bytes entrada) {
    const auto e = ler_campos_nbt(ndb.formato(), entrada);
    if (!e) return false;
    const bool dados_ok = e->bidData == 0 ? !sob_pasta(e->nid) : ndb.bloco(e->bidData) != nullptr;
    const bool pai_ok = !sob_pasta(e->nid) || e->nidParent == 0 || tipo_nid(e->nidParent) == NID_TIPO_PASTA;
    return e->nid != 0 && tipo_de_no_plausivel(e->nid) && pai_ok && dados_ok &&
           (e->bidSub == 0 || ndb.bloco(e->bidSub) != nullptr);
}

void adicionar_folha_nbt_suspeita(Ndb& ndb, const PaginaBt& pagina) {
    bool perdeu = false;
    para_cada_entrada(pagina, [&](Bytes entrada) {
        if (vazia(entrada)) return;
        if (!entrada_nbt_plausivel(ndb, entrada)) {
            perdeu = true;
            return;
        }
        adicionar_entrada_nbt(ndb, entrada, pagina.tamanho_entrada, false);
    });
    if (perdeu) ++ndb.perdas.paginas_nbt;
}

void adicionar_entrada_bbt(Ndb& ndb, Bytes entrada, uint8_t cbEnt, bool modo_varredura) {
    const auto e = ler_campos_bbt(ndb.formato(), entrada.first(std::min<size_t>(cbEnt, entrada.size())));
    if (!e || e->bid == 0) return;
    if (modo_varredura) {
        adicionar_bloco_achado(ndb, e->bid, e->ib, e->cb);
        return;
    }
    if (cortado_ali(ndb, e->ib, tamanho_bloco(ndb.formato(), e->cb))) ++ndb.perdas.alem_do_fim;
    ndb.blocos.acrescentar(e->bid & ~uint64_t{1}, EntradaBloco{e->ib, e->cb});
}

void adicionar_bloco_achado(Ndb& ndb, uint64_t bid, uint64_t ib, uint16_t cb) {
    const uint64_t chave = bid & ~uint64_t{1};
    EntradaBloco* tido = ndb.blocos.procurar(chave);
    if (tido == nullptr) {
        if (!bloco_confere(ndb, ib, cb, bid)) return;
        ndb.blocos.inserir(chave, EntradaBloco{ib, cb, true});
        ++ndb.saude.blocos_pela_varredura;
        return;
    }
    // What a walked B-tree names is the current block; only between the
    // scans' own finds is there nothing to tell them apart.
    if (!tido->pela_varredura || tido->ambiguo || (tido->ib == ib && tido->cb == cb)) return;
    if (!bloco_confere(ndb, ib, cb, bid)) return;
    const auto leitor = bin::Leitor(ndb.dados);
    const auto estes = leitor.fatia(ib, cb);
    const auto aqueles = leitor.fatia(tido->ib, tido->cb);
    if (estes && aqueles && std::ranges::equal(*estes, *aqueles)) return;  // a copy, not another version
    tido->ambiguo = true;
    ++ndb.perdas.blocos_ambiguos;
}

void adicionar_entrada_nbt(Ndb& ndb, Bytes entrada, uint8_t cbEnt, bool modo_varredura) {
    const auto e = ler_campos_nbt(ndb.formato(), entrada.first(std::min<size_t>(cbEnt, entrada.size())));
    if (!e || e->nid == 0) return;
    const EntradaNo no{e->bidData, e->bidSub, e->nidParent, modo_varredura};
    if (!modo_varredura) {
        ndb.nos.acrescentar(e->nid, no);
        return;
    }
    if (ndb.nos.contains(e->nid) || !ndb.bloco(e->bidData)) return;
    ndb.nos.inserir(e->nid, no);
    ++ndb.saude.nos_pela_varredura;
}

Ndb carregar_ndb(Bytes arquivo, uint64_t comprimento, const CabecalhoPst& cabecalho, bool forcar_varredura,
                 std::function<void()> ao_avancar) {
    Ndb ndb;
    ndb.ao_avancar = std::move(ao_avancar);
    ndb.dados = arquivo.first(static_cast<size_t>(std::min<uint64_t>(comprimento, arquivo.size())));
    ndb.cabecalho = cabecalho;
    std::unordered_set<uint64_t> visitadas_paginas;
    // The roots of a header that failed its checks may point anywhere.
    const bool raizes_confiaveis = cabecalho.valido;
    std::vector<PaginaBt> folhas;
    percorrer_arvore_b(ndb, cabecalho.BREFBBT, PTYPE_BBT, visitadas_paginas, 0, raizes_confiaveis, folhas);
    tomar_folhas_bbt(ndb, folhas);
    folhas.clear();
    if (ndb.ao_avancar) ndb.ao_avancar();
    std::vector<PaginaBt> nbt_adiadas;
    percorrer_arvore_b(ndb, cabecalho.BREFNBT, PTYPE_NBT, visitadas_paginas, 0, raizes_confiaveis, folhas);
    tomar_folhas_nbt(ndb, folhas, nbt_adiadas);
    if (ndb.ao_avancar) ndb.ao_avancar();
    auto tomar_adiadas = [&](Ndb& n) {
        for (const auto& pagina : nbt_adiadas) adicionar_folha_nbt_suspeita(n, pagina);
    };
    if (forcar_varredura || ndb.saude.paginas_ruins > 0 || ndb.nos.empty()) {
        executar_varreduras(ndb, tomar_adiadas);
    } else {
        tomar_adiadas(ndb);
    }
    ndb.blocos.compactar();
    ndb.nos.ordenar();
    ndb.nos.encolher();
    return ndb;
}

}  // namespace correio::pst

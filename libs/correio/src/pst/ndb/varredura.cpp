#include "correio/pst/ndb/varredura.hpp"

#include <unordered_map>
#include <utility>
#include <vector>

#include "correio/bin/leitor.hpp"
#include "correio/pst/ndb/bloco.hpp"
#include "correio/pst/ndb/nid.hpp"
#include "entradas.hpp"
#include "correio/pst/ndb/layout.hpp"

namespace correio::pst {

namespace {

constexpr uint64_t PASSO_PAGINAS = 512;
constexpr uint8_t ASSINATURA_HN = 0xEC;  // bSig of a heap-on-node header

struct FolhaNbt {
    Bytes entradas;
    uint8_t cbEnt;
    uint64_t bid_pagina;  // from the page trailer; pages written later get higher BIDs
    bool integra;         // its CRC matched; else each entry must look plausible
};

// Tells the Ndb's owner, every so many steps of a scan, that it has moved on.
class Avanco {
public:
    explicit Avanco(const Ndb& ndb) : ao_avancar_(ndb.ao_avancar) {}
    void passo() {
        if (++passos_ % PASSOS_POR_AVISO == 0 && ao_avancar_) ao_avancar_();
    }

private:
    static constexpr uint64_t PASSOS_POR_AVISO = 4096;
    const std::function<void()>& ao_avancar_;
    uint64_t passos_ = 0;
};

uint64_t bid_da_pagina(const Ndb& ndb, uint64_t pos) {
    const auto& lp = layout::pagina(ndb.formato());
    const bool largo = layout::largo(ndb.formato());
    const uint64_t onde = pos + (largo ? lp.pos_crc + 4 : lp.pos_ptype + 4);
    return bin::Leitor(ndb.dados).campo(onde, largo ? 8 : 4).value_or(0);
}

std::vector<FolhaNbt> varredura_de_paginas(Ndb& ndb) {
    std::vector<FolhaNbt> folhas;
    const uint64_t comprimento = ndb.dados.size();
    const uint64_t tam_pagina = layout::pagina(ndb.formato()).tamanho;
    uint64_t pos = comprimento < INICIO_DADOS ? comprimento / PASSO_PAGINAS * PASSO_PAGINAS : INICIO_DADOS;
    Avanco avanco(ndb);
    for (; bin::cabe(comprimento, pos, tam_pagina); pos += PASSO_PAGINAS) {
        avanco.passo();
        // Pages that fail only their CRC are taken too: every BBT entry is
        // checked against its block, every NBT entry for plausibility.
        auto bbt = ler_pagina_bt(ndb, pos, PTYPE_BBT, true);
        if (bbt && bbt->nivel == 0) {
            for (uint64_t e = 0; e + bbt->tamanho_entrada <= bbt->entradas.size(); e += bbt->tamanho_entrada) {
                adicionar_entrada_bbt(ndb, bbt->entradas.subspan(e, bbt->tamanho_entrada), bbt->tamanho_entrada,
                                      true);
            }
            continue;
        }
        auto nbt = ler_pagina_bt(ndb, pos, PTYPE_NBT, true);
        if (nbt && nbt->nivel == 0) {
            folhas.push_back({nbt->entradas, nbt->tamanho_entrada, bid_da_pagina(ndb, pos), nbt->integra});
        }
    }
    return folhas;
}

void varredura_de_blocos(Ndb& ndb) {
    const FormatoPst formato = ndb.formato();
    const auto& tl = layout::trailer(formato);
    const uint64_t comprimento = ndb.dados.size();
    const uint64_t passo = layout::alinhamento_bloco(formato);
    const uint64_t s = std::min(comprimento, INICIO_DADOS);
    // Candidate ends t run while t <= comprimento, so every trailer field lies
    // inside; fields are read straight from the view for speed.
    Avanco avanco(ndb);
    for (uint64_t t = s + passo; t <= comprimento && t >= tl.tamanho; t += passo) {
        avanco.passo();
        const uint64_t pos = t - tl.tamanho;
        const Bytes trailer = ndb.dados.subspan(pos, tl.tamanho);
        const uint16_t cb = bin::de_bytes<uint16_t>(trailer);
        const uint64_t bid = tl.bid_64 ? bin::de_bytes<uint64_t>(trailer.subspan(tl.pos_bid, 8))
                                       : bin::de_bytes<uint32_t>(trailer.subspan(tl.pos_bid, 4));
        if (bid == 0 || (bid & 1) != 0 || cb == 0 || cb > BLOCO_MAX) continue;
        const uint64_t tamanho = tamanho_bloco(formato, cb);
        if (tamanho > t) continue;
        const uint64_t inicio = t - tamanho;
        const uint16_t wSig = bin::de_bytes<uint16_t>(trailer.subspan(2, 2));
        if (wSig != assinatura_bloco(inicio, bid)) continue;
        // The same trailer read in full, then the CRC: the dear part, reached
        // only for a BID the walk did not name.
        adicionar_bloco_achado(ndb, bid, inicio, cb);
    }
}

// Outlook leaves the old copies of rewritten NBT leaf pages in the file, and
// they may lie before the current ones. BIDs only grow, so of the entries the
// scan finds for one NID the newest has the highest bidData and, when a node
// moved without new data, sits in the page with the highest BID.
void recuperacao_de_nos(Ndb& ndb, const std::vector<FolhaNbt>& folhas) {
    struct Escolhida {
        Bytes entrada;
        uint8_t cbEnt;
        std::pair<uint64_t, uint64_t> idade;  // bidData, page BID
    };
    std::unordered_map<uint32_t, Escolhida> mais_novas;
    ndb.nos.ordenar();  // the walk's nodes and those of its suspect leaves, looked up below
    for (const auto& folha : folhas) {
        for (uint64_t e = 0; e + folha.cbEnt <= folha.entradas.size(); e += folha.cbEnt) {
            const Bytes entrada = folha.entradas.subspan(e, folha.cbEnt);
            const auto campos = ler_campos_nbt(ndb.formato(), entrada);
            if (!campos || ndb.nos.contains(campos->nid) || !ndb.bloco(campos->bidData)) continue;
            if (!folha.integra && !entrada_nbt_plausivel(ndb, entrada)) continue;
            const Escolhida candidata{entrada, folha.cbEnt, {campos->bidData & ~uint64_t{1}, folha.bid_pagina}};
            auto [it, nova] = mais_novas.try_emplace(campos->nid, candidata);
            if (!nova && candidata.idade > it->second.idade) it->second = candidata;
        }
    }
    for (const auto& [nid, e] : mais_novas) adicionar_entrada_nbt(ndb, e.entrada, e.cbEnt, true);
}

}  // namespace

void executar_varreduras(Ndb& ndb, const std::function<void(Ndb&)>& antes_dos_nos) {
    ndb.saude.varredura = true;
    auto folhas = varredura_de_paginas(ndb);
    varredura_de_blocos(ndb);
    if (antes_dos_nos) antes_dos_nos(ndb);
    recuperacao_de_nos(ndb, folhas);
}

std::optional<CabecalhoPst> varredura_de_teste(Bytes arquivo, const std::function<void()>& ao_avancar) {
    const uint64_t janela = std::min<uint64_t>(arquivo.size(), JANELA_DE_TESTE);
    auto inventado = [&](FormatoPst formato) {
        CabecalhoPst cab;
        cab.ibFileEof = arquivo.size();
        cab.formato = formato;
        cab.cripto = CRIPTO_PERMUTACAO;
        return cab;
    };
    std::optional<FormatoPst> vencedor;
    size_t melhor = 0;
    for (FormatoPst formato : {FormatoPst::Unicode, FormatoPst::Ansi, FormatoPst::Unicode4k}) {
        const size_t nos = carregar_ndb(arquivo, janela, inventado(formato), true, ao_avancar).nos.size();
        if (nos > melhor) {
            melhor = nos;
            vencedor = formato;
        }
    }
    if (!vencedor) return std::nullopt;
    return inventado(*vencedor);
}

void detectar_cripto(Ndb& ndb) {
    if (ndb.cabecalho.valido || ndb.nos.empty() || ndb.blocos.empty()) return;
    const EntradaNo* amostra = ndb.no(NID_CAIXA);
    if (!amostra) amostra = &ndb.nos.begin()->second;
    const EntradaBloco* bloco = ndb.bloco(amostra->bidData);
    if (!bloco || bloco->cb == 0) return;
    auto bytes = bin::Leitor(ndb.dados).fatia(bloco->ib, bloco->cb);
    if (!bytes || bytes->size() < 3) return;

    auto terceiro_apos = [&](auto decodificar) {
        std::array<std::byte, 3> copia{(*bytes)[0], (*bytes)[1], (*bytes)[2]};
        decodificar(std::span<std::byte>(copia));
        return static_cast<uint8_t>(copia[2]) == ASSINATURA_HN;
    };
    if (terceiro_apos([](std::span<std::byte> b) { decodificar_permutacao(b); })) {
        ndb.cabecalho.cripto = CRIPTO_PERMUTACAO;
    } else if (static_cast<uint8_t>((*bytes)[2]) == ASSINATURA_HN) {
        ndb.cabecalho.cripto = CRIPTO_NENHUMA;
    } else if (terceiro_apos([&](std::span<std::byte> b) {
                   decodificar_ciclico(b, static_cast<uint32_t>(amostra->bidData));
               })) {
        ndb.cabecalho.cripto = CRIPTO_CICLICA;
    }
}

}  // namespace correio::pst

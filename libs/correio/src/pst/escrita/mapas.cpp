/*
 * Finishes a PST whose blocks and nodes are already recorded: it writes the two B-trees, the
 * allocation maps, the density list and, last, the header. gravar_mapas_e_cabecalho runs the steps
 * in a fixed order over one ArquivoPst, whose counters and gap list they share. The trees come
 * first, because gravar_amaps reads the end of the used space and the gaps once, and space taken
 * after that would not show in the maps. The Mapas it returns then feeds the FMaps, the density
 * list and the header. A failing step ends the run and hands its error to the caller.
 */
#include <algorithm>
#include <bit>

#include "correio/bin/escritor.hpp"
#include "paginas.hpp"
#include "correio/pst/ndb/bloco.hpp"
#include "pagina.hpp"

namespace correio::pst::escrita {

namespace {

constexpr uint64_t UNIDADE = UNIDADE_AMAP;
// An FMap holds one byte per AMap, so this equality keeps the inner loop of gravar_fmaps inside
// the page content and off the page trailer.
static_assert(AMAPS_POR_FMAP == CONTEUDO_PAGINA);
constexpr uint8_t FAMAP_VALIDO = 2;

// Where the NBT and BBT leaves come from: the node and block lists sorted by
// key. Blocks are numbered as they are written, so their list is in order
// already and needs no sorting buffer.
Resultado<BREF> gravar_nbt(ArquivoPst& arquivo) {
    // Sorted in place, so the node list of `arquivo` itself changes order; nodes with equal NIDs
    // keep the order they were recorded in.
    auto& nos = arquivo.nos;
    std::stable_sort(nos.begin(), nos.end(), [](const NoGravado& a, const NoGravado& b) { return a.nid < b.nid; });
    return gravar_arvore_b(arquivo, PTYPE_NBT, nos.size(), TAMANHO_NBTENTRY, [&nos](uint64_t i, bin::Escritor& escritor) {
        const NoGravado& no = nos[static_cast<size_t>(i)];
        escritor.u64(no.nid);
        escritor.u64(no.bidData);
        escritor.u64(no.bidSub);
        escritor.u32(no.nidParent);
        escritor.u32(0);
        return uint64_t{no.nid};
    });
}

// The fields add up to 8 + 8 + 2 + 2 + 4 = 24 bytes, which has to agree with TAMANHO_BBTENTRY. The
// BID is returned as the entry's key.
uint64_t escrever_bbtentry(const BlocoGravado& bloco, bin::Escritor& escritor) {
    escritor.u64(bloco.bid);
    escritor.u64(bloco.ib);
    escritor.u16(bloco.cb);
    escritor.u16(2);  // cRef
    escritor.u32(0);
    return bloco.bid;
}

Resultado<BREF> gravar_bbt(ArquivoPst& arquivo) {
    // Only a list filled out of BID order (never by gravar_bloco) is sorted, in a copy.
    std::vector<BlocoGravado> ordenados;
    if (!arquivo.blocos.em_ordem()) {
        ordenados.assign(arquivo.blocos.begin(), arquivo.blocos.end());
        std::stable_sort(ordenados.begin(), ordenados.end(),
                         [](const BlocoGravado& a, const BlocoGravado& b) { return a.bid < b.bid; });
    }
    const auto& blocos = arquivo.blocos;
    // gravar_arvore_b asks for each leaf entry once, i = 0, 1, 2, ... in order,
    // so the compact list is read in one pass by its iterator; were it to ask
    // out of order, the iterator is placed again, slower but still right.
    auto proximo = blocos.begin();
    uint64_t indice_proximo = 0;
    return gravar_arvore_b(arquivo, PTYPE_BBT, blocos.size(), TAMANHO_BBTENTRY,
                           [&](uint64_t i, bin::Escritor& escritor) {
                               // A filled `ordenados` is the sign that the list was out of order.
                               // It can stay empty after the copy only if there are no blocks, and
                               // then there is no entry to give.
                               if (!ordenados.empty()) return escrever_bbtentry(ordenados[static_cast<size_t>(i)], escritor);
                               if (i != indice_proximo) proximo = ListaBlocos::Iterador(blocos, static_cast<size_t>(i));
                               indice_proximo = i + 1;
                               return escrever_bbtentry(*proximo++, escritor);
                           });
}

// The allocation bits of one interval, most significant bit first.
class BitsAMap {
public:
    // Marks the half-open range [de, ate): single bits up to a byte boundary, whole bytes, then
    // the remaining bits. For 3 to 21 that is bits 3-7, byte 1 at once, then bits 16-20. An empty
    // range changes nothing.
    void marcar(uint64_t de, uint64_t ate, bool valor) {
        while (de < ate && de % 8 != 0) marcar_um(de++, valor);
        for (; de + 8 <= ate; de += 8) pagina_[de / 8] = valor ? std::byte{0xFF} : std::byte{0};
        while (de < ate) marcar_um(de++, valor);
    }

    uint64_t livres() const {
        uint64_t n = 0;
        for (uint64_t i = 0; i < BITS_AMAP / 8; ++i) n += static_cast<unsigned>(8 - std::popcount(static_cast<uint8_t>(pagina_[i])));
        return n;
    }
    // The longest run of free units, capped at 255.
    uint8_t preenchimento() const {
        uint64_t maior = 0;
        uint64_t corrida = 0;
        // A run carries over from byte to byte: 0xF0, 0x00, 0x1F gives 4, then 12, then 15 free
        // units before the first set bit ends it. The scan stops at 255, since a longer run could
        // not change the result.
        for (uint64_t i = 0; i < BITS_AMAP / 8 && maior < 255; ++i) {
            const auto byte = static_cast<uint8_t>(pagina_[i]);
            if (byte == 0) {
                corrida += 8;
            } else {
                for (int bit = 7; bit >= 0; --bit) {
                    corrida = (byte >> bit) & 1 ? 0 : corrida + 1;
                    maior = std::max(maior, corrida);
                }
            }
            maior = std::max(maior, corrida);
        }
        return static_cast<uint8_t>(std::min<uint64_t>(maior, 255));
    }
    Pagina& pagina() { return pagina_; }

private:
    void marcar_um(uint64_t j, bool valor) {
        const auto mascara = static_cast<std::byte>(0x80 >> (j % 8));
        if (valor) pagina_[j / 8] |= mascara;
        else pagina_[j / 8] &= ~mascara;
    }

    Pagina pagina_{};
};

Resultado<void> gravar_pagina_mapa(ArquivoPst& arquivo, uint64_t ib, Pagina& pagina, uint8_t ptype) {
    // Map pages carry signature 0 and their own file offset as BID, so they use up no number of
    // the page counter, unlike the density list.
    fechar_pagina(pagina, ptype, 0, ib);
    return gravar_em(arquivo, ib, pagina);
}

Pagina pagina_cheia() {
    Pagina pagina{};
    std::fill_n(pagina.begin(), CONTEUDO_PAGINA, std::byte{0xFF});
    return pagina;
}

// `preenchimentos` has one entry per AMap, indexed by interval number; both the FMaps and the
// header's rgbFM are filled from it.
struct Mapas {
    uint64_t amaps = 0;
    uint64_t livre = 0;  // bytes free in all AMaps
    std::vector<uint8_t> preenchimentos;
};

// One AMap per interval (and a PMap every 8), from what the allocator placed
// and the gaps it left.
Resultado<Mapas> gravar_amaps(ArquivoPst& arquivo) {
    Mapas mapas;
    const uint64_t usado = arquivo.proximo_livre;
    // Rounds up to whole intervals: one byte into the second interval already gives 2. A file with
    // nothing allocated still gets one AMap.
    mapas.amaps = std::max<uint64_t>(1, (usado - INICIO_INTERVALOS + TAMANHO_INTERVALO - 1) / TAMANHO_INTERVALO);
    auto lacunas = std::move(arquivo.lacunas);
    std::sort(lacunas.begin(), lacunas.end(),
              [](const Lacuna& a, const Lacuna& b) { return a.inicio != b.inicio ? a.inicio < b.inicio : a.fim < b.fim; });
    size_t primeira = 0;
    for (uint64_t m = 0; m < mapas.amaps; ++m) {
        const uint64_t o = inicio_intervalo(m);
        const uint64_t t = o + TAMANHO_INTERVALO;
        BitsAMap bits;
        bits.marcar(0, (std::min(t, usado) - o) / UNIDADE, true);
        while (primeira < lacunas.size() && lacunas[primeira].fim <= o) ++primeira;
        // Starts at `primeira` without moving it, because a gap that crosses into the next
        // interval must be seen again there. Each pass clips the gap to its own interval.
        for (size_t g = primeira; g < lacunas.size() && lacunas[g].inicio < t; ++g) {
            const uint64_t de = std::max(lacunas[g].inicio, o);
            const uint64_t ate = std::min(lacunas[g].fim, t);
            if (de < ate) bits.marcar((de - o) / UNIDADE, (ate - o) / UNIDADE, false);
        }
        // Must come after the gaps are cleared: a gap that overlaps the map area would otherwise
        // leave the map pages themselves marked free.
        bits.marcar(0, paginas_de_mapa(m) * TAMANHO_PAGINA / UNIDADE, true);
        mapas.livre += bits.livres() * UNIDADE;
        mapas.preenchimentos.push_back(bits.preenchimento());
        if (auto r = gravar_pagina_mapa(arquivo, o, bits.pagina(), PTYPE_AMAP); !r) return nucleo::falha(r.erro());
        if (tem_pmap(m)) {
            // PMaps are written with every bit set, in keeping with the cbPMapFree of 0 in the
            // header.
            Pagina pmap = pagina_cheia();
            if (auto r = gravar_pagina_mapa(arquivo, o + TAMANHO_PAGINA, pmap, PTYPE_PMAP); !r) {
                return nucleo::falha(r.erro());
            }
        }
    }
    return mapas;
}

// The FMaps and FPMaps, each the third page of its interval's map area.
Resultado<void> gravar_fmaps(ArquivoPst& arquivo, const Mapas& mapas) {
    for (uint64_t i = 0; i < mapas.amaps; ++i) {
        const uint64_t ib = inicio_intervalo(i) + 2 * TAMANHO_PAGINA;
        if (tem_fmap(i)) {
            Pagina fmap{};
            // Entry j describes AMap i + j. Past the last AMap the loop stops and the remaining
            // bytes stay zero.
            for (uint64_t j = 0; j < AMAPS_POR_FMAP && i + j < mapas.amaps; ++j) {
                fmap[j] = static_cast<std::byte>(mapas.preenchimentos[i + j]);
            }
            if (auto r = gravar_pagina_mapa(arquivo, ib, fmap, PTYPE_FMAP); !r) return r;
        }
        if (tem_fpmap(i)) {
            Pagina fpmap = pagina_cheia();
            if (auto r = gravar_pagina_mapa(arquivo, ib, fpmap, PTYPE_FPMAP); !r) return r;
        }
    }
    return {};
}

Resultado<void> gravar_dlist(ArquivoPst& arquivo, const Mapas& mapas) {
    // The density list takes a page BID of its own, so the header's bidNextP
    // names one that nothing uses yet.
    const uint64_t bid = arquivo.proxima_pagina++;
    Pagina dlist{};
    const uint64_t atual = mapas.amaps - 1;
    // The index of the last AMap, as a little-endian 32-bit value at offset 4: 300 is stored as 2C
    // 01 00 00.
    for (unsigned i = 0; i < 4; ++i) dlist[4 + i] = static_cast<std::byte>((atual >> (8 * i)) & 0xFF);
    fechar_pagina(dlist, PTYPE_DLIST, assinatura_bloco(POSICAO_DLIST, bid), bid);
    return gravar_em(arquivo, POSICAO_DLIST, dlist);
}

std::vector<std::byte> montar_cabecalho(const ArquivoPst& arquivo, const Mapas& mapas, const Rgnid& rgnid,
                                        uint32_t dwUnique, BREF nbt, BREF bbt) {
    std::vector<std::byte> c;
    c.reserve(TAMANHO_CABECALHO);
    bin::Escritor e(c);
    e.u32(layout::MAGICA);
    e.u32(0);  // dwCRCPartial, below
    e.u16(CLIENTE_PST);
    e.u16(layout::WVER_ESCRITO);
    e.u16(layout::WVER_CLIENTE_ESCRITO);
    e.u8(1);    // bPlatformCreate
    e.u8(1);    // bPlatformAccess
    e.zeros(16);  // dwReserved1, dwReserved2, bidUnused
    e.u64(arquivo.proxima_pagina);  // bidNextP
    e.u32(dwUnique);
    for (uint32_t nid : rgnid) e.u32(nid);
    e.zeros(8);  // qwUnused
    e.u32(0);    // ROOT.dwReserved
    // The file ends where the interval after the last would begin, so with 2 AMaps this is the
    // start of interval 2 and ibAMapLast the start of interval 1.
    e.u64(inicio_intervalo(mapas.amaps));      // ibFileEof
    e.u64(inicio_intervalo(mapas.amaps - 1));  // ibAMapLast
    e.u64(mapas.livre);                        // cbAMapFree
    e.u64(0);                                  // cbPMapFree
    e.u64(nbt.bid);
    e.u64(nbt.ib);
    e.u64(bbt.bid);
    e.u64(bbt.ib);
    e.u8(FAMAP_VALIDO);
    e.zeros(3);  // bReserved, wReserved
    e.u32(0);    // dwAlign
    for (uint64_t m = 0; m < AMAPS_NO_CABECALHO; ++m) {
        // Intervals the file does not have get 0xFF; the test also keeps the index within
        // `preenchimentos`.
        e.u8(m < mapas.amaps ? mapas.preenchimentos[m] : 0xFF);  // rgbFM
    }
    e.bytes(std::vector<std::byte>(128, std::byte{0xFF}));  // rgbFP
    e.u8(0x80);  // bSentinel
    e.u8(arquivo.cripto);
    e.u16(0);
    // The low two bits of a BID are not part of its counter, so the counter goes up in steps of 4:
    // block number 5 is BID 20.
    e.u64(arquivo.proximo_bloco * 4);  // bidNextB
    e.u32(0);                          // dwCRCFull, below
    e.zeros(TAMANHO_CABECALHO - c.size());
    // Both checksums are patched in once the header has its full length, since they are taken over
    // bytes written after the zeros that held their places.
    e.corrigir<uint32_t>(layout::POS_CRC_PARCIAL,
                         crc_pst(std::span(c).subspan(layout::INICIO_CRC, layout::CRC_PARCIAL_COBRE)));
    e.corrigir<uint32_t>(layout::POS_CRC_COMPLETO,
                         crc_pst(std::span(c).subspan(layout::INICIO_CRC, layout::CRC_COMPLETO_COBRE)));
    return c;
}

}  // namespace

Resultado<SaidaPst> gravar_mapas_e_cabecalho(ArquivoPst&& arquivo, const Rgnid& rgnid, uint32_t dwUnique) {
    auto nbt = gravar_nbt(arquivo);
    if (!nbt) return nucleo::falha(nbt.erro());
    auto bbt = gravar_bbt(arquivo);
    if (!bbt) return nucleo::falha(bbt.erro());
    auto mapas = gravar_amaps(arquivo);
    if (!mapas) return nucleo::falha(mapas.erro());
    if (auto r = gravar_fmaps(arquivo, *mapas); !r) return nucleo::falha(r.erro());

    const uint64_t eof = inicio_intervalo(mapas->amaps);
    // The last interval counts as a whole, its unused tail included in cbAMapFree, so the file has
    // to reach ibFileEof. One byte at the final position extends it.
    if (arquivo.fim_escrito < eof) {
        const std::byte zero{0};
        if (auto r = gravar_em(arquivo, eof - 1, std::span(&zero, 1)); !r) return nucleo::falha(r.erro());
    }
    if (auto r = gravar_dlist(arquivo, *mapas); !r) return nucleo::falha(r.erro());
    // Built after gravar_dlist, which advances the page counter that becomes bidNextP, and after
    // both trees, whose root references it stores.
    const auto cabecalho = montar_cabecalho(arquivo, *mapas, rgnid, dwUnique, *nbt, *bbt);
    if (auto r = gravar_em(arquivo, 0, cabecalho); !r) return nucleo::falha(r.erro());
    if (auto erro = arquivo.saida.descarregar()) return nucleo::falha(erro);

    // Only a complete run gets here and hands the output over; `arquivo` is the caller's own
    // object and is left with empty block and node lists.
    SaidaPst saida = std::move(arquivo.saida);
    arquivo.blocos = {};
    arquivo.nos = {};
    return saida;
}

}  // namespace correio::pst::escrita

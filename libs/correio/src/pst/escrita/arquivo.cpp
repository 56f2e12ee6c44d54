#include "arquivo.hpp"

#include <algorithm>
#include <cstdint>
#include <iterator>

#include "correio/pst/ndb/layout.hpp"
#include "correio/bin/escritor.hpp"
#include "correio/pst/ndb/bloco.hpp"
#include "correio/pst/ndb/blocos_internos.hpp"

namespace correio::pst::escrita {

namespace {

constexpr uint64_t ALINHAMENTO_BLOCO = layout::alinhamento_bloco(FormatoPst::Unicode);
// The largest thing placed at once (a block or a page): it can touch at most
// one map area.
constexpr uint64_t RESERVA_MAX = 8192;

// The 64-bit BID field of a block numbered n stays exact.
constexpr uint64_t NUMERO_BLOCO_MAX = (uint64_t{1} << 61) - 1;

constexpr bool potencia_de_dois(uint64_t x) { return x != 0 && (x & (x - 1)) == 0; }

void codificar(std::span<std::byte> dados, uint8_t cripto, uint64_t numero) {
    if (cripto == CRIPTO_NENHUMA) return;
    if (cripto == CRIPTO_PERMUTACAO) codificar_permutacao(dados);
    // The cyclic method is its own inverse.
    else decodificar_ciclico(dados, static_cast<uint32_t>(numero * 4));
}

}  // namespace

void ListaBlocos::push_back(const BlocoGravado& bloco) {
    if (quantos_ > 0 && bloco.bid <= back().bid) em_ordem_ = false;
    const auto cabe = [&](const Trecho& t) {
        return t.bids.size() < CAPACIDADE_TRECHO && bloco.bid >= t.bid && bloco.ib >= t.ib &&
               (bloco.bid - t.bid) % 2 == 0 && (bloco.ib - t.ib) % 64 == 0 &&
               (bloco.bid - t.bid) / 2 <= UINT32_MAX && (bloco.ib - t.ib) / 64 <= UINT32_MAX;
    };
    if (trechos_.empty() || !cabe(trechos_.back())) {
        Trecho novo{quantos_, bloco.bid, bloco.ib, {}, {}, {}};
        novo.bids.reserve(CAPACIDADE_TRECHO);
        novo.ibs.reserve(CAPACIDADE_TRECHO);
        novo.cbs.reserve(CAPACIDADE_TRECHO);
        trechos_.push_back(std::move(novo));
    }
    Trecho& t = trechos_.back();
    t.bids.push_back(static_cast<uint32_t>((bloco.bid - t.bid) / 2));
    t.ibs.push_back(static_cast<uint32_t>((bloco.ib - t.ib) / 64));
    t.cbs.push_back(bloco.cb);
    ++quantos_;
}

BlocoGravado ListaBlocos::operator[](size_t i) const {
    const auto depois = std::upper_bound(trechos_.begin(), trechos_.end(), i,
                                         [](size_t indice, const Trecho& t) { return indice < t.primeiro; });
    const Trecho& t = *std::prev(depois);
    const size_t j = i - t.primeiro;
    return {t.bid + uint64_t{t.bids[j]} * 2, t.ib + uint64_t{t.ibs[j]} * 64, t.cbs[j]};
}

unsigned paginas_de_mapa(uint64_t k) {
    return 1 + unsigned{tem_pmap(k)} + unsigned{tem_fmap(k)} + unsigned{tem_fpmap(k)};
}

Resultado<void> gravar_em(ArquivoPst& arquivo, uint64_t deslocamento, Bytes dados) {
    if (deslocamento > DESLOCAMENTO_MAX || dados.size() > DESLOCAMENTO_MAX - deslocamento) {
        return nucleo::falha(make_error_code(ErroEscrita::ForaDoFormato));
    }
    if (deslocamento < arquivo.fim_escrito) {
        const uint64_t dentro = std::min<uint64_t>(dados.size(), arquivo.fim_escrito - deslocamento);
        if (auto erro = arquivo.saida.sobrescrever(deslocamento, dados.first(dentro))) return nucleo::falha(erro);
        dados = dados.subspan(dentro);
        deslocamento += dentro;
        if (dados.empty()) return {};
    }
    if (auto erro = arquivo.saida.acrescentar_zeros(deslocamento - arquivo.fim_escrito)) return nucleo::falha(erro);
    arquivo.fim_escrito = deslocamento;
    if (auto erro = arquivo.saida.acrescentar(dados)) return nucleo::falha(erro);
    arquivo.fim_escrito = deslocamento + dados.size();
    return {};
}

ResultadoBid reservar_espaco(ArquivoPst& arquivo, uint64_t tamanho, uint64_t alinhamento) {
    if (tamanho == 0 || tamanho > RESERVA_MAX || tamanho % ALINHAMENTO_BLOCO != 0 ||
        !potencia_de_dois(alinhamento) || alinhamento > TAMANHO_PAGINA) {
        return nucleo::falha(make_error_code(ErroEscrita::ForaDoFormato));
    }
    uint64_t& cursor = arquivo.proximo_livre;
    // Below the first free offset lie the header, the density list and the
    // first map pages, which only the finishing step writes.
    cursor = std::max(cursor, PRIMEIRO_LIVRE);
    const auto lacuna = [&](uint64_t ate) {
        if (cursor < ate) arquivo.lacunas.push_back({cursor, ate});
    };
    while (true) {
        if (cursor > DESLOCAMENTO_MAX) return nucleo::falha(make_error_code(ErroEscrita::ForaDoFormato));
        const uint64_t inicio = (cursor + alinhamento - 1) & ~(alinhamento - 1);
        const uint64_t k = inicio < INICIO_INTERVALOS ? 0 : (inicio - INICIO_INTERVALOS) / TAMANHO_INTERVALO;
        uint64_t area = inicio_intervalo(k);
        uint64_t fim_area = area + TAMANHO_PAGINA * paginas_de_mapa(k);
        bool colide = inicio < fim_area && inicio + tamanho > area;
        if (!colide) {
            area = inicio_intervalo(k + 1);
            fim_area = area + TAMANHO_PAGINA * paginas_de_mapa(k + 1);
            colide = inicio + tamanho > area;
        }
        if (colide) {
            lacuna(area);
            cursor = std::max(cursor, fim_area);
            continue;
        }
        lacuna(inicio);
        cursor = inicio + tamanho;
        return inicio;
    }
}

ResultadoBid gravar_bloco(ArquivoPst& arquivo, Bytes dados, bool interno) {
    if (dados.size() > BLOCO_ESCRITO_MAX || arquivo.proximo_bloco > NUMERO_BLOCO_MAX) {
        return nucleo::falha(make_error_code(ErroEscrita::ForaDoFormato));
    }
    const uint64_t numero = arquivo.proximo_bloco++;
    const uint16_t cb = static_cast<uint16_t>(dados.size());
    const uint64_t tamanho = tamanho_bloco(FormatoPst::Unicode, cb);
    auto ib = reservar_espaco(arquivo, tamanho, ALINHAMENTO_BLOCO);
    if (!ib) return ib;

    std::vector<std::byte> bloco;
    bloco.reserve(tamanho);  // the trailer follows without moving the bytes
    bloco.assign(dados.begin(), dados.end());
    if (!interno) codificar(bloco, arquivo.cripto, numero);
    const uint64_t bid = numero * 4 + (interno ? 2 : 0);
    const uint32_t crc = crc_pst(bloco);
    bloco.resize(tamanho - layout::TRAILER_UNICODE.tamanho);
    bin::Escritor trailer(bloco);
    trailer.u16(cb);
    trailer.u16(assinatura_bloco(*ib, bid));
    trailer.u32(crc);
    trailer.u64(bid);

    if (auto gravado = gravar_em(arquivo, *ib, bloco); !gravado) return nucleo::falha(gravado.erro());
    arquivo.blocos.push_back({bid, *ib, cb});
    return bid;
}

ResultadoBid gravar_xbloco(ArquivoPst& arquivo, uint8_t cLevel, std::span<const uint64_t> bids,
                           uint32_t lcbTotal) {
    if ((cLevel != interno::NIVEL_XBLOCK && cLevel != interno::NIVEL_XXBLOCK) || bids.size() > XBLOCO_MAX_BIDS) {
        return nucleo::falha(make_error_code(ErroEscrita::ForaDoFormato));
    }
    std::vector<std::byte> bloco;
    bloco.reserve(interno::CABECALHO_XBLOCK + 8 * bids.size());
    bin::Escritor escritor(bloco);
    escritor.u8(interno::BTYPE_XBLOCK);
    escritor.u8(cLevel);
    escritor.u16(static_cast<uint16_t>(bids.size()));
    escritor.u32(lcbTotal);
    for (uint64_t bid : bids) escritor.u64(bid);
    return gravar_bloco(arquivo, bloco, true);
}

}  // namespace correio::pst::escrita

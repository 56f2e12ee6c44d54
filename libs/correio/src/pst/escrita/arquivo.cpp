/*
 * Writes blocks to the output and remembers where each one went. gravar_bloco takes the next block
 * number, has reservar_espaco choose an offset clear of the map areas, lays the block out with
 * montar_bloco and then adds its entry to ListaBlocos; gravar_xbloco packs BIDs into an internal
 * block and goes the same way. They share the state in ArquivoPst: proximo_livre only moves
 * forward, and fim_escrito decides whether a write appends or overwrites. ListaBlocos stores steps
 * between entries, so looking one up means decoding its run from the start.
 */
#include "arquivo.hpp"

#include <algorithm>
#include <array>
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

// Lays out one block over the whole of `destino`: the data (encoded by the
// crypt method when it is a data block), zeros up to the trailer, the trailer.
void montar_bloco(std::span<std::byte> destino, Bytes dados, uint8_t cripto, uint64_t ib, uint64_t bid) {
    // destino must hold the data and the 16-byte trailer: with 128 bytes and 100 of data, 12 zeros
    // lie between the two.
    const auto corpo = destino.first(dados.size());
    const bool dado = !bid_interno(bid);
    if (dado && cripto == CRIPTO_PERMUTACAO) {
        codificar_permutacao(dados, corpo);
    } else {
        std::copy(dados.begin(), dados.end(), corpo.begin());
        // The cyclic method is its own inverse.
        if (dado && cripto != CRIPTO_NENHUMA) decodificar_ciclico(corpo, static_cast<uint32_t>(bid));
    }
    // Laid out once per block: one buffer per thread serves every trailer.
    thread_local std::vector<std::byte> trailer;
    trailer.clear();
    bin::Escritor escritor(trailer);
    escritor.u16(static_cast<uint16_t>(dados.size()));
    escritor.u16(assinatura_bloco(ib, bid));
    // corpo is already encoded here, so the CRC covers the stored bytes, not the caller's plain
    // data.
    escritor.u32(crc_pst(corpo));
    escritor.u64(bid);
    const auto resto = destino.subspan(dados.size());
    const size_t zeros = resto.size() - trailer.size();
    std::fill_n(resto.begin(), zeros, std::byte{0});
    std::copy(trailer.begin(), trailer.end(), resto.begin() + static_cast<std::ptrdiff_t>(zeros));
}

// A block list step: three LEB128 numbers of up to 64 bits, the last a cb.
constexpr size_t PASSO_MAX = 10 + 10 + 3;

// Seven bits per byte, lowest first, the top bit set on each byte but the last: 300 becomes AC 02.
// Returns the new fill count.
size_t gravar_leb(std::array<std::byte, PASSO_MAX>& destino, size_t n, uint64_t valor) {
    for (; valor >= 0x80; valor >>= 7) destino[n++] = static_cast<std::byte>((valor & 0x7F) | 0x80);
    destino[n++] = static_cast<std::byte>(valor);
    return n;
}

// p must stand at the first byte of a number from gravar_leb, since only a byte below 0x80 ends
// the loop; it is left just after that number.
uint64_t ler_leb(const std::byte*& p) {
    uint64_t valor = 0;
    for (unsigned desloc = 0;; desloc += 7) {
        const auto b = static_cast<uint8_t>(*p++);
        valor |= uint64_t{b & 0x7Fu} << desloc;
        if (b < 0x80) return valor;
    }
}

// The entry after `bloco` in its run, from the step at `passo`; gives the next step.
const std::byte* avancar(BlocoGravado& bloco, const std::byte* passo) {
    // Adds back the one that push_back took off each step; the reads must keep the order of its
    // writes.
    bloco.bid += (ler_leb(passo) + 1) * 2;
    bloco.ib += (ler_leb(passo) + 1) * 64;
    bloco.cb = static_cast<uint16_t>(ler_leb(passo));
    return passo;
}

}  // namespace

void ListaBlocos::push_back(const BlocoGravado& bloco) {
    std::array<std::byte, PASSO_MAX> passo;
    size_t n = 0;
    if (quantos_ > 0 && bloco.bid <= ultimo_.bid) em_ordem_ = false;
    // The comparisons come before the subtractions because an unsigned difference would wrap for a
    // BID or offset that does not rise.
    const bool segue = quantos_ > 0 && quantos_ - trechos_.back().primeiro < CAPACIDADE_TRECHO &&
                       bloco.bid > ultimo_.bid && (bloco.bid - ultimo_.bid) % 2 == 0 && bloco.ib > ultimo_.ib &&
                       (bloco.ib - ultimo_.ib) % 64 == 0;
    if (segue) {
        // From BID 4 to 8, 8192 bytes further on and with cb 8176, the numbers are 1, 127 and
        // 8176, which take 1 + 1 + 2 bytes.
        n = gravar_leb(passo, 0, (bloco.bid - ultimo_.bid) / 2 - 1);
        n = gravar_leb(passo, n, (bloco.ib - ultimo_.ib) / 64 - 1);
        n = gravar_leb(passo, n, bloco.cb);
    }
    if (segue && TAMANHO_PEDACO - pedacos_.back().size() >= n) {
        pedacos_.back().insert(pedacos_.back().end(), passo.begin(), passo.begin() + static_cast<std::ptrdiff_t>(n));
    } else {
        // A run starts where at least one step still fits, so its start fits 16 bits.
        if (pedacos_.empty() || TAMANHO_PEDACO - pedacos_.back().size() < PASSO_MAX) {
            pedacos_.emplace_back().reserve(TAMANHO_PEDACO);
        }
        trechos_.push_back({quantos_, bloco.bid, bloco.ib, static_cast<uint32_t>(pedacos_.size() - 1),
                            static_cast<uint16_t>(pedacos_.back().size()), bloco.cb});
    }
    ultimo_ = bloco;
    ++quantos_;
}

// An index at or past the end gives an all-zero entry, and so does front() on an empty list.
BlocoGravado ListaBlocos::operator[](size_t i) const { return *Iterador(*this, i); }

ListaBlocos::Iterador::Iterador(const ListaBlocos& lista, size_t i) : lista_(&lista), i_(std::min(i, lista.quantos_)) {
    if (i_ == lista.quantos_) return;
    // The run holding i_ is the last one starting at or before it; the first starts at 0, so
    // std::prev has a run to return. With runs from 0, 256 and 512, index 300 lands in the second
    // and takes 44 steps.
    const auto depois = std::upper_bound(lista.trechos_.begin(), lista.trechos_.end(), i_,
                                         [](size_t indice, const Trecho& t) { return indice < t.primeiro; });
    entrar(static_cast<size_t>(std::prev(depois) - lista.trechos_.begin()));
    for (uint64_t j = lista.trechos_[trecho_].primeiro; j < i_; ++j) passo_ = avancar(atual_, passo_);
}

ListaBlocos::Iterador& ListaBlocos::Iterador::operator++() {
    ++i_;
    if (i_ >= lista_->quantos_) return *this;
    // No step is stored after the last entry of a run, so the next run's start is checked before
    // anything is decoded.
    if (trecho_ + 1 < lista_->trechos_.size() && lista_->trechos_[trecho_ + 1].primeiro == i_) {
        entrar(trecho_ + 1);
    } else {
        passo_ = avancar(atual_, passo_);
    }
    return *this;
}

void ListaBlocos::Iterador::entrar(size_t t) {
    const Trecho& trecho = lista_->trechos_[t];
    trecho_ = t;
    atual_ = {trecho.bid, trecho.ib, trecho.cb};
    passo_ = lista_->pedacos_[trecho.pedaco].data() + trecho.inicio;
}

unsigned paginas_de_mapa(uint64_t k) {
    // The sum stays at 3 or less because FMap and FPMap never share an interval: 31744 is 64 ×
    // 496, and 8192 lies 128 past an FMap interval.
    return 1 + unsigned{tem_pmap(k)} + unsigned{tem_fmap(k)} + unsigned{tem_fpmap(k)};
}

Resultado<void> gravar_em(ArquivoPst& arquivo, uint64_t deslocamento, Bytes dados) {
    if (deslocamento > DESLOCAMENTO_MAX || dados.size() > DESLOCAMENTO_MAX - deslocamento) {
        return nucleo::falha(make_error_code(ErroEscrita::ForaDoFormato));
    }
    if (deslocamento < arquivo.fim_escrito) {
        // A write may straddle the end: with fim_escrito 1000, 300 bytes at 900 overwrite 100 and
        // append 200, and the end becomes 1200.
        const uint64_t dentro = std::min<uint64_t>(dados.size(), arquivo.fim_escrito - deslocamento);
        if (auto erro = arquivo.saida.sobrescrever(deslocamento, dados.first(dentro))) return nucleo::falha(erro);
        dados = dados.subspan(dentro);
        deslocamento += dentro;
        if (dados.empty()) return {};
    }
    if (auto erro = arquivo.saida.acrescentar_zeros(deslocamento - arquivo.fim_escrito)) return nucleo::falha(erro);
    // Counted before the data goes out, so the zeros stay accounted for if appending the data
    // fails.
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
        // Rounding up by mask needs a power of two: 0x4840 aligned to 512 becomes 0x4A00.
        const uint64_t inicio = (cursor + alinhamento - 1) & ~(alinhamento - 1);
        const uint64_t k = inicio < INICIO_INTERVALOS ? 0 : (inicio - INICIO_INTERVALOS) / TAMANHO_INTERVALO;
        uint64_t area = inicio_intervalo(k);
        uint64_t fim_area = area + TAMANHO_PAGINA * paginas_de_mapa(k);
        bool colide = inicio < fim_area && inicio + tamanho > area;
        if (!colide) {
            // Clear of its own interval's maps, the range may still run into those at the start of
            // the next.
            area = inicio_intervalo(k + 1);
            fim_area = area + TAMANHO_PAGINA * paginas_de_mapa(k + 1);
            colide = inicio + tamanho > area;
        }
        // With the cursor at 0x41000, 8192 bytes would cross the AMap at 0x42400: 0x41000 to
        // 0x42400 becomes a gap and the next try starts at 0x42600, after that map page.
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
    // The number is used up even if a later step fails, so no BID is given out twice.
    const uint64_t numero = arquivo.proximo_bloco++;
    const uint16_t cb = static_cast<uint16_t>(dados.size());
    const uint64_t tamanho = tamanho_bloco(FormatoPst::Unicode, cb);
    auto ib = reservar_espaco(arquivo, tamanho, ALINHAMENTO_BLOCO);
    if (!ib) return ib;

    const uint64_t bid = numero * 4 + (interno ? 2 : 0);
    if (*ib >= arquivo.fim_escrito) {
        // Laid out straight in the output's buffer, where it would otherwise be copied to.
        if (auto erro = arquivo.saida.acrescentar_zeros(*ib - arquivo.fim_escrito)) return nucleo::falha(erro);
        arquivo.fim_escrito = *ib;
        auto lugar = arquivo.saida.acrescentar_lugar(tamanho);
        if (!lugar) return nucleo::falha(lugar.erro());
        montar_bloco(*lugar, dados, arquivo.cripto, *ib, bid);
        arquivo.fim_escrito = *ib + tamanho;
    } else {
        std::vector<std::byte> bloco(tamanho);
        montar_bloco(bloco, dados, arquivo.cripto, *ib, bid);
        if (auto gravado = gravar_em(arquivo, *ib, bloco); !gravado) return nucleo::falha(gravado.erro());
    }
    // Added last, so the list holds only blocks whose write succeeded.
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
    // Marked internal, which sets bit 1 of the BID and leaves the BIDs inside unencoded; at 1021
    // of them the block is exactly BLOCO_ESCRITO_MAX bytes.
    return gravar_bloco(arquivo, bloco, true);
}

}  // namespace correio::pst::escrita

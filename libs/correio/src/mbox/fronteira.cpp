/*
 * Finds the multipart boundary of the header block at a given offset while moving forward through
 * the data. classificar_proxima leaves a mark at each empty line and Content-Type field, and
 * fronteira reads on until the marks answer its question. Marks, read position and the last result
 * carry over between calls, so the offsets asked for must not decrease.
 */
#include "fronteira.hpp"

#include "correio/cabecalho.hpp"
#include "correio/mbox/varredura.hpp"
#include "linha.hpp"

#include <algorithm>

namespace correio::mbox {

namespace {

bool e_content_type(std::string_view linha) {
    constexpr std::string_view NOME = "content-type:";
    return linha.size() >= NOME.size() && minusculas_ascii(linha.substr(0, NOME.size())) == NOME;
}

}  // namespace

std::optional<std::string> BuscaFronteira::fronteira(uint64_t inicio) {
    const uint64_t limite = std::min<uint64_t>(dados_.size(), inicio + JANELA_CABECALHO);
    // When this jumps ahead, the marks left are all older than `inicio` and get dropped next.
    if (lido_ < inicio) lido_ = inicio;
    while (!marcos_.empty() && marcos_.front().inicio < inicio) marcos_.pop_front();
    while (marcos_.empty() && lido_ < limite) classificar_proxima();
    // An empty line marked first means that the block ended before any Content-Type.
    if (marcos_.empty() || marcos_.front().inicio >= limite || marcos_.front().vazia) return std::nullopt;

    // The first Content-Type field of the block: its lines, cut at the window's end.
    while (!marcos_.front().fechado && lido_ < limite) classificar_proxima();
    const Marco& tipo = marcos_.front();
    const uint64_t fim = tipo.fechado ? std::min(tipo.fim_campo, limite) : limite;
    // The end is part of the key because a later `inicio` moves the window's limit, which can
    // reveal more of the same field.
    if (tipo.inicio != cache_inicio_ || fim != cache_fim_) {
        cache_inicio_ = tipo.inicio;
        cache_fim_ = fim;
        cache_ = fronteira_multipart(dados_.substr(static_cast<size_t>(tipo.inicio), static_cast<size_t>(fim - tipo.inicio)));
    }
    return cache_;
}

void BuscaFronteira::classificar_proxima() {
    const Linha linha = linha_em(dados_, lido_);
    if (linha.texto.empty()) {
        // Closing comes before the push because fechar_campo_aberto looks at the last mark alone;
        // the empty line's own mark is born closed.
        fechar_campo_aberto(lido_);
        marcos_.push_back({lido_, true, lido_, true});
    } else if (linha.texto[0] != '\t' && linha.texto[0] != ' ' && e_texto_de_cabecalho(linha.texto)) {
        // Any header line ends the field before it; continuation lines and
        // lines the parser skips do not.
        fechar_campo_aberto(lido_);
        if (e_content_type(linha.texto)) marcos_.push_back({lido_, false, 0, false});
    }
    lido_ = linha.proxima;
    // A field on the last lines has no following line to close it, so the end of the data does.
    if (lido_ >= dados_.size()) fechar_campo_aberto(dados_.size());
}

void BuscaFronteira::fechar_campo_aberto(uint64_t fim) {
    if (!marcos_.empty() && !marcos_.back().fechado) {
        marcos_.back().fim_campo = fim;
        marcos_.back().fechado = true;
    }
}

}  // namespace correio::mbox

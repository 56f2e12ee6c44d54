/*
 * Reads the sender, recipient, subject, date and Message-ID from a bounded window at the start of
 * a message. achar_campos cuts out the lines of the wanted fields as views into the window, and
 * ler_campos parses and decodes just those pieces. When the pieces cannot be trusted to be
 * complete, the whole window is parsed instead. The five-value and the Message-ID readers share
 * this path, which keeps their results alike.
 */
#include "campos.hpp"

#include "correio/cabecalho.hpp"
#include "linha.hpp"

#include <algorithm>
#include <array>

namespace correio::mbox {

namespace {

using Membro = std::optional<std::string> ValoresMbox::*;

// Paired by index with MEMBROS_DOS_VALORES: a name added or moved here needs the same change
// there.
constexpr std::array<std::string_view, 5> NOMES_DOS_VALORES = {"from", "to", "subject", "date", "message-id"};
constexpr std::array<Membro, 5> MEMBROS_DOS_VALORES = {&ValoresMbox::de, &ValoresMbox::para, &ValoresMbox::assunto,
                                                       &ValoresMbox::data, &ValoresMbox::message_id};

// Whether the header line names the field `nome` (lower case), in any case.
bool mesmo_nome(std::string_view linha, std::string_view nome) {
    // Testing for the colon right after the name rejects longer names: for "to", the line "Topic:
    // x" has 'p' at index 2. The size test keeps that index inside the line.
    if (linha.size() <= nome.size() || linha[nome.size()] != ':') return false;
    for (size_t i = 0; i < nome.size(); ++i) {
        char c = linha[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != nome[i]) return false;
    }
    return true;
}

// Decodes the first field of each name into `valores`, the field of nomes[i]
// into valores[i].
template <size_t N>
void ler_campos(std::string_view janela, const std::array<std::string_view, N>& nomes,
                const std::array<std::optional<std::string>*, N>& valores) {
    std::array<std::string_view, N> trechos;
    // On failure some pieces may already be filled, but they are ignored and the full parse
    // supplies the values.
    if (!achar_campos(janela, nomes, trechos)) {
        const auto campos = ler_cabecalhos(janela);
        for (size_t i = 0; i < N; ++i) {
            if (const std::string* valor = primeiro_campo(campos, nomes[i])) *valores[i] = decodificar_palavras(*valor);
        }
        return;
    }
    for (size_t i = 0; i < N; ++i) {
        // An absent field leaves its destination without a value.
        if (trechos[i].empty()) continue;
        const auto campos = ler_cabecalhos(trechos[i]);
        if (!campos.empty()) *valores[i] = decodificar_palavras(campos.front().valor);
    }
}

}  // namespace

bool achar_campos(std::string_view janela, std::span<const std::string_view> nomes,
                  std::span<std::string_view> trechos) {
    std::fill(trechos.begin(), trechos.end(), std::string_view{});
    constexpr size_t NENHUM = static_cast<size_t>(-1);
    size_t aberto = NENHUM;  // the wanted field whose lines are being gathered
    uint64_t pos = 0;
    while (pos < janela.size()) {
        const Linha linha = linha_em(janela, pos);
        if (linha.texto.empty()) break;
        if (linha.texto[0] == '\t' || linha.texto[0] == ' ') {
            if (aberto != NENHUM) {
                std::string_view& trecho = trechos[aberto];
                // The open field's lines are contiguous, since any other header line closes it and
                // a skipped line ends the search. The view can therefore grow in place: a 20-byte
                // line and a 12-byte continuation become one 32-byte piece, with no copy.
                trecho = std::string_view(trecho.data(), trecho.size() + (linha.proxima - pos));
            }
        } else if (e_texto_de_cabecalho(linha.texto)) {
            aberto = NENHUM;
            for (size_t i = 0; i < nomes.size(); ++i) {
                // A repeated field finds its piece filled, so the first one wins; `aberto` stays
                // NENHUM and the repeat's continuations are passed over too.
                if (trechos[i].empty() && mesmo_nome(linha.texto, nomes[i])) {
                    trechos[i] = janela.substr(static_cast<size_t>(pos), static_cast<size_t>(linha.proxima - pos));
                    aberto = i;
                }
            }
        } else if (aberto != NENHUM) {
            return false;
        }
        pos = linha.proxima;
    }
    return true;
}

ValoresMbox valores_da_janela(std::string_view janela) {
    ValoresMbox valores;
    std::array<std::optional<std::string>*, NOMES_DOS_VALORES.size()> destinos;
    for (size_t i = 0; i < destinos.size(); ++i) destinos[i] = &(valores.*MEMBROS_DOS_VALORES[i]);
    ler_campos(janela, NOMES_DOS_VALORES, destinos);
    return valores;
}

std::optional<std::string> message_id_da_janela(std::string_view janela) {
    std::optional<std::string> message_id;
    ler_campos<1>(janela, {"message-id"}, {&message_id});
    return message_id;
}

std::string_view janela_de_cabecalho(std::string_view dados, const MensagemMbox& mensagem) {
    // The order of the offsets is checked before the unsigned subtraction below, and `fim` inside
    // the data then bounds `inicio` as well.
    if (mensagem.estado == ESTADO_PREAMBULO || mensagem.inicio > mensagem.fim || mensagem.fim > dados.size()) return {};
    // A message shorter than the window ends it early, so the next message's headers are not read
    // as its own.
    const uint64_t tamanho = std::min(mensagem.fim - mensagem.inicio, JANELA_CABECALHO);
    return dados.substr(static_cast<size_t>(mensagem.inicio), static_cast<size_t>(tamanho));
}

ValoresMbox valores_da_mensagem(std::span<const std::byte> dados, const MensagemMbox& mensagem) {
    return valores_da_janela(janela_de_cabecalho(como_texto(dados), mensagem));
}

}  // namespace correio::mbox

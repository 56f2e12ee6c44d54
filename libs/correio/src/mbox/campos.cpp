#include "campos.hpp"

#include "correio/cabecalho.hpp"
#include "linha.hpp"

#include <algorithm>
#include <array>

namespace correio::mbox {

namespace {

using Membro = std::optional<std::string> MensagemMbox::*;

constexpr std::array<std::string_view, 5> NOMES_DOS_VALORES = {"from", "to", "subject", "date", "message-id"};
constexpr std::array<Membro, 5> MEMBROS_DOS_VALORES = {&MensagemMbox::de, &MensagemMbox::para, &MensagemMbox::assunto,
                                                       &MensagemMbox::data, &MensagemMbox::message_id};

// Whether the header line names the field `nome` (lower case), in any case.
bool mesmo_nome(std::string_view linha, std::string_view nome) {
    if (linha.size() <= nome.size() || linha[nome.size()] != ':') return false;
    for (size_t i = 0; i < nome.size(); ++i) {
        char c = linha[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != nome[i]) return false;
    }
    return true;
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
                trecho = std::string_view(trecho.data(), trecho.size() + (linha.proxima - pos));
            }
        } else if (e_texto_de_cabecalho(linha.texto)) {
            aberto = NENHUM;
            for (size_t i = 0; i < nomes.size(); ++i) {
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

void ler_valores(std::string_view janela, MensagemMbox& mensagem) {
    std::array<std::string_view, NOMES_DOS_VALORES.size()> trechos;
    if (!achar_campos(janela, NOMES_DOS_VALORES, trechos)) {
        const auto campos = ler_cabecalhos(janela);
        for (size_t i = 0; i < NOMES_DOS_VALORES.size(); ++i) {
            if (const std::string* valor = primeiro_campo(campos, NOMES_DOS_VALORES[i])) {
                mensagem.*MEMBROS_DOS_VALORES[i] = decodificar_palavras(*valor);
            }
        }
        return;
    }
    for (size_t i = 0; i < NOMES_DOS_VALORES.size(); ++i) {
        if (trechos[i].empty()) continue;
        const auto campos = ler_cabecalhos(trechos[i]);
        if (!campos.empty()) mensagem.*MEMBROS_DOS_VALORES[i] = decodificar_palavras(campos.front().valor);
    }
}

}  // namespace correio::mbox

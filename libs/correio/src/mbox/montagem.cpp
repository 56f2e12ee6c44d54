#include "montagem.hpp"

#include "campos.hpp"
#include "correio/cabecalho.hpp"
#include "linha.hpp"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace correio::mbox {

namespace {

// Where a message's text begins: its separator line, or its first line.
uint64_t inicio_do_texto(const InicioMensagem& inicio) {
    return inicio.tem_separador ? inicio.inicio_separador : inicio.inicio;
}

bool so_espacos_e_nulos(std::string_view texto) {
    return std::all_of(texto.begin(), texto.end(), [](char c) { return c == '\0' || e_espaco(c); });
}

std::optional<MensagemMbox> texto_inicial(std::string_view dados, const ResultadoVarredura& varredura) {
    const uint64_t fim = varredura.inicios.empty() ? dados.size() : inicio_do_texto(varredura.inicios.front());
    if (so_espacos_e_nulos(dados.substr(0, static_cast<size_t>(fim)))) return std::nullopt;
    MensagemMbox texto;
    texto.problemas.push_back(PROBLEMA_SEM_CABECALHO);
    if (varredura.nulos_antes != 0) texto.problemas.push_back(PROBLEMA_NULOS);
    texto.inicio = 0;
    texto.fim = fim;
    texto.estado = ESTADO_PREAMBULO;
    return texto;
}

MensagemMbox mensagem_do_inicio(std::string_view dados, const InicioMensagem& inicio, uint64_t fim,
                                bool ultima) {
    MensagemMbox mensagem;
    mensagem.tem_separador = inicio.tem_separador;
    mensagem.inicio_separador = inicio.inicio_separador;
    mensagem.inicio = inicio.inicio;
    mensagem.fim = fim;
    mensagem.estado = inicio.estado;
    if (inicio.nulos != 0) mensagem.problemas.push_back(PROBLEMA_NULOS);
    const bool aberta = inicio.delimitador_final && !inicio.fechado;
    const bool termina_no_meio = ultima && (fim == inicio.inicio || dados[static_cast<size_t>(fim - 1)] != '\n');
    if (aberta || termina_no_meio) mensagem.problemas.push_back(PROBLEMA_CORTADA);
    if (!e_cabecalho_em(dados, inicio.inicio)) mensagem.problemas.push_back(PROBLEMA_SEM_CABECALHO);
    const uint64_t janela = std::min(fim - inicio.inicio, JANELA_CABECALHO);
    ler_valores(dados.substr(static_cast<size_t>(inicio.inicio), static_cast<size_t>(janela)), mensagem);
    return mensagem;
}

// Marks every message whose Message-ID an earlier message already had. An
// empty Message-ID names nothing, so it is never taken for a repeat.
uint64_t marcar_repetidas(std::vector<MensagemMbox>& mensagens) {
    std::unordered_map<std::string, uint64_t> vistas;
    uint64_t repetidas = 0;
    for (auto& mensagem : mensagens) {
        if (!mensagem.message_id || mensagem.message_id->empty()) continue;
        if (vistas[*mensagem.message_id]++ > 0) {
            mensagem.problemas.push_back(PROBLEMA_REPETIDA);
            ++repetidas;
        }
    }
    return repetidas;
}

Situacao julgar(const IndiceMbox& indice) {
    const auto preambulo = [](const MensagemMbox& m) { return m.estado == ESTADO_PREAMBULO; };
    const auto& mensagens = indice.mensagens;
    if (std::all_of(mensagens.begin(), mensagens.end(), preambulo)) return Situacao::SemConteudo;
    const bool sem_cabecalho = std::any_of(mensagens.begin(), mensagens.end(), [](const MensagemMbox& m) {
        return m.tem_problema(PROBLEMA_SEM_CABECALHO);
    });
    if (indice.cortadas != 0 || indice.zeradas != 0 || std::any_of(mensagens.begin(), mensagens.end(), preambulo) ||
        sem_cabecalho) {
        return Situacao::Parcial;
    }
    if (indice.separadores_falsos != 0 || indice.sem_separador != 0 || indice.repetidas != 0) {
        return Situacao::Reparavel;
    }
    return Situacao::Integro;
}

}  // namespace

bool MensagemMbox::tem_problema(uint8_t codigo) const {
    return std::find(problemas.begin(), problemas.end(), codigo) != problemas.end();
}

bool MensagemMbox::inteira() const {
    return std::all_of(problemas.begin(), problemas.end(), [](uint8_t codigo) { return codigo == PROBLEMA_REPETIDA; });
}

IndiceMbox montar_indice(std::string_view dados, const ResultadoVarredura& varredura) {
    IndiceMbox indice;
    indice.tamanho = dados.size();
    indice.separadores_falsos = varredura.separadores_falsos;
    indice.bytes_nulos = varredura.nulos_antes;

    const size_t lf = dados.find('\n');
    indice.crlf = lf != std::string_view::npos && lf > 0 && dados[lf - 1] == '\r';

    const auto& inicios = varredura.inicios;
    indice.mensagens.reserve(inicios.size() + 1);
    if (auto texto = texto_inicial(dados, varredura)) indice.mensagens.push_back(std::move(*texto));
    for (size_t i = 0; i < inicios.size(); ++i) {
        const bool ultima = i + 1 == inicios.size();
        const uint64_t fim = ultima ? dados.size() : inicio_do_texto(inicios[i + 1]);
        indice.mensagens.push_back(mensagem_do_inicio(dados, inicios[i], fim, ultima));
        indice.bytes_nulos += inicios[i].nulos;
    }

    indice.repetidas = marcar_repetidas(indice.mensagens);
    for (const auto& mensagem : indice.mensagens) {
        indice.cortadas += mensagem.tem_problema(PROBLEMA_CORTADA);
        indice.zeradas += mensagem.tem_problema(PROBLEMA_NULOS);
        indice.sem_separador += mensagem.estado == ESTADO_FAREJADA;
    }
    indice.situacao = julgar(indice);
    return indice;
}

}  // namespace correio::mbox

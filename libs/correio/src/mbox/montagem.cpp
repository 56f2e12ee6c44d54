#include "montagem.hpp"

#include "cabecalhos.hpp"
#include "linha.hpp"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

namespace correio::mbox {

namespace {

// Where a message's text begins: its separator line, or its first line.
uint64_t inicio_do_texto(const InicioMensagem& inicio) {
    return inicio.tem_separador ? inicio.inicio_separador : inicio.inicio;
}

bool so_espacos_e_nulos(std::span<const std::byte> bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](std::byte b) { return b == std::byte{0} || e_espaco(b); });
}

std::optional<MensagemMbox> texto_inicial(std::span<const std::byte> dados, const ResultadoVarredura& varredura) {
    const uint64_t fim = varredura.inicios.empty() ? dados.size() : inicio_do_texto(varredura.inicios.front());
    if (so_espacos_e_nulos(dados.first(static_cast<size_t>(fim)))) return std::nullopt;
    MensagemMbox texto;
    texto.problemas.push_back(PROBLEMA_SEM_CABECALHO);
    if (varredura.nulos_antes != 0) texto.problemas.push_back(PROBLEMA_NULOS);
    texto.inicio = 0;
    texto.fim = fim;
    texto.estado = ESTADO_PREAMBULO;
    return texto;
}

void ler_valores(std::span<const std::byte> dados, MensagemMbox& mensagem) {
    const uint64_t comprimento = std::min(mensagem.fim - mensagem.inicio, JANELA_CABECALHO);
    const auto janela = dados.subspan(static_cast<size_t>(mensagem.inicio), static_cast<size_t>(comprimento));
    const std::pair<const char*, std::optional<std::string> MensagemMbox::*> destinos[] = {
        {"from", &MensagemMbox::de},           {"to", &MensagemMbox::para},
        {"subject", &MensagemMbox::assunto},   {"date", &MensagemMbox::data},
        {"message-id", &MensagemMbox::message_id},
    };
    for (const auto& campo : campos_do_cabecalho(janela)) {
        for (const auto& [nome, membro] : destinos) {
            auto& valor = mensagem.*membro;
            if (!valor && campo.nome == nome) valor = decodificar_valor(campo.valor);
        }
    }
}

MensagemMbox mensagem_do_inicio(std::span<const std::byte> dados, const InicioMensagem& inicio, uint64_t fim,
                                bool ultima) {
    MensagemMbox mensagem;
    mensagem.tem_separador = inicio.tem_separador;
    mensagem.inicio_separador = inicio.inicio_separador;
    mensagem.inicio = inicio.inicio;
    mensagem.fim = fim;
    mensagem.estado = inicio.estado;
    if (inicio.nulos != 0) mensagem.problemas.push_back(PROBLEMA_NULOS);
    const bool aberta = inicio.delimitador_final && !inicio.fechado;
    const bool termina_no_meio = ultima && (fim == inicio.inicio || dados[static_cast<size_t>(fim - 1)] != std::byte{'\n'});
    if (aberta || termina_no_meio) mensagem.problemas.push_back(PROBLEMA_CORTADA);
    if (!linha_de_cabecalho(dados, inicio.inicio)) mensagem.problemas.push_back(PROBLEMA_SEM_CABECALHO);
    ler_valores(dados, mensagem);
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

IndiceMbox montar_indice(std::span<const std::byte> dados, const ResultadoVarredura& varredura) {
    IndiceMbox indice;
    indice.tamanho = dados.size();
    indice.separadores_falsos = varredura.separadores_falsos;
    indice.bytes_nulos = varredura.nulos_antes;

    const void* lf = std::memchr(dados.data(), '\n', dados.size());
    if (lf != nullptr) {
        const auto posicao = static_cast<size_t>(static_cast<const std::byte*>(lf) - dados.data());
        indice.crlf = posicao > 0 && dados[posicao - 1] == std::byte{'\r'};
    }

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

// Shared by the save tests: a scratch folder, an open mailbox over a copy of a
// file in it, and a save run that records what it sent.
#pragma once

#include <correio/mbox/varredura.hpp>
#include <correio/pst/leitor.hpp>
#include <correio/tarefa/salvar.hpp>
#include <nucleo/idioma.hpp>
#include <nucleo/mapa.hpp>

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "comum/arquivos.hpp"
#include "pasta_temporaria.hpp"

namespace salvar_teste {

namespace fs = std::filesystem;
using correio::tarefa::FormatoSaida;

inline fs::path corpus(const std::string& relativo) { return fs::path(QUORIX_CORPUS) / relativo; }

using PastaTeste = nucleo::teste::PastaTemporaria;

// An open mailbox as the shell keeps it: the map of the file and its source.
struct Caixa {
    fs::path caminho;
    nucleo::MapaArquivo mapa;
    std::optional<correio::mbox::IndiceMbox> indice;
    std::optional<correio::pst::LeitorPst> leitor;

    explicit Caixa(fs::path arquivo) : caminho(std::move(arquivo)) {
        auto aberto = nucleo::MapaArquivo::abrir(caminho);
        EXPECT_TRUE(aberto.ok()) << caminho;
        if (!aberto) return;
        mapa = std::move(*aberto);
        const auto ext = caminho.extension();
        if (ext == ".pst" || ext == ".ost") {
            leitor = correio::pst::abrir_pst(mapa.bytes());
            EXPECT_TRUE(leitor.has_value()) << caminho;
            // A save follows the diagnosis, which names the recovered-items folder.
            if (leitor) correio::pst::nomear_recuperados(leitor->raiz, nucleo::traduzir("correio-pasta-recuperados"));
        } else {
            indice = correio::mbox::varrer_mbox(mapa.bytes());
        }
    }

    correio::tarefa::OrigemSalvar origem() const {
        correio::tarefa::OrigemSalvar o;
        o.caminho = caminho;
        o.identidade = mapa.identidade();
        o.mapa = &mapa;
        if (leitor) {
            o.fonte = &*leitor;
            o.total_de_mensagens = leitor->contagem.mensagens;
        } else {
            o.fonte = correio::tarefa::FonteMboxSalvar{mapa.bytes(), &*indice};
            o.total_de_mensagens = indice->mensagens.size();
        }
        return o;
    }
};

// One save with everything it sent on the way.
struct Salvamento {
    nucleo::Resultado<correio::tarefa::ResultadoSalvar, std::string> resultado{nucleo::falha(std::string{})};
    std::vector<nucleo::Evento> enviados;
    std::vector<correio::tarefa::Progresso> progresso;
};

inline Salvamento salvar(const Caixa& caixa, FormatoSaida destino, std::optional<std::string> dividir = {}) {
    Salvamento s;
    s.resultado = correio::tarefa::salvar_caixa(
        caixa.origem(), destino, dividir, [&s](const nucleo::Evento& e) { s.enviados.push_back(e); },
        [&s](const correio::tarefa::Progresso& p) { s.progresso.push_back(p); });
    return s;
}

// Every entry of a folder, recursively, relative to it, sorted.
inline std::vector<std::string> listar(const fs::path& pasta) {
    std::vector<std::string> nomes;
    if (!fs::exists(pasta)) return nomes;
    for (const auto& e : fs::recursive_directory_iterator(pasta)) {
        nomes.push_back(fs::relative(e.path(), pasta).string());
    }
    std::sort(nomes.begin(), nomes.end());
    return nomes;
}

inline bool programa_existe(const std::string& nome) {
    return std::system(("command -v " + nome + " >/dev/null 2>&1").c_str()) == 0;
}

// The system's Python when there is one: version managers' shims start slowly.
inline std::string python() { return fs::exists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

// Runs a command line (built by the test from its own paths) and gives its output.
inline std::string saida_de(const std::string& comando) {
    std::string texto;
    FILE* tubo = ::popen(comando.c_str(), "r");
    if (tubo == nullptr) return texto;
    char pedaco[4096];
    size_t n = 0;
    while ((n = std::fread(pedaco, 1, sizeof pedaco, tubo)) > 0) texto.append(pedaco, n);
    ::pclose(tubo);
    return texto;
}

inline std::string entre_aspas(const fs::path& caminho) {
    std::string texto = "'";
    for (char c : caminho.string()) {
        if (c == '\'') texto += "'\\''";
        else texto += c;
    }
    return texto + "'";
}

}  // namespace salvar_teste

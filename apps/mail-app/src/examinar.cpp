#include "app/comandos.hpp"

#include "app/registros_json.hpp"

#include <correio/exportacao/nomes.hpp>
#include <correio/tipo_caixa.hpp>
#include <nucleo/erro.hpp>
#include <nucleo/idioma.hpp>

#include <sys/stat.h>

#include <cerrno>
#include <vector>

namespace app {

namespace {

// The last component as the path's own reading gives it: "." pieces are no
// component, and a path ending in ".." or a root has none.
std::string ultimo_componente(std::string_view caminho) {
    std::string_view ultimo;
    while (!caminho.empty()) {
        const size_t barra = caminho.find('/');
        const std::string_view peca = caminho.substr(0, barra);
        caminho = barra == std::string_view::npos ? std::string_view{} : caminho.substr(barra + 1);
        if (!peca.empty() && peca != ".") ultimo = peca;
    }
    return ultimo == ".." ? std::string{} : std::string(ultimo);
}

// Text after the last dot, unless that dot starts the name.
std::string extensao_do_nome(const std::string& nome) {
    const size_t ponto = nome.rfind('.');
    if (ponto == std::string::npos || ponto == 0) return {};
    return correio::exportacao::minusculas_unicode(nome.substr(ponto + 1));
}

}  // namespace

Resultado<InfoArquivo> examinar(const std::string& caminho) {
    struct stat dados {};
    if (::stat(caminho.c_str(), &dados) != 0) {
        const auto erro = nucleo::ultimo_erro();
        return falha(nucleo::traduzir("correio-erro-ler", {{"erro", nucleo::texto_do_erro(erro)}}));
    }
    // Only a regular file is looked into: a FIFO or a device could block the read.
    if (!S_ISREG(dados.st_mode)) return falha(nucleo::traduzir("correio-erro-pasta"));
    InfoArquivo info;
    info.caminho = caminho;
    info.nome = ultimo_componente(caminho);
    info.tamanho = static_cast<uint64_t>(dados.st_size);
    info.tamanho_legivel = nucleo::formatar_tamanho(info.tamanho);
    info.mbox = correio::e_mbox(caminho);
    info.extensao = extensao_do_nome(info.nome);
    return info;
}

Json escrever_info_arquivo(const InfoArquivo& info) {
    Json j = Json::object();
    j["caminho"] = utf8_valido(info.caminho);
    j["nome"] = utf8_valido(info.nome);
    j["tamanho"] = info.tamanho;
    j["tamanho_legivel"] = info.tamanho_legivel;
    j["tipo"] = std::string(texto_do_tipo(info.mbox ? correio::tarefa::TipoCaixa::Mbox : correio::tarefa::TipoCaixa::Pst));
    j["extensao"] = utf8_valido(info.extensao);
    return j;
}

}  // namespace app

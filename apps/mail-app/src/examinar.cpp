#include "app/comandos.hpp"

#include "app/registros_json.hpp"

#include <correio/exportacao/nomes.hpp>
#include <correio/tipo_caixa.hpp>
#include <nucleo/descritor.hpp>
#include <nucleo/erro.hpp>
#include <nucleo/idioma.hpp>

#include <fcntl.h>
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

std::string erro_ao_ler(const std::string& caminho, const std::error_code& erro) {
    if (erro.value() == EACCES || erro.value() == EPERM) {
        return nucleo::traduzir("correio-erro-sem-leitura", {{"caminho", utf8_valido(caminho)}});
    }
    return nucleo::traduzir("correio-erro-ler", {{"erro", nucleo::texto_do_erro(erro)}});
}

// Whether the file opens for reading, so a file the user cannot read is
// refused when it is chosen rather than at the diagnosis. The open does not
// block and reads nothing.
std::error_code abre_para_leitura(const std::string& caminho) {
    nucleo::Descritor arquivo{::open(caminho.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    return arquivo.aberto() ? std::error_code{} : nucleo::ultimo_erro();
}

}  // namespace

Resultado<InfoArquivo> examinar(const std::string& caminho) {
    struct stat dados {};
    if (::stat(caminho.c_str(), &dados) != 0) return falha(erro_ao_ler(caminho, nucleo::ultimo_erro()));
    // Only a regular file is looked into: a FIFO or a device could block the read.
    if (!S_ISREG(dados.st_mode)) return falha(nucleo::traduzir("correio-erro-pasta"));
    if (const auto erro = abre_para_leitura(caminho)) return falha(erro_ao_ler(caminho, erro));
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

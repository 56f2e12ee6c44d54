#include "correio/tarefa/salvar_mbox.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

#include <correio/exportacao/nomes.hpp>
#include <correio/mbox/valores.hpp>
#include <correio/tarefa/numeros.hpp>
#include <nucleo/erro.hpp>
#include <nucleo/idioma.hpp>
#include <nucleo/nomes.hpp>

#include "salvar_estrada.hpp"
#include "salvar_saida.hpp"

namespace correio::tarefa {

namespace {

constexpr std::byte LF{'\n'};
constexpr std::byte CR{'\r'};

std::span<const std::byte> como_bytes(std::string_view texto) { return std::as_bytes(std::span{texto}); }

bool comeca_com_from(std::span<const std::byte> linha) {
    constexpr std::string_view FROM = "From ";
    return linha.size() >= FROM.size() && std::ranges::equal(linha.first(FROM.size()), como_bytes(FROM));
}

// One message of the MBOX output: separator, body with its "From " lines
// quoted, and the two closing line ends.
std::error_code escrever_mensagem(SaidaBuffer& saida, std::span<const std::byte> dados,
                                  const mbox::MensagemMbox& mensagem, std::string_view fim_de_linha) {
    saida.escrever(linha_separadora(dados, mensagem));
    saida.escrever(fim_de_linha);
    const std::vector<std::byte> corpo = limpar_mensagem(dados, mensagem.inicio, mensagem.fim);
    std::span<const std::byte> resto{corpo};
    while (!resto.empty()) {
        const auto lf = std::ranges::find(resto, LF);
        const size_t comprimento = lf == resto.end() ? resto.size() : static_cast<size_t>(lf - resto.begin()) + 1;
        const auto linha = resto.first(comprimento);
        if (comeca_com_from(linha)) saida.escrever(std::string_view{">"});
        saida.escrever(linha);
        resto = resto.subspan(comprimento);
    }
    saida.escrever(fim_de_linha);
    return saida.escrever(fim_de_linha);
}

nucleo::Resultado<std::filesystem::path, ErroEstrada> gravar_mbox(const Estrada& estrada,
                                                                  const FonteMboxSalvar& fonte, const Selecao& selecao) {
    const std::string rotulo = nucleo::traduzir("correio-rotulo-reparado", {{"base", estrada.base}});
    auto arquivo = nucleo::criar_arquivo_livre(estrada.rascunho.pasta(), rotulo, "mbox");
    if (!arquivo) return nucleo::falha(arquivo.erro());
    const std::string_view fim_de_linha = fonte.indice->crlf ? "\r\n" : "\n";
    SaidaBuffer saida{std::move(arquivo->arquivo)};
    uint64_t escritas = 0;
    for (const auto& [posicao, mensagem] : selecao.mantidas) {
        if (auto erro = escrever_mensagem(saida, fonte.dados, *mensagem, fim_de_linha)) {
            return nucleo::falha(erro);
        }
        estrada.progredir(++escritas);
    }
    if (auto erro = saida.fechar()) return nucleo::falha(erro);
    auto publicado = estrada.rascunho.publicar(arquivo->caminho, rotulo, "mbox");
    if (!publicado) return nucleo::falha(publicado.erro());
    return std::move(*publicado);
}

std::string numero_da_mensagem(uint64_t posicao) {
    char texto[24];
    std::snprintf(texto, sizeof texto, "%05llu", static_cast<unsigned long long>(posicao + 1));
    return texto;
}

// One file per message in a folder made for this save; folder and files are
// created exclusively, so nothing that was there is ever written over.
nucleo::Resultado<std::filesystem::path, ErroEstrada> gravar_eml(const Estrada& estrada,
                                                                 const FonteMboxSalvar& fonte, const Selecao& selecao) {
    const std::string nome_pasta = estrada.base + " (EML)";
    auto pasta = nucleo::criar_pasta_livre(estrada.rascunho.pasta(), nome_pasta);
    if (!pasta) return nucleo::falha(pasta.erro());
    uint64_t escritas = 0;
    for (const auto& [posicao, mensagem] : selecao.mantidas) {
        const auto assunto = mbox::valores_da_mensagem(fonte.dados, *mensagem).assunto;
        const std::string nome = numero_da_mensagem(posicao) + " " + exportacao::nome_pelo_assunto(assunto.value_or(""));
        auto arquivo = nucleo::criar_arquivo_livre(*pasta, nome, "eml");
        if (!arquivo) return nucleo::falha(arquivo.erro());
        const auto corpo = limpar_mensagem(fonte.dados, mensagem->inicio, mensagem->fim);
        if (auto erro = arquivo->arquivo.escrever(corpo)) return nucleo::falha(erro);
        if (auto erro = arquivo->arquivo.fechar()) return nucleo::falha(erro);
        estrada.progredir(++escritas);
    }
    auto publicado = estrada.rascunho.publicar(*pasta, nome_pasta, "");
    if (!publicado) return nucleo::falha(publicado.erro());
    return std::move(*publicado);
}

}  // namespace

Selecao selecionar_mensagens(const std::vector<mbox::MensagemMbox>& mensagens) {
    Selecao selecao;
    for (uint64_t p = 0; p < mensagens.size(); ++p) {
        if (mensagens[p].estado == mbox::ESTADO_PREAMBULO) {
            ++selecao.fragmentos;
        } else {
            selecao.mantidas.emplace_back(p, &mensagens[p]);
        }
    }
    return selecao;
}

std::vector<std::byte> limpar_mensagem(std::span<const std::byte> dados, uint64_t inicio, uint64_t fim) {
    // The scan guarantees inicio <= fim <= size; clamp anyway rather than read outside.
    fim = std::min<uint64_t>(fim, dados.size());
    inicio = std::min(inicio, fim);
    std::vector<std::byte> bytes;
    bytes.reserve(static_cast<size_t>(fim - inicio));
    for (std::byte b : dados.subspan(static_cast<size_t>(inicio), static_cast<size_t>(fim - inicio))) {
        if (b != std::byte{0}) bytes.push_back(b);
    }
    while (!bytes.empty() && (bytes.back() == CR || bytes.back() == LF)) bytes.pop_back();
    return bytes;
}

std::span<const std::byte> linha_separadora(std::span<const std::byte> dados, const mbox::MensagemMbox& mensagem) {
    if (!mensagem.tem_separador || mensagem.inicio_separador >= dados.size()) return como_bytes(SEPARADOR_PADRAO);
    auto linha = dados.subspan(static_cast<size_t>(mensagem.inicio_separador));
    const auto lf = std::ranges::find(linha, LF);
    linha = linha.first(static_cast<size_t>(lf - linha.begin()));
    if (!linha.empty() && linha.back() == CR) linha = linha.first(linha.size() - 1);
    return linha;
}

ResultadoEstrada salvar_mbox(const Estrada& estrada, const FonteMboxSalvar& fonte) {
    const Selecao selecao = selecionar_mensagens(fonte.indice->mensagens);
    auto destino = estrada.destino == FormatoSaida::Eml ? gravar_eml(estrada, fonte, selecao)
                                                        : gravar_mbox(estrada, fonte, selecao);
    if (!destino) return nucleo::falha(std::move(destino.erro()));

    Gravado gravado;
    gravado.salvas = selecao.mantidas.size();
    gravado.danificadas = static_cast<uint64_t>(std::ranges::count_if(
        selecao.mantidas, [](const auto& par) { return !par.second->inteira(); }));
    gravado.destinos.push_back(std::move(*destino));

    nucleo::registrar(estrada.diario, nucleo::Nivel::Ok, ETAPA_GRAVACAO,
                      nucleo::traduzir("correio-salvas", {{"n", formatar_numero_atual(gravado.salvas)}}));
    if (selecao.fragmentos > 0) {
        nucleo::registrar(estrada.diario, nucleo::Nivel::Info, ETAPA_GRAVACAO,
                          nucleo::traduzir("correio-fragmentos", {{"n", formatar_numero_atual(selecao.fragmentos)}}));
    }
    return gravado;
}

}  // namespace correio::tarefa

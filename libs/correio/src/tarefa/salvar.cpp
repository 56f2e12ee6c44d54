#include "correio/tarefa/salvar.hpp"

#include <sys/stat.h>

#include <utility>

#include <correio/tarefa/salvar_divisao.hpp>
#include <correio/tarefa/salvar_relatorio.hpp>
#include <nucleo/erro.hpp>
#include <nucleo/hash.hpp>
#include <nucleo/idioma.hpp>

#include "salvar_estrada.hpp"
#include "salvar_rascunho.hpp"

namespace correio::tarefa {

namespace {

// Digest length shown in the journal when the original is opened.
constexpr size_t HASH_CURTO = 12;

std::optional<nucleo::IdentidadeArquivo> identidade_do_caminho(const std::filesystem::path& caminho) {
    struct stat estado {};
    if (::stat(caminho.c_str(), &estado) != 0) return std::nullopt;
    return nucleo::IdentidadeArquivo{static_cast<uint64_t>(estado.st_dev), static_cast<uint64_t>(estado.st_ino)};
}

// Whether the path names the file whose data is being saved. Without a map
// identity (nothing was mapped) only the digests can speak.
bool mesmo_arquivo(const OrigemSalvar& origem) {
    return !origem.identidade || identidade_do_caminho(origem.caminho) == origem.identidade;
}

struct PrimeiraConferencia {
    uint64_t tamanho = 0;
    std::string hash;
    bool mesmo_arquivo = true;
};

nucleo::Resultado<PrimeiraConferencia, std::string> conferir_antes(const OrigemSalvar& origem, nucleo::Diario& diario) {
    auto tamanho = nucleo::conferir_original(origem.caminho);
    if (!tamanho) return nucleo::falha(tamanho.erro().texto());
    auto hash = nucleo::hash_arquivo(origem.caminho);
    if (!hash) return nucleo::falha(nucleo::ErroNucleo{nucleo::ErroNucleo::Leitura{hash.erro()}}.texto());
    PrimeiraConferencia conferencia{*tamanho, std::move(*hash), mesmo_arquivo(origem)};
    nucleo::registrar(diario, nucleo::Nivel::Info, ETAPA_INICIO,
                      nucleo::traduzir("correio-original-aberto", {{"hash", conferencia.hash.substr(0, HASH_CURTO)}}));
    return conferencia;
}

// The second digest, after the outputs or after a failure: the journal says
// whether the original is unchanged. Another file now at the path counts as a
// change even when its bytes are equal.
bool conferir_depois(const OrigemSalvar& origem, const PrimeiraConferencia& antes, nucleo::Diario& diario) {
    auto depois = nucleo::hash_arquivo(origem.caminho);
    if (!depois) {
        nucleo::registrar(diario, nucleo::Nivel::Erro, ETAPA_FIM,
                          nucleo::ErroNucleo{nucleo::ErroNucleo::Leitura{depois.erro()}}.texto());
        return false;
    }
    if (*depois == antes.hash && antes.mesmo_arquivo && mesmo_arquivo(origem)) {
        nucleo::registrar(diario, nucleo::Nivel::Ok, ETAPA_FIM, nucleo::traduzir("correio-original-igual"));
        return true;
    }
    nucleo::registrar(diario, nucleo::Nivel::Erro, ETAPA_FIM,
                      nucleo::ErroNucleo{nucleo::ErroNucleo::OriginalMudou{antes.hash, *depois}}.texto());
    return false;
}

std::string erro_salvar(const std::string& erro) { return nucleo::traduzir("correio-erro-salvar", {{"erro", erro}}); }

// Output folder made, the road chosen and run inside a working folder.
ResultadoEstrada gravar(const OrigemSalvar& origem, FormatoSaida destino, const Divisao& divisao,
                        const std::filesystem::path& pasta, nucleo::Diario& diario, const AoProgredir& ao_progredir) {
    std::error_code erro;
    std::filesystem::create_directories(pasta, erro);
    if (erro) return nucleo::falha(nucleo::texto_do_erro(erro));
    const auto* mbox = std::get_if<FonteMboxSalvar>(&origem.fonte);
    if (mbox != nullptr) {
        if (mbox->indice->situacao == Situacao::SemConteudo) {
            return nucleo::falha(nucleo::traduzir("correio-erro-sem-mensagens"));
        }
        if (destino == FormatoSaida::Pst) return nucleo::falha(nucleo::traduzir("correio-erro-mbox-pst"));
    }
    auto rascunho = Rascunho::criar(pasta);
    if (!rascunho) return nucleo::falha(nucleo::texto_do_erro(rascunho.erro()));
    const Estrada estrada{origem, destino, divisao, nome_base(origem.caminho), *rascunho, diario, ao_progredir};
    if (mbox != nullptr) return salvar_mbox(estrada, *mbox);
    const pst::LeitorPst& leitor = *std::get<const pst::LeitorPst*>(origem.fonte);
    return destino == FormatoSaida::Pst ? salvar_pst(estrada, leitor) : exportar_pst(estrada, leitor);
}

}  // namespace

std::filesystem::path pasta_de_saida(const std::filesystem::path& original) {
    const std::filesystem::path pai = original.parent_path();
    return (pai.empty() ? std::filesystem::path{"."} : pai) / nucleo::traduzir("pasta-reparados");
}

std::string nome_base(const std::filesystem::path& original) {
    if (!original.has_filename()) return nucleo::traduzir("correio-caixa");
    return original.stem().string();
}

nucleo::Resultado<ResultadoSalvar, std::string> salvar_caixa(const OrigemSalvar& origem, FormatoSaida destino,
                                                             const std::optional<std::string>& dividir,
                                                             nucleo::Ouvinte ao_registrar,
                                                             const AoProgredir& ao_progredir) {
    auto divisao = ler_divisao(dividir, nucleo::traduzir("correio-dividir-ano"));
    if (!divisao) return nucleo::falha(std::move(divisao.erro()));

    nucleo::Diario diario{{}, std::move(ao_registrar)};
    nucleo::registrar(diario, nucleo::Nivel::Info, ETAPA_INICIO, nucleo::traduzir("correio-conferindo"));
    auto antes = conferir_antes(origem, diario);
    if (!antes) return nucleo::falha(std::move(antes.erro()));

    const std::filesystem::path pasta = pasta_de_saida(origem.caminho);
    auto gravado = gravar(origem, destino, *divisao, pasta, diario, ao_progredir);
    const bool intacto = conferir_depois(origem, *antes, diario);
    if (!gravado) return nucleo::falha(erro_salvar(gravado.erro()));

    const Relatorio relatorio =
        escrever_relatorio({pasta, gravado->destinos, origem.caminho, antes->tamanho, antes->hash}, diario);

    ResultadoSalvar resultado;
    for (const auto& destino_escrito : gravado->destinos) {
        resultado.destinos.push_back(nucleo::texto_do_caminho(destino_escrito));
    }
    resultado.pasta = nucleo::texto_do_caminho(pasta);
    resultado.relatorio = nucleo::texto_do_caminho(relatorio.caminho);
    resultado.salvas = gravado->salvas;
    resultado.danificadas = gravado->danificadas;
    resultado.ilegiveis = gravado->ilegiveis;
    resultado.original_intacto = intacto;
    resultado.eventos = diario.eventos;
    resultado.caminhos = std::move(gravado->destinos);
    resultado.caminho_pasta = pasta;
    resultado.caminho_relatorio = relatorio.caminho;
    resultado.caminho_jsonl = relatorio.jsonl;
    return resultado;
}

}  // namespace correio::tarefa

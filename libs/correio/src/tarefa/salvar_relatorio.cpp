#include "correio/tarefa/salvar_relatorio.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <system_error>

#include <correio/tarefa/numeros.hpp>
#include <nucleo/descritor.hpp>
#include <nucleo/erro.hpp>
#include <nucleo/hash.hpp>
#include <nucleo/idioma.hpp>
#include <nucleo/nomes.hpp>

namespace correio::tarefa {

namespace {

constexpr std::string_view ETAPA_GRAVACAO = "gravação";
constexpr std::string_view ETAPA_FIM = "fim";
constexpr std::string_view ROTULO_SHA = "SHA-256:";
constexpr size_t FOLGA_ROTULO = 2;

struct NomesRelatorio {
    std::filesystem::path texto;
    std::filesystem::path passos;
    std::filesystem::path jsonl;
};

NomesRelatorio nomes_do_numero(const std::filesystem::path& pasta, std::string_view base, uint32_t numero) {
    return {pasta / nucleo::nome_candidato(base, "txt", numero),
            pasta / nucleo::nome_candidato(base, "passos.tmp", numero),
            pasta / nucleo::nome_candidato(base, "jsonl", numero)};
}

enum class Ocupacao { Livre, Ocupado, Indeterminavel };

Ocupacao ocupacao(const std::filesystem::path& caminho) {
    struct stat estado {};
    if (::lstat(caminho.c_str(), &estado) == 0) return Ocupacao::Ocupado;
    return errno == ENOENT ? Ocupacao::Livre : Ocupacao::Indeterminavel;
}

struct RelatorioAberto {
    NomesRelatorio nomes;
    nucleo::Descritor arquivo;
    std::error_code erro;
};

// The first number whose three names are all free, the report created there
// exclusively; a name taken meanwhile passes to the next number.
RelatorioAberto criar_relatorio(const std::filesystem::path& pasta, std::string_view base) {
    for (uint32_t numero = 1;; ++numero) {
        NomesRelatorio nomes = nomes_do_numero(pasta, base, numero);
        const Ocupacao estados[] = {ocupacao(nomes.texto), ocupacao(nomes.passos), ocupacao(nomes.jsonl)};
        const bool ultimo = numero == std::numeric_limits<uint32_t>::max();
        const bool algum_ocupado = std::ranges::any_of(estados, [](Ocupacao o) { return o == Ocupacao::Ocupado; });
        // A name that cannot be tested is tried: creating it says what is wrong.
        const bool algum_indeterminavel =
            std::ranges::any_of(estados, [](Ocupacao o) { return o == Ocupacao::Indeterminavel; });
        if (algum_ocupado && !algum_indeterminavel && !ultimo) continue;
        const int fd = ::open(nomes.texto.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0) return {std::move(nomes), nucleo::Descritor{fd}, {}};
        if (errno == EEXIST && !ultimo) continue;
        return {std::move(nomes), {}, nucleo::ultimo_erro()};
    }
}

nucleo::Resultado<std::string, std::error_code> ler_inteiro(const std::filesystem::path& caminho) {
    nucleo::Descritor arquivo{::open(caminho.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY)};
    if (!arquivo.aberto()) return nucleo::falha(nucleo::ultimo_erro());
    std::string texto;
    char pedaco[16 * 1024];
    for (;;) {
        const ssize_t lidos = ::read(arquivo.fd(), pedaco, sizeof pedaco);
        if (lidos < 0) {
            if (errno == EINTR) continue;
            return nucleo::falha(nucleo::ultimo_erro());
        }
        if (lidos == 0) return texto;
        texto.append(pedaco, static_cast<size_t>(lidos));
    }
}

// Steps after the report is created: header, journals, journal text appended,
// temporary journal removed. The first failure stops them.
std::error_code completar(const DadosRelatorio& dados, RelatorioAberto& aberto,
                          std::span<const nucleo::Evento> eventos, std::filesystem::path& jsonl) {
    if (auto erro = aberto.arquivo.escrever(cabecalho_do_relatorio(dados))) return erro;
    if (auto erro = aberto.arquivo.fechar()) return erro;

    auto diarios = nucleo::gravar_diario(eventos, aberto.nomes.passos, aberto.nomes.jsonl);
    if (!diarios) return diarios.erro();
    jsonl = diarios->jsonl;

    auto passos = ler_inteiro(diarios->texto);
    if (!passos) return passos.erro();
    nucleo::Descritor relatorio{::open(aberto.nomes.texto.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY)};
    if (!relatorio.aberto()) return nucleo::ultimo_erro();
    if (auto erro = relatorio.escrever(*passos)) return erro;
    // The temporary journal goes only once its text is on disk in the report.
    if (::fdatasync(relatorio.fd()) != 0) return nucleo::ultimo_erro();
    if (auto erro = relatorio.fechar()) return erro;
    if (::unlink(diarios->texto.c_str()) != 0) return nucleo::ultimo_erro();
    return {};
}

}  // namespace

void resumir_gravacao(const ResumoGravacao& resumo, nucleo::Diario& diario) {
    const auto n = [](uint64_t valor) { return nucleo::Argumentos{{"n", formatar_numero_atual(valor)}}; };
    nucleo::registrar(diario, nucleo::Nivel::Ok, ETAPA_GRAVACAO, nucleo::traduzir("correio-salvas", n(resumo.salvas)));
    if (resumo.danificadas > 0) {
        nucleo::registrar(diario, nucleo::Nivel::Aviso, ETAPA_GRAVACAO,
                          nucleo::traduzir("correio-incompletas", n(resumo.danificadas)));
    }
    if (resumo.ilegiveis > 0) {
        nucleo::registrar(diario, nucleo::Nivel::Erro, ETAPA_GRAVACAO,
                          nucleo::traduzir("correio-ilegiveis", n(resumo.ilegiveis)));
    }
    if (resumo.recusadas > 0) {
        nucleo::registrar(diario, nucleo::Nivel::Aviso, ETAPA_GRAVACAO,
                          nucleo::traduzir("correio-recusadas", n(resumo.recusadas)));
    }
    if (resumo.sistema > 0) {
        nucleo::registrar(diario, nucleo::Nivel::Info, ETAPA_GRAVACAO,
                          nucleo::traduzir("correio-sistema", n(resumo.sistema)));
    }
    const std::pair<uint64_t, const char*> deixados[] = {{resumo.colunas_descartadas, "correio-colunas-demais"},
                                                         {resumo.nomes_recusados, "correio-nomes-cheios"},
                                                         {resumo.tipos_invalidos, "correio-tipos-invalidos"}};
    for (const auto& [quantos, id] : deixados) {
        if (quantos > 0) nucleo::registrar(diario, nucleo::Nivel::Aviso, ETAPA_GRAVACAO, nucleo::traduzir(id, n(quantos)));
    }
}

size_t contar_caracteres(std::string_view texto) {
    return static_cast<size_t>(
        std::ranges::count_if(texto, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string escrever_rotulo(size_t largura, std::string_view rotulo) {
    std::string texto{rotulo};
    const size_t caracteres = contar_caracteres(rotulo);
    if (caracteres < largura) texto.append(largura - caracteres, ' ');
    return texto;
}

std::string linha_de_tracos(size_t n) { return std::string(n, '-'); }

std::string cabecalho_do_relatorio(const DadosRelatorio& dados) {
    const std::string titulo = nucleo::traduzir("correio-rel-titulo");
    const std::string passos = nucleo::traduzir("correio-rel-passos");
    const std::string original = nucleo::traduzir("correio-rel-original");
    const std::string tamanho = nucleo::traduzir("correio-rel-tamanho");
    const std::string resultado = nucleo::traduzir("correio-rel-resultado");
    const size_t largura = std::max({contar_caracteres(original), contar_caracteres(tamanho),
                                     contar_caracteres(resultado), contar_caracteres(ROTULO_SHA)}) +
                           FOLGA_ROTULO;

    std::string texto = titulo + "\n";
    texto += std::string(contar_caracteres(titulo), '=') + "\n\n";
    texto += escrever_rotulo(largura, original) + nucleo::texto_do_caminho(dados.original) + "\n";
    texto += escrever_rotulo(largura, tamanho) + nucleo::formatar_tamanho(dados.tamanho) + "\n";
    texto += escrever_rotulo(largura, ROTULO_SHA) + dados.hash + "\n";
    for (const auto& destino : dados.destinos) {
        texto += escrever_rotulo(largura, resultado) + nucleo::texto_do_caminho(destino) + "\n";
    }
    texto += "\n" + passos + "\n";
    texto += linha_de_tracos(contar_caracteres(passos)) + "\n";
    return texto;
}

Relatorio escrever_relatorio(const DadosRelatorio& dados, nucleo::Diario& diario) {
    const std::string primeiro =
        dados.destinos.empty() ? std::string{} : nucleo::texto_do_caminho(dados.destinos.front().filename());
    const std::string nome = nucleo::traduzir("correio-rel-nome", {{"nome", primeiro}});

    RelatorioAberto aberto = criar_relatorio(dados.pasta_saida, nome);
    Relatorio relatorio{aberto.nomes.texto, {}};
    std::error_code erro = aberto.erro;
    std::filesystem::path jsonl;
    if (!erro) erro = completar(dados, aberto, diario.eventos, jsonl);
    if (erro) {
        nucleo::registrar(diario, nucleo::Nivel::Aviso, ETAPA_FIM,
                          nucleo::traduzir("correio-erro-relatorio", {{"erro", nucleo::texto_do_erro(erro)}}));
    }
    relatorio.jsonl = std::move(jsonl);
    return relatorio;
}

}  // namespace correio::tarefa

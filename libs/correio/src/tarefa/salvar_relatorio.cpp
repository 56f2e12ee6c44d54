/*
 * Builds the text report of a save and the JSON-lines journal beside it, and records the save's
 * totals in the journal. For a report, the name is made from the first destination; both files are
 * then written in the draft's folder and handed to the draft to publish together under that name.
 * The report is the header followed by the journal's text. Errors travel up as error codes and end
 * as a warning in the journal. The files hold the events present when the report starts, so totals
 * must be recorded before that to appear in them.
 */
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

#include "etapas.hpp"
#include "salvar_rascunho.hpp"

namespace correio::tarefa {

namespace {

constexpr std::string_view ROTULO_SHA = "SHA-256:";
// Blank columns after the widest label, so that even that one does not touch its value.
constexpr size_t FOLGA_ROTULO = 2;

// Gives the whole file or an error; a read that fails part way drops what was already read.
nucleo::Resultado<std::string, std::error_code> ler_inteiro(const std::filesystem::path& caminho) {
    nucleo::Descritor arquivo{::open(caminho.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY)};
    if (!arquivo.aberto()) return nucleo::falha(nucleo::ultimo_erro());
    std::string texto;
    char pedaco[16 * 1024];
    for (;;) {
        const ssize_t lidos = ::read(arquivo.fd(), pedaco, sizeof pedaco);
        if (lidos < 0) {
            // A signal that came before any byte was read is not a failure: the same read is tried
            // again.
            if (errno == EINTR) continue;
            return nucleo::falha(nucleo::ultimo_erro());
        }
        // Zero bytes means the end of the file, so an empty file gives an empty text and not an
        // error.
        if (lidos == 0) return texto;
        // A read may give fewer bytes than asked; what lies past `lidos` in the buffer is left
        // from before.
        texto.append(pedaco, static_cast<size_t>(lidos));
    }
}

// The report and both journals written in the working folder: header, text
// journal appended, JSON lines beside it. Gives the report and the JSON lines,
// ready to publish.
nucleo::Resultado<nucleo::ArquivosDiario, std::error_code> montar(const DadosRelatorio& dados, const Rascunho& rascunho,
                                                                  std::string_view nome,
                                                                  std::span<const nucleo::Evento> eventos) {
    auto relatorio = nucleo::criar_arquivo_livre(rascunho.pasta(), nome, "txt");
    if (!relatorio) return nucleo::falha(relatorio.erro());
    // The header has to be written before the journal's text, which is added to the same open file
    // further down.
    if (auto erro = relatorio->arquivo.escrever(cabecalho_do_relatorio(dados))) return nucleo::falha(erro);

    // The text journal gets a temporary name because its contents end up inside the report; the
    // JSON lines stay a file of their own.
    auto diarios = nucleo::gravar_diario(eventos, rascunho.pasta() / nucleo::nome_candidato(nome, "passos.tmp", 1),
                                         rascunho.pasta() / nucleo::nome_candidato(nome, "jsonl", 1), ETAPAS);
    if (!diarios) return nucleo::falha(diarios.erro());
    // Reading the text back lets the report end with exactly what the journal writer laid out.
    auto passos = ler_inteiro(diarios->texto);
    if (!passos) return nucleo::falha(passos.erro());
    if (auto erro = relatorio->arquivo.escrever(*passos)) return nucleo::falha(erro);
    // Closing can still report a failed write, so it is checked before the path is given out for
    // publishing.
    if (auto erro = relatorio->arquivo.fechar()) return nucleo::falha(erro);
    ::unlink(diarios->texto.c_str());
    // From here on `texto` is the path of the report, not of the text journal, which has just been
    // removed.
    return nucleo::ArquivosDiario{std::move(relatorio->caminho), std::move(diarios->jsonl)};
}

nucleo::Resultado<Relatorio, std::error_code> publicar(const DadosRelatorio& dados, const Rascunho& rascunho,
                                                        std::string_view nome,
                                                        std::span<const nucleo::Evento> eventos) {
    auto montado = montar(dados, rascunho, nome, eventos);
    if (!montado) return nucleo::falha(montado.erro());
    // Order matters: the published paths are taken back by position, 0 for the report and 1 for
    // the JSON lines.
    const Rascunho::Pronto prontos[] = {{montado->texto, "txt"}, {montado->jsonl, "jsonl"}};
    auto publicados = rascunho.publicar_juntos(prontos, nome);
    if (!publicados) return nucleo::falha(publicados.erro());
    return Relatorio{std::move((*publicados)[0]), std::move((*publicados)[1])};
}

}  // namespace

// The count of saved items is recorded even when it is zero; the other counts give a line only
// when above zero, so a clean save adds a single event.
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
    // These counts share one level and one form of message, so each is paired with its message id
    // and goes through the same loop.
    const std::pair<uint64_t, const char*> deixados[] = {{resumo.colunas_descartadas, "correio-colunas-demais"},
                                                         {resumo.nomes_recusados, "correio-nomes-cheios"},
                                                         {resumo.tipos_invalidos, "correio-tipos-invalidos"}};
    for (const auto& [quantos, id] : deixados) {
        if (quantos > 0) nucleo::registrar(diario, nucleo::Nivel::Aviso, ETAPA_GRAVACAO, nucleo::traduzir(id, n(quantos)));
    }
}

// Counts UTF-8 code points by skipping continuation bytes, which have the form 10xxxxxx and so
// give 0x80 under the mask 0xC0. "ção" has 5 bytes and counts as 3.
size_t contar_caracteres(std::string_view texto) {
    return static_cast<size_t>(
        std::ranges::count_if(texto, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Pads by characters, not bytes, so accented labels line up with plain ones: 8 characters in a
// width of 10 get 2 spaces. A label as wide as `largura` or wider comes back uncut, and the
// subtraction cannot wrap.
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
    // The column follows the longest label of the current translation. The SHA label has 8
    // characters, so the width is at least 10.
    const size_t largura = std::max({contar_caracteres(original), contar_caracteres(tamanho),
                                     contar_caracteres(resultado), contar_caracteres(ROTULO_SHA)}) +
                           FOLGA_ROTULO;

    std::string texto = titulo + "\n";
    texto += std::string(contar_caracteres(titulo), '=') + "\n\n";
    texto += escrever_rotulo(largura, original) + nucleo::texto_do_caminho(dados.original) + "\n";
    texto += escrever_rotulo(largura, tamanho) + nucleo::formatar_tamanho(dados.tamanho) + "\n";
    texto += escrever_rotulo(largura, ROTULO_SHA) + dados.hash + "\n";
    // One line for each destination under the same label; an empty list leaves no result line.
    for (const auto& destino : dados.destinos) {
        texto += escrever_rotulo(largura, resultado) + nucleo::texto_do_caminho(destino) + "\n";
    }
    // This section title must stay last, because the journal's text is appended right after its
    // dashes.
    texto += "\n" + passos + "\n";
    texto += linha_de_tracos(contar_caracteres(passos)) + "\n";
    return texto;
}

// A failure here does not reach the caller as an error: it is recorded as a warning, and an empty
// result comes back.
Relatorio escrever_relatorio(const DadosRelatorio& dados, const Rascunho& rascunho, nucleo::Diario& diario) {
    // Without a destination the name is built with an empty argument instead of reading the front
    // of an empty list.
    const std::string primeiro =
        dados.destinos.empty() ? std::string{} : nucleo::texto_do_caminho(dados.destinos.front().filename());
    const std::string nome = nucleo::traduzir("correio-rel-nome", {{"nome", primeiro}});
    auto relatorio = publicar(dados, rascunho, nome, diario.eventos);
    if (relatorio) return std::move(*relatorio);
    nucleo::registrar(diario, nucleo::Nivel::Aviso, ETAPA_FIM,
                      nucleo::traduzir("correio-erro-relatorio", {{"erro", nucleo::texto_do_erro(relatorio.erro())}}));
    return {};
}

}  // namespace correio::tarefa

#include "correio/tarefa/salvar.hpp"

#include <limits.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include <correio/tarefa/salvar_divisao.hpp>
#include <correio/tarefa/salvar_relatorio.hpp>
#include <nucleo/erro.hpp>
#include <nucleo/hash.hpp>
#include <nucleo/idioma.hpp>
#include <nucleo/nomes.hpp>
#include <nucleo/utf8.hpp>

#include "salvar_estrada.hpp"
#include "salvar_rascunho.hpp"

namespace correio::tarefa {

namespace {

// Digest length shown in the journal when the original is opened.
constexpr size_t HASH_CURTO = 12;

// The longest number a free name or a part can get, and the longest
// extension put after a report's name.
constexpr std::string_view NUMERO_MAIOR = "4294967295";
constexpr std::string_view EXTENSAO_DO_RELATORIO_MAIS_LONGA = "passos.tmp";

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

// Whether the source's file shrank under its map while the save read it.
bool fonte_perdida(const OrigemSalvar& origem) { return origem.mapa != nullptr && origem.mapa->perdeu_bytes(); }

struct PrimeiraConferencia {
    uint64_t tamanho = 0;
    std::string hash;
    bool mesmo_arquivo = true;
    bool estavel = true;  // nothing wrote the original while it was digested
    mode_t modo = 0600;  // the original's permission bits, the outputs' limit
};

// The first check of the original. Its digest only reads the file, as the
// road does, so it runs on a thread beside the road. The road's journal
// entries are held until the digest's own entry is in, so the journal reads
// as when one step followed the other; and its outputs are published only
// once the digest is known and good (see fonte_nao_confiavel).
class ConferenciaAntes {
public:
    ConferenciaAntes(const OrigemSalvar& origem, uint64_t tamanho, nucleo::Diario& diario)
        : hash_(origem.caminho), diario_(diario), estrada_{{}, [this](const nucleo::Evento& e) { receber(e); }} {
        conferencia_.tamanho = tamanho;
        conferencia_.mesmo_arquivo = mesmo_arquivo(origem);
        struct stat estado {};
        if (::stat(origem.caminho.c_str(), &estado) == 0) conferencia_.modo = estado.st_mode & 0777;
    }
    ConferenciaAntes(const ConferenciaAntes&) = delete;
    ConferenciaAntes& operator=(const ConferenciaAntes&) = delete;

    const PrimeiraConferencia& conferencia() const { return conferencia_; }

    // The journal the road writes to.
    nucleo::Diario& diario_da_estrada() { return estrada_; }

    // The digest, waiting for it. When it is good, the journal gets its entry
    // and then the road's entries held so far.
    const nucleo::Resultado<std::string, std::error_code>& esperar() {
        const auto& resumo = hash_.esperar();
        const auto& hash = resumo.hash;
        if (hash && !liberado_) {
            conferencia_.hash = *hash;
            conferencia_.estavel = resumo.estavel;
            nucleo::registrar(diario_, nucleo::Nivel::Info, ETAPA_INICIO,
                              nucleo::traduzir("correio-original-aberto",
                                               {{"hash", conferencia_.hash.substr(0, HASH_CURTO)}}));
            liberado_ = true;
            // Held entries join the journal now, after the digest's: they
            // take its time when theirs is earlier, so the times never go back.
            const std::string hora = diario_.eventos.back().hora;
            for (auto& evento : retidos_) {
                evento.hora = std::max(evento.hora, hora);
                repassar(evento);
            }
            retidos_.clear();
        }
        return hash;
    }

private:
    // Called on the road's thread, like the journal's own callback. The
    // road's own list is never read: every entry lives in the save's journal
    // (or among those held), so only the one being added is kept there.
    void receber(const nucleo::Evento& evento) {
        estrada_.eventos.clear();
        if (!liberado_ && hash_.pronto()) esperar();
        if (liberado_) {
            repassar(evento);
        } else {
            retidos_.push_back(evento);
        }
    }

    void repassar(const nucleo::Evento& evento) {
        if (diario_.ouvinte) diario_.ouvinte(evento);
        diario_.eventos.push_back(evento);
    }

    nucleo::HashAoLado hash_;
    nucleo::Diario& diario_;
    nucleo::Diario estrada_;
    std::vector<nucleo::Evento> retidos_;
    bool liberado_ = false;
    PrimeiraConferencia conferencia_;
};

std::string erro_de_leitura(const std::error_code& erro) {
    return nucleo::ErroNucleo{nucleo::ErroNucleo::Leitura{erro}}.texto();
}

// The second digest, after the outputs or after a failure: the journal says
// whether the original is unchanged. Another file now at the path, or a write
// while the first digest read it, counts as a change even when its bytes are equal.
bool conferir_depois(const OrigemSalvar& origem, const PrimeiraConferencia& antes, nucleo::Diario& diario) {
    auto depois = nucleo::hash_arquivo(origem.caminho);
    if (!depois) {
        nucleo::registrar(diario, nucleo::Nivel::Erro, ETAPA_FIM, erro_de_leitura(depois.erro()));
        return false;
    }
    if (*depois == antes.hash && antes.estavel && antes.mesmo_arquivo && mesmo_arquivo(origem)) {
        nucleo::registrar(diario, nucleo::Nivel::Ok, ETAPA_FIM, nucleo::traduzir("correio-original-igual"));
        return true;
    }
    nucleo::registrar(diario, nucleo::Nivel::Erro, ETAPA_FIM,
                      nucleo::ErroNucleo{nucleo::ErroNucleo::OriginalMudou{antes.hash, *depois}}.texto());
    return false;
}

std::string erro_salvar(const std::string& erro) { return nucleo::traduzir("correio-erro-salvar", {{"erro", erro}}); }

// The reply to a failed save. A source lost under the save, or a system error
// the user can do something about, is said in words in the journal too, with
// the system's own text as the technical detail.
std::string falha_ao_gravar(const OrigemSalvar& origem, const ErroEstrada& erro, const std::filesystem::path& pasta,
                            nucleo::Diario& diario) {
    std::optional<std::string> explicado;
    if (fonte_perdida(origem)) {
        explicado = nucleo::traduzir("correio-original-encolheu");
    } else if (erro.sistema) {
        explicado = explicar_erro_de_gravacao(erro.sistema, pasta);
    }
    if (!explicado) return erro_salvar(erro.texto);
    nucleo::registrar(diario, nucleo::Nivel::Erro, ETAPA_FIM, *explicado, erro.texto);
    return erro_salvar(*explicado);
}

// The output folder opened, the working folder made in it, the road chosen and run there.
ResultadoEstrada gravar(const OrigemSalvar& origem, FormatoSaida destino, const Divisao& divisao,
                        const std::filesystem::path& pasta, ConferenciaAntes& antes, std::optional<Rascunho>& rascunho,
                        const AoProgredir& ao_progredir) {
    nucleo::Diario& diario = antes.diario_da_estrada();
    // Nothing is published from a source that shrank under the save or whose first digest failed.
    auto fonte_nao_confiavel = [&origem, &antes] { return fonte_perdida(origem) || !antes.esperar(); };
    auto criado = Rascunho::criar(pasta, {antes.conferencia().modo, fonte_nao_confiavel});
    if (!criado) return nucleo::falha(criado.erro());
    rascunho.emplace(std::move(*criado));
    if (rascunho->recolhidas() > 0) {
        nucleo::registrar(diario, nucleo::Nivel::Info, ETAPA_GRAVACAO,
                          nucleo::traduzir("correio-rascunhos-recolhidos",
                                           {{"n", std::to_string(rascunho->recolhidas())}}));
    }
    const auto* mbox = std::get_if<FonteMboxSalvar>(&origem.fonte);
    if (mbox != nullptr) {
        if (mbox->indice->situacao == Situacao::SemConteudo) {
            return nucleo::falha(nucleo::traduzir("correio-erro-sem-mensagens"));
        }
        if (destino == FormatoSaida::Pst) return nucleo::falha(nucleo::traduzir("correio-erro-mbox-pst"));
    }
    const Estrada estrada{origem, destino, divisao, nome_base(origem.caminho), *rascunho, diario, ao_progredir};
    if (mbox != nullptr) return salvar_mbox(estrada, *mbox);
    const pst::LeitorPst& leitor = *std::get<const pst::LeitorPst*>(origem.fonte);
    return destino == FormatoSaida::Pst ? salvar_pst(estrada, leitor) : exportar_pst(estrada, leitor);
}

// The most bytes that the labels of any language, the numbering of a free
// name and the extensions add to the base name in any name a save makes:
// the longest is a report's, named after a numbered output.
size_t acrescimo_aos_nomes() {
    const std::string numeracao = " (" + std::string{NUMERO_MAIOR} + ")";
    size_t maior = 0;
    for (std::string_view idioma : nucleo::IDIOMAS) {
        const std::string rotulos[] = {
            nucleo::traduzir_em(idioma, "correio-rotulo-reparado", {{"base", ""}}),
            nucleo::traduzir_em(idioma, "correio-rotulo-sem-data", {{"base", ""}}),
            nucleo::traduzir_em(idioma, "correio-rotulo-parte", {{"base", ""}, {"parte", std::string{NUMERO_MAIOR}}}),
            numeracao,  // a year's file: "base (2020)"
        };
        for (const auto& rotulo : rotulos) {
            for (std::string_view extensao : {"pst", "mbox"}) {
                const std::string saida = nucleo::nome_candidato(rotulo + numeracao, extensao, 1);
                const std::string relatorio = nucleo::traduzir_em(idioma, "correio-rel-nome", {{"nome", saida}});
                maior = std::max(maior, nucleo::nome_candidato(relatorio + numeracao,
                                                               EXTENSAO_DO_RELATORIO_MAIS_LONGA, 1).size());
            }
        }
    }
    return maior;
}

// The base cut by whole characters to what the name and path limits leave.
// When not even one byte is left, it stays whole and the save reports the
// name too long.
std::string cortar_base(std::string base, const std::filesystem::path& pasta) {
    const size_t caminho = pasta.native().size() + 1;  // the folder and the slash
    size_t limite = NAME_MAX;
    if (caminho + limite >= PATH_MAX) limite = caminho < PATH_MAX ? PATH_MAX - 1 - caminho : 0;
    const size_t acrescimo = acrescimo_aos_nomes();
    if (limite <= acrescimo || base.size() <= limite - acrescimo) return base;
    return std::string{nucleo::cortar_utf8(base, limite - acrescimo)};
}

}  // namespace

std::filesystem::path pasta_de_saida(const std::filesystem::path& original) {
    const std::filesystem::path pai = original.parent_path();
    return (pai.empty() ? std::filesystem::path{"."} : pai) / nucleo::traduzir("pasta-reparados");
}

std::string nome_base(const std::filesystem::path& original) {
    if (!original.has_filename()) return nucleo::traduzir("correio-caixa");
    return cortar_base(original.stem().string(), pasta_de_saida(original));
}

std::optional<std::string> explicar_erro_de_gravacao(const std::error_code& erro, const std::filesystem::path& pasta) {
    if (erro.category() != std::system_category() && erro.category() != std::generic_category()) return std::nullopt;
    const char* id = nullptr;
    switch (erro.value()) {
        case EACCES:
        case EPERM: id = "correio-erro-pasta-sem-permissao"; break;
        case EROFS: id = "correio-erro-pasta-so-leitura"; break;
        case ENOSPC:
        case EDQUOT: id = "correio-erro-disco-cheio"; break;
        case ENOENT: id = "correio-erro-pasta-sumiu"; break;
        case ENAMETOOLONG: id = "correio-erro-caminho-longo"; break;
        case EIO: id = "correio-erro-disco"; break;
        case ELOOP: id = "correio-erro-pasta-link"; break;
        default: return std::nullopt;
    }
    return nucleo::traduzir(id, {{"pasta", nucleo::texto_do_caminho(pasta)}});
}

nucleo::Resultado<ResultadoSalvar, std::string> salvar_caixa(const OrigemSalvar& origem, FormatoSaida destino,
                                                             const std::optional<std::string>& dividir,
                                                             nucleo::Ouvinte ao_registrar,
                                                             const AoProgredir& ao_progredir) {
    auto divisao = ler_divisao(dividir, nucleo::traduzir("correio-dividir-ano"));
    if (!divisao) return nucleo::falha(std::move(divisao.erro()));

    nucleo::Diario diario{{}, std::move(ao_registrar)};
    nucleo::registrar(diario, nucleo::Nivel::Info, ETAPA_INICIO, nucleo::traduzir("correio-conferindo"));
    auto tamanho = nucleo::conferir_original(origem.caminho);
    if (!tamanho) return nucleo::falha(tamanho.erro().texto());

    const std::filesystem::path pasta = pasta_de_saida(origem.caminho);
    ConferenciaAntes conferencia{origem, *tamanho, diario};
    std::optional<Rascunho> rascunho;
    auto gravado = gravar(origem, destino, *divisao, pasta, conferencia, rascunho, ao_progredir);
    // A first digest that failed fails the save as if nothing had been written:
    // the road's entries are dropped and its working folder goes with it.
    if (const auto& hash = conferencia.esperar(); !hash) return nucleo::falha(erro_de_leitura(hash.erro()));
    const PrimeiraConferencia& antes = conferencia.conferencia();
    const bool intacto = conferir_depois(origem, antes, diario);
    if (!gravado) return nucleo::falha(falha_ao_gravar(origem, gravado.erro(), pasta, diario));

    const Relatorio relatorio =
        escrever_relatorio({gravado->destinos, origem.caminho, antes.tamanho, antes.hash}, *rascunho, diario);

    ResultadoSalvar resultado;
    for (const auto& destino_escrito : gravado->destinos) {
        resultado.destinos.push_back(nucleo::texto_do_caminho(destino_escrito));
    }
    resultado.pasta = nucleo::texto_do_caminho(pasta);
    if (!relatorio.caminho.empty()) resultado.relatorio = nucleo::texto_do_caminho(relatorio.caminho);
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

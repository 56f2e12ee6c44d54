// The save job: what the open mailbox holds written into new files next to the
// original, in the chosen format, with the proof that the original was not
// touched, the report and the journals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include <correio/mbox/varredura.hpp>
#include <correio/pst/leitor.hpp>
#include <correio/tarefa/registros.hpp>
#include <nucleo/diario.hpp>
#include <nucleo/mapa.hpp>
#include <nucleo/resultado.hpp>

namespace correio::tarefa {

enum class FormatoSaida : uint8_t { Pst, Mbox, Eml };

struct FonteMboxSalvar {
    std::span<const std::byte> dados;  // the mapped original
    const mbox::IndiceMbox* indice = nullptr;
};

// What the save reads: the open mailbox, borrowed for the whole save.
struct OrigemSalvar {
    std::filesystem::path caminho;
    // The file behind the map: the digests are taken by path, so the path must
    // still name this file for them to speak of the data that was saved.
    std::optional<nucleo::IdentidadeArquivo> identidade;
    // The map the source is read through: when its file shrank meanwhile,
    // what was read cannot be trusted and the save publishes nothing.
    const nucleo::MapaArquivo* mapa = nullptr;
    uint64_t total_de_mensagens = 0;  // the messages the save will try, the total of the progress
    std::variant<const pst::LeitorPst*, FonteMboxSalvar> fonte;
};

using AoProgredir = std::function<void(const Progresso&)>;

struct ResultadoSalvar {
    std::vector<std::string> destinos;
    std::string pasta;
    std::string relatorio;
    uint64_t salvas = 0;
    uint64_t danificadas = 0;
    uint64_t ilegiveis = 0;
    bool original_intacto = false;
    std::vector<nucleo::Evento> eventos;
    // The same outputs as paths, for the shell's list of what it may open.
    std::vector<std::filesystem::path> caminhos;
    std::filesystem::path caminho_pasta;
    std::filesystem::path caminho_relatorio;  // empty (as `relatorio`) when the report failed
    std::filesystem::path caminho_jsonl;      // empty when the report failed
};

// Runs the whole save. Every journal entry goes to `ao_registrar` as it is made
// and every progress count to `ao_progredir`. Outputs are written inside a
// hidden working folder of the output folder and moved to their final, free
// names only when complete, so a failed save leaves no unfinished file that
// looks finished; a report that cannot be written whole is not published and
// `relatorio` is empty. No output gets more permissions than the original has.
// Gives the result, or the translated error text.
nucleo::Resultado<ResultadoSalvar, std::string> salvar_caixa(const OrigemSalvar& origem, FormatoSaida destino,
                                                             const std::optional<std::string>& dividir,
                                                             nucleo::Ouvinte ao_registrar,
                                                             const AoProgredir& ao_progredir);

// The output folder of an original: its folder joined with the translated "pasta-reparados".
std::filesystem::path pasta_de_saida(const std::filesystem::path& original);

// The base name of the outputs: the file name without its last extension, or
// the translated "correio-caixa" when the path has no file name; shortened by
// whole characters so that every name made from it, in any language, fits
// the system's limits of a name and of a path in the output folder.
std::string nome_base(const std::filesystem::path& original);

// The translated text of a system error met while saving into `pasta`, for
// the causes a user can do something about: what happened and what to do.
// Nothing for other errors, which are shown as the system gives them.
std::optional<std::string> explicar_erro_de_gravacao(const std::error_code& erro, const std::filesystem::path& pasta);

}  // namespace correio::tarefa

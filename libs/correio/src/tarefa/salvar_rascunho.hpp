// Where a save writes before its outputs are complete: a hidden working folder
// inside the output folder. A finished output is moved from it to a free name
// of the output folder in one rename that never replaces anything; whatever is
// still inside when the save ends (an output cut short by a failure) goes with
// the folder.
//
// The output folder is opened once, never through a symbolic link, and every
// step after that works relative to its descriptor: a link planted in its place
// afterwards sends nothing elsewhere. The working folder is locked (flock) for
// as long as its save lives, so the next save into the same folder can tell a
// folder left by a kill, a crash or a full disk from one still in use, and
// removes the former.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <nucleo/descritor.hpp>
#include <nucleo/resultado.hpp>

namespace correio::tarefa {

class Rascunho {
public:
    struct Opcoes {
        // The permission bits of the original: no output lets others do more
        // than these (see modo_de_arquivo and modo_de_pasta).
        mode_t modo = 0666;
        // Whether what the save read from the source can no longer be trusted
        // (the file shrank under its map): then nothing is published.
        std::function<bool()> fonte_perdida;
    };

    // Creates the output folder when missing (with the folders' limit of
    // permissions) and opens it without following a symbolic link: a link in
    // its place fails with ELOOP. Removes the abandoned working folders found
    // there, then makes this save's own.
    static nucleo::Resultado<Rascunho, std::error_code> criar(const std::filesystem::path& pasta_saida,
                                                              Opcoes opcoes);
    static nucleo::Resultado<Rascunho, std::error_code> criar(const std::filesystem::path& pasta_saida);

    Rascunho(Rascunho&& outro) noexcept = default;
    Rascunho& operator=(Rascunho&&) = delete;
    Rascunho(const Rascunho&) = delete;
    ~Rascunho();

    // The working folder, where the roads make their outputs: a path through
    // its descriptor, so it reaches this folder whatever is renamed meanwhile.
    const std::filesystem::path& pasta() const { return pasta_; }

    // How many abandoned working folders were removed when this one was made.
    size_t recolhidas() const { return recolhidas_; }

    // Moves a finished output (file or folder) of the working folder into the
    // output folder under the first free name of `base` with `extensao` (empty
    // for none): base, then "base (2)" and so on. Its permissions are first cut
    // to the limit. Gives the final path; EIO when the source was lost.
    nucleo::Resultado<std::filesystem::path, std::error_code> publicar(const std::filesystem::path& pronto,
                                                                       std::string_view base,
                                                                       std::string_view extensao) const;

    struct Pronto {
        std::filesystem::path caminho;  // inside the working folder
        std::string_view extensao;
    };

    // Publishes outputs that belong together (a report and its journal) under
    // one number, the first free for all of them; all or none are moved.
    nucleo::Resultado<std::vector<std::filesystem::path>, std::error_code> publicar_juntos(
        std::span<const Pronto> prontos, std::string_view base) const;

private:
    Rascunho() = default;

    std::filesystem::path pasta_saida_;
    nucleo::Descritor saida_;
    std::string nome_;  // of the working folder, in the output folder
    nucleo::Descritor trabalho_;
    nucleo::Descritor trava_;
    std::filesystem::path pasta_;
    Opcoes opcoes_;
    size_t recolhidas_ = 0;
};

// The most an output file may allow, for an original's permission bits: the
// same bits, and always read and write for its owner, the user who saved it
// (an output the user could not change or delete helps nobody).
mode_t modo_de_arquivo(mode_t original);

// The same for an output folder: the file's bits plus x where they let read.
mode_t modo_de_pasta(mode_t original);

}  // namespace correio::tarefa

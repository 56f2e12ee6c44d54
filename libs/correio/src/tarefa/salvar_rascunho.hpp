// Where a save writes before its outputs are complete: a hidden working folder
// inside the output folder. A finished output is moved from it to a free name
// of the output folder in one rename that never replaces anything; whatever is
// still inside when the save ends (an output cut short by a failure) goes with
// the folder.
#pragma once

#include <filesystem>
#include <string_view>
#include <system_error>

#include <nucleo/resultado.hpp>

namespace correio::tarefa {

class Rascunho {
public:
    static nucleo::Resultado<Rascunho, std::error_code> criar(const std::filesystem::path& pasta_saida);

    Rascunho(Rascunho&& outro) noexcept;
    Rascunho& operator=(Rascunho&&) = delete;
    Rascunho(const Rascunho&) = delete;
    ~Rascunho();

    // The working folder, where the roads make their outputs.
    const std::filesystem::path& pasta() const { return pasta_; }

    // Moves a finished output (file or folder) of the working folder into the
    // output folder under the first free name of `base` with `extensao` (empty
    // for none): base, then "base (2)" and so on. Gives the final path.
    nucleo::Resultado<std::filesystem::path, std::error_code> publicar(const std::filesystem::path& pronto,
                                                                       std::string_view base,
                                                                       std::string_view extensao) const;

private:
    Rascunho(std::filesystem::path pasta_saida, std::filesystem::path pasta)
        : pasta_saida_(std::move(pasta_saida)), pasta_(std::move(pasta)) {}

    std::filesystem::path pasta_saida_;
    std::filesystem::path pasta_;
};

}  // namespace correio::tarefa

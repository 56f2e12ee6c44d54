// Free names in the output folder: outputs never go over what is there.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "nucleo/descritor.hpp"
#include "nucleo/resultado.hpp"

namespace nucleo {

// The name of the n-th candidate: base, then " (n)" from n = 2, then "." and the
// extension unless it is empty. n = 1 is the plain name.
std::string nome_candidato(std::string_view base, std::string_view extensao, uint32_t numero);

// The first candidate path in `pasta` that nothing occupies, not even a broken
// symbolic link. Creates nothing, never fails; the name is free only at the
// moment of the test, so callers that create should use the two below.
std::filesystem::path caminho_livre(const std::filesystem::path& pasta, std::string_view base,
                                    std::string_view extensao);

struct ArquivoLivre {
    std::filesystem::path caminho;
    Descritor arquivo;  // open for writing, new and empty
};

// Creates a new file under the first free candidate name, exclusively: a name
// that turns out taken at creation time passes to the next number, so no file
// that the caller did not make is ever opened. Fails with the first other error.
Resultado<ArquivoLivre, std::error_code> criar_arquivo_livre(const std::filesystem::path& pasta,
                                                             std::string_view base,
                                                             std::string_view extensao);

// The same for a folder: the new folder under the first free candidate name.
Resultado<std::filesystem::path, std::error_code> criar_pasta_livre(const std::filesystem::path& pasta,
                                                                    std::string_view base);

}  // namespace nucleo

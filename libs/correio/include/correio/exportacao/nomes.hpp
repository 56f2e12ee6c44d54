// Safe names for exported folders and messages: nothing the file system
// refuses, no Windows device name, no way out of the output folder, no two
// entries of one directory that differ only in letter case.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>

#include "correio/pst/ltp/pasta.hpp"

namespace correio::exportacao {

// Longest file name the file systems take, in bytes.
inline constexpr size_t NOME_ARQUIVO_MAX = 255;

// The names already given in one output directory, in their Unicode lower-case
// form. Besides each name it holds what the export puts next to it: the
// "name.sbd" folder of an MBOX file, the message files of an EML folder.
class NomesUsados {
public:
    bool contem(std::string_view nome) const;
    void reservar(std::string_view nome);

private:
    std::unordered_set<std::string> nomes_;
};

// The Unicode lower-case form of a text (full mappings, final sigma included).
std::string minusculas_unicode(std::string_view texto);

// A file-name fragment from a subject: at most 60 characters, never empty
// (the translated "correio-sem-assunto" text when nothing is left).
std::string nome_pelo_assunto(std::string_view assunto);

// The name of a folder's output, unique in `usados` (which receives it) and
// clear of device names; `extra` is the suffix the export will put next to it
// (".sbd" for MBOX), which must be free as well and fit in the length limit.
std::string nome_da_pasta(const pst::PastaLida& pasta, NomesUsados& usados, std::string_view extra = {});

}  // namespace correio::exportacao

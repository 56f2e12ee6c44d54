// Shared by the node-database tests: corpus files as bytes, and loading the
// way the store open does.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "comum/arquivos.hpp"
#include "correio/pst/ndb/ndb.hpp"
#include "correio/pst/ndb/abertura.hpp"
#include "correio/pst/ndb/varredura.hpp"

namespace correio::pst::teste {

inline std::filesystem::path corpus_pst(const std::string& nome) {
    return std::filesystem::path(QUORIX_CORPUS) / "pst" / nome;
}

using correio::teste::ler_arquivo;

// Loads through the header the bytes carry, which must be readable.
inline Ndb carregar_pelo_cabecalho(std::span<const std::byte> bytes, bool forcar_varredura = false) {
    return carregar_ndb(bytes, bytes.size(), *ler_cabecalho(bytes), forcar_varredura);
}

// Loads like the store open, which refuses a store without nodes.
inline std::optional<Ndb> carregar_como_abertura(std::span<const std::byte> bytes) {
    auto ndb = abrir_ndb(bytes);
    if (!ndb || ndb->nos.empty()) return std::nullopt;
    return ndb;
}

}  // namespace correio::pst::teste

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

// Loads like the store open: the header, or the trial loads when it gives
// nothing; scans forced when it is not valid; crypt detection afterwards.
inline std::optional<Ndb> carregar_como_abertura(std::span<const std::byte> bytes) {
    if (bytes.size() < TAMANHO_MINIMO_PST) return std::nullopt;
    auto cab = ler_cabecalho(bytes);
    if (!cab) cab = varredura_de_teste(bytes);
    if (!cab) return std::nullopt;
    Ndb ndb = carregar_ndb(bytes, bytes.size(), *cab, !cab->valido);
    if (ndb.nos.empty()) return std::nullopt;
    if (!cab->valido) detectar_cripto(ndb);
    return ndb;
}

}  // namespace correio::pst::teste

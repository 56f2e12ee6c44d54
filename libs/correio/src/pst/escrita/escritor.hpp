// A new Unicode PST opened on the built-in template store: the writer object
// that the folder copy, the message builder and the save job fill, and that
// finalizar_pst turns into a finished file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "correio/pst/escrita/copia.hpp"
#include "correio/pst/ltp/tags.hpp"
#include "arquivo.hpp"
#include "contextos.hpp"
#include "nomes.hpp"
#include "pastas.hpp"
#include "correio/pst/ltp/propriedade.hpp"
#include "nucleo/resultado.hpp"

namespace correio::pst {
struct LeitorPst;
}  // namespace correio::pst

namespace correio::pst::escrita {


// A template node written unchanged by finalizar_pst.
struct NoPendente {
    uint32_t nid = 0;
    uint32_t pai = 0;
    std::vector<std::vector<std::byte>> pedacos;  // one per data block; empty without data
};

struct EscritorPst {
    explicit EscritorPst(ArquivoPst arquivo_novo) : arquivo(std::move(arquivo_novo)) {}

    ArquivoPst arquivo;
    MapaNomes nomes;
    std::vector<NoPendente> pendentes;
    std::vector<PropriedadeNova> propriedades_caixa;  // the new message store node 0x21
    std::vector<uint32_t> colunas_destinatarios;
    std::vector<uint32_t> colunas_anexos;
    Colunas colunas_hierarquia;
    Colunas colunas_conteudo;
    Colunas colunas_associado;
    std::unordered_map<uint32_t, uint32_t> mapa_nids;  // old folder NID -> new folder NID
    std::map<uint32_t, PastaNova> pastas;
    std::array<uint32_t, 32> proximos_indices{};  // next free NID index per NID type
    UidPst uid_novo{};
    uint64_t mensagens = 0;
    uint32_t nid_ipm = 0;
    uint32_t nid_lixeira = 0;
    std::optional<UidPst> uid_origem;
};

// Errors of opening a writer that are not the system's.
enum class ErroModelo { Ilegivel = 1, SemChave = 2 };
const std::error_category& categoria_modelo();
std::error_code make_error_code(ErroModelo erro);

// A new PST on an output the caller made (a file it created, or memory),
// opened on the built-in template store: the new store is named `nome_caixa`
// and keeps the source's record key where the template names its own.
// Naming and creating the output file is the caller's.
nucleo::Resultado<EscritorPst, std::error_code> criar_escritor_em(SaidaPst saida,
                                                                  const std::string& nome_caixa,
                                                                  std::optional<UidPst> uid_origem);
// The same on other template bytes (which must outlive the call).
nucleo::Resultado<EscritorPst, std::error_code> criar_escritor_em(SaidaPst saida,
                                                                  const std::string& nome_caixa,
                                                                  std::optional<UidPst> uid_origem,
                                                                  std::span<const std::byte> modelo);

// The layout of the template table of a folder (table type 13, 14 or 15); the
// fallback when the table is missing or has no column.
Colunas colunas_da_tabela(const LeitorPst& modelo, uint32_t nid_pasta, uint8_t tipo, const Colunas& reserva);

// The value of the first property with this plain id when it is PT_BINARY.
std::optional<std::vector<std::byte>> valor_binario(std::span<const Propriedade> propriedades, uint16_t id);

// NID indexes have 27 bits.
inline constexpr uint32_t INDICE_NID_MAX = uint32_t{1} << 27;

// Takes the writer's next index of a NID type (at least 1024) and gives the NID.
uint32_t proximo_nid(EscritorPst& escritor, uint8_t tipo);

// Overwrites every copy of `de` in the bytes with `para`.
void trocar_uid(std::span<std::byte> bytes, const UidPst& de, const UidPst& para);

}  // namespace correio::pst::escrita

template <>
struct std::is_error_code_enum<correio::pst::escrita::ErroModelo> : std::true_type {};

// A new Unicode PST opened on the built-in template store: the writer object
// that the folder copy, the message builder and the save job fill, and that
// finalizar_pst turns into a finished file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include "correio/pst/ltp/tags.hpp"
#include "correio/pst/escrita/arquivo.hpp"
#include "correio/pst/escrita/contextos.hpp"
#include "correio/pst/escrita/nomes.hpp"
#include "correio/pst/escrita/pastas.hpp"
#include "correio/pst/ltp/propriedade.hpp"
#include "nucleo/resultado.hpp"

namespace correio::pst {

struct LeitorPst;

// A store UID (PR_RECORD_KEY of a message store).
using UidPst = std::array<std::byte, 16>;


// Which kind of split the save makes; it names the output file.
enum class TipoDivisao : uint8_t { Nenhuma = 0, Ano = 1, Tamanho = 2 };

struct ArgsEscritor {
    TipoDivisao divisao = TipoDivisao::Nenhuma;
    std::string base;                       // base name of the outputs
    std::filesystem::path pasta_saida;
    std::vector<std::filesystem::path>* destinos = nullptr;  // the new path is appended
    std::string nome_caixa;                 // display name of the new store
    std::optional<UidPst> uid_origem;       // the source store's record key
    uint32_t chave = 0;                     // year, 0 for undated, or part number
};

// A template node written unchanged by finalizar_pst.
struct NoPendente {
    uint32_t nid = 0;
    uint32_t pai = 0;
    std::vector<std::vector<std::byte>> pedacos;  // one per data block; empty without data
};

struct EscritorPst {
    explicit EscritorPst(escrita::ArquivoPst arquivo_novo) : arquivo(std::move(arquivo_novo)) {}

    escrita::ArquivoPst arquivo;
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
    std::filesystem::path caminho;  // where the file was created
};

// Errors of opening a writer that are not the system's.
enum class ErroModelo { Ilegivel = 1, SemChave = 2 };
const std::error_category& categoria_modelo();
std::error_code make_error_code(ErroModelo erro);

// Reads the template, then creates the output file under a free name in the
// output folder and appends its path to `destinos`. A template that cannot be
// used leaves no file behind.
nucleo::Resultado<EscritorPst, std::error_code> criar_escritor_pst(const ArgsEscritor& args);
// The same on other template bytes (which must outlive the call).
nucleo::Resultado<EscritorPst, std::error_code> criar_escritor_pst(const ArgsEscritor& args,
                                                                   std::span<const std::byte> modelo);

// The same writer on an output the caller made (a file it created, or memory).
nucleo::Resultado<EscritorPst, std::error_code> criar_escritor_em(escrita::SaidaPst saida,
                                                                  const std::string& nome_caixa,
                                                                  std::optional<UidPst> uid_origem);

// The label of the output file for a split kind and key, in the current language.
std::string rotulo_da_saida(TipoDivisao divisao, const std::string& base, uint32_t chave);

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

}  // namespace correio::pst

template <>
struct std::is_error_code_enum<correio::pst::ErroModelo> : std::true_type {};

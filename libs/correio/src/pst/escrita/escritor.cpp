/*
 * Builds an EscritorPst from a template store: the template is opened and its record key read,
 * then its column layouts, names, store properties, folders and remaining nodes are taken into
 * memory. The template's UID is replaced by a freshly generated one in store properties, folder
 * properties and carried-over blocks. Folders become PastaNova entries, whose tables finalizar_pst
 * builds again, while other nodes wait in pendentes as ready blocks. The counters in
 * proximos_indices are moved past the template's nodes, so that proximo_nid gives out NIDs none of
 * them uses.
 */
#include "escritor.hpp"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "correio/bin/escritor.hpp"
#include "correio/bin/leitor.hpp"
#include "correio/pst/escrita/modelo.hpp"
#include "correio/pst/leitor.hpp"
#include "correio/pst/ltp/entry_id.hpp"
#include "correio/pst/ltp/pc.hpp"
#include "correio/pst/ltp/tc.hpp"
#include "correio/pst/ndb/arvore.hpp"

namespace correio::pst::escrita {

namespace {

class CategoriaModelo : public std::error_category {
public:
    const char* name() const noexcept override { return "modelo de PST"; }
    std::string message(int valor) const override {
        switch (static_cast<ErroModelo>(valor)) {
            case ErroModelo::Ilegivel: return "modelo de PST ilegível";
            case ErroModelo::SemChave: return "modelo sem chave de registro";
        }
        // Reached only by a number that ErroModelo does not name.
        return "modelo de PST";
    }
};

// SipHash-1-3 of a short message under a 128-bit key.
uint64_t siphash13(uint64_t k0, uint64_t k1, std::span<const std::byte> mensagem) {
    uint64_t v0 = k0 ^ 0x736f6d6570736575ULL;
    uint64_t v1 = k1 ^ 0x646f72616e646f6dULL;
    uint64_t v2 = k0 ^ 0x6c7967656e657261ULL;
    uint64_t v3 = k1 ^ 0x7465646279746573ULL;
    auto rotl = [](uint64_t x, int b) { return (x << b) | (x >> (64 - b)); };
    auto rodada = [&] {
        v0 += v1; v1 = rotl(v1, 13); v1 ^= v0; v0 = rotl(v0, 32);
        v2 += v3; v3 = rotl(v3, 16); v3 ^= v2;
        v0 += v3; v3 = rotl(v3, 21); v3 ^= v0;
        v2 += v1; v1 = rotl(v1, 17); v1 ^= v2; v2 = rotl(v2, 32);
    };
    // One message word goes in with a single round between the two XORs, the 1 of SipHash-1-3.
    auto comprimir = [&](uint64_t m) {
        v3 ^= m;
        rodada();
        v0 ^= m;
    };
    const size_t n = mensagem.size();
    size_t i = 0;
    // The bound i + 8 <= n guarantees a whole word at i, so the optional that u64 returns can be
    // dereferenced.
    for (; i + 8 <= n; i += 8) comprimir(*bin::Leitor(mensagem).u64(i));
    // The last word holds the length in its top byte and the leftover bytes below it. The 28-byte
    // message of gerar_uid_novo gives three whole words, then 28 << 56 with the four process id
    // bytes at the bottom. It is compressed even when no byte is left over.
    uint64_t ultimo = static_cast<uint64_t>(n & 0xFF) << 56;
    for (size_t j = 0; i + j < n; ++j) ultimo |= static_cast<uint64_t>(mensagem[i + j]) << (8 * j);
    comprimir(ultimo);
    // The XOR sets finalization apart from a further message word; the three rounds after it are
    // the 3 of SipHash-1-3.
    v2 ^= 0xFF;
    for (int r = 0; r < 3; ++r) rodada();
    return v0 ^ v1 ^ v2 ^ v3;
}

// Two keyed hashes of the clock, an index and the process id under a random
// key: a fresh UID for every new store.
UidPst gerar_uid_novo() {
    std::random_device aleatorio;
    // Each draw gives 32 bits, so two are joined for each half of the key.
    const uint64_t k0 = (uint64_t{aleatorio()} << 32) | aleatorio();
    const uint64_t k1 = (uint64_t{aleatorio()} << 32) | aleatorio();
    const auto agora = std::chrono::system_clock::now().time_since_epoch();
    // A clock set before the epoch would give a negative count; it is held at 0 before the cast to
    // unsigned.
    const auto nanos = std::max<int64_t>(0, std::chrono::duration_cast<std::chrono::nanoseconds>(agora).count());
    UidPst uid{};
    // The index is the only part of the message that differs between the passes, so the two halves
    // of the UID come out of different inputs: pass 0 fills bytes 0 to 7, pass 1 bytes 8 to 15.
    for (uint64_t indice = 0; indice < 2; ++indice) {
        std::vector<std::byte> mensagem;
        bin::acrescentar<uint64_t>(mensagem, static_cast<uint64_t>(nanos));
        bin::acrescentar<uint64_t>(mensagem, 0);
        bin::acrescentar<uint64_t>(mensagem, indice);
        bin::acrescentar<uint32_t>(mensagem, static_cast<uint32_t>(getpid()));
        const uint64_t h = siphash13(k0, k1, mensagem);
        for (size_t b = 0; b < 8; ++b) uid[indice * 8 + b] = static_cast<std::byte>((h >> (8 * b)) & 0xFF);
    }
    return uid;
}

// The NID of a PT_BINARY entry id of the store, else 0.
uint32_t nid_da_entry_id(std::span<const Propriedade> propriedades, uint16_t id) {
    const auto valor = valor_binario(propriedades, id);
    if (!valor) return 0;
    const auto entry_id = EntryId::ler(*valor);
    return entry_id ? entry_id->nid : 0;
}

// The column tags of a template table in the table's own order. A table that cannot be read gives
// an empty list, which colunas_da_tabela takes as the sign to use its fallback.
std::vector<uint32_t> tags_da_tabela(const LeitorPst& modelo, uint32_t nid) {
    std::vector<uint32_t> tags;
    if (const auto tabela = ler_tabela_por_nid(modelo.ndb, nid, false)) {
        for (const auto& coluna : tabela->colunas) tags.push_back(coluna.tag);
    }
    return tags;
}

// Takes the raw property by value so that a caller can move it in and its bytes are handed on
// without a copy.
PropriedadeNova nova_de_bruta(PropriedadeBruta bruta) {
    return {bruta.id, bruta.tipo, std::move(bruta.valor)};
}

// The opened template with its own record key, the UID that trocar_uid looks for in everything
// copied from it.
struct ModeloAberto {
    LeitorPst leitor;
    UidPst uid;
};

// Opens the template and takes its record key, without which the template's UID could not be found
// and replaced in the copied values.
nucleo::Resultado<ModeloAberto, std::error_code> abrir_modelo(std::span<const std::byte> bytes) {
    auto leitor = abrir_pst(bytes);
    if (!leitor) return nucleo::falha(make_error_code(ErroModelo::Ilegivel));
    const auto chave = valor_binario(leitor->propriedades_caixa, PR_RECORD_KEY);
    // The size must be exactly 16, because the copy below fills a UidPst without a bound of its
    // own.
    if (!chave || chave->size() != 16) return nucleo::falha(make_error_code(ErroModelo::SemChave));
    UidPst uid{};
    std::copy(chave->begin(), chave->end(), uid.begin());
    return ModeloAberto{std::move(*leitor), uid};
}

// A template folder as the new file keeps it: its properties under the new
// UID, its hierarchy rows of other node types, its tables' layouts.
PastaNova pasta_do_modelo(const EscritorPst& escritor, const ModeloAberto& modelo, uint32_t nid, uint32_t pai) {
    PastaNova pasta;
    pasta.pai = pai;
    if (auto brutas = ler_pc_bruto(modelo.leitor.ndb, nid)) {
        for (auto& bruta : *brutas) {
            // The swap works in place and has to come before the move, which gives the bytes away.
            trocar_uid(bruta.valor, modelo.uid, escritor.uid_novo);
            pasta.propriedades.push_back(nova_de_bruta(std::move(bruta)));
        }
    }
    if (const auto hierarquia = ler_tabela_por_nid(modelo.leitor.ndb, nid_com_tipo(nid, NID_TIPO_HIERARQUIA), true)) {
        for (const auto& linha : hierarquia->linhas) {
            // Rows of child folders are left out because gravar_pasta makes them anew from filhas;
            // kept here, each child would be listed twice.
            if (tipo_nid(linha.id_linha) == NID_TIPO_PASTA) continue;
            LinhaTabela extra{linha.id_linha, {}};
            for (const auto& celula : linha.celulas) extra.propriedades.push_back({celula.id, celula.tipo, celula.valor});
            pasta.linhas_extras.push_back(std::move(extra));
        }
    }
    // The fallbacks are the writer's default layouts, so tomar_layouts must have run before the
    // first folder is taken.
    pasta.colunas_hierarquia = colunas_da_tabela(modelo.leitor, nid, NID_TIPO_HIERARQUIA, escritor.colunas_hierarquia);
    pasta.colunas_conteudo = colunas_da_tabela(modelo.leitor, nid, NID_TIPO_CONTEUDO, escritor.colunas_conteudo);
    pasta.colunas_associado = colunas_da_tabela(modelo.leitor, nid, NID_TIPO_ASSOCIADO, escritor.colunas_associado);
    return pasta;
}

// Where the NID counters of a new file start, by NID type: above the indexes
// the format keeps for itself, then past every node of the template
// (tomar_nos_do_modelo).
constexpr uint8_t NID_TIPO_PASTA_DE_BUSCA = 0x03;
constexpr uint8_t NID_TIPO_MENSAGEM_ASSOCIADA = 0x08;
// The start for a NID type that the list below does not name.
constexpr uint32_t INDICE_INICIAL = 0x400;
constexpr std::pair<uint8_t, uint32_t> INDICES_INICIAIS[] = {
    {NID_TIPO_PASTA, 0x404},          {NID_TIPO_HIERARQUIA, 0x404},          {NID_TIPO_CONTEUDO, 0x404},
    {NID_TIPO_ASSOCIADO, 0x404},      {NID_TIPO_PASTA_DE_BUSCA, 0x4000},     {NID_TIPO_MENSAGEM_ASSOCIADA, 0x8000},
    {NID_TIPO_MENSAGEM, 0x10000},
};

// The default layouts of new folders' tables and of messages' recipient and
// attachment tables, from the template's table templates.
void tomar_layouts(EscritorPst& escritor, const LeitorPst& modelo) {
    // The three folder tables get full layouts through montar_colunas, while the recipient and
    // attachment tables keep only their bare tags.
    escritor.colunas_hierarquia = montar_colunas(tags_da_tabela(modelo, NID_MODELO_HIERARQUIA));
    escritor.colunas_conteudo = montar_colunas(tags_da_tabela(modelo, NID_MODELO_CONTEUDO));
    escritor.colunas_associado = montar_colunas(tags_da_tabela(modelo, NID_MODELO_ASSOCIADO));
    escritor.colunas_destinatarios = tags_da_tabela(modelo, NID_TABELA_DESTINATARIOS);
    escritor.colunas_anexos = tags_da_tabela(modelo, NID_TABELA_ANEXOS);
}

// The template's name-to-id map, its names mapped first in id order.
void tomar_nomes(EscritorPst& escritor, const LeitorPst& modelo) {
    // Without a readable map node, propriedades_modelo stays as it was and only the names below
    // are mapped.
    if (auto brutas = ler_pc_bruto(modelo.ndb, NID_MAPA_NOMES)) escritor.nomes.propriedades_modelo = std::move(*brutas);
    std::vector<uint16_t> ids_nomeados;
    for (const auto& [id, nome] : modelo.nomes) ids_nomeados.push_back(id);
    // Sorting gives mapear_nome the same order of calls on every run, whatever order modelo.nomes
    // iterates in.
    std::sort(ids_nomeados.begin(), ids_nomeados.end());
    for (const uint16_t id : ids_nomeados) mapear_nome(escritor.nomes, modelo.nomes.at(id));
}

// The template store's special folders and properties, under the new UID and name.
void tomar_caixa(EscritorPst& escritor, const ModeloAberto& modelo, const std::string& nome_caixa) {
    const LeitorPst& leitor = modelo.leitor;
    // Either NID is 0 when the template's store has no such entry id or it cannot be read.
    escritor.nid_ipm = nid_da_entry_id(leitor.propriedades_caixa, PR_IPM_SUBTREE_ENTRYID);
    escritor.nid_lixeira = nid_da_entry_id(leitor.propriedades_caixa, PR_IPM_WASTEBASKET_ENTRYID);
    if (auto brutas = ler_pc_bruto(leitor.ndb, NID_CAIXA)) {
        for (auto& bruta : *brutas) {
            // The template's display name is skipped because the new one is appended after the
            // loop, and the store would otherwise have two. The password property is not carried
            // over.
            if (bruta.id == PR_DISPLAY_NAME || bruta.id == PR_PST_PASSWORD) continue;
            trocar_uid(bruta.valor, modelo.uid, escritor.uid_novo);
            escritor.propriedades_caixa.push_back(nova_de_bruta(std::move(bruta)));
        }
    }
    escritor.propriedades_caixa.push_back({PR_DISPLAY_NAME, PT_UNICODE, texto_para_utf16(nome_caixa)});
}

// Must run before tomar_nos_do_modelo, which only raises the counters: filling them afterwards
// would put them back below the template's nodes.
void iniciar_contadores(EscritorPst& escritor) {
    escritor.proximos_indices.fill(INDICE_INICIAL);
    for (const auto& [tipo, indice] : INDICES_INICIAIS) escritor.proximos_indices[tipo] = indice;
}

// Every template node the new file keeps: folders become PastaNova (their
// tables are written anew), the others are carried over as they are; the
// counters move past each.
void tomar_nos_do_modelo(EscritorPst& escritor, const ModeloAberto& modelo) {
    const LeitorPst& leitor = modelo.leitor;
    // Tells whether a node shares its index with a folder. The type sits in the low five bits of a
    // NID, so for the hierarchy table 0x12D (index 9, type 13) this looks up folder 0x122 (index
    // 9, type 2).
    const auto e_pasta = [&](uint32_t nid) { return leitor.ndb.no(nid_com_tipo(nid, NID_TIPO_PASTA)) != nullptr; };
    for (const auto& [nid, no] : leitor.ndb.nos) {
        const uint8_t tipo = tipo_nid(nid);
        uint32_t& proximo = escritor.proximos_indices[tipo];
        // Done before any node is skipped, so the indexes of nodes rebuilt later count too. A
        // folder of index 0x405 moves its counter from 0x404 to 0x406; one of index 9 leaves it
        // alone.
        proximo = std::max(proximo, indice_nid(nid) + 1);
        if (tipo == NID_TIPO_PASTA) {
            escritor.pastas.emplace(nid, pasta_do_modelo(escritor, modelo, nid, no.nidParent));
            continue;
        }
        // finalizar_pst writes these two from propriedades_caixa and nomes; as pending nodes they
        // would be entered twice.
        if (nid == NID_CAIXA || nid == NID_MAPA_NOMES) continue;
        // A folder's tables are built again with the folder. Tables without a folder of the same
        // index, such as the table templates, go on to be copied.
        if ((tipo == NID_TIPO_HIERARQUIA || tipo == NID_TIPO_CONTEUDO || tipo == NID_TIPO_ASSOCIADO) && e_pasta(nid)) {
            continue;
        }
        NoPendente pendente{nid, no.nidParent, {}};
        // A node without a data block keeps an empty pedacos but still becomes a pending node.
        if (no.bidData != 0) {
            DadosLidos dados;
            ler_arvore_dados(leitor.ndb, no.bidData, dados);
            for (const auto& pedaco : dados.pedacos) {
                // Each block is copied before the swap, so the template's own bytes stay
                // unchanged, and the division into blocks is kept.
                trocar_uid(pendente.pedacos.emplace_back(pedaco.begin(), pedaco.end()), modelo.uid,
                           escritor.uid_novo);
            }
        }
        escritor.pendentes.push_back(std::move(pendente));
    }
}

// Each template folder joins its parent's children, in NID order.
void ligar_pastas(EscritorPst& escritor) {
    for (auto& [nid, pasta] : escritor.pastas) {
        // The root folder is its own parent; without this test it would become its own child.
        if (pasta.pai == nid) continue;
        const auto pai = escritor.pastas.find(pasta.pai);
        // A folder whose parent is not among the folders taken joins no child list.
        if (pai != escritor.pastas.end()) pai->second.filhas.push_back(nid);
    }
}

// Everything the new file takes over from the template, on an output already made.
EscritorPst montar_escritor(const ModeloAberto& modelo, SaidaPst saida, const std::string& nome_caixa,
                            std::optional<UidPst> uid_origem) {
    EscritorPst escritor{ArquivoPst(std::move(saida), CRIPTO_PERMUTACAO)};
    escritor.uid_novo = gerar_uid_novo();
    escritor.uid_origem = uid_origem;
    // The order of these steps matters. The UID above is needed by every swap, the layouts serve
    // as fallbacks for the folders, the counters are set before the nodes raise them, and folders
    // are linked once all of them are in the map.
    tomar_layouts(escritor, modelo.leitor);
    tomar_nomes(escritor, modelo.leitor);
    tomar_caixa(escritor, modelo, nome_caixa);
    iniciar_contadores(escritor);
    tomar_nos_do_modelo(escritor, modelo);
    ligar_pastas(escritor);
    return escritor;
}

}  // namespace

const std::error_category& categoria_modelo() {
    // Error codes compare their category by address, so all of them must refer to this one object.
    static const CategoriaModelo categoria;
    return categoria;
}

std::error_code make_error_code(ErroModelo erro) { return {static_cast<int>(erro), categoria_modelo()}; }

nucleo::Resultado<EscritorPst, std::error_code> criar_escritor_em(SaidaPst saida,
                                                                  const std::string& nome_caixa,
                                                                  std::optional<UidPst> uid_origem) {
    return criar_escritor_em(std::move(saida), nome_caixa, uid_origem, modelo_pst());
}

nucleo::Resultado<EscritorPst, std::error_code> criar_escritor_em(SaidaPst saida,
                                                                  const std::string& nome_caixa,
                                                                  std::optional<UidPst> uid_origem,
                                                                  std::span<const std::byte> bytes_modelo) {
    // The template is opened before the output is moved into a writer, so a bad template fails
    // with nothing written.
    auto modelo = abrir_modelo(bytes_modelo);
    if (!modelo) return nucleo::falha(modelo.erro());
    return montar_escritor(*modelo, std::move(saida), nome_caixa, uid_origem);
}

Colunas colunas_da_tabela(const LeitorPst& modelo, uint32_t nid_pasta, uint8_t tipo, const Colunas& reserva) {
    const auto tags = tags_da_tabela(modelo, nid_com_tipo(nid_pasta, tipo));
    // An empty list means the table is missing, unreadable or without columns; all three take the
    // fallback.
    if (tags.empty()) return reserva;
    return montar_colunas(tags);
}

std::optional<std::vector<std::byte>> valor_binario(std::span<const Propriedade> propriedades, uint16_t id) {
    const auto* propriedade = primeira_propriedade(propriedades, id);
    // Only the first property with the id is looked at: if it has another type the result is
    // empty, even if a binary one follows.
    if (propriedade == nullptr || propriedade->tipo != PT_BINARY) return std::nullopt;
    return propriedade->valor;
}

uint32_t proximo_nid(EscritorPst& escritor, uint8_t tipo) {
    // tipo_nid keeps the low five bits, so the subscript stays within the 32 counters.
    uint32_t& proximo = escritor.proximos_indices[tipo_nid(tipo)];
    // A counter still at 0 gives index 1024 and moves to 1025. A message counter at 0x10000 gives
    // NID 0x200004, the index shifted by five bits with type 4 below it.
    const uint32_t indice = std::max<uint32_t>(proximo, 1024);
    proximo = indice + 1;
    return montar_nid(indice, tipo);
}

void trocar_uid(std::span<std::byte> bytes, const UidPst& de, const UidPst& para) {
    size_t i = 0;
    // Copies can start at any byte, so the search moves one byte at a time; spans shorter than 16
    // bytes are left alone. In a 24-byte entry id with the UID at 4, positions 0 to 3 miss, 4
    // matches, and i becomes 20, where the loop ends.
    while (i + 16 <= bytes.size()) {
        if (std::equal(de.begin(), de.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i))) {
            std::copy(para.begin(), para.end(), bytes.begin() + static_cast<std::ptrdiff_t>(i));
            // Jumping over the whole copy keeps the bytes just written from being matched again.
            i += 16;
        } else {
            ++i;
        }
    }
}

}  // namespace correio::pst::escrita

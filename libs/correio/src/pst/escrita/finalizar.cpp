/*
 * Writes a filled EscritorPst out as nodes, storing each node's data and then entering it in
 * arquivo.nos. Entry ids are rewritten and rows counted before any folder is written, because
 * writing a folder gives its rows away while its parent's hierarchy table still needs their
 * number. The name map, the store and the pending nodes follow the folders.
 * gravar_mapas_e_cabecalho comes last, since it takes over the file together with the complete
 * node list. The first error ends the run and goes back to the caller.
 */
#include "finalizar.hpp"

#include <algorithm>
#include <unordered_map>

#include "correio/bin/escritor.hpp"
#include "correio/bin/leitor.hpp"
#include "mensagem.hpp"
#include "no_nomes.hpp"
#include "paginas.hpp"
#include "subnos.hpp"
#include "correio/pst/leitor.hpp"
#include "correio/pst/ltp/entry_id.hpp"

namespace correio::pst::escrita {

namespace {

using ResultadoVazio = nucleo::Resultado<void, std::error_code>;

// The four-byte form of a PT_LONG value, low byte first: 258 becomes 02 01 00 00.
std::vector<std::byte> le32(uint32_t valor) {
    std::vector<std::byte> bytes;
    bin::acrescentar<uint32_t>(bytes, valor);
    return bytes;
}

// One node's heap blocks and subnodes to the file, and its NBT entry.
ResultadoVazio gravar_no(ArquivoPst& arquivo, const Pedacos& blocos, const ListaSubnos& subnos,
                         uint32_t nid, uint32_t pai) {
    // The entry needs the BIDs of both parts, so data and subnodes are written first; if either
    // fails, no entry is added.
    auto bid_dados = gravar_dados(arquivo, blocos);
    if (!bid_dados) return nucleo::falha(bid_dados.erro());
    auto bid_subnos = gravar_subnos(subnos, arquivo);
    if (!bid_subnos) return nucleo::falha(bid_subnos.erro());
    arquivo.nos.push_back({*bid_dados, *bid_subnos, nid, pai});
    return {};
}

// construir_pc gets subnos to fill while it builds the blocks, so both must go to gravar_no
// together.
ResultadoVazio gravar_pc(ArquivoPst& arquivo, std::vector<PropriedadeNova> propriedades, uint32_t nid,
                         uint32_t pai) {
    ListaSubnos subnos;
    auto blocos = construir_pc(propriedades, subnos);
    if (!blocos) return nucleo::falha(blocos.erro());
    return gravar_no(arquivo, *blocos, subnos, nid, pai);
}

// This overload and the next let gravar_tabela_de choose the builder by the type of its rows.
ResultadoLtp<Pedacos> construir_tabela(const Colunas& colunas, std::span<const LinhaTabela> linhas,
                                       ListaSubnos& subnos) {
    return construir_tc(colunas, linhas, subnos);
}

ResultadoLtp<Pedacos> construir_tabela(const Colunas& colunas, const LinhasCompactas& linhas, ListaSubnos& subnos) {
    return construir_tc_compacto(colunas, linhas, subnos);
}

// The rows are let go as soon as the table is built, before its blocks are written.
template <typename Linhas>
ResultadoVazio gravar_tabela_de(EscritorPst& escritor, uint32_t nid, const Colunas& colunas, Linhas linhas) {
    ListaSubnos subnos;
    auto blocos = construir_tabela(colunas, linhas, subnos);
    if (!blocos) return nucleo::falha(blocos.erro());
    linhas = Linhas{};
    // Table nodes are entered with parent 0, unlike the folder's own node, which carries its
    // parent's NID.
    return gravar_no(escritor.arquivo, *blocos, subnos, nid, 0);
}

// A folder's properties with its three counts taken from what it holds, its
// contents rows counted before any folder gives its rows away.
std::vector<PropriedadeNova> com_contagens(const PastaNova& pasta, uint64_t linhas) {
    // Works on a copy, because the same folder is asked for twice: for its own property context
    // and for its row in the parent's hierarchy table. Old counts are removed first so that each
    // appears once.
    auto propriedades = pasta.propriedades;
    std::erase_if(propriedades, [](const PropriedadeNova& p) {
        return p.id == PR_CONTENT_COUNT || p.id == PR_CONTENT_UNREAD || p.id == PR_SUBFOLDERS;
    });
    // Extra hierarchy rows count as well, so a folder without child folders but with such a row
    // still has PR_SUBFOLDERS set.
    const bool subpastas = !pasta.filhas.empty() || !pasta.linhas_extras.empty();
    propriedades.push_back({PR_CONTENT_COUNT, PT_LONG, le32(static_cast<uint32_t>(linhas))});
    propriedades.push_back({PR_CONTENT_UNREAD, PT_LONG, le32(pasta.nao_lidas)});
    propriedades.push_back({PR_SUBFOLDERS, PT_BOOLEAN, {std::byte{subpastas ? uint8_t{1} : uint8_t{0}}}});
    return propriedades;
}

using Contagens = std::unordered_map<uint32_t, uint64_t>;

// Writes a folder's own node, then its hierarchy, contents and associated tables. contagens must
// have an entry for the folder and for each of its children, as at() throws on a missing key.
ResultadoVazio gravar_pasta(EscritorPst& escritor, const Contagens& contagens, uint32_t nid, PastaNova& pasta) {
    if (auto r = gravar_pc(escritor.arquivo, com_contagens(pasta, contagens.at(nid)), nid, pasta.pai); !r) return r;

    std::vector<LinhaTabela> hierarquia;
    for (const uint32_t filha : pasta.filhas) {
        // The child may already have been written and its rows released, so its number comes from
        // contagens and not from linhas.
        const auto propriedades = com_contagens(escritor.pastas.at(filha), contagens.at(filha));
        hierarquia.push_back({filha, linha_da_tabela(pasta.colunas_hierarquia.descritores, propriedades)});
    }
    hierarquia.insert(hierarquia.end(), pasta.linhas_extras.begin(), pasta.linhas_extras.end());
    if (auto r = gravar_tabela(escritor, nid_com_tipo(nid, NID_TIPO_HIERARQUIA), pasta.colunas_hierarquia,
                               std::move(hierarquia));
        !r) {
        return r;
    }
    // Writes nothing if the contents table was already closed while the folder was being filled.
    if (auto r = fechar_conteudo(escritor, nid); !r) return r;
    // The associated table gets its columns but no rows.
    return gravar_tabela(escritor, nid_com_tipo(nid, NID_TIPO_ASSOCIADO), pasta.colunas_associado, {});
}

// One entry id in place: flags zero, the source store's UID and a folder NID
// the copy mapped. Any other id keeps its UID and NID, so it can never come
// to name an unrelated folder of the new file.
void reescrever_entry_id(std::span<std::byte> valor, const EscritorPst& escritor) {
    if (valor.size() != EntryId::TAMANHO) return;
    auto id = EntryId::ler(valor);
    // Reads uid_origem without a test, so callers must make sure it is set; reescrever_entry_ids
    // returns early when it is not.
    if (!id || id->flags != 0 || id->uid != *escritor.uid_origem) return;
    const auto mapeado = escritor.mapa_nids.find(id->nid);
    if (mapeado == escritor.mapa_nids.end()) return;
    id->uid = escritor.uid_novo;
    id->nid = mapeado->second;
    const auto novo = id->bytes();
    // The size was checked above, so the new id takes exactly the room of the old one.
    std::copy(novo.begin(), novo.end(), valor.begin());
}

// The elements of a PT_MV_BINARY value (count, offsets, data), each treated
// in place; the walk stops at the first offset outside the value.
void reescrever_multiplos(std::span<std::byte> valor, const EscritorPst& escritor) {
    const bin::Leitor leitor(valor);
    const uint64_t quantos = leitor.u32(0).value_or(0);
    // A count larger than the value can hold does no harm: the walk returns once an offset lies
    // past the end.
    for (uint64_t k = 0; k < quantos; ++k) {
        const auto inicio = leitor.u32(4 + 4 * k);
        if (!inicio) return;
        // An element ends where the next one starts, the last at the end of the value. With two
        // 24-byte ids the offsets are 12 and 36 in 60 bytes, giving 12 to 36 and 36 to 60.
        uint64_t fim = valor.size();
        if (k + 1 < quantos) fim = leitor.u32(4 + 4 * (k + 1)).value_or(0);
        // Offsets that run backwards or past the end skip only this element; subspan needs a range
        // inside the value.
        if (fim < *inicio || fim > valor.size()) continue;
        reescrever_entry_id(valor.subspan(*inicio, fim - *inicio), escritor);
    }
}

}  // namespace

void reescrever_entry_ids(EscritorPst& escritor) {
    // Without a source UID no entry id can be recognized as the source's, so all stay as they are.
    if (!escritor.uid_origem) return;
    for (auto& [nid, pasta] : escritor.pastas) {
        for (auto& propriedade : pasta.propriedades) {
            if (propriedade.tipo == PT_BINARY) reescrever_entry_id(propriedade.valor, escritor);
            if (propriedade.tipo == PT_MV_BINARY) reescrever_multiplos(propriedade.valor, escritor);
        }
    }
}

nucleo::Resultado<void, std::error_code> fechar_conteudo(EscritorPst& escritor, uint32_t nid) {
    PastaNova& pasta = escritor.pastas.at(nid);
    // Tests for a value, not for a count: a folder closed with 0 rows is closed too.
    if (pasta.conteudo_gravado) return {};
    // Counted before the move below empties the rows.
    const uint64_t linhas = pasta.linhas.size();
    if (auto r = gravar_tabela_de(escritor, nid_com_tipo(nid, NID_TIPO_CONTEUDO), pasta.colunas_conteudo,
                                  std::move(pasta.linhas));
        !r) {
        return r;
    }
    // Puts the moved-from rows into a known empty state.
    pasta.linhas = {};
    // Set only after the table is written; finalizar_pst later takes the folder's count from here.
    pasta.conteudo_gravado = linhas;
    return {};
}

nucleo::Resultado<void, std::error_code> gravar_tabela(EscritorPst& escritor, uint32_t nid, const Colunas& colunas,
                                                       std::vector<LinhaTabela> linhas) {
    return gravar_tabela_de(escritor, nid, colunas, std::move(linhas));
}

nucleo::Resultado<PstFinalizado, std::error_code> finalizar_pst(EscritorPst escritor) {
    reescrever_entry_ids(escritor);
    const uint64_t pastas = escritor.pastas.size();
    Contagens contagens;
    for (const auto& [nid, pasta] : escritor.pastas) {
        // A folder closed earlier has no rows left, so its stored count is used; the others are
        // counted from their rows.
        contagens[nid] = pasta.conteudo_gravado.value_or(pasta.linhas.size());
    }
    for (auto& [nid, pasta] : escritor.pastas) {
        if (auto r = gravar_pasta(escritor, contagens, nid, pasta); !r) return nucleo::falha(r.erro());
    }
    if (auto r = gravar_pc(escritor.arquivo, propriedades_mapa_de_nomes(escritor.nomes), NID_MAPA_NOMES, 0); !r) {
        return nucleo::falha(r.erro());
    }
    if (auto r = gravar_pc(escritor.arquivo, std::move(escritor.propriedades_caixa), NID_CAIXA, 0); !r) {
        return nucleo::falha(r.erro());
    }
    for (const auto& pendente : escritor.pendentes) {
        auto bid = gravar_dados(escritor.arquivo, pendente.pedacos);
        if (!bid) return nucleo::falha(bid.erro());
        // Pending nodes are entered with subnode BID 0, meaning none.
        escritor.arquivo.nos.push_back({*bid, 0, pendente.nid, pendente.pai});
    }
    Rgnid rgnid{};
    // The counters go into the header's table as they stand, so they must not be taken from after
    // this point.
    std::copy(escritor.proximos_indices.begin(), escritor.proximos_indices.end(), rgnid.begin());
    // The new UID has 16 bytes, so its first four can be read without a test.
    const uint32_t dw_unique = *bin::Leitor(escritor.uid_novo).u32(0);
    auto saida = gravar_mapas_e_cabecalho(std::move(escritor.arquivo), rgnid, dw_unique);
    if (!saida) return nucleo::falha(saida.erro());
    // The output is flushed before its size is read and success reported.
    if (const auto erro = saida->descarregar()) return nucleo::falha(erro);
    // Read before the output is moved into the result.
    const uint64_t tamanho = saida->tamanho();
    // Only the arquivo member was moved out of the writer, so its message count is still valid.
    return PstFinalizado{std::move(*saida), pastas, escritor.mensagens, tamanho};
}

}  // namespace correio::pst::escrita

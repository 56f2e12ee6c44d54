/*
 * Rebuilds the source's folder tree inside the new file's writer. `copiar_arvore_de_pastas` keys
 * each source folder, finds the user's top folder and the wastebasket, then lets `Copia` walk down
 * from there, making folders with `criar_pasta_nova` or reusing the template's. Two maps come out
 * of the walk: the returned one leads from folder keys to new NIDs, and `mapa_nids` in the writer
 * leads from source NIDs to new ones. The template's folders should already be in
 * `escritor.pastas`, because the wastebasket and the root's special entry ids are matched against
 * them.
 */
#include "pastas.hpp"

#include <algorithm>

#include "correio/bin/leitor.hpp"
#include "escritor.hpp"
#include "mensagem.hpp"
#include "nomes.hpp"
#include "correio/pst/leitor.hpp"
#include "correio/pst/ltp/entry_id.hpp"
#include "correio/pst/ltp/pastas_do_usuario.hpp"

namespace correio::pst::escrita {

namespace {

// The root's entry ids of the special folders (calendar, contacts, journal ...).
inline constexpr uint16_t PRIMEIRA_ENTRY_ID_ESPECIAL = 0x36D0;
inline constexpr uint16_t ULTIMA_ENTRY_ID_ESPECIAL = 0x36EF;

// Numbers the tree parent first. The position advances for folders with a NID too, so a root with
// a NID whose first child has none gives that child `CHAVE_SEM_NID` | 1. The map is keyed by
// address: the tree must not be moved or copied while it is in use.
void numerar(const PastaLida& pasta, uint32_t& posicao, std::unordered_map<const PastaLida*, uint32_t>& chaves) {
    chaves[&pasta] = pasta.nid != 0 ? pasta.nid : (CHAVE_SEM_NID | posicao);
    ++posicao;
    for (const auto& filha : pasta.filhas) numerar(filha, posicao, chaves);
}

struct Copia {
    EscritorPst& escritor;
    MapaDePastas& mapa;
    const std::unordered_map<const PastaLida*, uint32_t>& chaves;
    std::optional<uint32_t> lixeira;  // the source wastebasket's NID, when known
    bool com_ipm = false;

    // `nid_novo` must already stand for this folder in the new file; only its descendants are
    // created here. `chaves.at` throws for a folder outside the tree the keys were made from.
    void copiar_pasta(const PastaLida& pasta, uint32_t nid_novo) {
        mapa[chaves.at(&pasta)] = nid_novo;
        if (pasta.filhas.empty()) return;
        // With an IPM subtree the root's other children are system folders.
        if (com_ipm && pasta.nid == NID_RAIZ) return;
        for (const auto& filha : pasta.filhas) {
            // The source wastebasket is merged into the template's, so the new file doesn't end up
            // with two. Its children go below the template folder, but its own properties are not
            // taken.
            if (lixeira && filha.nid == *lixeira && escritor.pastas.contains(escritor.nid_lixeira)) {
                escritor.mapa_nids[filha.nid] = escritor.nid_lixeira;
                copiar_pasta(filha, escritor.nid_lixeira);
                continue;
            }
            // NID 0 means the folder has none, so it gets no `mapa_nids` entry; otherwise such
            // folders would overwrite one another under key 0.
            const auto origem = filha.nid != 0 ? std::optional<uint32_t>(filha.nid) : std::nullopt;
            copiar_pasta(filha, criar_pasta_nova(escritor, nid_novo, filha.propriedades, origem));
        }
    }
};

std::optional<uint32_t> lixeira_da_origem(std::span<const Propriedade> propriedades_caixa) {
    const auto valor = valor_binario(propriedades_caixa, PR_IPM_WASTEBASKET_ENTRYID);
    if (!valor) return std::nullopt;
    const auto id = EntryId::ler(*valor);
    if (!id) return std::nullopt;
    return id->nid;
}

// An OST's store names no wastebasket (the server keeps that): the child of
// the user's top folder that bears the template wastebasket's name is it.
std::optional<uint32_t> lixeira_pelo_nome(const PastaLida& topo, const EscritorPst& escritor) {
    const auto modelo = escritor.pastas.find(escritor.nid_lixeira);
    if (modelo == escritor.pastas.end()) return std::nullopt;
    const auto& propriedades = modelo->second.propriedades;
    const auto nome = std::find_if(propriedades.begin(), propriedades.end(), [](const PropriedadeNova& p) {
        return p.id == PR_DISPLAY_NAME && p.tipo == PT_UNICODE;
    });
    if (nome == propriedades.end()) return std::nullopt;
    for (const auto& filha : topo.filhas) {
        const auto nome_filha = nome_da_pasta(filha);
        // Names are compared as UTF-16 bytes, so case counts. A child without a NID is passed over
        // because the walk recognises the wastebasket by NID, and 0 would match other folders
        // without one.
        if (filha.nid != 0 && nome_filha && texto_para_utf16(*nome_filha) == nome->valor) return filha.nid;
    }
    return std::nullopt;
}

// The source root's pointers to its special folders replace the template root's.
void levar_entry_ids_especiais(const PastaLida& raiz, EscritorPst& escritor) {
    const auto alvo = escritor.pastas.find(NID_RAIZ);
    if (alvo == escritor.pastas.end()) return;
    std::vector<PropriedadeNova> levadas;
    for (const auto& propriedade : raiz.propriedades) {
        const auto id = propriedade.nome.id_simples();
        if (!id || *id < PRIMEIRA_ENTRY_ID_ESPECIAL || *id > ULTIMA_ENTRY_ID_ESPECIAL) continue;
        if (propriedade.tipo != PT_BINARY && propriedade.tipo != PT_MV_BINARY) continue;
        levadas.push_back({*id, propriedade.tipo, propriedade.valor});
    }
    auto& propriedades = alvo->second.propriedades;
    // Only ids the source brings are erased first, so none appears twice; the template's other
    // properties stay.
    std::erase_if(propriedades, [&](const PropriedadeNova& p) {
        return std::any_of(levadas.begin(), levadas.end(), [&](const PropriedadeNova& l) { return l.id == p.id; });
    });
    propriedades.insert(propriedades.end(), levadas.begin(), levadas.end());
}

}  // namespace

std::unordered_map<const PastaLida*, uint32_t> chaves_das_pastas(const PastaLida& raiz) {
    std::unordered_map<const PastaLida*, uint32_t> chaves;
    uint32_t posicao = 0;
    numerar(raiz, posicao, chaves);
    return chaves;
}

MapaDePastas copiar_arvore_de_pastas(const LeitorPst& leitor, EscritorPst& escritor) {
    MapaDePastas mapa;
    const auto chaves = chaves_das_pastas(leitor.raiz);
    const PastasDoUsuario usuario = pastas_do_usuario(leitor.raiz, leitor.nid_ipm);
    auto lixeira = lixeira_da_origem(leitor.propriedades_caixa);
    if (!lixeira) lixeira = lixeira_pelo_nome(*usuario.topo, escritor);
    Copia copia{escritor, mapa, chaves, lixeira, false};
    // The root maps to the root in both branches below. Without an IPM subtree, however, the
    // returned map gives the root's key `nid_ipm`, so messages filed directly in the source root
    // land in the new top folder.
    escritor.mapa_nids[NID_RAIZ] = NID_RAIZ;

    if (usuario.com_ipm) {
        copia.com_ipm = true;
        escritor.mapa_nids[usuario.topo->nid] = escritor.nid_ipm;
        copia.copiar_pasta(*usuario.topo, escritor.nid_ipm);
        // Recovered folders become children of the new top folder. They pass no source NID, so
        // `mapa_nids` gets no entry for them, though the returned map still has their keys.
        for (const PastaLida* recuperada : usuario.recuperadas) {
            copia.copiar_pasta(*recuperada,
                               criar_pasta_nova(escritor, escritor.nid_ipm, recuperada->propriedades, std::nullopt));
        }
    } else {
        // No usable IPM subtree: the whole tree below the root goes under the new one.
        copia.copiar_pasta(leitor.raiz, escritor.nid_ipm);
    }
    levar_entry_ids_especiais(leitor.raiz, escritor);
    return mapa;
}

uint32_t criar_pasta_nova(EscritorPst& escritor, uint32_t pai, std::span<const Propriedade> propriedades,
                          std::optional<uint32_t> nid_origem) {
    const uint32_t nid = proximo_nid(escritor, NID_TIPO_PASTA);
    PastaNova pasta;
    pasta.propriedades = converter_propriedades(escritor.nomes, propriedades).propriedades;
    // The counts and the subfolder flag describe the source folder and may not hold for the new
    // one, so they are not carried over.
    std::erase_if(pasta.propriedades, [](const PropriedadeNova& p) {
        return p.id == PR_CONTENT_COUNT || p.id == PR_CONTENT_UNREAD || p.id == PR_SUBFOLDERS || !tipo_gravavel(p.tipo);
    });
    pasta.colunas_hierarquia = escritor.colunas_hierarquia;
    pasta.colunas_conteudo = escritor.colunas_conteudo;
    pasta.colunas_associado = escritor.colunas_associado;
    pasta.pai = pai;
    escritor.pastas.insert_or_assign(nid, std::move(pasta));
    // The parent lists its children in order of creation. A parent not in `pastas` gets no such
    // link, though the new folder still records it in `pai`.
    if (const auto mae = escritor.pastas.find(pai); mae != escritor.pastas.end()) mae->second.filhas.push_back(nid);
    if (nid_origem) escritor.mapa_nids[*nid_origem] = nid;
    return nid;
}

}  // namespace correio::pst::escrita

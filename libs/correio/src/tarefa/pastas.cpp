/*
 * Builds the folder list shown for a PST and finds a folder again from its id. An id is the path
 * of child positions from the store's root, such as "2/0", and the root's own id is empty.
 * `pastas_do_pst` and `pasta_pelo_id` must agree on these positions, so they always refer to the
 * tree as read, even where the list leaves folders out or moves them to the top level.
 */
#include "correio/tarefa/pastas.hpp"

#include <correio/pst/ltp/pastas_do_usuario.hpp>
#include <correio/pst/ltp/propriedade.hpp>
#include <nucleo/idioma.hpp>

#include <algorithm>
#include <charconv>

namespace correio::tarefa {

namespace {

// The root's empty id adds no slash: its child 2 is "2", and the first child of that one is "2/0".
std::string id_da_filha(const std::string& id, size_t posicao) {
    return id.empty() ? std::to_string(posicao) : id + "/" + std::to_string(posicao);
}

std::string nome_exibido(const pst::PastaLida& pasta) {
    const pst::Propriedade* nome = pst::primeira_propriedade(pasta.propriedades, PR_DISPLAY_NAME);
    if (nome == nullptr) return {};
    return pst::propriedade_para_texto(*nome).value_or(std::string{});
}

// Accepts a whole piece or nothing: "+3" gives 3, while "3x", "-1", a bare "+" and a number too
// large for 64 bits give no position. The plus is removed by hand because `from_chars` doesn't
// accept it.
std::optional<uint64_t> posicao_da_peca(std::string_view peca) {
    if (!peca.empty() && peca.front() == '+') peca.remove_prefix(1);
    if (peca.empty()) return std::nullopt;
    uint64_t valor = 0;
    const auto [fim, erro] = std::from_chars(peca.data(), peca.data() + peca.size(), valor);
    if (erro != std::errc{} || fim != peca.data() + peca.size()) return std::nullopt;
    return valor;
}

}  // namespace

Pasta montar_pasta(const pst::PastaLida& pasta, const std::string& id) {
    Pasta no;
    no.id = id;
    no.nome = nome_exibido(pasta);
    no.mensagens = pasta.mensagens.size();
    no.total = pst::contar_mensagens(pasta);
    for (size_t k = 0; k < pasta.filhas.size(); ++k) {
        const pst::PastaLida& filha = pasta.filhas[k];
        // Folders without messages are left out, but `k` still counts them. If child 0 is empty,
        // child 1 becomes the first entry and keeps the id "1"; numbering the entries instead
        // would make ids lead to the wrong folder.
        if (pst::contar_mensagens(filha) == 0) continue;
        no.filhas.push_back(montar_pasta(filha, id_da_filha(id, k)));
    }
    return no;
}

// Searches depth first and returns the first match. An empty string is a real answer, the root
// itself, and differs from no value, which means not found.
std::optional<std::string> caminho_da_pasta(const pst::PastaLida& pasta, uint32_t nid, const std::string& id) {
    if (pasta.nid == nid) return id;
    for (size_t k = 0; k < pasta.filhas.size(); ++k) {
        if (auto achado = caminho_da_pasta(pasta.filhas[k], nid, id_da_filha(id, k))) return achado;
    }
    return std::nullopt;
}

// The result points into the tree passed in, so it is valid only while that tree lives unchanged.
const Pasta* achar_pasta(const Pasta& no, std::string_view id) {
    if (no.id == id) return &no;
    for (const Pasta& filha : no.filhas) {
        if (const Pasta* achado = achar_pasta(filha, id)) return achado;
    }
    return nullptr;
}

std::vector<Pasta> pastas_do_pst(const pst::PastaLida& raiz, std::optional<uint32_t> nid_ipm) {
    const Pasta arvore = montar_pasta(raiz, std::string{});
    std::vector<Pasta> lista;
    const pst::PastasDoUsuario usuario = pst::pastas_do_usuario(raiz, nid_ipm);
    // Stays null when there is no IPM subtree, and also when that folder was left out of `arvore`
    // for having no messages; both cases list the root's children instead.
    const Pasta* ipm = nullptr;
    if (usuario.com_ipm) {
        if (auto caminho = caminho_da_pasta(raiz, usuario.topo->nid, std::string{})) ipm = achar_pasta(arvore, *caminho);
    }
    if (ipm != nullptr) {
        // Messages kept in the IPM subtree folder itself would have no node to
        // be listed under; they get one of their own, as the root's do.
        if (ipm->mensagens > 0) {
            Pasta propria{ipm->id, ipm->nome, ipm->mensagens, ipm->mensagens, {}};
            lista.push_back(std::move(propria));
        }
        // The subfolders move to the top level but keep their full ids, such as "1/0", so
        // `pasta_pelo_id` still finds them from the root.
        lista.insert(lista.end(), ipm->filhas.begin(), ipm->filhas.end());
        for (size_t k = 0; k < raiz.filhas.size(); ++k) {
            const pst::PastaLida& filha = raiz.filhas[k];
            // `recuperadas` is searched by address, so `filha` must be a reference into `raiz`; a
            // copy would never match.
            if (std::ranges::find(usuario.recuperadas, &filha) != usuario.recuperadas.end() &&
                pst::contar_mensagens(filha) > 0) {
                lista.push_back(montar_pasta(filha, std::to_string(k)));
            }
        }
    } else {
        lista = arvore.filhas;
    }
    // Messages held directly by the root get an entry whose id stays empty, which `pasta_pelo_id`
    // resolves to the root. It is inserted last but at the front, so it heads the list in both
    // cases above.
    if (arvore.mensagens > 0) {
        Pasta propria;
        propria.nome = nucleo::traduzir("correio-pasta-raiz");
        propria.mensagens = arvore.mensagens;
        propria.total = arvore.mensagens;
        lista.insert(lista.begin(), std::move(propria));
    }
    return lista;
}

// Walks down one piece at a time: "1/0" takes child 1 of the root, then child 0 of that. An empty
// id gives the root, and the result points into `raiz`.
const pst::PastaLida* pasta_pelo_id(const pst::PastaLida& raiz, std::string_view id) {
    const pst::PastaLida* atual = &raiz;
    while (!id.empty()) {
        const size_t barra = id.find('/');
        const std::string_view peca = id.substr(0, barra);
        id = barra == std::string_view::npos ? std::string_view{} : id.substr(barra + 1);
        // Empty pieces are passed over, so "/1//0" leads to the same folder as "1/0".
        if (peca.empty()) continue;
        const auto posicao = posicao_da_peca(peca);
        // The range is checked before the cast and the access, so an id that doesn't match this
        // tree gives null.
        if (!posicao || *posicao >= atual->filhas.size()) return nullptr;
        atual = &atual->filhas[static_cast<size_t>(*posicao)];
    }
    return atual;
}

}  // namespace correio::tarefa

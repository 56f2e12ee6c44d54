// A whole source PST copied into one new PST: every message of the folders a
// save keeps, filed under the folder made for its source folder.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "correio/pst/ltp/tags.hpp"
#include "correio/pst/escrita/escritor.hpp"
#include "correio/pst/escrita/finalizar.hpp"
#include "correio/pst/escrita/pastas.hpp"
#include "correio/pst/leitor.hpp"
#include "correio/pst/mensagem.hpp"
#include "nucleo/resultado.hpp"

namespace correio::pst {

struct ContagemCopia {
    uint64_t salvas = 0;
    uint64_t danificadas = 0;  // written as far as they were read
    uint64_t ilegiveis = 0;    // not in the node map, or not readable
    uint64_t sistema = 0;      // in folders outside the user's tree
    uint64_t recusadas = 0;    // larger than the format holds (subnodes, heap, data tree)
};

// One message to copy: the key of its source folder and its NID.
struct MensagemListada {
    uint32_t chave_pasta = 0;
    uint32_t nid = 0;
};

// Every message of the tree in pre-order of its folders, each folder's in its order.
std::vector<MensagemListada> listar_mensagens(const PastaLida& raiz);

// The keys of the folders a save keeps: the IPM subtree and the root-level
// folders of recovered items with everything below them; the whole tree when
// the store names no IPM subtree below its root.
std::unordered_set<uint32_t> pastas_a_salvar(const LeitorPst& leitor);

// Whether a message counts as unread: its first PR_MESSAGE_FLAGS has at least
// 4 bytes and MSGFLAG_READ clear.
bool nao_lida(std::span<const PropriedadeNova> propriedades);

// Writes one read message into the writer under the folder `mapa` gives for
// its folder key (the new IPM subtree without one), and files its contents
// row. Gives the message's new NID.
nucleo::Resultado<uint32_t, std::error_code> gravar_mensagem(EscritorPst& escritor, const MapaDePastas& mapa,
                                                             uint32_t chave_pasta, const MensagemPst& mensagem);

// The source store's record key, when it is exactly 16 bytes.
std::optional<UidPst> uid_da_origem(const LeitorPst& leitor);

// Copies the folder tree and every kept message of `origem` into the writer.
// A message the format cannot hold is counted and left out; a write error
// ends the copy.
nucleo::Resultado<ContagemCopia, std::error_code> copiar_mensagens(const LeitorPst& origem, EscritorPst& escritor);

struct CopiaPst {
    ContagemCopia contagem;
    PstFinalizado finalizado;
};

// The whole copy into a new PST on `saida`: writer, folders, messages, finish.
nucleo::Resultado<CopiaPst, std::error_code> copiar_pst(const LeitorPst& origem, escrita::SaidaPst saida,
                                                        const std::string& nome_caixa);

}  // namespace correio::pst

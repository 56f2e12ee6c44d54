// The one copier of a source PST's messages into new PSTs: the save (whole or
// split into parts), the copy tool and the round-trip tests all go through
// it, each with its own choice of the output part and its own progress.
#pragma once

#include <cstdint>
#include <functional>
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

namespace correio::pst::escrita {

struct ContagemCopia {
    uint64_t salvas = 0;
    uint64_t danificadas = 0;  // written as far as they were read
    uint64_t ilegiveis = 0;    // not in the node map, or not readable
    uint64_t sistema = 0;      // in folders outside the user's
    uint64_t recusadas = 0;    // more than the format holds (NID index, subnodes, heap, data tree)
    // What the new PST could not hold of messages that were saved.
    uint64_t colunas_descartadas = 0;
    uint64_t tipos_invalidos = 0;
};

// One message to copy: the key of its source folder and its NID.
struct MensagemListada {
    uint32_t chave_pasta = 0;
    uint32_t nid = 0;
};

// Every message of the tree in pre-order of its folders, each folder's in its order.
std::vector<MensagemListada> listar_mensagens(const PastaLida& raiz);

// The keys of the user's folders (pastas_do_usuario): the folders a copy keeps.
std::unordered_set<uint32_t> pastas_a_salvar(const LeitorPst& leitor);

// Whether a message counts as unread: its first PR_MESSAGE_FLAGS has at least
// 4 bytes and MSGFLAG_READ clear.
bool nao_lida(std::span<const PropriedadeNova> propriedades);

// The source store's record key, when it is exactly 16 bytes.
std::optional<UidPst> uid_da_origem(const LeitorPst& leitor);

// One output PST of a copy: its writer and the folders made in it for the source's.
struct ParteCopia {
    EscritorPst escritor;
    MapaDePastas pastas;
};

// A part on a new writer, with the source's folders already made in it.
ParteCopia abrir_parte(const LeitorPst& origem, EscritorPst escritor);

struct MensagemGravada {
    uint32_t nid = 0;
    uint64_t colunas_descartadas = 0;
    uint64_t tipos_invalidos = 0;
};

// Writes one read message into the part under the folder made for its folder
// key (the new IPM subtree without one) and files its contents row. What the
// format cannot hold is refused before anything of the message is written.
nucleo::Resultado<MensagemGravada, std::error_code> gravar_mensagem(EscritorPst& escritor, const MapaDePastas& mapa,
                                                                    uint32_t chave_pasta, const MensagemPst& mensagem);

// Whether a write error is the format's refusal of one message (the copy goes
// on without it) rather than the system's (a full disk, a lost device: the
// output is spoilt).
bool recusa_do_formato(const std::error_code& erro);

struct Copiador {
    // The part a read message goes to, made on first need; an error ends the copy.
    std::function<nucleo::Resultado<ParteCopia*, std::error_code>(const MensagemPst&)> parte;
    // After each message written, unreadable or refused, with the counts so far.
    std::function<void(const ContagemCopia&)> progresso;
    // A message the format cannot hold, left out: its source NID and why.
    std::function<void(uint32_t nid, const std::error_code&)> recusada;
};

// Copies every message of the user's folders of `origem` into the parts the
// copier picks. A message the format cannot hold is counted and left out;
// an error of the system or of making a part ends the copy.
nucleo::Resultado<ContagemCopia, std::error_code> copiar_mensagens(const LeitorPst& origem, const Copiador& copiador);

struct CopiaPst {
    ContagemCopia contagem;
    PstFinalizado finalizado;
};

// The whole copy into one new PST on `saida`: writer, folders, messages, finish.
nucleo::Resultado<CopiaPst, std::error_code> copiar_pst(const LeitorPst& origem, SaidaPst saida,
                                                        const std::string& nome_caixa);

}  // namespace correio::pst::escrita

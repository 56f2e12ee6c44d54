// The one copier of a source PST's messages into new PSTs: the save (whole or
// split into parts), the copy tool and the round-trip tests all go through
// it, each with its own choice of the output part and its own progress.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <unordered_set>
#include <vector>

#include "correio/pst/escrita/saida.hpp"
#include "correio/pst/leitor.hpp"
#include "correio/pst/mensagem.hpp"
#include "nucleo/resultado.hpp"

namespace correio::pst::escrita {

// A store UID (PR_RECORD_KEY of a message store).
using UidPst = std::array<std::byte, 16>;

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

// The source store's record key, when it is exactly 16 bytes.
std::optional<UidPst> uid_da_origem(const LeitorPst& leitor);

// One output PST of a copy: a new writer on its output, with the source's
// folders made in it. What it holds is the writer's own.
class ParteCopia {
public:
    struct Estado;
    explicit ParteCopia(std::unique_ptr<Estado> estado);
    ParteCopia(ParteCopia&&) noexcept;
    ParteCopia& operator=(ParteCopia&&) noexcept;
    ~ParteCopia();

    // Messages written into it so far.
    uint64_t mensagens() const;
    // Bytes its file takes so far, written or reserved.
    uint64_t ocupado() const;
    // Named properties dropped because its name-to-id map was full.
    uint64_t nomes_recusados() const;

    Estado& estado() { return *estado_; }
    const Estado& estado() const { return *estado_; }

private:
    std::unique_ptr<Estado> estado_;
};

// A part on a new PST on an output the caller made (a file it created, or
// memory), opened on the built-in template store, with the source's folders
// already made in it: the new store is named `nome_caixa` and keeps the
// source's record key where the template names its own.
nucleo::Resultado<ParteCopia, std::error_code> abrir_parte(const LeitorPst& origem, SaidaPst saida,
                                                           const std::string& nome_caixa,
                                                           std::optional<UidPst> uid_origem);

struct PstFinalizado {
    SaidaPst saida;  // flushed; the caller closes a file output
    uint64_t pastas = 0;
    uint64_t mensagens = 0;
    uint64_t tamanho = 0;
};

// Finishes the part's PST: folders, name map, store, B-trees, maps, header.
// After an error the file stays on disk without a header.
nucleo::Resultado<PstFinalizado, std::error_code> finalizar_parte(ParteCopia parte);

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
    // Threads that read messages ahead of the writing; with one, the default,
    // everything runs on the caller's thread. The new file is the same.
    unsigned trabalhadores = 1;
    // The one part every message goes to, when the caller knows it before the
    // copy (`parte` is then not called): the threads that read a message also
    // build its node, as the part's writer would, unless it needs a name the
    // part has not mapped yet or embeds a message.
    ParteCopia* unica = nullptr;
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
                                                        const std::string& nome_caixa, unsigned trabalhadores = 1);

}  // namespace correio::pst::escrita

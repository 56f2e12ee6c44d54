// The PST/OST store reader: opening a file into a `LeitorPst` with its folder
// tree, counters and verdict.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "correio/pst/ltp/nomes.hpp"
#include "correio/pst/ltp/pasta.hpp"
#include "correio/pst/ltp/propriedade.hpp"
#include "correio/pst/ndb/ndb.hpp"
#include "correio/situacao.hpp"

namespace correio::pst {

using Situacao = correio::Situacao;

struct LeitorPst {
    std::optional<std::string> nome;
    Saude saude;
    uint64_t tamanho = 0;
    // The folder walk's counts, with the recovered-items folder and the
    // messages it gathers.
    ContagemPastas contagem;
    bool ost = false;
    bool cabecalho_valido = false;
    bool cortado = false;
    bool senha = false;
    FormatoPst formato = FormatoPst::Unicode;
    uint8_t cripto = 0;
    Situacao situacao = Situacao::SemConteudo;
    ListaPropriedades propriedades_caixa;
    PastaLida raiz;
    std::optional<uint32_t> nid_ipm;  // may name a folder that is not in the tree
    Ndb ndb;
    NomesPorId nomes;
    // Node 0x61 exists but could not be read whole: named properties were lost.
    bool nomes_ilegiveis = false;
    // Node 0x61 is named by no index and was not found among the blocks: a
    // message that carries named properties has lost them.
    bool nomes_ausentes = false;
    // Node 0x61 is named by no index, but its blocks were found.
    bool nomes_achados = false;
    // The map read may be older than the messages: a named id it lacks was lost.
    bool nomes_incertos = false;

    // Named properties can no longer be told by name.
    bool sem_mapa_de_nomes() const { return nomes_ilegiveis || nomes_ausentes; }
};

// Nothing only when the file is under 564 bytes, no node can be found, or the
// load leaves the node map empty; all other damage shows in the counters.
// The bytes are borrowed and must outlive the reader. `a_cada_bloco`, when
// given, is called as the open reads its way through the whole file (the
// scans that rebuild damaged indexes, the search for a name map no index
// names), so the caller can give back the pages read so far. `ler_trecho`, when given, reads the same file's blocks
// by system call (see `Ndb::ler_trecho`).
std::optional<LeitorPst> abrir_pst(Bytes arquivo, const std::function<void()>& a_cada_bloco = {},
                                   LerTrecho ler_trecho = {});

// Gives the made-up folder of recovered items below `pasta` its display name;
// the reader leaves it unnamed, so that the text is the reporting job's.
void nomear_recuperados(PastaLida& pasta, std::string_view nome);

// Whether anything points to a message that cannot come back: index pages or
// table rows naming what is gone, a folder counting more messages than its lost
// contents table leaves, or indexes naming data the file was cut before.
bool ha_perda(const LeitorPst& leitor);

// What reading every message found: the diagnosis knows it, the open does not.
struct MensagensConferidas {
    uint64_t danificadas = 0;  // read, with parts lost
    uint64_t ilegiveis = 0;    // no longer readable at all
};

// The verdict of the open, or with `conferidas` the verdict after every
// message was read.
Situacao calcular_situacao(const LeitorPst& leitor, const MensagensConferidas& conferidas = {});

}  // namespace correio::pst

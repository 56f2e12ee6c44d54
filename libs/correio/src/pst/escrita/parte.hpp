// One output PST of a copy as the writer sees it: the writer and the map of
// the folders made in it, and the steps that fill it one message at a time.
#pragma once

#include <cstdint>
#include <span>
#include <system_error>

#include "contextos.hpp"
#include "correio/pst/escrita/copia.hpp"
#include "escritor.hpp"
#include "pastas.hpp"

namespace correio::pst::escrita {

struct ParteCopia::Estado {
    EscritorPst escritor;
    MapaDePastas pastas;
};

// A part on a writer already open, with the source's folders made in it.
ParteCopia abrir_parte(const LeitorPst& origem, EscritorPst escritor);

// Whether a message counts as unread: its first PR_MESSAGE_FLAGS has at least
// 4 bytes and MSGFLAG_READ clear.
bool nao_lida(std::span<const PropriedadeNova> propriedades);

struct MensagemGravada {
    uint32_t nid = 0;
    uint64_t colunas_descartadas = 0;
    uint64_t tipos_invalidos = 0;
};

// Writes one read message into the part under the folder made for its folder
// key (the new IPM subtree without one) and files its contents row. What the
// format cannot hold is refused before anything of the message is written.
// The message is consumed: its values move into the new file unchanged.
nucleo::Resultado<MensagemGravada, std::error_code> gravar_mensagem(EscritorPst& escritor, const MapaDePastas& mapa,
                                                                    uint32_t chave_pasta, MensagemPst&& mensagem);
// The same on a copy of the message.
nucleo::Resultado<MensagemGravada, std::error_code> gravar_mensagem(EscritorPst& escritor, const MapaDePastas& mapa,
                                                                    uint32_t chave_pasta, const MensagemPst& mensagem);

}  // namespace correio::pst::escrita

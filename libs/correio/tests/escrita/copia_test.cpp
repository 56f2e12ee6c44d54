/*
 * Runs copiar_mensagens over small sources built in memory and checks how the copy answers two
 * kinds of failure. The callbacks of Copiador carry both tests: parte names the destination for a
 * message, progresso hands out the running counts and recusada receives each refusal. A refusal by
 * the format leaves the call successful and shows only in the counts, while an error from parte
 * becomes the result of the call.
 */
#include "correio/pst/escrita/copia.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "pst/escrita/erro.hpp"
#include "pst/escrita/parte.hpp"
#include "escrita/loja.hpp"
#include "comum/montador.hpp"

namespace correio::pst::escrita {
namespace {

// A message the format cannot hold is that message refused: counted, handed
// to the copier's callback, and the copy goes on; the file stays sound.
TEST(Copiador, RecusaDoFormatoNaoInterrompeACopia) {
    pst::teste::Loja loja;
    loja.caixa("Fonte", 0x8022);
    loja.pasta(NID_RAIZ, std::nullopt, NID_RAIZ, {0x8022}, {});
    // The low five bits of a NID are its type and the rest its index, so neighbours of one type
    // lie 0x20 apart: 0x200004 is type 4, index 0x10000, and 0x200024 is index 0x10001.
    loja.pasta(0x8022, "IPM_SUBTREE", NID_RAIZ, {}, {0x200004, 0x200024, 0x200044});
    loja.mensagem(0x200004, 0x8022, "primeira");
    loja.mensagem(0x200024, 0x8022, "segunda");
    loja.mensagem(0x200044, 0x8022, "terceira");
    const auto bytes = loja.g.gerar().bytes;
    const auto origem = abrir_pst(bytes);
    ASSERT_TRUE(origem.has_value());

    ParteCopia parte = abrir_parte(*origem, teste::escritor_em_memoria());
    // One NID index left: the first message takes it, the others cannot have one.
    parte.estado().escritor.proximos_indices[NID_TIPO_MENSAGEM] = INDICE_NID_MAX - 1;
    std::vector<uint32_t> recusadas;
    std::vector<uint64_t> feitos;
    Copiador copiador;
    // Each message gets the same local part, so it must outlive the copy; its writer is taken out
    // and finished further down.
    copiador.parte = [&parte](const MensagemPst&) -> nucleo::Resultado<ParteCopia*, std::error_code> { return &parte; };
    copiador.progresso = [&feitos](const ContagemCopia& c) { feitos.push_back(c.salvas); };
    copiador.recusada = [&recusadas](uint32_t nid, const std::error_code& erro) {
        EXPECT_EQ(erro, make_error_code(ErroEscrita::ForaDoFormato));
        recusadas.push_back(nid);
    };
    const auto contagem = copiar_mensagens(*origem, copiador);
    ASSERT_TRUE(contagem.ok()) << contagem.erro().message();
    EXPECT_EQ(contagem->salvas, 1u);
    EXPECT_EQ(contagem->recusadas, 2u);
    EXPECT_EQ(contagem->ilegiveis, 0u);
    EXPECT_EQ(recusadas, (std::vector<uint32_t>{0x200024, 0x200044}));
    // Progress is reported after refused messages too: three calls, with the saved count staying
    // at 1.
    EXPECT_EQ(feitos, (std::vector<uint64_t>{1, 1, 1}));

    const auto lido = teste::finalizar_e_ler(std::move(parte.estado().escritor));
    ASSERT_NE(lido, nullptr);
    EXPECT_EQ(lido->l().contagem.mensagens, 1u);
}

// An error of making the part ends the copy with that error.
TEST(Copiador, ErroDaParteEncerraACopia) {
    pst::teste::Loja loja;
    loja.caixa("Fonte", 0x8022);
    loja.pasta(NID_RAIZ, std::nullopt, NID_RAIZ, {0x8022}, {});
    loja.pasta(0x8022, "IPM_SUBTREE", NID_RAIZ, {}, {0x200004});
    loja.mensagem(0x200004, 0x8022, "única");
    const auto bytes = loja.g.gerar().bytes;
    const auto origem = abrir_pst(bytes);
    ASSERT_TRUE(origem.has_value());
    Copiador copiador;
    // Fails before there is any destination to write to. The other two callbacks stay unset.
    copiador.parte = [](const MensagemPst&) -> nucleo::Resultado<ParteCopia*, std::error_code> {
        return nucleo::falha(std::make_error_code(std::errc::no_space_on_device));
    };
    const auto contagem = copiar_mensagens(*origem, copiador);
    ASSERT_FALSE(contagem.ok());
    EXPECT_EQ(contagem.erro(), std::errc::no_space_on_device);
}

}  // namespace
}  // namespace correio::pst::escrita

#include "tarefa/salvar_saida.hpp"

#include <fcntl.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

namespace {

// A full disk: the first failed write is the answer to every later call, so
// the MBOX save reports the real cause and never writes past a gap.
TEST(SaidaBuffer, GuardaOPrimeiroErro) {
    nucleo::Descritor cheio(::open("/dev/full", O_WRONLY | O_CLOEXEC));
    if (!cheio.aberto()) GTEST_SKIP() << "/dev/full is not available";
    correio::tarefa::SaidaBuffer saida{std::move(cheio)};
    // More than the buffer holds, so full buffers go to the file. They are
    // written behind the caller, a few at most waiting: the failed write
    // answers a call once the queue is full, if not before.
    const std::string grande(correio::pst::escrita::TAMANHO_BUFFER + 1, 'x');
    std::error_code erro;
    for (int i = 0; i < 16 && !erro; ++i) erro = saida.escrever(grande);
    ASSERT_EQ(erro, std::errc::no_space_on_device);
    EXPECT_EQ(saida.escrever(std::string_view("depois")), erro);
    EXPECT_EQ(saida.fechar(), erro);
}

}  // namespace

#include "nucleo/mapa.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "nucleo/erro.hpp"
#include "pasta_temporaria.hpp"

namespace nucleo {
namespace {

using teste::PastaTemporaria;

std::string_view como_texto(std::span<const std::byte> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

TEST(MapaArquivo, MostraOsBytesDoArquivo) {
    PastaTemporaria pasta;
    const std::string conteudo = "From a@b\nSubject: x\n\ncorpo\n";
    const auto mapa = MapaArquivo::abrir(pasta.escrever("caixa.mbox", conteudo));
    ASSERT_TRUE(mapa.ok()) << mapa.erro().message();
    EXPECT_EQ(mapa->tamanho(), conteudo.size());
    EXPECT_EQ(como_texto(mapa->bytes()), conteudo);
}

TEST(MapaArquivo, ArquivoDoAcervoInteiro) {
    const std::filesystem::path caminho = QUORIX_CORPUS "/pst/aspose-net__Outlook_1.pst";
    const auto mapa = MapaArquivo::abrir(caminho);
    ASSERT_TRUE(mapa.ok()) << mapa.erro().message();
    EXPECT_EQ(mapa->tamanho(), std::filesystem::file_size(caminho));
    EXPECT_EQ(como_texto(mapa->bytes()).substr(0, 4), "!BDN");
    EXPECT_EQ(como_texto(mapa->bytes()), teste::ler_tudo(caminho));
}

TEST(MapaArquivo, ArquivoVazioDaVistaVazia) {
    PastaTemporaria pasta;
    const auto mapa = MapaArquivo::abrir(pasta.escrever("vazio.pst", ""));
    ASSERT_TRUE(mapa.ok()) << mapa.erro().message();
    EXPECT_EQ(mapa->tamanho(), 0u);
    EXPECT_TRUE(mapa->bytes().empty());
}

TEST(MapaArquivo, RecusaOQueNaoEArquivoComum) {
    PastaTemporaria pasta;
    ASSERT_EQ(::mkfifo((pasta / "fila").c_str(), 0600), 0);
    std::filesystem::create_symlink("laco", pasta / "laco");
    struct Caso {
        std::filesystem::path caminho;
        int esperado;
    };
    const Caso casos[] = {
        {pasta / "nao-existe", ENOENT},
        {pasta.caminho(), EISDIR},
        // Without a writer a FIFO would block the open for ever.
        {pasta / "fila", ENODEV},
        {"/dev/zero", ENODEV},
        {pasta / "laco", ELOOP},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caminho.string());
        const auto mapa = MapaArquivo::abrir(caso.caminho);
        ASSERT_FALSE(mapa.ok());
        EXPECT_EQ(mapa.erro(), erro_do_sistema(caso.esperado));
    }
}

TEST(MapaArquivo, ArquivoSemPermissaoDeLeitura) {
    PastaTemporaria pasta;
    const auto caminho = pasta.escrever("fechado.pst", "!BDN");
    std::filesystem::permissions(caminho, std::filesystem::perms::none);
    const int erro = teste::sem_privilegios([&] {
        const auto mapa = MapaArquivo::abrir(caminho);
        return mapa.ok() ? 0 : mapa.erro().value();
    });
    EXPECT_EQ(erro, EACCES);
}

TEST(MapaArquivo, MoverPassaOMapeamento) {
    PastaTemporaria pasta;
    auto aberto = MapaArquivo::abrir(pasta.escrever("a", "abc"));
    ASSERT_TRUE(aberto.ok());
    MapaArquivo mapa = std::move(aberto).valor();
    MapaArquivo outro = std::move(mapa);
    EXPECT_TRUE(mapa.bytes().empty());  // NOLINT(bugprone-use-after-move): moved-from is empty
    EXPECT_EQ(como_texto(outro.bytes()), "abc");

    auto segundo = MapaArquivo::abrir(pasta.escrever("b", "xy"));
    ASSERT_TRUE(segundo.ok());
    outro = std::move(segundo).valor();  // the first mapping is released here
    EXPECT_EQ(como_texto(outro.bytes()), "xy");
}

// A file cut short while mapped: the read past its new end gives zeros and
// marks the map, instead of killing the process with SIGBUS.
TEST(MapaArquivo, ArquivoEncurtadoDaZerosEMarcaOMapa) {
    PastaTemporaria pasta;
    const std::string conteudo(5 * 4096, 'x');
    const auto caminho = pasta.escrever("encolhe.pst", conteudo);
    const auto mapa = MapaArquivo::abrir(caminho);
    ASSERT_TRUE(mapa.ok());
    EXPECT_FALSE(mapa->perdeu_bytes());
    std::filesystem::resize_file(caminho, 4096 + 10);
    const auto bytes = mapa->bytes();
    EXPECT_EQ(bytes[0], std::byte{'x'});
    EXPECT_EQ(bytes[4096 + 9], std::byte{'x'});
    EXPECT_EQ(bytes[3 * 4096], std::byte{0});
    EXPECT_EQ(bytes[4096 + 10], std::byte{0});  // the tail of the last page reads as zeros anyway
    EXPECT_TRUE(mapa->perdeu_bytes());

    // A second map of another file is guarded on its own.
    const auto outro = MapaArquivo::abrir(pasta.escrever("inteiro.pst", conteudo));
    ASSERT_TRUE(outro.ok());
    EXPECT_EQ(outro->bytes()[3 * 4096], std::byte{'x'});
    EXPECT_FALSE(outro->perdeu_bytes());
    outro->liberar_paginas();
    EXPECT_EQ(outro->bytes()[4 * 4096 + 1], std::byte{'x'});  // pages come back from the file
}

// Pieces read by system call see the file as the map does, outlive a move of
// the map, and a piece the shrunk file no longer has reads as zeros and marks it.
TEST(MapaArquivo, TrechosLidosPorChamadaComoOMapa) {
    PastaTemporaria pasta;
    std::string conteudo(3 * 4096, 'x');
    conteudo[4095] = 'y';
    const auto caminho = pasta.escrever("trechos.pst", conteudo);
    auto aberto = MapaArquivo::abrir(caminho);
    ASSERT_TRUE(aberto.ok());
    const LerTrecho ler = aberto->leitor_de_trechos();
    MapaArquivo mapa = std::move(aberto).valor();

    std::array<std::byte, 4> trecho{};
    ler(4094, trecho);
    EXPECT_EQ(como_texto(trecho), "xyxx");
    ler(3 * 4096 - 2, trecho);  // past the end the map had: zeros, and nothing is lost
    EXPECT_EQ(como_texto(trecho), std::string("xx\0\0", 4));
    EXPECT_FALSE(mapa.perdeu_bytes());

    std::filesystem::resize_file(caminho, 4096);
    ler(4094, trecho);
    EXPECT_EQ(como_texto(trecho), std::string("xy\0\0", 4));
    EXPECT_TRUE(mapa.perdeu_bytes());

    // Bytes a read-ahead window fetched before the file shrank may answer
    // later reads in full: the map still knows it lost bytes.
    const auto cheio = pasta.escrever("janela.pst", conteudo);
    const auto outro = MapaArquivo::abrir(cheio);
    ASSERT_TRUE(outro.ok());
    const LerTrecho ler_outro = outro->leitor_de_trechos();
    ler_outro(0, trecho);
    std::filesystem::resize_file(cheio, 0);
    ler_outro(8, trecho);
    EXPECT_TRUE(outro->perdeu_bytes());
}

}  // namespace
}  // namespace nucleo

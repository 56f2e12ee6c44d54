#include "nucleo/idioma.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "idioma/frases.hpp"

namespace {

using nucleo::traduzir;
using nucleo::traduzir_em;

// Restores the current language after a test that changes it.
struct IdiomaTemporario {
  std::string antes = nucleo::idioma_atual();
  explicit IdiomaTemporario(std::string_view codigo) { nucleo::definir_idioma_atual(codigo); }
  ~IdiomaTemporario() { nucleo::definir_idioma_atual(antes); }
};

TEST(Traducao, ReferenciaEmPortuguesDoBrasil) {
  EXPECT_EQ(traduzir_em("pt-BR", "correio-erro-nenhuma-aberta"), "Nenhuma caixa aberta.");
  EXPECT_EQ(traduzir_em("pt-BR", "correio-tipo-pst-ansi"), "PST antigo (ANSI, Outlook 97\u20132002)");
  EXPECT_EQ(traduzir_em("pt-BR", "correio-original-aberto", {{"hash", "0123456789ab"}}),
            "Original aberto só para leitura. Impressão digital guardada (SHA-256 0123456789ab\u2026).");
  EXPECT_EQ(traduzir_em("pt-BR", "correio-erro-divisao", {{"texto", "xyz"}, {"ano", "ano"}}),
            "\"xyz\" não é \"ano\" nem um tamanho em GB");
  EXPECT_EQ(traduzir_em("pt-BR", "erro-original-mudou", {{"antes", "aa"}, {"depois", "bb"}}),
            "o original mudou durante o trabalho (SHA-256 aa -> bb)");
}

TEST(Traducao, ArgumentoEntraTalComoVeioSemMarcasDeIsolamento) {
  EXPECT_EQ(traduzir_em("pt-BR", "correio-erro-ler", {{"erro", "disco cheio"}}),
            "Não consegui ler o arquivo: disco cheio");
  // A count already formatted by the caller is not parsed or regrouped.
  EXPECT_EQ(traduzir_em("pt-BR", "correio-salvas", {{"n", "18.342"}}), "Mensagens salvas: 18.342.");
}

TEST(Traducao, IdiomaForaDaTabelaCaiNoPortuguesDoBrasil) {
  for (const char* codigo : {"xx", "", "PT-BR", "en-US"}) {
    EXPECT_EQ(traduzir_em(codigo, "correio-erro-nenhuma-aberta"), "Nenhuma caixa aberta.") << codigo;
  }
}

TEST(Traducao, IdDesconhecidoVoltaComoVeio) {
  for (const auto codigo : nucleo::IDIOMAS) {
    EXPECT_EQ(traduzir_em(codigo, "correio-nao-existe"), "correio-nao-existe") << codigo;
  }
  EXPECT_EQ(traduzir(""), "");
}

TEST(Traducao, VariavelFaltandoAindaFormataNoIdiomaPedido) {
  EXPECT_EQ(traduzir_em("pt-BR", "correio-rotulo-parte", {{"base", "caixa"}}), "caixa (parte {$parte})");
}

TEST(Traducao, TraduzirUsaOIdiomaAtual) {
  IdiomaTemporario idioma("pt-BR");
  EXPECT_EQ(traduzir("correio-dividir-ano"), "ano");
}

}  // namespace

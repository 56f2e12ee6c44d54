#include <app/inicio.hpp>

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

using Ambiente = std::map<std::string, std::string>;

std::string idioma_com(const Ambiente& ambiente) {
    return app::idioma_inicial([&](const char* nome) -> const char* {
        const auto achado = ambiente.find(nome);
        return achado == ambiente.end() ? nullptr : achado->second.c_str();
    });
}

TEST(Inicio, IdiomaDoAmbiente) {
    const struct {
        Ambiente ambiente;
        const char* esperado;
    } casos[] = {
        // The program's own variable wins whenever it is not blank.
        {{{"QUORIX_REPAIR_IDIOMA", "  es_MX  "}, {"LANG", "de_DE.UTF-8"}}, "es"},
        {{{"QUORIX_REPAIR_IDIOMA", "pt_pt"}}, "pt-PT"},
        {{{"QUORIX_REPAIR_IDIOMA", "pt"}}, "pt-BR"},
        {{{"QUORIX_REPAIR_IDIOMA", "zz"}, {"LANG", "fr_FR.UTF-8"}}, "en"},
        {{{"QUORIX_REPAIR_IDIOMA", " \t "}, {"LANG", "fr_FR.UTF-8"}}, "fr"},
        // Then the locale, LANGUAGE first and only its first entry.
        {{{"LANGUAGE", "de_DE:en_US"}, {"LANG", "fr_FR.UTF-8"}}, "de"},
        {{{"LC_ALL", "ja_JP.UTF-8@x"}, {"LANG", "fr_FR.UTF-8"}}, "ja"},
        {{{"LC_MESSAGES", "pt_PT@euro"}, {"LANG", "fr_FR.UTF-8"}}, "pt-PT"},
        {{{"LANG", "ar_EG.UTF-8"}}, "ar"},
        // "C" and "POSIX", with or without a codeset, choose nothing.
        {{{"LANGUAGE", ""}, {"LC_ALL", "C.UTF-8"}, {"LC_MESSAGES", "POSIX"}, {"LANG", "it_IT.UTF-8"}}, "it"},
        {{{"LANG", "C"}}, "pt-BR"},
        {{{"LANG", "zh_CN.GB2312"}}, "en"},
        {{}, "pt-BR"},
    };
    for (const auto& caso : casos) {
        std::string descricao;
        for (const auto& [nome, valor] : caso.ambiente) descricao += nome + "=" + valor + " ";
        EXPECT_EQ(idioma_com(caso.ambiente), caso.esperado) << descricao;
    }
}

TEST(Inicio, IdiomaDoGtkSegueODoPrograma) {
    const std::map<std::string, std::string> casos = {
        {"pt-BR", "pt_BR:pt"}, {"pt-PT", "pt_PT:pt"}, {"en", "en"}, {"es", "es"}, {"fr", "fr"},
        {"de", "de"},          {"it", "it"},          {"ja", "ja"}, {"ar", "ar"},
    };
    for (const auto& [codigo, esperado] : casos) EXPECT_EQ(app::idioma_do_gettext(codigo), esperado) << codigo;
    // gettext reads LANGUAGE only outside the plain C locale.
    EXPECT_TRUE(app::locale_ignora_language("C"));
    EXPECT_TRUE(app::locale_ignora_language("POSIX"));
    EXPECT_FALSE(app::locale_ignora_language("C.UTF-8"));
    EXPECT_FALSE(app::locale_ignora_language("de_DE.UTF-8"));
}

TEST(Inicio, AjusteAAreaDeTrabalho) {
    const struct {
        uint32_t largura;
        uint32_t altura;
        app::Retangulo area;
        std::optional<app::Retangulo> esperado;
    } casos[] = {
        {1920, 1200, {0, 0, 1920, 1040}, app::Retangulo{0, 0, 1920, 1040}},
        // Only the side that is too long is cut; the window is centred.
        {2000, 900, {0, 0, 1920, 1040}, app::Retangulo{0, 70, 1920, 900}},
        {1280, 800, {100, 30, 1366, 738}, app::Retangulo{143, 30, 1280, 738}},
        // A window that fits is left where it is.
        {1280, 800, {0, 0, 1920, 1040}, std::nullopt},
        {1920, 1040, {0, 0, 1920, 1040}, std::nullopt},
        {1280, 800, {-1920, 0, 1920, 1080}, std::nullopt},
    };
    for (const auto& caso : casos) {
        EXPECT_EQ(app::ajustar_a_area(caso.largura, caso.altura, caso.area), caso.esperado)
            << caso.largura << "x" << caso.altura << " on " << caso.area.largura << "x" << caso.area.altura;
    }
}

}  // namespace

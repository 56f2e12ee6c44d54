#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "correio/mime/texto.hpp"

namespace {

struct Caso {
    std::string html;
    std::string texto;
};

TEST(HtmlParaTexto, MarcacaoELinhas) {
    const std::vector<Caso> casos = {
        {"<p>Ol\xC3\xA1</p><p>mundo</p>", "Ol\xC3\xA1\n\nmundo"},
        {"a<br>b<BR/>c", "a\nb\nc"},
        {"<table><tr><td>1</td><td>2</td></tr></table>", "\t1\t\t2"},
        {"<ul><li>um<li>dois</ul><h1>T</h1><blockquote>q</blockquote><div>d</div>", "um\ndois\nT\n\nq\n\nd"},
        {"x<script>if (a<b) {}</script>y", "xy"},
        {"<style>p{}</STYLE >z", "z"},
        {"<!-- c -->d", "d"},
        {"a<!-- c", "a"},
        {"a<!-->b", "ab"},
        {"a < b", "a"},
        {"um\r\ndois\r\n  tr\xC3\xAAs", "um dois tr\xC3\xAAs"},
        {"<head><title>t</title></head>\n\n\n<p>x", "x"},
        {"<!DOCTYPE html><html><body>a</body></html>", "a"},
        {"a<p><p><p><p>b", "a\n\nb"},
        {"  a   b  <br>  ", "a b"},
        {"<p>\xE3\x80\x80</p>x", "x"},
        {"", ""},
    };
    for (const auto& c : casos) EXPECT_EQ(correio::html_para_texto(c.html), c.texto) << c.html;
}

TEST(HtmlParaTexto, CabecaENaoCabecalho) {
    const std::vector<Caso> casos = {
        // <header> is a visible element, not the document head.
        {"<header>a</header>b", "ab"},
        {"<head><title>t</title></header>x</head>y", "y"},
        // A head that is never closed ends where the body begins.
        {"<html><head><title>t</title><body><p>corpo</p></body>", "corpo"},
        {"<head><title>t</title>", ""},
        {"<head><bodyguard>x</head>y", "y"},
        {"<scripts>a</scripts>b", "ab"},
        {"<script-x>a</script-x>b", "ab"},
        // Several blocks of one kind: each ends at its own closing tag, not an earlier one's.
        {"<script>a</script>b<script>c</script>d<style>e</style>f<script>g", "bdf"},
        {"<head>a</head>b<head>c</head>d", "bd"},
        {"<head><body>x<head><body>y<head>z</head>w", "xyw"},
        {"<head>a<body>b</head>c", "bc"},
    };
    for (const auto& c : casos) EXPECT_EQ(correio::html_para_texto(c.html), c.texto) << c.html;

    // Many heads that never close, or no body after them: each is not a fresh
    // search to the end of the text (a megabyte of them took minutes).
    std::string cabecas_abertas, cabecas_sem_corpo, esperado;
    for (int i = 0; i < 100000; ++i) {
        cabecas_abertas += "<head><body>x";
        cabecas_sem_corpo += "<head></head>";
        esperado += 'x';
    }
    EXPECT_EQ(correio::html_para_texto(cabecas_abertas), esperado);
    EXPECT_EQ(correio::html_para_texto(cabecas_sem_corpo + "y"), "y");
}

TEST(HtmlParaTexto, ReferenciasDeCaracteres) {
    const std::vector<Caso> casos = {
        {"AT&T; 5 &lt; 6 &amp;amp; &#65;&#x42;&#X43; &#xD800; &nbsp;", "AT&T; 5 < 6 &amp; ABC &#xD800;"},
        {"&lt;b&gt;", "<b>"},
        {"&eacute;&ccedil;&atilde; &copy; &euro; &mdash; &hellip; &rsquo;",
         "\xC3\xA9\xC3\xA7\xC3\xA3 \xC2\xA9 \xE2\x82\xAC \xE2\x80\x94 \xE2\x80\xA6 \xE2\x80\x99"},
        {"&AMP; &Eacute; &rightarrow; &CounterClockwiseContourIntegral;",
         "& \xC3\x89 \xE2\x86\x92 \xE2\x88\xB3"},
        {"&EACUTE; &eacute &unknown; &; &#; &#x; &#-1; &#+65; &#1114112; &#x10FFFF;",
         "&EACUTE; &eacute &unknown; &; &#; &#x; &#-1; A &#1114112; \xF4\x8F\xBF\xBF"},
        {"&#4294967296; &#xFFFFFFFFF; &#x+41;", "&#4294967296; &#xFFFFFFFFF; A"},
        {"a&#10;b&#13;&#10;c", "a\nb\nc"},
        {"&lt;p&gt; nunca vira tag", "<p> nunca vira tag"},
    };
    for (const auto& c : casos) EXPECT_EQ(correio::html_para_texto(c.html), c.texto) << c.html;

    // A long run of "&" with a far ";" is copied, each "&" looked at only nearby.
    const std::string e_comerciais = std::string(1 << 20, '&') + ";";
    EXPECT_EQ(correio::html_para_texto(e_comerciais), e_comerciais);
}

TEST(HtmlParaTexto, ValoresDeAtributoNuncaViramTexto) {
    const std::vector<Caso> casos = {
        {"<iframe srcdoc=\"<script>alert(1)</script><p>oi\"></iframe>corpo", "corpo"},
        {"<iframe srcdoc='<b>x</b>'>y", "y"},
        {"<img alt=\"a > b\" title = 'c > d'>texto", "texto"},
        {"<a href=\"x\" title=\"<head>\">ok</a> fim", "ok fim"},
        // Quotes that open no value are part of a name, as in a browser.
        {"<p x\"y>a", "a"},
        // A value whose quote never closes ends the tag at the next ">".
        {"<a href=\"x>b", "b"},
        {"<a title='sem fim>b</a>c", "bc"},
        {"a < b = \"c\" > d", "a d"},
    };
    for (const auto& c : casos) EXPECT_EQ(correio::html_para_texto(c.html), c.texto) << c.html;
}

}  // namespace

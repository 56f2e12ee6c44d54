// Shared by the export tests: a scratch folder, the Python judge, and what the
// judge should find in an exported message, as our reader reads it from the source.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "comum/arquivos.hpp"
#include "correio/cabecalho.hpp"
#include "correio/exportacao/nomes.hpp"
#include "correio/pst/leitor.hpp"
#include "correio/pst/mensagem.hpp"
#include "pasta_temporaria.hpp"

// POSIX leaves this declaration to the program; executar hands it to the child, so that it runs
// with the environment of the tests.
extern char** environ;

namespace correio::exportacao::teste {

namespace fs = std::filesystem;
using nlohmann::json;

using nucleo::teste::PastaTemporaria;

// Every entry below `raiz` by its path under it: a file with its bytes, a
// folder with a slash after its name and no bytes.
inline std::map<std::string, std::vector<std::byte>> arvore(const fs::path& raiz) {
    std::map<std::string, std::vector<std::byte>> entradas;
    for (const auto& e : fs::recursive_directory_iterator(raiz)) {
        const std::string nome = fs::relative(e.path(), raiz).string();
        // The slash keeps an empty folder apart from an empty file when two trees are compared.
        if (e.is_directory()) entradas[nome + "/"];
        else entradas[nome] = correio::teste::ler_arquivo(e.path());
    }
    return entradas;
}

// The exit status of a program run with these arguments (no shell), its output in `saida`.
inline int executar(const std::vector<std::string>& argumentos, const fs::path& saida) {
    std::vector<char*> argv;
    // The pointers borrow from argumentos, which outlives the call. The first entry is the
    // program, looked up in PATH, so the list must not be empty.
    for (const auto& a : argumentos) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t acoes;
    posix_spawn_file_actions_init(&acoes);
    posix_spawn_file_actions_addopen(&acoes, 1, saida.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Stdout is opened first and stderr then copied from it; the actions run in this order, so
    // both end in the same file.
    posix_spawn_file_actions_adddup2(&acoes, 1, 2);
    pid_t pid = 0;
    const int erro = ::posix_spawnp(&pid, argv[0], &acoes, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&acoes);
    if (erro != 0) return -1;
    int estado = 0;
    ::waitpid(pid, &estado, 0);
    // A child ended by a signal has no exit status and gives -1, as a failed start does.
    return WIFEXITED(estado) ? WEXITSTATUS(estado) : -1;
}

// Asked once per test run: starting Python is slow.
inline bool tem_python() {
    static const bool ok = [] {
        // The process id keeps test programs running at the same time from sharing this scratch
        // file.
        const fs::path nada = fs::temp_directory_path() / ("quorix-exporta-python-" + std::to_string(::getpid()));
        const bool achou = executar({"python3", "-c", "import email, mailbox"}, nada) == 0;
        fs::remove(nada);
        return achou;
    }();
    return ok;
}

// Runs the judge over a manifest; gives its report, empty when it found no fault.
inline std::string julgar(const json& manifesto, const fs::path& pasta) {
    const fs::path arquivo = pasta / "manifesto.json";
    // The temporary stream closes at the end of this statement, so the manifest is complete on
    // disk before Python opens it.
    std::ofstream(arquivo) << manifesto.dump();
    const fs::path saida = pasta / "juiz.txt";
    const fs::path juiz = fs::path(QUORIX_DADOS_TESTE) / ".." / "exportacao" / "juiz_mime.py";
    const int estado = executar({"python3", juiz.string(), arquivo.string()}, saida);
    const std::string relato = correio::teste::ler_texto(saida);
    return estado == 0 ? std::string() : relato;
}

// Gives nothing when the property is absent, so callers can chain one source after another.
inline std::optional<std::string> texto_de(const pst::ListaPropriedades& lista, uint16_t id) {
    const auto* p = pst::primeira_propriedade(lista, id);
    return p ? pst::propriedade_para_texto(*p) : std::nullopt;
}

inline bool com_arroba(const std::optional<std::string>& t) { return t && t->find('@') != std::string::npos; }

// An address as the mail header carries it: no surrounding blanks, brackets or apostrophes.
inline std::string limpo(std::string t) {
    const std::string fora = " \t<>'";
    const auto i = t.find_first_not_of(fora);
    if (i == std::string::npos) return {};
    return t.substr(i, t.find_last_not_of(fora) - i + 1);
}

// Adds to `nomes` without clearing it and goes down into embedded messages at any depth. esperado
// uses it for one message, listar_mbox for all the readable messages of a folder.
inline void transporte_mantido(const pst::MensagemPst& m, std::set<std::string>& nomes) {
    if (const auto t = texto_de(m.propriedades, 0x007D)) {
        for (const auto& campo : ler_cabecalhos(*t)) nomes.insert(campo.nome);
    }
    for (const auto& a : m.anexos) {
        if (a.embutida) transporte_mantido(*a.embutida, nomes);
    }
}

// What the judge compares an exported message with.
inline json esperado(const pst::MensagemPst& m) {
    json e;
    const auto assunto = pst::assunto_da_mensagem(m.propriedades);
    // A message with no subject is written as null, which the judge can tell from an empty
    // subject.
    e["assunto"] = assunto ? json(*assunto) : json(nullptr);
    std::set<std::string> mantidos;
    transporte_mantido(m, mantidos);
    e["mantidos"] = mantidos;
    // Only the header names of this message itself, while "mantidos" also holds those of the
    // messages embedded in it.
    std::set<std::string> topo;
    if (const auto t = texto_de(m.propriedades, 0x007D)) {
        for (const auto& campo : ler_cabecalhos(*t)) topo.insert(campo.nome);
    }
    e["mantidos_topo"] = topo;
    const auto transporte = texto_de(m.propriedades, 0x007D);
    e["transporte"] = transporte ? *transporte : "";

    std::optional<std::string> remetente = texto_de(m.propriedades, 0x5D02);
    // 0x5D01 is read only when 0x5D02 is absent. A 0x5D02 without "@" therefore hides a good
    // 0x5D01, and the search goes on with 0x0065 and then 0x0C1F. With no "@" in any source the
    // key is left out.
    if (!remetente) remetente = texto_de(m.propriedades, 0x5D01);
    if (!com_arroba(remetente)) remetente = texto_de(m.propriedades, 0x0065);
    if (!com_arroba(remetente)) remetente = texto_de(m.propriedades, 0x0C1F);
    if (com_arroba(remetente)) e["remetente"] = limpo(*remetente);

    json para = json::array(), cc = json::array();
    for (const auto& linha : m.destinatarios) {
        int64_t tipo = 1;
        // Only the low four bits hold the type; a row with no type, or one that is not a number,
        // counts as 1.
        if (const auto* p = pst::primeira_propriedade(linha, 0x0C15)) tipo = pst::valor_inteiro(*p).value_or(1) & 0xF;
        std::optional<std::string> endereco = texto_de(linha, 0x39FE);
        if (!com_arroba(endereco)) {
            endereco = texto_de(linha, 0x3003);
            const auto tipo_endereco = texto_de(linha, 0x3002);
            // A 0x3003 address is taken without "@" only when its type in 0x3002 is smtp in any
            // letter case; other types need the "@".
            if (!(tipo_endereco && minusculas_ascii(*tipo_endereco) == "smtp") && !com_arroba(endereco)) endereco.reset();
        }
        if (!endereco || limpo(*endereco).empty()) continue;
        (tipo == 1 ? para : cc).push_back(limpo(*endereco));
        // A row that is neither type 1 nor 2, such as 3, was put in cc by the line above and is
        // taken out again, so it appears in neither list.
        if (tipo != 1 && tipo != 2) cc.erase(cc.end() - 1);
    }
    e["to"] = para;
    e["cc"] = cc;

    json anexos = json::array();
    int embutidas = 0;
    for (const auto& a : m.anexos) {
        if (a.embutida) {
            // An embedded message is only counted; it has no bytes of its own to hash against the
            // exported text.
            ++embutidas;
            continue;
        }
        const auto* dados = pst::primeira_propriedade(a.propriedades, 0x3701);
        if (dados && (dados->tipo == pst::PT_BINARY || dados->tipo == pst::PT_OBJECT)) {
            anexos.push_back(correio::teste::sha256_hex(dados->valor));
        }
    }
    e["anexos"] = anexos;
    e["embutidas"] = embutidas;
    char prefixo[32];
    // The node id fills eight hex digits: 0x200024 ends the prefix with 00200024.
    std::snprintf(prefixo, sizeof prefixo, "=_QuorixMail_%08x", m.nid);
    e["prefixo"] = prefixo;
    return e;
}

// Walks the tree as the export names it, filling the judge's manifest.
inline void listar_eml(const pst::LeitorPst& leitor, const pst::PastaLida& pasta, const fs::path& destino, NomesUsados& usados,
                json& manifesto) {
    // Names depend on those already given, so the folders must be visited in the order of the
    // export, with a NomesUsados that starts as empty as its own did.
    const fs::path dir = destino / nome_da_pasta(pasta, usados);
    ASSERT_TRUE(fs::is_directory(dir)) << dir;
    NomesUsados filhas;
    unsigned numero = 0;
    for (uint32_t nid : pasta.mensagens) {
        const auto m = pst::ler_mensagem_por_nid(leitor, nid);
        if (!m) continue;
        char prefixo[16];
        // The number moves only for messages that can be read: one that fails between the second
        // and the next leaves no gap, and the next is 00003.
        std::snprintf(prefixo, sizeof prefixo, "%05u ", ++numero);
        const auto assunto = pst::assunto_da_mensagem(m->propriedades);
        const std::string nome = prefixo + nome_pelo_assunto(assunto.value_or("")) + ".eml";
        // Message names are reserved before any subfolder is named, so a subfolder called like a
        // message file is the one that gets the suffix.
        filhas.reservar(nome);
        json e = esperado(*m);
        e["arquivo"] = (dir / nome).string();
        manifesto["eml"].push_back(e);
    }
    for (const auto& filha : pasta.filhas) listar_eml(leitor, filha, dir, filhas, manifesto);
}

inline void listar_mbox(const pst::LeitorPst& leitor, const pst::PastaLida& pasta, const fs::path& destino,
                 NomesUsados& usados, json& manifesto) {
    // The ".sbd" name is taken into account along with the plain one: beside a "Caixa", a folder
    // called "Caixa.sbd" becomes "Caixa.sbd (2)".
    const std::string nome = nome_da_pasta(pasta, usados, ".sbd");
    json item;
    item["arquivo"] = (destino / nome).string();
    uint64_t legiveis = 0;
    std::set<std::string> mantidos;
    for (uint32_t nid : pasta.mensagens) {
        if (const auto m = pst::ler_mensagem_por_nid(leitor, nid)) {
            ++legiveis;
            transporte_mantido(*m, mantidos);
        }
    }
    item["mensagens"] = legiveis;
    item["mantidos"] = mantidos;
    manifesto["mbox"].push_back(item);
    ASSERT_TRUE(fs::is_regular_file(destino / nome)) << nome;
    const fs::path sbd = destino / (nome + ".sbd");
    // The companion folder must exist exactly when there are subfolders; a leaf folder is a file
    // alone.
    EXPECT_EQ(fs::is_directory(sbd), !pasta.filhas.empty()) << sbd;
    NomesUsados filhas;
    for (const auto& filha : pasta.filhas) listar_mbox(leitor, filha, sbd, filhas, manifesto);
}

}  // namespace correio::exportacao::teste

// Writes a large synthetic Unicode PST for the diagnosis benchmark: many
// messages (subject, sender, one recipient, a plain-text body of a few KB,
// one in four with an attachment of tens of KB) over folders whose contents
// tables list them. Blocks go to the file as they are made; only the B-tree
// entries stay in memory until the pages are written at the end.
// Usage: bench_gerar_pst [size in MiB, default 1024] [path, default /tmp/quorix_bench_grande.pst]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "comum/gerador_pst.hpp"
#include "correio/bin/escritor.hpp"
#include "correio/pst/ltp/pasta.hpp"
#include "correio/pst/ltp/tc.hpp"
#include "comum/montador.hpp"

namespace {

using namespace correio::pst;
namespace bin = correio::bin;
using teste::le;
using teste::Prop;
using teste::Vetor;

constexpr FormatoPst FORMATO = FormatoPst::Unicode;
constexpr uint64_t INICIO_BLOCOS = 0x4400;
constexpr size_t DADOS_POR_BLOCO = 8176;  // an 8 KiB block less its trailer
constexpr size_t MENSAGENS_POR_PASTA = 800;  // the contents table's row index fits one heap block
constexpr uint32_t NID_IPM = 0x8022;
constexpr uint32_t NID_CORPO = 0x9F;
constexpr uint32_t NID_LINHAS = 0xBF;
constexpr uint32_t NID_ANEXO = 0x8025;
constexpr uint32_t NID_DADOS_ANEXO = 0x8A61;

// Appends blocks to the file as they come and keeps the B-tree entries.
class Escritor {
public:
    explicit Escritor(std::FILE* f) : f_(f) {
        const Vetor zeros(INICIO_BLOCOS, std::byte{0});
        gravar(zeros);
    }

    uint64_t posicao() const { return pos_; }

    uint64_t bloco(const Vetor& dados, bool interno = false) {
        const uint64_t bid = novo_bid(interno);
        const uint16_t cb = static_cast<uint16_t>(dados.size());
        Vetor b(tamanho_bloco(FORMATO, cb), std::byte{0});
        std::copy(dados.begin(), dados.end(), b.begin());
        const uint64_t t = b.size() - tamanho_trailer(FORMATO);
        teste::GeradorPst::escrever<uint16_t>(b, t, cb);
        teste::GeradorPst::escrever<uint16_t>(b, t + 2, assinatura_bloco(pos_, bid));
        teste::GeradorPst::escrever<uint32_t>(b, t + 4, crc_pst(dados));
        teste::GeradorPst::escrever<uint64_t>(b, t + 8, bid);
        bin::acrescentar<uint64_t>(bbt_, bid);
        bin::acrescentar<uint64_t>(bbt_, pos_);
        bin::acrescentar<uint16_t>(bbt_, cb);
        bin::acrescentar<uint16_t>(bbt_, 2);  // cRef
        bin::acrescentar<uint32_t>(bbt_, 0);
        gravar(b);
        return bid;
    }

    // Data of any size: one block, or an XBLOCK over blocks of at most 8176 bytes.
    uint64_t dados(const Vetor& dados) {
        if (dados.size() <= DADOS_POR_BLOCO) return bloco(dados);
        std::vector<uint64_t> filhos;
        for (size_t i = 0; i < dados.size(); i += DADOS_POR_BLOCO) {
            const size_t n = std::min(DADOS_POR_BLOCO, dados.size() - i);
            filhos.push_back(bloco(Vetor(dados.begin() + static_cast<std::ptrdiff_t>(i),
                                         dados.begin() + static_cast<std::ptrdiff_t>(i + n))));
        }
        Vetor x{std::byte{1}, std::byte{1}};
        bin::acrescentar<uint16_t>(x, static_cast<uint16_t>(filhos.size()));
        bin::acrescentar<uint32_t>(x, static_cast<uint32_t>(dados.size()));
        for (uint64_t f : filhos) bin::acrescentar<uint64_t>(x, f);
        return bloco(x, true);
    }

    uint64_t slblock(std::vector<teste::EntradaSl> entradas) {
        std::sort(entradas.begin(), entradas.end(), [](const auto& a, const auto& b) { return a.nid < b.nid; });
        Vetor d{std::byte{2}, std::byte{0}};
        bin::acrescentar<uint16_t>(d, static_cast<uint16_t>(entradas.size()));
        bin::acrescentar<uint32_t>(d, 0);
        for (const auto& e : entradas) {
            bin::acrescentar<uint64_t>(d, e.nid);
            bin::acrescentar<uint64_t>(d, e.bidData);
            bin::acrescentar<uint64_t>(d, e.bidSub);
        }
        return bloco(d, true);
    }

    void no(uint32_t nid, uint64_t bidData, uint64_t bidSub = 0, uint32_t nidParent = 0) {
        nos_.push_back({nid, bidData, bidSub, nidParent});
    }

    // The node and block B-trees, then the header; gives the file's size.
    uint64_t fechar() {
        gravar(Vetor((512 - pos_ % 512) % 512, std::byte{0}));
        const auto [bid_bbt, ib_bbt] = arvore(bbt_, 24, 0x80);
        std::sort(nos_.begin(), nos_.end(), [](const No& a, const No& b) { return a.nid < b.nid; });
        Vetor nbt;
        for (const auto& n : nos_) {
            bin::acrescentar<uint64_t>(nbt, n.nid);
            bin::acrescentar<uint64_t>(nbt, n.bidData);
            bin::acrescentar<uint64_t>(nbt, n.bidSub);
            bin::acrescentar<uint32_t>(nbt, n.nidParent);
            bin::acrescentar<uint32_t>(nbt, 0);
        }
        const auto [bid_nbt, ib_nbt] = arvore(nbt, 32, 0x81);

        Vetor c(INICIO_BLOCOS, std::byte{0});
        c[0] = std::byte{'!'};
        c[1] = std::byte{'B'};
        c[2] = std::byte{'D'};
        c[3] = std::byte{'N'};
        teste::GeradorPst::escrever<uint16_t>(c, 8, CLIENTE_PST);
        teste::GeradorPst::escrever<uint16_t>(c, 10, 23);
        teste::GeradorPst::escrever<uint64_t>(c, 184, pos_);
        teste::GeradorPst::escrever<uint64_t>(c, 216, bid_nbt);
        teste::GeradorPst::escrever<uint64_t>(c, 224, ib_nbt);
        teste::GeradorPst::escrever<uint64_t>(c, 232, bid_bbt);
        teste::GeradorPst::escrever<uint64_t>(c, 240, ib_bbt);
        teste::GeradorPst::escrever<uint8_t>(c, 513, CRIPTO_NENHUMA);
        teste::GeradorPst::refazer_crc_cabecalho(c, FORMATO);
        if (std::fseek(f_, 0, SEEK_SET) != 0 || std::fwrite(c.data(), 1, c.size(), f_) != c.size()) falhar();
        return pos_;
    }

private:
    struct No {
        uint32_t nid;
        uint64_t bidData;
        uint64_t bidSub;
        uint32_t nidParent;
    };

    [[noreturn]] static void falhar() {
        std::perror("bench_gerar_pst");
        std::exit(1);
    }

    uint64_t novo_bid(bool interno) {
        proximo_ += 4;
        return proximo_ | (interno ? 2 : 0);
    }

    void gravar(const Vetor& b) {
        if (!b.empty() && std::fwrite(b.data(), 1, b.size(), f_) != b.size()) falhar();
        pos_ += b.size();
    }

    // One level of 512-byte pages per pass, leaves first; gives the root's BID and offset.
    std::pair<uint64_t, uint64_t> arvore(Vetor entradas, size_t tam_entrada, uint8_t ptype) {
        uint8_t nivel = 0;
        while (true) {
            const size_t total = entradas.size() / tam_entrada;
            const size_t por_pagina = 488 / tam_entrada;
            Vetor acima;
            std::pair<uint64_t, uint64_t> ultima{};
            size_t i = 0;
            do {
                const size_t n = std::min(por_pagina, total - i);
                Vetor p(512, std::byte{0});
                std::copy_n(entradas.begin() + static_cast<std::ptrdiff_t>(i * tam_entrada), n * tam_entrada,
                            p.begin());
                teste::GeradorPst::escrever<uint8_t>(p, 488, static_cast<uint8_t>(n));
                teste::GeradorPst::escrever<uint8_t>(p, 489, static_cast<uint8_t>(por_pagina));
                teste::GeradorPst::escrever<uint8_t>(p, 490, static_cast<uint8_t>(tam_entrada));
                teste::GeradorPst::escrever<uint8_t>(p, 491, nivel);
                teste::GeradorPst::escrever<uint8_t>(p, 496, ptype);
                teste::GeradorPst::escrever<uint8_t>(p, 497, ptype);
                const uint64_t bid = novo_bid(false);
                teste::GeradorPst::escrever<uint64_t>(p, 504, bid);
                teste::GeradorPst::refazer_crc_pagina(p, FORMATO, 0);
                const uint64_t chave =
                    n == 0 ? 0
                           : bin::de_bytes<uint64_t>(std::span<const std::byte>(entradas).subspan(i * tam_entrada, 8));
                bin::acrescentar<uint64_t>(acima, chave);
                bin::acrescentar<uint64_t>(acima, bid);
                bin::acrescentar<uint64_t>(acima, pos_);
                ultima = {bid, pos_};
                gravar(p);
                i += n;
            } while (i < total);
            if (acima.size() == 24) return ultima;
            entradas = std::move(acima);
            tam_entrada = 24;
            ++nivel;
        }
    }

    std::FILE* f_;
    uint64_t pos_ = 0;
    uint64_t proximo_ = 0x100;
    Vetor bbt_;
    std::vector<No> nos_;
};

const char* const PALAVRAS[] = {
    "relatório", "reunião",   "proposta", "contrato", "orçamento", "cliente",  "entrega",  "prazo",
    "fatura",    "pagamento", "projeto",  "equipe",   "revisão",   "anexo",    "segue",    "conforme",
    "combinado", "semana",    "próxima",  "ação",     "atenção",   "obrigado", "abraço",   "dúvida",
    "pedido",    "estoque",   "logística", "análise", "resultado", "trimestre", "meta",    "vendas",
    "the",       "meeting",   "report",   "schedule", "invoice",   "please",   "review",   "€",
};

const char* const NOMES[] = {"Ana Souza",     "Bruno Lima",   "Carla Dias",  "Diego Alves",
                             "Élida Rocha",   "Fábio Nunes",  "Gabriela Ito", "Heitor Prado",
                             "Inês Carvalho", "João Ribeiro", "Karen Müller", "Luís Gonçalves"};

std::string frase(std::mt19937_64& rng, size_t palavras) {
    std::string s;
    for (size_t i = 0; i < palavras; ++i) {
        if (i) s += ' ';
        s += PALAVRAS[rng() % std::size(PALAVRAS)];
    }
    return s;
}

std::string corpo(std::mt19937_64& rng, size_t tamanho) {
    std::string s = "Olá,\r\n\r\n";
    while (s.size() < tamanho) {
        s += frase(rng, 8 + rng() % 12);
        s += (rng() % 4 == 0) ? ".\r\n\r\n" : ". ";
    }
    s += "\r\nAtenciosamente.\r\n";
    return s;
}

std::string email_de(std::string_view nome) {
    std::string e;
    for (char c : nome) {
        if (c == ' ') e += '.';
        else if (static_cast<unsigned char>(c) < 0x80) e += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return e + "@exemplo.com.br";
}

// A message node with its body, one recipient and maybe one attachment in subnodes.
void mensagem(Escritor& e, std::mt19937_64& rng, uint32_t nid, uint32_t pasta, uint64_t n) {
    const std::string remetente = NOMES[rng() % std::size(NOMES)];
    const std::string destinatario = NOMES[rng() % std::size(NOMES)];
    const std::string assunto = "Mensagem " + std::to_string(n) + ": " + frase(rng, 3 + rng() % 5);
    const bool com_anexo = rng() % 4 == 0;

    std::vector<teste::EntradaSl> subnos;
    subnos.push_back({NID_CORPO, e.dados(teste::utf16(corpo(rng, 1024 + rng() % 5120))), 0});
    subnos.push_back({NID_TABELA_DESTINATARIOS, e.bloco(teste::tabela_de_destinatarios({destinatario}).bloco()), 0});
    if (com_anexo) {
        Vetor conteudo(10240 + rng() % 51200);
        for (auto& b : conteudo) b = static_cast<std::byte>(rng());
        const uint64_t sub_anexo = e.slblock({{NID_DADOS_ANEXO, e.dados(conteudo), 0}});
        const std::string nome = "anexo_" + std::to_string(n) + ".bin";
        const uint64_t pc_anexo = e.bloco(teste::pc({{0x0E20, PT_LONG, le<uint32_t>(static_cast<uint32_t>(conteudo.size()))},
                                                    {0x3701, PT_BINARY, {}, NID_DADOS_ANEXO},
                                                    {0x3704, PT_UNICODE, teste::utf16(nome)},
                                                    {0x3705, PT_LONG, le<uint32_t>(1)},
                                                    {0x3707, PT_UNICODE, teste::utf16(nome)},
                                                    {0x370E, PT_UNICODE, teste::utf16("application/octet-stream")}}));
        subnos.push_back({NID_TABELA_ANEXOS, e.bloco(teste::tabela_de_ids({NID_ANEXO})), 0});
        subnos.push_back({NID_ANEXO, pc_anexo, sub_anexo});
    }
    const uint64_t quando = 132000000000000000ull + n * 600'000'000ull;  // FILETIME, ten minutes apart
    const uint64_t bid = e.bloco(teste::pc({{0x001A, PT_UNICODE, teste::utf16("IPM.Note")},
                                            {0x0037, PT_UNICODE, teste::utf16(assunto)},
                                            {0x0039, PT_SYSTIME, le<uint64_t>(quando)},
                                            {0x0042, PT_UNICODE, teste::utf16(remetente)},
                                            {0x0C1A, PT_UNICODE, teste::utf16(remetente)},
                                            {0x0C1F, PT_UNICODE, teste::utf16(email_de(remetente))},
                                            {0x0E06, PT_SYSTIME, le<uint64_t>(quando)},
                                            {0x0E07, PT_LONG, le<uint32_t>(com_anexo ? 0x11 : 0x01)},
                                            {0x0E1B, PT_BOOLEAN, le<uint8_t>(com_anexo)},
                                            {0x1000, PT_UNICODE, {}, NID_CORPO}}));
    e.no(nid, bid, e.slblock(subnos), pasta);
}

// A table of row ids whose row matrix lives in a subnode, so 800 rows fit.
std::pair<uint64_t, uint64_t> tabela_grande(Escritor& e, const std::vector<uint32_t>& ids) {
    teste::Tabela t = teste::tabela_so_de_ids(ids);
    if (ids.empty()) return {e.bloco(t.bloco()), 0};
    t.subno_linhas = NID_LINHAS;
    const uint64_t linhas = e.dados(t.matriz());
    return {e.bloco(t.bloco()), e.slblock({{NID_LINHAS, linhas, 0}})};
}

void pasta(Escritor& e, uint32_t nid, const std::string* nome, uint32_t pai, const std::vector<uint32_t>& filhas,
           const std::vector<uint32_t>& mensagens) {
    std::vector<Prop> props = {{0x3602, PT_LONG, le<uint32_t>(static_cast<uint32_t>(mensagens.size()))},
                               {0x3603, PT_LONG, le<uint32_t>(0)},
                               {0x360A, PT_BOOLEAN, le<uint8_t>(!filhas.empty())}};
    if (nome) props.push_back({0x3001, PT_UNICODE, teste::utf16(*nome)});
    e.no(nid, e.bloco(teste::pc(props)), 0, pai);
    e.no((nid & ~0x1Fu) | NID_TIPO_HIERARQUIA, e.bloco(teste::tabela_de_ids(filhas)));
    const auto [dados, sub] = tabela_grande(e, mensagens);
    e.no((nid & ~0x1Fu) | NID_TIPO_CONTEUDO, dados, sub);
}

uint32_t nid_pasta(uint32_t indice) { return (indice << 5) | NID_TIPO_PASTA; }

}  // namespace

int main(int argc, char** argv) {
    const uint64_t mib = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1024;
    const char* caminho = argc > 2 ? argv[2] : "/tmp/quorix_bench_grande.pst";
    if (mib == 0) {
        std::fprintf(stderr, "usage: bench_gerar_pst [size in MiB] [path]\n");
        return 2;
    }
    const uint64_t alvo = mib << 20;
    std::FILE* f = std::fopen(caminho, "wb");
    if (f == nullptr) {
        std::perror(caminho);
        return 1;
    }
    static char buffer[1 << 20];
    std::setvbuf(f, buffer, _IOFBF, sizeof buffer);

    Escritor e(f);
    std::mt19937_64 rng(20261217);
    const std::vector<std::string> topo = {"Caixa de Entrada", "Itens Enviados", "Arquivo", "Projetos"};
    std::vector<std::vector<uint32_t>> por_pasta;
    uint64_t n = 0;
    while (e.posicao() < alvo) {
        if (n % MENSAGENS_POR_PASTA == 0) por_pasta.emplace_back();
        const uint32_t pai = nid_pasta(0x500 + static_cast<uint32_t>(por_pasta.size() - 1));
        const uint32_t nid = static_cast<uint32_t>(((0x10000 + n) << 5) | NID_TIPO_MENSAGEM);
        mensagem(e, rng, nid, pai, n);
        por_pasta.back().push_back(nid);
        ++n;
    }

    // Store, root, IPM subtree, four top folders, and the message folders spread under them.
    Vetor entrada(20, std::byte{0});
    bin::acrescentar<uint32_t>(entrada, NID_IPM);
    e.no(0x21, e.bloco(teste::pc({{0x3001, PT_UNICODE, teste::utf16("Caixa grande de teste")},
                                  {0x35E0, PT_BINARY, entrada}})));
    pasta(e, NID_RAIZ, nullptr, NID_RAIZ, {NID_IPM}, {});
    std::vector<uint32_t> nids_topo;
    for (uint32_t t = 0; t < topo.size(); ++t) nids_topo.push_back(nid_pasta(0x402 + t));
    const std::string ipm = "IPM_SUBTREE";
    pasta(e, NID_IPM, &ipm, NID_RAIZ, nids_topo, {});
    for (uint32_t t = 0; t < topo.size(); ++t) {
        std::vector<uint32_t> filhas;
        for (uint32_t k = t; k < por_pasta.size(); k += static_cast<uint32_t>(topo.size())) {
            filhas.push_back(nid_pasta(0x500 + k));
        }
        pasta(e, nids_topo[t], &topo[t], NID_IPM, filhas, {});
        for (uint32_t k = t; k < por_pasta.size(); k += static_cast<uint32_t>(topo.size())) {
            char nome[48];
            std::snprintf(nome, sizeof nome, "%s %03u", topo[t].c_str(), k / static_cast<uint32_t>(topo.size()) + 1);
            const std::string s = nome;
            pasta(e, nid_pasta(0x500 + k), &s, nids_topo[t], {}, por_pasta[k]);
        }
    }
    const uint64_t tamanho = e.fechar();
    if (std::fclose(f) != 0) {
        std::perror(caminho);
        return 1;
    }
    std::printf("%s: %llu bytes, %llu messages in %zu folders\n", caminho, static_cast<unsigned long long>(tamanho),
                static_cast<unsigned long long>(n), por_pasta.size());
    return 0;
}

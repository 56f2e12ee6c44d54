// Writes a large synthetic Unicode PST for the benchmarks through the
// program's own PST writer: folders nested under the IPM subtree, messages
// with a plain-text body (some with HTML too), one to four recipients, and
// one in four with an attachment of tens of KB (a data tree of several
// blocks); one in two thousand carries one of several MB (a two-level data
// tree). The content comes from a fixed seed, so the same size gives the same
// folders and messages (only the store's UID is new on every run). Each
// message goes to the file as it is made; only the writer's index (B-tree
// entries, contents rows) grows with the store.
// Usage: bench_gerar_pst [size in MiB, default 1024] [path, default /tmp/quorix_bench_grande.pst]
#include <fcntl.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "correio/bin/escritor.hpp"
#include "correio/pst/escrita/copia.hpp"
#include "correio/pst/ltp/tags.hpp"
#include "nucleo/descritor.hpp"
#include "nucleo/erro.hpp"
#include "comum.hpp"
#include "pst/escrita/escritor.hpp"
#include "pst/escrita/finalizar.hpp"
#include "pst/escrita/parte.hpp"
#include "pst/escrita/pastas.hpp"

namespace {

using namespace correio::pst;
using namespace correio::pst::escrita;
using namespace correio;
using Bytes = std::vector<std::byte>;

// Property ids the engine has no name for.
constexpr uint16_t PR_MESSAGE_CLASS = 0x001A;
constexpr uint16_t PR_SUBJECT = 0x0037;
constexpr uint16_t PR_SENDER_ADDRTYPE = 0x0C1E;
constexpr uint16_t PR_DISPLAY_TO = 0x0E04;
constexpr uint16_t PR_ATTACH_SIZE = 0x0E20;

constexpr uint32_t MSGFLAG_READ = 0x01;
constexpr uint32_t MSGFLAG_HASATTACH = 0x10;
constexpr uint32_t ATTACH_BY_VALUE = 1;
constexpr uint64_t FILETIME_INICIO = 132000000000000000ull;  // early 2019
// FILETIME counts units of 100 ns, so 6,000,000,000 of them make 600 seconds.
constexpr uint64_t DEZ_MINUTOS = 6'000'000'000ull;            // in FILETIME ticks

// The one key the generator files messages under: the folder being filled.
constexpr uint32_t CHAVE_PASTA = 1;

// In UTF-8 an accented letter takes two bytes and the euro sign three, so the texts go beyond
// ASCII, and the sizes paragrafos adds up are bytes, not letters.
const char* const PALAVRAS[] = {
    "relatório", "reunião",   "proposta", "contrato", "orçamento", "cliente",  "entrega",  "prazo",
    "fatura",    "pagamento", "projeto",  "equipe",   "revisão",   "anexo",    "segue",    "conforme",
    "combinado", "semana",    "próxima",  "ação",     "atenção",   "obrigado", "abraço",   "dúvida",
    "pedido",    "estoque",   "logística", "análise", "resultado", "trimestre", "meta",    "vendas",
    "the",       "meeting",   "report",   "schedule", "invoice",   "please",   "review",   "€",
};

struct Pessoa {
    const char* nome;
    const char* email;
};
const Pessoa PESSOAS[] = {
    {"Ana Souza", "ana.souza@exemplo.com.br"},         {"Bruno Lima", "bruno.lima@exemplo.com.br"},
    {"Carla Dias", "carla.dias@exemplo.com.br"},       {"Diego Alves", "diego.alves@exemplo.com.br"},
    {"Élida Rocha", "elida.rocha@exemplo.com.br"},     {"Fábio Nunes", "fabio.nunes@exemplo.com.br"},
    {"Gabriela Ito", "gabriela.ito@exemplo.com.br"},   {"Heitor Prado", "heitor.prado@exemplo.com.br"},
    {"Inês Carvalho", "ines.carvalho@exemplo.com.br"}, {"João Ribeiro", "joao.ribeiro@exemplo.com.br"},
    {"Karen Müller", "karen.muller@exemplo.com.br"},   {"Luís Gonçalves", "luis.goncalves@exemplo.com.br"},
};

struct TipoAnexo {
    const char* extensao;
    const char* mime;
};
// The type drawn sets only the extension and the MIME tag; the content is random bytes whichever
// it is.
const TipoAnexo TIPOS_ANEXO[] = {{"pdf", "application/pdf"},
                                 {"jpg", "image/jpeg"},
                                 {"xlsx", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
                                 {"zip", "application/zip"}};

const char* const PASTAS_TOPO[] = {"Caixa de Entrada", "Itens Enviados", "Arquivo", "Projetos"};

using Rng = std::mt19937_64;

template <typename T, size_t N>
const T& sortear(Rng& rng, const T (&opcoes)[N]) {
    // The standard fixes the number sequence of mt19937_64 but not how uniform_int_distribution
    // maps it, so the plain modulo gives the same picks under any standard library.
    return opcoes[rng() % N];
}

template <typename T>
Bytes le(T valor) {
    Bytes b;
    correio::bin::acrescentar<T>(b, valor);
    return b;
}

// The explicit template arguments below fix the width of each value, whatever integer type is
// passed in: four bytes for PT_LONG, eight for PT_SYSTIME.
Propriedade texto(uint16_t id, std::string_view valor) { return {texto_para_utf16(valor), NomeId{id}, PT_UNICODE}; }
Propriedade inteiro(uint16_t id, uint32_t valor) { return {le<uint32_t>(valor), NomeId{id}, PT_LONG}; }
Propriedade data(uint16_t id, uint64_t filetime) { return {le<uint64_t>(filetime), NomeId{id}, PT_SYSTIME}; }
Propriedade binario(uint16_t id, Bytes valor) { return {std::move(valor), NomeId{id}, PT_BINARY}; }

std::string frase(Rng& rng, size_t palavras) {
    std::string s;
    for (size_t i = 0; i < palavras; ++i) {
        if (i) s += ' ';
        s += sortear(rng, PALAVRAS);
    }
    return s;
}

// Paragraphs of about `tamanho` characters, CRLF between them.
std::vector<std::string> paragrafos(Rng& rng, size_t tamanho) {
    std::vector<std::string> lista{"Olá,"};
    size_t total = 0;
    std::string atual;
    // Stops after the sentence that reaches the target, so the text can run over by part of a
    // sentence. The greeting and the closing are not counted; a target of 0 gives just those two.
    while (total < tamanho) {
        const std::string f = frase(rng, 8 + rng() % 12) + ".";
        total += f.size() + 1;
        atual += atual.empty() ? f : " " + f;
        if (rng() % 4 == 0) {
            lista.push_back(std::move(atual));
            // A moved-from string has unspecified content, so it is emptied before the next
            // sentence is appended.
            atual.clear();
        }
    }
    // Already empty when the last sentence also closed its paragraph; pushing it then would add a
    // blank one.
    if (!atual.empty()) lista.push_back(std::move(atual));
    lista.push_back("Atenciosamente.");
    return lista;
}

std::string corpo_texto(const std::vector<std::string>& partes) {
    std::string s;
    for (const auto& p : partes) s += p + "\r\n\r\n";
    return s;
}

Bytes corpo_html(const std::vector<std::string>& partes) {
    std::string s = "<html><head><meta charset=\"utf-8\"></head><body>\r\n";
    // No text from paragrafos has an ampersand or an angle bracket, so it goes in unescaped; a new
    // entry in PALAVRAS with one of these would need escaping here.
    for (const auto& p : partes) s += "<p>" + p + "</p>\r\n";
    s += "</body></html>\r\n";
    const auto bytes = std::as_bytes(std::span(s));
    return Bytes(bytes.begin(), bytes.end());
}

std::string id_da_mensagem(uint64_t n) {
    char id[64];
    // The longest 64-bit number has 20 digits, which makes an id of 43 characters, so the buffer
    // never cuts one.
    std::snprintf(id, sizeof id, "<%llu.bench@exemplo.com.br>", static_cast<unsigned long long>(n));
    return id;
}

// Bytes that do not compress, as most attachments are.
Bytes conteudo_de_anexo(Rng& rng, size_t tamanho) {
    Bytes b(tamanho);
    for (size_t i = 0; i < tamanho; i += 8) {
        const uint64_t x = rng();
        // One draw fills eight bytes, lowest first by shifting, so the result does not depend on
        // the byte order of the machine. The second bound cuts the last draw: a size of 10 takes
        // two draws and uses two bytes of the second.
        for (size_t k = 0; k < 8 && i + k < tamanho; ++k) b[i + k] = static_cast<std::byte>(x >> (8 * k));
    }
    return b;
}

AnexoPst anexo(Rng& rng, uint64_t n, size_t indice, size_t tamanho) {
    const TipoAnexo& tipo = sortear(rng, TIPOS_ANEXO);
    const std::string nome = "anexo_" + std::to_string(n) + "_" + std::to_string(indice) + "." + tipo.extensao;
    AnexoPst a;
    a.propriedades = {texto(PR_DISPLAY_NAME, nome),
                      texto(PR_ATTACH_FILENAME, nome),
                      texto(PR_ATTACH_LONG_FILENAME, nome),
                      texto(PR_ATTACH_MIME_TAG, tipo.mime),
                      inteiro(PR_ATTACH_METHOD, ATTACH_BY_VALUE),
                      inteiro(PR_ATTACH_SIZE, static_cast<uint32_t>(tamanho)),
                      binario(PR_ATTACH_DATA_BIN, conteudo_de_anexo(rng, tamanho))};
    a.tamanho_dados = tamanho;
    return a;
}

// All choices come from the one stream in rng, so adding, removing or reordering a draw here or in
// a helper changes everything generated after it.
MensagemPst mensagem(Rng& rng, uint64_t n) {
    const Pessoa& remetente = sortear(rng, PESSOAS);
    // Message n falls at a random point of the n-th ten-minute slot (n = 3: from 30 to just under
    // 40 minutes after the start), so submit times rise with n and never tie.
    const uint64_t quando = FILETIME_INICIO + n * DEZ_MINUTOS + rng() % DEZ_MINUTOS;
    const auto partes = paragrafos(rng, 1024 + rng() % 5120);

    MensagemPst m;
    std::string para;
    const size_t destinatarios = 1 + rng() % 4;
    for (size_t i = 0; i < destinatarios; ++i) {
        const Pessoa& p = sortear(rng, PESSOAS);
        if (i == 0 || rng() % 2 == 0) para += (para.empty() ? "" : "; ") + std::string(p.nome);
        // The first recipient always gets type 1; each later one draws 1 or 2. The same person can
        // be drawn more than once.
        m.destinatarios.push_back({texto(PR_DISPLAY_NAME, p.nome), texto(PR_ADDRTYPE, "SMTP"),
                                   texto(PR_EMAIL_ADDRESS, p.email), texto(PR_SMTP_ADDRESS, p.email),
                                   inteiro(PR_RECIPIENT_TYPE, i == 0 ? 1u : 1u + static_cast<uint32_t>(rng() % 2))});
    }
    // From 10,240 to 61,439 bytes.
    if (rng() % 4 == 0) m.anexos.push_back(anexo(rng, n, 0, 10240 + rng() % 51200));
    // From 4 MiB to just under 12 MiB. This draw is independent of the one above, so a message can
    // have both attachments; passing the current count as the index (0 or 1) keeps their names
    // apart.
    if (rng() % 2000 == 0) m.anexos.push_back(anexo(rng, n, m.anexos.size(), (4u << 20) + rng() % (8u << 20)));

    // Computed after the attachments are drawn, so that the flag agrees with what the message
    // carries.
    const uint32_t flags = (rng() % 4 != 0 ? MSGFLAG_READ : 0) | (m.anexos.empty() ? 0 : MSGFLAG_HASATTACH);
    m.propriedades = {texto(PR_MESSAGE_CLASS, "IPM.Note"),
                      texto(PR_SUBJECT, "Mensagem " + std::to_string(n) + ": " + frase(rng, 3 + rng() % 5)),
                      data(PR_CLIENT_SUBMIT_TIME, quando),
                      data(PR_MESSAGE_DELIVERY_TIME, quando + rng() % DEZ_MINUTOS),
                      texto(PR_SENDER_NAME, remetente.nome),
                      texto(PR_SENDER_ADDRTYPE, "SMTP"),
                      texto(PR_SENDER_EMAIL_ADDRESS, remetente.email),
                      texto(PR_SENDER_SMTP_ADDRESS, remetente.email),
                      texto(PR_SENT_REPRESENTING_NAME, remetente.nome),
                      texto(PR_SENT_REPRESENTING_EMAIL_ADDRESS, remetente.email),
                      texto(PR_DISPLAY_TO, para),
                      texto(PR_INTERNET_MESSAGE_ID, id_da_mensagem(n)),
                      inteiro(PR_MESSAGE_FLAGS, flags),
                      texto(PR_BODY, corpo_texto(partes))};
    // Built from the same paragraphs as PR_BODY, so both bodies say the same thing.
    if (rng() % 3 == 0) m.propriedades.push_back(binario(PR_HTML, corpo_html(partes)));
    return m;
}

// Folders of a hundred to two thousand messages, spread over the top folders;
// every third one of a top folder nests under the one before it.
class Pastas {
public:
    // Keeps a reference, so the writer must stay in place for as long as folders are asked for.
    explicit Pastas(EscritorPst& escritor) : escritor_(escritor) {
        for (const char* nome : PASTAS_TOPO) topo_.push_back(criar(escritor_.nid_ipm, nome));
        ultima_.assign(topo_.size(), 0);
    }

    // The folder the next message goes to, a new one when the current is full.
    const MapaDePastas& para_a_proxima(Rng& rng) {
        // Starts at 0, so the first call creates a folder before any message is placed.
        if (restam_ == 0) {
            // New folders go round the top folders in turn: t is the top folder, k how many it has
            // already received. With four of them, criadas_ = 9 gives t = 1 and k = 2, the third
            // folder under the second top folder.
            const size_t t = criadas_ % topo_.size();
            const size_t k = criadas_ / topo_.size();
            // Folder k = 2 nests under k = 1, k = 5 under k = 4. The parent chosen this way always
            // sits directly under the top folder, so nesting goes no deeper than one level below
            // it.
            const uint32_t pai = (k % 3 == 2 && ultima_[t] != 0) ? ultima_[t] : topo_[t];
            char nome[64];
            std::snprintf(nome, sizeof nome, "%s %03zu", PASTAS_TOPO[t], k + 1);
            ultima_[t] = criar(pai, nome);
            // Replaces the whole map, so the key leads to the new folder alone. Callers hold a
            // reference to this same map and see the change.
            mapa_ = {{CHAVE_PASTA, ultima_[t]}};
            // From 100 to 1999 messages, counting the one this call is for.
            restam_ = 100 + rng() % 1900;
            ++criadas_;
        }
        --restam_;
        return mapa_;
    }

private:
    uint32_t criar(uint32_t pai, const std::string& nome) {
        const Propriedade propriedades[] = {texto(PR_DISPLAY_NAME, nome)};
        return criar_pasta_nova(escritor_, pai, propriedades, std::nullopt);
    }

    EscritorPst& escritor_;
    // In the order of PASTAS_TOPO, so one index picks the name, the id here and the entry in
    // ultima_.
    std::vector<uint32_t> topo_;
    std::vector<uint32_t> ultima_;  // per top folder, the last folder made under it
    MapaDePastas mapa_;
    size_t criadas_ = 0;
    uint64_t restam_ = 0;
};

[[noreturn]] void falhar(const char* caminho, const std::error_code& erro) {
    std::fprintf(stderr, "%s: %s\n", caminho, nucleo::texto_do_erro(erro).c_str());
    // std::exit does not destroy the locals of main, and nothing here deletes the output, so a
    // partly written file stays at the path.
    std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    const uint64_t mib = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1024;
    const char* caminho = argc > 2 ? argv[2] : "/tmp/quorix_bench_grande.pst";
    // strtoull gives 0 for text that is not a number too, so this catches both a size of 0 and a
    // mistyped one.
    if (mib == 0) {
        std::fprintf(stderr, "usage: bench_gerar_pst [size in MiB] [path]\n");
        return 2;
    }
    const uint64_t alvo = mib << 20;
    const auto inicio = bench::Relogio::now();
    // O_TRUNC empties a file already at this path.
    nucleo::Descritor arquivo(::open(caminho, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!arquivo.aberto()) falhar(caminho, nucleo::ultimo_erro());
    auto escritor = criar_escritor_em(SaidaPst::arquivo(std::move(arquivo)), "Caixa grande de teste", std::nullopt);
    if (!escritor) falhar(caminho, escritor.erro());

    Rng rng(20261217);
    // Refers to the writer that finalizar_pst takes over below, so it must not be used after the
    // loop.
    Pastas pastas(*escritor);
    uint64_t n = 0;
    // The size is checked only between messages, and finalizing comes after the loop, so the
    // finished file can be larger than the target.
    while (escritor->arquivo.saida.tamanho() < alvo) {
        const MapaDePastas& mapa = pastas.para_a_proxima(rng);
        const auto gravada = gravar_mensagem(*escritor, mapa, CHAVE_PASTA, mensagem(rng, n));
        if (!gravada) falhar(caminho, gravada.erro());
        ++n;
    }
    auto finalizado = finalizar_pst(std::move(*escritor));
    if (!finalizado) falhar(caminho, finalizado.erro());
    // Closing can report a write error that earlier calls did not, so success is printed only
    // after it.
    if (const auto erro = finalizado->saida.fechar()) falhar(caminho, erro);
    std::printf("%s: %llu bytes, %llu messages in %llu folders, %.1f s\n", caminho,
                static_cast<unsigned long long>(finalizado->tamanho), static_cast<unsigned long long>(n),
                static_cast<unsigned long long>(finalizado->pastas), bench::segundos_desde(inicio));
    return 0;
}

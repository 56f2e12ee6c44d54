#include "correio/exportacao/exportar.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "correio/exportacao/mime.hpp"
#include "entrada_mbox.hpp"
#include "nucleo/descritor.hpp"
#include "nucleo/em_ordem.hpp"
#include "nucleo/erro.hpp"
#include "propriedades.hpp"

namespace correio::exportacao {

namespace {

using Resultado = nucleo::Resultado<void, std::error_code>;

// Finished message texts waiting for the writer: past this, the workers wait
// too, so a run of messages with large attachments does not pile up in memory.
// With runs the window holds hundreds of messages, and this, not the window,
// bounds what waits; more made the export no faster.
constexpr size_t TEXTO_EM_ESPERA_MAX = 4 * 1024 * 1024;
constexpr std::string_view FASE = "salvar";
constexpr std::string_view SUFIXO_SBD = ".sbd";
constexpr std::string_view REMETENTE_DESCONHECIDO = "MAILER-DAEMON";
constexpr std::string_view DATA_DESCONHECIDA = "Mon Jan  1 00:00:00 2001";

// Outputs are made relative to the descriptor of their directory, so a deep
// tree never meets the length limit of a whole path, and no name is followed
// through a link.
Resultado ok() { return {}; }

nucleo::Resultado<nucleo::Descritor, std::error_code> abrir_pasta(int pai, const std::string& nome, bool criar) {
    if (criar && ::mkdirat(pai, nome.c_str(), 0777) != 0 && errno != EEXIST) return nucleo::falha(nucleo::ultimo_erro());
    const int fd = ::openat(pai, nome.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return nucleo::falha(nucleo::ultimo_erro());
    return nucleo::Descritor{fd};
}

// A new file: one that is there already was not made by this export and is left alone.
nucleo::Resultado<nucleo::Descritor, std::error_code> criar_arquivo(int pasta, const std::string& nome) {
    const int fd = ::openat(pasta, nome.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd < 0) return nucleo::falha(nucleo::ultimo_erro());
    return nucleo::Descritor{fd};
}

// The sender of the "From " line: the first text among the SMTP and email
// addresses, when it is one printable ASCII word with an at sign.
std::string remetente_da_linha(const pst::ListaPropriedades& propriedades) {
    for (uint16_t id : {PR_SENT_REPRESENTING_SMTP_ADDRESS, PR_SENDER_SMTP_ADDRESS, PR_SENT_REPRESENTING_EMAIL_ADDRESS}) {
        const auto texto = texto_da_propriedade(propriedades, id);
        if (!texto) continue;
        const bool valido = texto->find('@') != std::string::npos &&
                            std::all_of(texto->begin(), texto->end(), [](char c) {
                                const auto b = static_cast<unsigned char>(c);
                                return b > 0x20 && b < 0x7F;
                            });
        return valido ? *texto : std::string(REMETENTE_DESCONHECIDO);
    }
    return std::string(REMETENTE_DESCONHECIDO);
}

std::string data_da_linha(const pst::ListaPropriedades& propriedades) {
    const auto filetime = pst::primeira_data(propriedades, pst::DATAS_ENTREGA_PRIMEIRO);
    if (!filetime) return std::string(DATA_DESCONHECIDA);
    const auto d = pst::data_civil(*filetime);
    char texto[64];
    std::snprintf(texto, sizeof texto, "%s %s %2u %02u:%02u:%02u %lld", DIAS_DA_SEMANA[d.dia_da_semana], MESES[d.mes - 1],
                  d.dia, d.hora, d.minuto, d.segundo, static_cast<long long>(d.ano));
    return texto;
}

// A message as the workers leave it for the writer: its text ready, the message
// itself already gone, so the window of messages in flight holds only text.
struct MensagemPronta {
    bool lida = false;
    bool danificada = false;
    std::string assunto;  // for the EML file name
    std::string texto;
    // Large bodies of attachment data, encoded from the file only as the text is written.
    std::vector<CorpoPendente> pendentes;
};

MensagemPronta preparar(const pst::LeitorPst& leitor, uint32_t nid, FormatoExportacao formato) {
    auto mensagem = pst::ler_mensagem_adiando_dados(leitor, nid);
    if (!mensagem) return {};
    MensagemPronta pronta{true, mensagem->danificada, {}, {}, {}};
    if (formato == FormatoExportacao::Mbox) {
        pronta.texto.append("From ").append(remetente_da_linha(mensagem->propriedades)).append(" ");
        pronta.texto.append(data_da_linha(mensagem->propriedades)).append("\n");
        const size_t inicio = pronta.texto.size();
        escrever_eml(*mensagem, pronta.texto, &pronta.pendentes);
        // The message's own values can go before the text is turned.
        mensagem.reset();
        if (pronta.pendentes.empty()) {
            entrada_mbox_no_lugar(pronta.texto, inicio);
        } else {
            entrada_mbox_com_pendentes(pronta.texto, inicio, pronta.pendentes);
        }
    } else {
        const auto assunto = pst::assunto_da_mensagem(mensagem->propriedades);
        if (assunto) pronta.assunto = *assunto;
        escrever_eml(*mensagem, pronta.texto, &pronta.pendentes);
    }
    return pronta;
}

// Writes a ready message to `arquivo`, its pending bodies encoded from the
// file as they go out, their lines joined by `fim_de_linha`.
std::error_code escrever_pronta(nucleo::Descritor& arquivo, const MensagemPronta& pronta,
                                std::string_view fim_de_linha) {
    const std::string_view texto(pronta.texto);
    size_t de = 0;
    std::error_code erro;
    const std::function<void(std::string&)> escoar = [&](std::string& codificado) {
        if (!erro) erro = arquivo.escrever(std::string_view(codificado));
        codificado.clear();
    };
    for (const CorpoPendente& corpo : pronta.pendentes) {
        if (auto e = arquivo.escrever(texto.substr(de, corpo.posicao - de))) return e;
        codificar_corpo_pendente(corpo, fim_de_linha, escoar);
        if (erro) return erro;
        de = corpo.posicao;
    }
    return arquivo.escrever(texto.substr(de));
}

void avisar(ExportacaoPst& contexto) {
    if (contexto.progresso) contexto.progresso(FASE, contexto.contagem.salvas, contexto.total);
}

void contar_ilegivel(ExportacaoPst& contexto) {
    ++contexto.contagem.ilegiveis;
    avisar(contexto);
}

void contar_salva(ExportacaoPst& contexto, bool danificada) {
    ++contexto.contagem.salvas;
    if (danificada) ++contexto.contagem.danificadas;
    avisar(contexto);
}

// The export as one run of steps, in the order the writer takes them: for
// each folder, its output made, its messages, the turn to its subfolders, the
// subfolders' own steps and the folder left. The messages of every folder are
// read and encoded ahead as one stream, so the workers go on into the next
// folder while the writer ends the last; a folder at a time kept them idle at
// each folder's end. A folder's Entrar mark is followed by its messages.
struct Marca {
    enum class Tipo : uint8_t { Entrar, Filhas, Sair };
    Tipo tipo;
    const pst::PastaLida* pasta;
    size_t indice;  // the step's place in the run
};

void planejar(const pst::PastaLida& pasta, std::vector<Marca>& marcas, size_t& passos) {
    marcas.push_back({Marca::Tipo::Entrar, &pasta, passos});
    passos += 1 + pasta.mensagens.size();
    marcas.push_back({Marca::Tipo::Filhas, &pasta, passos++});
    for (const auto& filha : pasta.filhas) planejar(filha, marcas, passos);
    marcas.push_back({Marca::Tipo::Sair, &pasta, passos++});
}

// A folder whose output is open, with where its subfolders go.
struct Nivel {
    std::string nome;
    nucleo::Descritor arquivo;    // MBOX: the folder's file, while its messages are written
    nucleo::Descritor diretorio;  // the folder's EML directory, or its MBOX ".sbd" directory
    NomesUsados usados_filhas;    // names taken in `diretorio`
    uint64_t numero = 0;          // EML: messages written so far
};

// Takes the steps in order on the caller's thread: makes the outputs, writes
// each message and keeps the counts.
class Gravador {
public:
    Gravador(ExportacaoPst& contexto, int destino, NomesUsados& usados)
        : contexto_(contexto), destino_(destino), usados_(usados) {}

    Resultado marca(const Marca& marca) {
        switch (marca.tipo) {
            case Marca::Tipo::Entrar: return entrar(*marca.pasta);
            case Marca::Tipo::Filhas: return abrir_filhas(*marca.pasta);
            case Marca::Tipo::Sair: niveis_.pop_back(); return ok();
        }
        return ok();
    }

    // A message counts as saved only once its file has all of it.
    Resultado mensagem(const MensagemPronta& pronta) {
        if (!pronta.lida) {
            contar_ilegivel(contexto_);
            return ok();
        }
        auto escrita = mbox() ? escrever_mbox(pronta) : escrever_eml(pronta);
        if (escrita) contar_salva(contexto_, pronta.danificada);
        return escrita;
    }

private:
    bool mbox() const { return contexto_.formato == FormatoExportacao::Mbox; }

    // The directory and names a new folder's output goes in: its parent's.
    int destino_atual() const { return niveis_.size() < 2 ? destino_ : niveis_[niveis_.size() - 2].diretorio.fd(); }
    NomesUsados& usados_atuais() { return niveis_.size() < 2 ? usados_ : niveis_[niveis_.size() - 2].usados_filhas; }

    Resultado entrar(const pst::PastaLida& pasta) {
        niveis_.emplace_back();
        Nivel& nivel = niveis_.back();
        if (mbox()) {
            nivel.nome = nome_da_pasta(pasta, usados_atuais(), SUFIXO_SBD);
            auto arquivo = criar_arquivo(destino_atual(), nivel.nome);
            if (!arquivo) return nucleo::falha(arquivo.erro());
            nivel.arquivo = std::move(*arquivo);
        } else {
            // The message files share the directory with the subfolders, which must not take their names.
            nivel.nome = nome_da_pasta(pasta, usados_atuais());
            auto diretorio = abrir_pasta(destino_atual(), nivel.nome, true);
            if (!diretorio) return nucleo::falha(diretorio.erro());
            nivel.diretorio = std::move(*diretorio);
        }
        return ok();
    }

    Resultado abrir_filhas(const pst::PastaLida& pasta) {
        if (!mbox()) return ok();
        Nivel& nivel = niveis_.back();
        // Close before the children: a deferred write error belongs to this file.
        if (auto erro = nivel.arquivo.fechar()) return nucleo::falha(erro);
        if (pasta.filhas.empty()) return ok();
        auto sbd = abrir_pasta(destino_atual(), nivel.nome + std::string(SUFIXO_SBD), true);
        if (!sbd) return nucleo::falha(sbd.erro());
        nivel.diretorio = std::move(*sbd);
        return ok();
    }

    Resultado escrever_mbox(const MensagemPronta& pronta) {
        if (auto erro = escrever_pronta(niveis_.back().arquivo, pronta, "\n")) return nucleo::falha(erro);
        return ok();
    }

    Resultado escrever_eml(const MensagemPronta& pronta) {
        Nivel& nivel = niveis_.back();
        char prefixo[32];
        std::snprintf(prefixo, sizeof prefixo, "%05llu ", static_cast<unsigned long long>(++nivel.numero));
        const std::string nome_arquivo = prefixo + nome_pelo_assunto(pronta.assunto) + ".eml";
        auto arquivo = criar_arquivo(nivel.diretorio.fd(), nome_arquivo);
        if (!arquivo) return nucleo::falha(arquivo.erro());
        nivel.usados_filhas.reservar(nome_arquivo);
        if (auto erro = escrever_pronta(*arquivo, pronta, "\r\n")) return nucleo::falha(erro);
        if (auto erro = arquivo->fechar()) return nucleo::falha(erro);
        return ok();
    }

    ExportacaoPst& contexto_;
    int destino_;
    NomesUsados& usados_;
    std::vector<Nivel> niveis_;
};

// Reads and encodes the messages on the workers and hands every step to the
// writer on this thread, in order. An unreadable message is counted and skipped.
Resultado exportar_em(ExportacaoPst& contexto, std::span<const pst::PastaLida* const> pastas, int destino,
                      NomesUsados& usados) {
    std::vector<Marca> marcas;
    size_t passos = 0;
    for (const pst::PastaLida* pasta : pastas) planejar(*pasta, marcas, passos);
    // The mark a step is, or the one its message follows.
    const auto marca_de = [&marcas](size_t passo) {
        return std::prev(std::upper_bound(marcas.begin(), marcas.end(), passo,
                                          [](size_t i, const Marca& marca) { return i < marca.indice; }));
    };
    Gravador gravador{contexto, destino, usados};
    Resultado resultado = ok();
    auto proxima = marcas.begin();
    nucleo::em_ordem_em_lotes(
        passos, pst::MENSAGENS_POR_LOTE,
        [&](size_t passo) {
            const auto marca = marca_de(passo);
            if (marca->indice == passo) return MensagemPronta{};
            return preparar(contexto.leitor, marca->pasta->mensagens[passo - marca->indice - 1], contexto.formato);
        },
        [&](size_t passo, MensagemPronta pronta) {
            if (proxima != marcas.end() && proxima->indice == passo) {
                resultado = gravador.marca(*proxima++);
            } else {
                resultado = gravador.mensagem(pronta);
            }
            return static_cast<bool>(resultado);
        },
        contexto.trabalhadores, [](const MensagemPronta& pronta) { return pronta.texto.size(); },
        TEXTO_EM_ESPERA_MAX);
    return resultado;
}

}  // namespace

Resultado exportar_pastas(ExportacaoPst& contexto, std::span<const pst::PastaLida* const> pastas,
                          const std::filesystem::path& destino, NomesUsados& usados) {
    const int fd = ::open(destino.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return nucleo::falha(nucleo::ultimo_erro());
    nucleo::Descritor diretorio{fd};
    return exportar_em(contexto, pastas, diretorio.fd(), usados);
}

Resultado exportar_pasta(ExportacaoPst& contexto, const pst::PastaLida& pasta, const std::filesystem::path& destino,
                         NomesUsados& usados) {
    const pst::PastaLida* const uma[] = {&pasta};
    return exportar_pastas(contexto, uma, destino, usados);
}

}  // namespace correio::exportacao

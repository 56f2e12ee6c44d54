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

// Reads and encodes the folder's messages on the workers and hands each to
// `gravar` on this thread, in the folder's order; the counts and the progress
// stay on this thread too. An unreadable message is counted and skipped.
template <class Gravar>
Resultado percorrer_mensagens(ExportacaoPst& contexto, const pst::PastaLida& pasta, Gravar gravar) {
    Resultado resultado = ok();
    nucleo::em_ordem_em_lotes(
        pasta.mensagens.size(), pst::MENSAGENS_POR_LOTE,
        [&](size_t i) { return preparar(contexto.leitor, pasta.mensagens[i], contexto.formato); },
        [&](size_t, MensagemPronta pronta) {
            if (!pronta.lida) {
                contar_ilegivel(contexto);
                return true;
            }
            resultado = gravar(pronta);
            if (!resultado) return false;
            contar_salva(contexto, pronta.danificada);
            return true;
        },
        contexto.trabalhadores, [](const MensagemPronta& pronta) { return pronta.texto.size(); },
        TEXTO_EM_ESPERA_MAX);
    return resultado;
}

Resultado exportar_em(ExportacaoPst& contexto, const pst::PastaLida& pasta, int destino, NomesUsados& usados);

Resultado exportar_filhas(ExportacaoPst& contexto, const pst::PastaLida& pasta, int destino, NomesUsados& usados) {
    for (const auto& filha : pasta.filhas) {
        if (auto r = exportar_em(contexto, filha, destino, usados); !r) return r;
    }
    return ok();
}

Resultado exportar_mbox(ExportacaoPst& contexto, const pst::PastaLida& pasta, int destino, NomesUsados& usados) {
    const std::string nome = nome_da_pasta(pasta, usados, SUFIXO_SBD);
    auto arquivo = criar_arquivo(destino, nome);
    if (!arquivo) return nucleo::falha(arquivo.erro());
    // A message counts as saved only once the file has all of it.
    auto escritas = percorrer_mensagens(contexto, pasta, [&](const MensagemPronta& pronta) -> Resultado {
        if (auto erro = escrever_pronta(*arquivo, pronta, "\n")) return nucleo::falha(erro);
        return ok();
    });
    if (!escritas) return escritas;
    // Close before the children: a deferred write error belongs to this file.
    if (auto erro = arquivo->fechar()) return nucleo::falha(erro);
    if (pasta.filhas.empty()) return ok();
    auto sbd = abrir_pasta(destino, nome + std::string(SUFIXO_SBD), true);
    if (!sbd) return nucleo::falha(sbd.erro());
    NomesUsados usados_filhas;
    return exportar_filhas(contexto, pasta, sbd->fd(), usados_filhas);
}

Resultado exportar_eml(ExportacaoPst& contexto, const pst::PastaLida& pasta, int destino, NomesUsados& usados) {
    const std::string nome = nome_da_pasta(pasta, usados);
    auto diretorio = abrir_pasta(destino, nome, true);
    if (!diretorio) return nucleo::falha(diretorio.erro());
    // The message files share the directory with the subfolders, which must not take their names.
    NomesUsados usados_filhas;
    uint64_t numero = 0;
    auto escritas = percorrer_mensagens(contexto, pasta, [&](const MensagemPronta& pronta) -> Resultado {
        ++numero;
        char prefixo[32];
        std::snprintf(prefixo, sizeof prefixo, "%05llu ", static_cast<unsigned long long>(numero));
        const std::string nome_arquivo = prefixo + nome_pelo_assunto(pronta.assunto) + ".eml";
        auto arquivo = criar_arquivo(diretorio->fd(), nome_arquivo);
        if (!arquivo) return nucleo::falha(arquivo.erro());
        usados_filhas.reservar(nome_arquivo);
        if (auto erro = escrever_pronta(*arquivo, pronta, "\r\n")) return nucleo::falha(erro);
        if (auto erro = arquivo->fechar()) return nucleo::falha(erro);
        return ok();
    });
    if (!escritas) return escritas;
    return exportar_filhas(contexto, pasta, diretorio->fd(), usados_filhas);
}

Resultado exportar_em(ExportacaoPst& contexto, const pst::PastaLida& pasta, int destino, NomesUsados& usados) {
    return contexto.formato == FormatoExportacao::Mbox ? exportar_mbox(contexto, pasta, destino, usados)
                                                      : exportar_eml(contexto, pasta, destino, usados);
}

}  // namespace

Resultado exportar_pasta(ExportacaoPst& contexto, const pst::PastaLida& pasta, const std::filesystem::path& destino,
                         NomesUsados& usados) {
    const int fd = ::open(destino.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return nucleo::falha(nucleo::ultimo_erro());
    nucleo::Descritor diretorio{fd};
    return exportar_em(contexto, pasta, diretorio.fd(), usados);
}

}  // namespace correio::exportacao

/*
 * Turns message starts handed over in file order into index entries, marking each entry's problems
 * from the bytes it spans. Both closing methods end in acrescentar, which also keeps the totals,
 * and concluir derives the verdict from entries and totals, so it comes last. Order matters
 * between messages too, because a Message-ID is compared only with those of messages closed
 * earlier.
 */
#include "montagem.hpp"

#include "campos.hpp"
#include "linha.hpp"

#include <algorithm>
#include <span>

namespace correio::mbox {

namespace {

// The first test that holds decides, so one cut message among many repeats gives Parcial, not
// Reparavel. all_of is true on an empty list, so an index without entries is SemConteudo.
Situacao julgar(const IndiceMbox& indice) {
    const auto preambulo = [](const MensagemMbox& m) { return m.estado == ESTADO_PREAMBULO; };
    const auto& mensagens = indice.mensagens;
    if (std::all_of(mensagens.begin(), mensagens.end(), preambulo)) return Situacao::SemConteudo;
    const bool sem_cabecalho = std::any_of(mensagens.begin(), mensagens.end(), [](const MensagemMbox& m) {
        return m.tem_problema(PROBLEMA_SEM_CABECALHO);
    });
    if (indice.cortadas != 0 || indice.zeradas != 0 || std::any_of(mensagens.begin(), mensagens.end(), preambulo) ||
        sem_cabecalho) {
        return Situacao::Parcial;
    }
    if (indice.separadores_falsos != 0 || indice.sem_separador != 0 || indice.repetidas != 0) {
        return Situacao::Reparavel;
    }
    return Situacao::Integro;
}

}  // namespace

void Montagem::fechar_preambulo(uint64_t fim, uint64_t nulos, bool sem_mensagens) {
    // A file of text or noise is no mailbox with one broken message in it:
    // its verdict, counts and findings all say that it holds no mail.
    if (sem_mensagens || so_espacos_e_nulos(dados_.substr(0, static_cast<size_t>(fim)))) {
        // These bytes enter the total with no entry to carry them, so zeradas does not rise and
        // they alone cannot make the verdict Parcial.
        indice_.bytes_nulos += nulos;
        return;
    }
    MensagemMbox texto;
    texto.problemas.marcar(PROBLEMA_SEM_CABECALHO);
    if (nulos != 0) texto.problemas.marcar(PROBLEMA_NULOS);
    texto.inicio = 0;
    texto.fim = fim;
    texto.estado = ESTADO_PREAMBULO;
    acrescentar(texto, nulos);
}

void Montagem::fechar(const InicioMensagem& inicio, uint64_t fim, bool ultima) {
    MensagemMbox mensagem;
    mensagem.tem_separador = inicio.tem_separador;
    mensagem.inicio_separador = inicio.inicio_separador;
    mensagem.inicio = inicio.inicio;
    mensagem.fim = fim;
    mensagem.estado = inicio.estado;
    if (inicio.nulos != 0) mensagem.problemas.marcar(PROBLEMA_NULOS);
    const bool aberta = inicio.multipart && !inicio.fechado;
    // An earlier message ends where a line starts, so only the last can lack its final LF. Testing
    // for an empty text first keeps fim - 1 from landing before the message.
    const bool termina_no_meio = ultima && (fim == inicio.inicio || dados_[static_cast<size_t>(fim - 1)] != '\n');
    if (aberta || termina_no_meio) mensagem.problemas.marcar(PROBLEMA_CORTADA);
    if (!e_cabecalho_em(dados_, inicio.inicio)) mensagem.problemas.marcar(PROBLEMA_SEM_CABECALHO);
    // An empty Message-ID names nothing, so it is never taken for a repeat.
    const auto message_id = message_id_da_janela(janela_de_cabecalho(dados_, mensagem));
    // repetida also remembers a new ID under the position mensagens.size(), so it must run before
    // acrescentar pushes this message there.
    if (message_id && !message_id->empty() &&
        repetidas_.repetida(*message_id, std::span<const MensagemMbox>(indice_.mensagens))) {
        mensagem.problemas.marcar(PROBLEMA_REPETIDA);
    }
    acrescentar(mensagem, inicio.nulos);
}

// Each mark adds 0 or 1, so a message with many NUL bytes raises zeradas once, while bytes_nulos
// takes them all.
void Montagem::acrescentar(const MensagemMbox& mensagem, uint64_t nulos) {
    indice_.mensagens.push_back(mensagem);
    indice_.bytes_nulos += nulos;
    indice_.cortadas += mensagem.tem_problema(PROBLEMA_CORTADA);
    indice_.zeradas += mensagem.tem_problema(PROBLEMA_NULOS);
    indice_.repetidas += mensagem.tem_problema(PROBLEMA_REPETIDA);
    indice_.sem_separador += mensagem.estado == ESTADO_FAREJADA;
}

IndiceMbox Montagem::concluir(uint64_t separadores_falsos) && {
    indice_.tamanho = dados_.size();
    indice_.separadores_falsos = separadores_falsos;
    const size_t lf = dados_.find('\n');
    // The first line break speaks for the whole file: "a\r\nb\n" gives true. The lf > 0 test
    // protects the index when the data begins with LF.
    indice_.crlf = lf != std::string_view::npos && lf > 0 && dados_[lf - 1] == '\r';
    indice_.situacao = julgar(indice_);
    return std::move(indice_);
}

}  // namespace correio::mbox

/*
 * Turns task results into the Json the page receives, and reads the one value that comes the other
 * way, the output format. Larger writers are built from smaller ones: escrever_diagnostico calls
 * escrever_exame, which calls escrever_pastas. Free text such as subjects and paths goes through
 * `texto`, while numbers and flags are stored as they are. The keys and the words for enum values
 * are what the page sees, so a change here must be matched there.
 */
#include "app/registros_json.hpp"

#include "app/argumentos.hpp"

namespace app {

namespace tarefa = correio::tarefa;

namespace {

Json texto(const std::string& valor) { return utf8_valido(valor); }

Json textos(const std::vector<std::string>& valores) {
    // Made an array from the start, so no values gives [] and not null.
    Json lista = Json::array();
    for (const std::string& valor : valores) lista.push_back(texto(valor));
    return lista;
}

Json escrever_pasta(const tarefa::Pasta& pasta) {
    Json j = Json::object();
    j["id"] = texto(pasta.id);
    j["nome"] = texto(pasta.nome);
    j["mensagens"] = pasta.mensagens;
    j["total"] = pasta.total;
    // escrever_pastas calls back into this function, so the Json nests as deep as the folder tree.
    // A folder without children gets an empty list, which ends the recursion.
    j["filhas"] = escrever_pastas(pasta.filhas);
    return j;
}

}  // namespace

// Whatever is not Mbox is written as "pst", so a further type would need its own case.
std::string_view texto_do_tipo(tarefa::TipoCaixa tipo) { return tipo == tarefa::TipoCaixa::Mbox ? "mbox" : "pst"; }

// Without a default label, a compiler can warn about a Situacao that has no case. Until it gets
// one, such a value is written as "sem_conteudo" by the final return.
std::string_view texto_da_situacao_json(tarefa::Situacao situacao) {
    switch (situacao) {
        case tarefa::Situacao::Integro: return "integro";
        case tarefa::Situacao::Reparavel: return "reparavel";
        case tarefa::Situacao::Parcial: return "parcial";
        case tarefa::Situacao::SemConteudo: break;
    }
    return "sem_conteudo";
}

// Used for events sent live and for those listed in a result, so the page can read both in the
// same way.
Json escrever_evento(const nucleo::Evento& evento) { return nucleo::evento_para_json(evento); }

Json escrever_eventos(const std::vector<nucleo::Evento>& eventos) {
    Json lista = Json::array();
    for (const nucleo::Evento& evento : eventos) lista.push_back(escrever_evento(evento));
    return lista;
}

Json escrever_pastas(const std::vector<tarefa::Pasta>& pastas) {
    Json lista = Json::array();
    for (const tarefa::Pasta& pasta : pastas) lista.push_back(escrever_pasta(pasta));
    return lista;
}

// The type and state go out as words, not enum numbers, so reordering the enums does not change
// what the page gets.
Json escrever_exame(const tarefa::Exame& exame) {
    Json j = Json::object();
    j["tipo"] = std::string(texto_do_tipo(exame.tipo));
    j["descricao"] = texto(exame.descricao);
    j["tamanho"] = exame.tamanho;
    j["estado"] = std::string(texto_da_situacao_json(exame.estado));
    j["resumo"] = texto(exame.resumo);
    j["achados"] = textos(exame.achados);
    j["pastas"] = escrever_pastas(exame.pastas);
    j["mensagens"] = exame.mensagens;
    j["danificadas"] = exame.danificadas;
    j["ilegiveis"] = exame.ilegiveis;
    return j;
}

Json escrever_diagnostico(const tarefa::ResultadoDiagnostico& resultado) {
    Json j = Json::object();
    j["exame"] = escrever_exame(resultado.exame);
    j["eventos"] = escrever_eventos(resultado.eventos);
    return j;
}

// Keeps the order of the input and gives an empty array when there are no messages. `anexos` is
// stored here as the summary holds it, whereas escrever_mensagem writes a list of strings under
// the same key.
Json escrever_resumos(const std::vector<tarefa::ResumoMensagem>& resumos) {
    Json lista = Json::array();
    for (const tarefa::ResumoMensagem& r : resumos) {
        Json j = Json::object();
        j["id"] = r.id;
        j["assunto"] = texto(r.assunto);
        j["de"] = texto(r.de);
        j["data"] = texto(r.data);
        j["anexos"] = r.anexos;
        j["danificada"] = r.danificada;
        lista.push_back(std::move(j));
    }
    return lista;
}

Json escrever_mensagem(const tarefa::Mensagem& mensagem) {
    Json j = Json::object();
    j["assunto"] = texto(mensagem.assunto);
    j["de"] = texto(mensagem.de);
    j["para"] = texto(mensagem.para);
    j["data"] = texto(mensagem.data);
    j["texto"] = texto(mensagem.texto);
    j["anexos"] = textos(mensagem.anexos);
    j["danificada"] = mensagem.danificada;
    return j;
}

// The counts go out as they are; no percentage is worked out here.
Json escrever_progresso(const tarefa::Progresso& progresso) {
    Json j = Json::object();
    j["fase"] = std::string(progresso.fase);
    j["feitos"] = progresso.feitos;
    j["total"] = progresso.total;
    return j;
}

// No key is left out when its value is empty, so the page can count on finding `relatorio` or
// `eventos` in each result.
Json escrever_resultado_salvar(const tarefa::ResultadoSalvar& resultado) {
    Json j = Json::object();
    j["destinos"] = textos(resultado.destinos);
    j["pasta"] = texto(resultado.pasta);
    j["relatorio"] = texto(resultado.relatorio);
    j["salvas"] = resultado.salvas;
    j["danificadas"] = resultado.danificadas;
    j["ilegiveis"] = resultado.ilegiveis;
    j["original_intacto"] = resultado.original_intacto;
    j["eventos"] = escrever_eventos(resultado.eventos);
    return j;
}

// Accepts "pst" or {"pst": null}, and likewise for the other two formats; names must match
// exactly, in lower case. The errors name neither command nor argument, which `salvar` adds.
Resultado<FormatoSaida> ler_formato_saida(const Json& valor) {
    const auto variante = [](const std::string& nome) -> Resultado<FormatoSaida> {
        if (nome == "pst") return FormatoSaida::Pst;
        if (nome == "mbox") return FormatoSaida::Mbox;
        if (nome == "eml") return FormatoSaida::Eml;
        return falha("unknown variant `" + nome + "`, expected one of `pst`, `mbox`, `eml`");
    };
    if (valor.is_string()) return variante(valor.get<std::string>());
    if (valor.is_object()) {
        // Refuses an empty map as well as one with several keys, so the iterator below has an
        // element to point at.
        if (valor.size() != 1) return falha(std::string("invalid value: map, expected map with a single key"));
        const auto item = valor.items().begin();
        // The key is judged before its value: {"doc": 1} reports the unknown variant, while
        // {"pst": 1} gets as far as the complaint about the value.
        auto formato = variante(item.key());
        if (!formato) return formato;
        if (!item.value().is_null()) {
            return falha("invalid type: " + descrever_valor(item.value()) + ", expected unit");
        }
        return formato;
    }
    return falha("invalid type: " + descrever_valor(valor) + ", expected string or map");
}

}  // namespace app

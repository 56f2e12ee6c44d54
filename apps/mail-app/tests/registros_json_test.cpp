/*
 * Pins the exact JSON text of job records and the way events carry it to an emitter. Comparing
 * compact text instead of parsed values also fixes key order, number format and whether an absent
 * field is left out. The last test joins the two halves: a journal's listener sends each entry
 * through a recording emitter, and the recorded text must equal the entry serialized directly.
 */
#include <app/emissor.hpp>
#include <app/registros_json.hpp>

#include <gtest/gtest.h>

namespace {

using app::Json;
using app::json_compacto;

// An absent `tecnico` drops its key instead of writing null; once set, it comes last.
TEST(RegistrosJson, EventoSemTecnicoNaoLevaAChave) {
    nucleo::Evento evento{"2026-01-02 03:04:05", nucleo::Nivel::Aviso, "leitura", "m", std::nullopt};
    EXPECT_EQ(json_compacto(app::escrever_evento(evento)),
              R"({"hora":"2026-01-02 03:04:05","nivel":"aviso","etapa":"leitura","mensagem":"m"})");
    evento.tecnico = "t";
    evento.nivel = nucleo::Nivel::Ok;
    EXPECT_EQ(json_compacto(app::escrever_evento(evento)),
              R"({"hora":"2026-01-02 03:04:05","nivel":"ok","etapa":"leitura","mensagem":"m","tecnico":"t"})");
}

// Quotes, backslashes and control characters below 0x20 are escaped, while 0x7F, the slash and
// non-ASCII letters go out raw.
TEST(RegistrosJson, EscapesEUtf8) {
    correio::tarefa::Mensagem m;
    m.assunto = "a\"b\\c\nd\te\x01/\x7F ção 日本 عربي";
    // Bytes of a damaged mailbox: a lone continuation, a cut sequence, an overlong form.
    m.de = std::string("x\x80y\xE2\x82z\xC0\xAF", 8);
    m.danificada = true;
    // Replacement is counted per broken sequence, not per byte: the lone 0x80 gives one U+FFFD,
    // the cut pair E2 82 gives one, and C0 AF gives two because neither byte can begin or continue
    // a valid character.
    EXPECT_EQ(json_compacto(app::escrever_mensagem(m)),
              "{\"assunto\":\"a\\\"b\\\\c\\nd\\te\\u0001/\x7F ção 日本 عربي\","
              "\"de\":\"x\xEF\xBF\xBDy\xEF\xBF\xBDz\xEF\xBF\xBD\xEF\xBF\xBD\","
              "\"para\":\"\",\"data\":\"\",\"texto\":\"\",\"anexos\":[],\"danificada\":true}");
}

TEST(RegistrosJson, ExameComContagensGrandesEListasVazias) {
    correio::tarefa::Exame exame;
    exame.tipo = correio::tarefa::TipoCaixa::Mbox;
    exame.estado = correio::tarefa::Situacao::SemConteudo;
    // The largest unsigned 64-bit value fits neither a signed integer nor a double exactly, so it
    // shows that the size stays unsigned all the way to the text.
    exame.tamanho = UINT64_MAX;
    // 4294967296 is 2^32, one more than 32 bits can hold; a narrowed count would come out as 0.
    exame.pastas.push_back({"", "Mensagens", 4294967296ull, 4294967296ull, {}});
    EXPECT_EQ(json_compacto(app::escrever_exame(exame)),
              R"({"tipo":"mbox","descricao":"","tamanho":18446744073709551615,"estado":"sem_conteudo","resumo":"",)"
              R"("achados":[],"pastas":[{"id":"","nome":"Mensagens","mensagens":4294967296,"total":4294967296,"filhas":[]}],)"
              R"("mensagens":0,"danificadas":0,"ilegiveis":0})");
    EXPECT_EQ(json_compacto(app::escrever_resumos({})), "[]");
    EXPECT_EQ(json_compacto(app::escrever_progresso({correio::tarefa::FASE_SALVAR, 120, 4000})),
              R"({"fase":"salvar","feitos":120,"total":4000})");
}

// A format is either a bare name or an object with that name as its single key and null as its
// value. The number of keys is checked before the names, so two valid names still fail as a map.
// Names are case-sensitive, and a value other than null is reported only after the name is
// accepted.
TEST(RegistrosJson, FormatoSaida) {
    const struct {
        const char* json;
        std::optional<app::FormatoSaida> formato;
        const char* erro;
    } casos[] = {
        {R"("pst")", app::FormatoSaida::Pst, ""},
        {R"("mbox")", app::FormatoSaida::Mbox, ""},
        {R"({"eml":null})", app::FormatoSaida::Eml, ""},
        {R"("PST")", std::nullopt, "unknown variant `PST`, expected one of `pst`, `mbox`, `eml`"},
        {R"({"EML":null})", std::nullopt, "unknown variant `EML`, expected one of `pst`, `mbox`, `eml`"},
        {R"({"eml":1})", std::nullopt, "invalid type: integer `1`, expected unit"},
        {R"({"eml":null,"pst":null})", std::nullopt, "invalid value: map, expected map with a single key"},
        {R"({})", std::nullopt, "invalid value: map, expected map with a single key"},
        {R"(null)", std::nullopt, "invalid type: null, expected string or map"},
        {R"(["eml"])", std::nullopt, "invalid type: sequence, expected string or map"},
        {R"(-2)", std::nullopt, "invalid type: integer `-2`, expected string or map"},
    };
    for (const auto& caso : casos) {
        const auto lido = app::ler_formato_saida(Json::parse(caso.json));
        // A row without a format expects a failure, and only then is its `erro` text compared.
        if (caso.formato) {
            ASSERT_TRUE(lido.ok()) << caso.json;
            EXPECT_EQ(*lido, *caso.formato) << caso.json;
        } else {
            ASSERT_FALSE(lido.ok()) << caso.json;
            EXPECT_EQ(lido.erro(), caso.erro) << caso.json;
        }
    }
}

}  // namespace

namespace {

class Gravador : public app::Emissor {
public:
    bool emitir(std::string_view nome, const Json& carga) override {
        // The name is copied because a view may not outlive the call, and the payload is kept as
        // text ready for exact comparison.
        eventos.emplace_back(std::string(nome), json_compacto(carga));
        return false;  // a failed sending changes nothing for the job
    }
    std::vector<std::pair<std::string, std::string>> eventos;
};

// A journal whose callback sends each entry: one event per entry, in order,
// each sent before the entry joins the journal.
TEST(Emissor, DiarioPorEntradaNaOrdem) {
    // The listener shares ownership of the recorder but holds the journal by reference, so it must
    // not be called after the journal is gone.
    auto gravador = std::make_shared<Gravador>();
    nucleo::Diario diario;
    diario.ouvinte = [gravador, &diario](const nucleo::Evento& evento) {
        // Both lists have the same length when the listener runs, 0 and 0 for the first entry,
        // then 1 and 1, because neither has taken the new entry yet.
        EXPECT_EQ(gravador->eventos.size(), diario.eventos.size());
        app::emitir_diario(*gravador, evento);
    };
    nucleo::registrar(diario, nucleo::Nivel::Info, "início", "um");
    nucleo::registrar(diario, nucleo::Nivel::Erro, "fim", "", "detalhe");
    // Both lists are indexed below, so a missing event must stop the test here.
    ASSERT_EQ(gravador->eventos.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(gravador->eventos[i].first, "diario");
        EXPECT_EQ(gravador->eventos[i].second, json_compacto(app::escrever_evento(diario.eventos[i])));
    }
    EXPECT_EQ(gravador->eventos[0].second.find("tecnico"), std::string::npos);
    // The emitter's false is handed back to the caller, yet the event is still recorded, as the
    // recorder stores it before answering.
    EXPECT_FALSE(app::emitir_progresso(*gravador, {correio::tarefa::FASE_SALVAR, 4294967296ull, 4294967296ull}));
    EXPECT_EQ(gravador->eventos.back().second, R"({"fase":"salvar","feitos":4294967296,"total":4294967296})");
}

}  // namespace

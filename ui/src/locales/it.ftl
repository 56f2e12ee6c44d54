# Testi delle schermate di Quorix Mail Repair, italiano.
# Stessi id, nello stesso ordine e con le stesse variabili del catalogo
# di riferimento pt-BR.

## Comune

voltar = Indietro
so-leitura = Sola lettura
passo = Passo { $n } di 4
passo-nome = Passo { $n } di 4 · { $nome }
pasta-reparados = Riparati

## Barra del titolo

tb-original = Originale protetto
tb-tema = Passa dal tema chiaro a quello scuro
tb-idioma = Lingua
tb-minimizar = Riduci a icona
tb-maximizar = Ingrandisci o ripristina
tb-fechar = Chiudi

## Verdetto

estado-integro-chip = Integra
estado-integro-titulo = La casella è integra
estado-reparavel-chip = Riparabile
estado-reparavel-titulo = Si possono salvare tutti i messaggi
estado-parcial-chip = Recupero parziale
estado-parcial-titulo = La casella si può salvare, con alcuni messaggi incompleti
estado-sem-conteudo-chip = Nessun messaggio
estado-sem-conteudo-titulo = Non abbiamo trovato messaggi in questo file

## Passi (barra laterale)

trilho-titulo = Passi
tela-caixa = Casella
tela-diagnostico = Diagnosi
tela-salvar = Salva
tela-relatorio = Resoconto
trilho-lendo = Lettura della casella…
trilho-nao-leu = Impossibile leggere
trilho-andamento = Salvataggio…
trilho-concluido = Salvata
trilho-falhou = Non salvata
trilho-escolha = Scegli il formato
trilho-original-dica = Il file originale viene solo letto, mai modificato.
trilho-original = Originale
trilho-nunca-alterado = Mai modificato
modo = Modalità
modo-guiado = Guidata
modo-tecnico = Tecnica
sobre-versao = Versione { $versao }

## 1. Casella

caixa-titulo = Scegli la casella di posta
caixa-lead = Apri il file PST, OST o MBOX che dà problemi. Lo esamineremo senza cambiarvi nulla.
caixa-arraste = Trascina qui il file della casella
caixa-arraste-outra = Trascina un altro file per sostituirlo
caixa-formatos = PST, OST o MBOX, di qualsiasi dimensione
caixa-escolher = Scegli file
caixa-tipo-ost = Casella offline di Outlook (OST)
caixa-tipo-pst = File di dati di Outlook (PST)
caixa-tipo-mbox = Casella MBOX
caixa-tirar = Togli { $nome }
promessa-intacto = L'originale resta intatto
promessa-intacto-texto = Il file viene solo letto; il risultato va in una cartella nuova.
promessa-previa = Guarda prima di salvare
promessa-previa-texto = Sfoglia le cartelle e leggi i messaggi recuperati.
promessa-local = Tutto sul tuo computer
promessa-local-texto = Niente viene inviato su Internet.
caixa-onde = Di solito Outlook tiene le caselle in Documenti › File di Outlook, oppure in AppData › Local › Microsoft › Outlook.
caixa-pronta = File scelto. L'originale non verrà modificato.
caixa-escolha = Scegli un file per iniziare.
caixa-examinar = Esamina la casella

## 2. Diagnosi

diag-examinando = Esame della casella…
diag-nao-leu = Impossibile leggere questa casella
diag-lead = Controlliamo ogni messaggio e ogni cartella. In questo passo non si scrive nulla.
diag-trocar = Cambia file
diag-nada-gravado = Finora non è stato scritto nulla.
diag-salvar-converter = Salva o converti
diag-escolher = Scegli come salvare
diag-conferindo = Controllo di { $feitos } su { $total ->
    [one] { $total } messaggio
   *[other] { $total } messaggi
}
diag-indices = Lettura degli indici del file…
diag-varrendo = Lettura dei messaggi della casella…
diag-demora = Le caselle grandi possono richiedere alcuni minuti.
diag-pastas = Cartelle
diag-pastas-h = con messaggi
diag-mensagens = Messaggi
diag-mensagens-h = trovati nella casella
diag-incompletas = Incompleti
diag-incompletas-h = tornano con parti mancanti
diag-ilegiveis = Illeggibili
diag-ilegiveis-h = non si possono più leggere
diag-integra-dica = La casella non ha bisogno di riparazioni, ma puoi salvarne una copia o convertirla in un altro formato.
resumo-sem-conteudo = In questo file non ci sono messaggi di posta da salvare.
resumo-integro = { $n ->
    [one] { $n } messaggio in perfetto stato.
   *[other] { $n } messaggi in perfetto stato.
}
resumo-reparavel = { $n ->
    [one] { $n } messaggio trovato, integro dopo la riparazione.
   *[other] { $n } messaggi trovati, tutti integri dopo la riparazione.
}
resumo-parcial = { $n ->
    [one] { $n } messaggio trovato
   *[other] { $n } messaggi trovati
}; { $ruins ->
    [one] { $ruins } torna incompleto o non si può più leggere
   *[other] { $ruins } tornano incompleti o non si possono più leggere
}.

## Anteprima

previa-titulo = Anteprima
previa-dica = Guarda cosa verrà salvato. Niente qui modifica il file.
previa-pastas = Cartelle
previa-mensagens = Messaggi
previa-sem-remetente = (nessun mittente)
previa-sem-assunto = (nessun oggetto)
previa-sem-nome = (senza nome)
previa-sem-texto = (messaggio senza testo)
previa-mais = Mostra altri ({ $n } rimanenti)
previa-so-subpastas = Questa cartella contiene solo sottocartelle.
previa-escolha = Scegli un messaggio da leggere.
previa-ilegivel = Impossibile leggere questo messaggio.
previa-de = Da
previa-para = A
previa-data = Data
previa-danificada = Questo messaggio è danneggiato: alcune parti potrebbero mancare.

## 3. Salva

fmt-pst = Nuovo file PST
fmt-pst-texto = Un nuovo PST Unicode, che Outlook apre direttamente.
fmt-mbox = MBOX
fmt-mbox-texto = Un file per cartella, per Thunderbird, Apple Mail e altri.
fmt-eml = Messaggi EML
fmt-eml-texto = Un file per messaggio, che qualsiasi programma di posta apre.
salvar-titulo = Come vuoi salvarla?
salvar-lead = Il risultato va nella cartella { $pasta }, accanto all'originale. Nulla viene sovrascritto.
salvar-formato = Formato
salvar-recomendado = Consigliato
salvar-mbox-pst = Una casella MBOX non può diventare un PST: scegli MBOX o EML.
dividir-titulo = Dividi il PST
dividir-dica = I file più piccoli si aprono più in fretta in Outlook.
dividir = Divisione
dividir-nao = Un solo file
dividir-ano = Uno per anno
dividir-tamanho = Per dimensione
dividir-gb = Dimensione massima di ogni parte, in GB
dividir-minimo = Ogni parte deve essere di almeno 0,1 GB.
salvar-protegido = L'originale resta protetto.
salvar-como = Salva come { $formato }

## Salvataggio

tarefa-inicio = Controllare l'originale
tarefa-gravacao = Scrivere i messaggi
tarefa-fim = Controllare e concludere
licao-inicio = Prima, un'impronta digitale
licao-gravacao = Messaggio per messaggio
licao-fim = Il controllo finale
licao-trabalhando = Al lavoro
licao-preparando = Preparazione
licao-abrindo = Apertura della casella per iniziare la scrittura.
licao-titulo = Nel frattempo
salvando-pronto = Fatto!
salvando-falhou = Impossibile salvare
salvando-como = Salvataggio come { $formato }
salvando-gravadas = { $n ->
    [one] { $n } messaggio scritto finora.
   *[other] { $n } messaggi scritti finora.
}
salvando-preparando = Preparazione del salvataggio…
salvando-demora = Può richiedere alcuni minuti. Non chiudere la finestra.
salvando-ver = Vedi il resoconto

## Fasi del registro (modalità tecnica)

etapa-inicio = inizio
etapa-leitura = lettura
etapa-gravacao = scrittura
etapa-fim = fine

## 4. Resoconto

rel-pronto = Casella salvata
rel-pronto-texto = Si trovano nella cartella { $pasta }, accanto all'originale.
rel-falhou = La casella non è stata salvata
rel-falhou-texto = L'originale è rimasto com'era. Il motivo è qui sotto.
rel-salvas = Salvati
rel-salvas-h = messaggi scritti
rel-incompletas = Incompleti
rel-incompletas-h = scritti con parti mancanti
rel-original = Originale
rel-intacto = Intatto
rel-atencao = Attenzione
rel-sha = verificato con SHA-256
rel-relatorio = Resoconto
rel-salvo = salvato
rel-mostrar = Mostra
rel-abrir = Apri
rel-verificacao = Verifica
rel-verificacao-ok = L'originale non è cambiato.
rel-verificacao-ver = L'originale è cambiato durante il lavoro: controlla il file.
rel-versao = Versione
rel-outlook = Per aprirlo in Outlook: File › Apri ed esporta › Apri file di dati di Outlook, e scegli il PST nella cartella { $pasta }.
rel-outra = Ripara un'altra casella
rel-abrir-pasta = Apri la cartella { $pasta }
rel-nao-abriu = Impossibile aprire { $caminho }.

## Finestra dei file

dialogo-titulo = Scegli la casella di posta
dialogo-caixas = Caselle di posta
dialogo-todos = Tutti i file

## Dati di esempio (solo per vedere la pagina fuori dal programma)

amostra-caminho = C:\Users\ana\Documenti\File di Outlook\ana.pst
amostra-tamanho = 2,4 GB
amostra-descricao = File di dati di Outlook (PST Unicode)
amostra-achado = 3 messaggi hanno allegati che non si sono potuti leggere per intero.
amostra-raiz = Casella di Ana
amostra-entrada = Posta in arrivo
amostra-enviados = Posta inviata
amostra-projetos = Progetti
amostra-arquivo = Archivio
amostra-pessoa-1 = Beatrice Rossi
amostra-pessoa-2 = Carlo Bianchi
amostra-pessoa-3 = Daniela Greco
amostra-assunto-1 = Proposta rivista per il cliente
amostra-assunto-2 = Riunione di giovedì
amostra-assunto-3 = Foto del viaggio
amostra-assunto-4 = Resoconto mensile delle vendite
amostra-corpo = Ciao Ana,{"\u000A"}{"\u000A"}ecco la versione rivista della proposta. Ho spostato le scadenze della seconda fase e aggiunto il budget della formazione.{"\u000A"}{"\u000A"}Un abbraccio,{"\u000A"}Beatrice
amostra-anexo-1 = proposta-v3.pdf
amostra-anexo-2 = budget.xlsx
amostra-diario-inicio = Impronta digitale dell'originale presa.
amostra-diario-gravacao = Scrittura dei messaggi nella nuova cartella.
amostra-diario-fim = L'originale è stato verificato di nuovo: non è cambiato.

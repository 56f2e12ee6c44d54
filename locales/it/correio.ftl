### Mensagens do motor de correio: diagnóstico, gravação, relatório e erros.

## Etapas do diário

correio-etapa-leitura = lettura
correio-etapa-gravacao = scrittura

## Situação e tipo da caixa

correio-estado-integro = integra: niente da correggere
correio-estado-reparavel = danneggiata, ma tutti i messaggi tornano interi
correio-estado-parcial = danneggiata: alcuni messaggi tornano incompleti
correio-estado-sem-conteudo = nessun messaggio trovato
correio-situacao = Stato: { $estado }.
correio-tipo-pst = PST (Unicode)
correio-tipo-pst-ansi = PST vecchio (ANSI, Outlook 97–2002)
correio-tipo-ost = OST (cache di Outlook/Exchange)
correio-tipo-mbox = Casella MBOX

## Nomes de pastas, arquivos e itens

correio-pasta-recuperados = Elementi recuperati
correio-pasta-raiz = (radice del file)
correio-pasta-mensagens = Messaggi
correio-pasta-sem-nome = Cartella
correio-sem-assunto = senza oggetto
correio-anexo = allegato
correio-caixa = casella

## Diagnóstico de PST e OST

correio-pst-resumo = { $descricao }, { $tamanho }: { $pastas ->
    [one] { $pastas } cartella
   *[other] { $pastas } cartelle
} e { $mensagens ->
    [one] { $mensagens } messaggio
   *[other] { $mensagens } messaggi
}.
correio-pst-nome-caixa = nome della casella: { $nome }
correio-pst-cabecalho = L'intestazione del file è rovinata; il formato è stato ricavato dal contenuto.
correio-pst-cortado = Il file è troncato (copia o download interrotto); quello che c'era alla fine è andato perso.
correio-pst-indices = Gli indici interni erano danneggiati; i messaggi sono stati trovati scorrendo tutto il file.
correio-pst-nomes-achados = La mappa dei nomi delle proprietà mancava dall'indice; è stata trovata tra i blocchi del file.
correio-pst-achadas = Cartelle e messaggi spariti dagli elenchi e ritrovati: { $pastas } e { $mensagens }.
correio-pst-sem-pasta = Messaggi che hanno perso la cartella (vanno in "{ $pasta }"): { $n }.
correio-pst-danificadas = Messaggi con parti danneggiate (tornano incompleti): { $n }.
correio-pst-ilegiveis = Messaggi che non si possono più leggere: { $n }.
correio-pst-ost = Un OST è la copia locale di un account Exchange o Outlook.com; il nuovo PST si apre in qualsiasi Outlook, senza l'account.
correio-pst-senha = La casella aveva una password di Outlook; il nuovo PST esce senza password.

## Diagnóstico de MBOX

correio-mbox-resumo = Casella MBOX, { $tamanho }: { $mensagens ->
    [one] { $mensagens } messaggio
   *[other] { $mensagens } messaggi
} ({ $inteiras ->
    [one] { $inteiras } intero
   *[other] { $inteiras } interi
}).
correio-mbox-sem-separador = Messaggi che hanno perso la riga che separa un messaggio dall'altro: { $n }.
correio-mbox-separador-falso = Messaggi spezzati in due da una riga "From " nel corpo: { $n }.
correio-mbox-zerado = Messaggi con tratti azzerati sul disco: { $n }.
correio-mbox-cortadas = Messaggi troncati alla fine: { $n }.
correio-mbox-repetidas = Messaggi ripetuti: { $n }.

## Gravação

correio-conferindo = Verifica dell'impronta digitale dell'originale (SHA-256) prima di iniziare.
correio-original-aberto = Originale aperto in sola lettura. Impronta digitale salvata (SHA-256 { $hash }…).
correio-original-igual = L'originale è rimasto esattamente uguale (SHA-256 verificato).
correio-gravando-pst = Scrittura del nuovo PST.
correio-dividido = Risultato diviso in { $n } file PST.
correio-convertendo = Conversione dei messaggi in { $formato }.
correio-fragmentos = Frammenti sciolti, senza intestazione di e-mail, lasciati fuori: { $n }.
correio-salvas = Messaggi salvati: { $n }.
correio-incompletas = Usciti incompleti (parti perse nell'originale): { $n }.
correio-ilegiveis = Messaggi che non si potevano più leggere: { $n }.
correio-sistema = Elementi interni di Outlook (cartelle di sistema) non copiati, perché Outlook li ricrea da solo: { $n }.
correio-rotulo-reparado = { $base } (riparato)
correio-rotulo-sem-data = { $base } (senza data)
correio-rotulo-parte = { $base } (parte { $parte })
correio-dividir-ano = anno

## Relatório

correio-rel-titulo = QUORIX MAIL REPAIR - RAPPORTO
correio-rel-original = Originale:
correio-rel-tamanho = Dimensione:
correio-rel-resultado = Risultato:
correio-rel-passos = PASSO DOPO PASSO
correio-rel-nome = { $nome } - rapporto

## Erros de comandos e tarefas

correio-erro-sem-pst = Non ho trovato niente di PST o OST in questo file.
correio-erro-ler = Non sono riuscito a leggere il file: { $erro }
correio-erro-pasta = Scegli il file della casella (.pst, .ost o .mbox), non una cartella.
correio-erro-nenhuma-aberta = Nessuna casella aperta.
correio-erro-mensagem = Questo messaggio non si può più leggere.
correio-erro-sem-mensagens = non ho trovato messaggi e-mail in questo file
correio-erro-mbox-pst = Da MBOX a PST non è ancora disponibile; salva come MBOX o EML
correio-erro-divisao = "{ $texto }" non è "{ $ano }" né una dimensione in GB
correio-erro-salvar = Impossibile salvare: { $erro }
correio-erro-relatorio = Non sono riuscito a scrivere il rapporto: { $erro }

correio-pst-alem-do-fim = Parti a cui gli indici puntano ancora, ma che si trovavano dopo il punto in cui il file è stato troncato e sono andate perse: { $n }.
correio-pst-indices-perdidos = Parti degli indici interni che non è stato possibile recuperare (i messaggi registrati lì potrebbero essere andati persi): { $n }.
correio-pst-perdidas = Cartelle e messaggi che gli elenchi mostrano ancora, ma che non sono più nel file (persi): { $pastas } e { $mensagens }.
correio-pst-nomes = La mappa dei nomi delle proprietà era danneggiata; i campi con nome (come categorie e dati di appuntamenti e contatti) potrebbero mancare nei messaggi.
correio-colunas-demais = Colonne degli elenchi dei destinatari oltre il limite di 255 del formato, tralasciate: { $n }.
correio-nomes-cheios = Proprietà con nome tralasciate perché la mappa dei nomi del nuovo PST è piena: { $n }.
correio-tipos-invalidos = Proprietà di tipo non valido (illeggibili nell'originale), tralasciate: { $n }.
correio-recusada = Un messaggio più grande di quanto il formato PST possa contenere, lasciato fuori.
correio-recusadas = Messaggi più grandi di quanto il formato PST possa contenere, lasciati fuori: { $n }.

## Salvataggio: cause di errore che l'utente può risolvere

correio-erro-pasta-sem-permissao = nessun permesso di scrittura nella cartella { $pasta }. Copia la casella in una tua cartella dove puoi scrivere (come Documenti) e apri quella copia.
correio-erro-pasta-so-leitura = la cartella { $pasta } è su un disco di sola lettura. Copia la casella in una tua cartella dove puoi scrivere (come Documenti) e apri quella copia.
correio-erro-disco-cheio = il disco della cartella { $pasta } è pieno. Libera spazio, oppure copia la casella su un disco con più spazio e apri quella copia.
correio-erro-pasta-sumiu = la cartella { $pasta } non esiste più (disco rimosso o cartella eliminata). Controlla il disco, oppure copia la casella in una tua cartella e apri quella copia.
correio-erro-caminho-longo = il percorso della cartella { $pasta } è troppo lungo. Copia la casella in una cartella dal percorso breve (come Documenti) e apri quella copia.
correio-erro-disco = il disco della cartella { $pasta } ha dato un errore in scrittura. Controlla il disco, oppure copia la casella su un altro disco e apri quella copia.
correio-erro-pasta-link = { $pasta } è un collegamento (link simbolico) a un altro posto, e il salvataggio non passa per i collegamenti. Elimina o rinomina quel collegamento, oppure copia la casella in un'altra cartella e apri quella copia.
correio-erro-sem-leitura = Nessun permesso di lettura per { $caminho }. Copia la casella in una tua cartella (come Documenti) e apri quella copia.
correio-original-encolheu = L'originale si è ridotto o è sparito durante il salvataggio (disco rimosso, rete caduta o un altro programma che lo modifica); nella cartella di uscita non è stato scritto nulla.
correio-rascunhos-recolhidos = Cartelle di lavoro lasciate da salvataggi interrotti, eliminate: { $n }.

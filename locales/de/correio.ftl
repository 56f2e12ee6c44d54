### Mensagens do motor de correio: diagnóstico, gravação, relatório e erros.

## Etapas do diário

correio-etapa-leitura = Lesen
correio-etapa-gravacao = Schreiben

## Situação e tipo da caixa

correio-estado-integro = intakt: nichts zu beheben
correio-estado-reparavel = beschädigt, aber alle Nachrichten kommen vollständig zurück
correio-estado-parcial = beschädigt: einige Nachrichten kommen unvollständig zurück
correio-estado-sem-conteudo = keine Nachrichten gefunden
correio-situacao = Zustand: { $estado }.
correio-tipo-pst = PST (Unicode)
correio-tipo-pst-ansi = Altes PST (ANSI, Outlook 97–2002)
correio-tipo-ost = OST (Outlook-/Exchange-Cache)
correio-tipo-mbox = MBOX-Postfach

## Nomes de pastas, arquivos e itens

correio-pasta-recuperados = Wiederhergestellte Elemente
correio-pasta-raiz = (Stamm der Datei)
correio-pasta-mensagens = Nachrichten
correio-pasta-sem-nome = Ordner
correio-sem-assunto = kein Betreff
correio-anexo = Anhang
correio-caixa = Postfach

## Diagnóstico de PST e OST

correio-pst-resumo = { $descricao }, { $tamanho }: { $pastas } Ordner und { $mensagens ->
    [one] { $mensagens } Nachricht
   *[other] { $mensagens } Nachrichten
}.
correio-pst-nome-caixa = Name des Postfachs: { $nome }
correio-pst-cabecalho = Der Dateikopf ist beschädigt; das Format wurde anhand des Inhalts erkannt.
correio-pst-cortado = Die Datei ist abgeschnitten (Kopie oder Download unterbrochen); was am Ende stand, ist verloren.
correio-pst-indices = Die internen Indizes waren beschädigt; die Nachrichten wurden durch Durchsuchen der ganzen Datei gefunden.
correio-pst-nomes-achados = Die Zuordnung der Eigenschaftsnamen fehlte im Index; sie wurde unter den Blöcken der Datei gefunden.
correio-pst-achadas = Ordner und Nachrichten, die aus den Listen verschwunden waren und wiedergefunden wurden: { $pastas } und { $mensagens }.
correio-pst-sem-pasta = Nachrichten, die ihren Ordner verloren haben (sie kommen nach „{ $pasta }“): { $n }.
correio-pst-danificadas = Nachrichten mit beschädigten Teilen (kommen unvollständig zurück): { $n }.
correio-pst-ilegiveis = Nachrichten, die nicht mehr gelesen werden können: { $n }.
correio-pst-ost = Eine OST ist die lokale Kopie eines Exchange- oder Outlook.com-Kontos; die neue PST öffnet sich in jedem Outlook, auch ohne das Konto.
correio-pst-senha = Das Postfach hatte ein Outlook-Kennwort; die neue PST hat kein Kennwort.

## Diagnóstico de MBOX

correio-mbox-resumo = MBOX-Postfach, { $tamanho }: { $mensagens ->
    [one] { $mensagens } Nachricht
   *[other] { $mensagens } Nachrichten
} ({ $inteiras } vollständig).
correio-mbox-sem-separador = Nachrichten, die die Zeile verloren haben, die eine Nachricht von der nächsten trennt: { $n }.
correio-mbox-separador-falso = Nachrichten, die durch eine Zeile "From " im Text in zwei Teile getrennt waren: { $n }.
correio-mbox-zerado = Nachrichten mit genullten Abschnitten auf der Festplatte: { $n }.
correio-mbox-cortadas = Nachrichten, die am Ende abgeschnitten sind: { $n }.
correio-mbox-repetidas = Nachrichten, die doppelt vorkommen: { $n }.

## Gravação

correio-conferindo = Der digitale Fingerabdruck des Originals (SHA-256) wird vor dem Start geprüft.
correio-original-aberto = Original nur zum Lesen geöffnet. Fingerabdruck gespeichert (SHA-256 { $hash }…).
correio-original-igual = Das Original ist genau gleich geblieben (SHA-256 geprüft).
correio-gravando-pst = Die neue PST wird geschrieben.
correio-dividido = Ergebnis auf { $n } PST-Dateien aufgeteilt.
correio-convertendo = Die Nachrichten werden in { $formato } umgewandelt.
correio-fragmentos = Lose Bruchstücke ohne E-Mail-Kopf, ausgelassen: { $n }.
correio-salvas = Gespeicherte Nachrichten: { $n }.
correio-incompletas = Unvollständig gespeichert (Teile im Original verloren): { $n }.
correio-ilegiveis = Nachrichten, die nicht mehr gelesen werden konnten: { $n }.
correio-sistema = Interne Outlook-Elemente (Systemordner) nicht kopiert, weil Outlook sie selbst neu anlegt: { $n }.
correio-rotulo-reparado = { $base } (repariert)
correio-rotulo-sem-data = { $base } (ohne Datum)
correio-rotulo-parte = { $base } (Teil { $parte })
correio-dividir-ano = Jahr

## Relatório

correio-rel-titulo = QUORIX MAIL REPAIR - BERICHT
correio-rel-original = Original:
correio-rel-tamanho = Größe:
correio-rel-resultado = Ergebnis:
correio-rel-passos = SCHRITT FÜR SCHRITT
correio-rel-nome = { $nome } - Bericht

## Erros de comandos e tarefas

correio-erro-sem-pst = In dieser Datei wurde nichts von einer PST oder OST gefunden.
correio-erro-ler = Die Datei konnte nicht gelesen werden: { $erro }
correio-erro-pasta = Wählen Sie die Postfachdatei (.pst, .ost oder .mbox), keinen Ordner.
correio-erro-nenhuma-aberta = Kein Postfach geöffnet.
correio-erro-mensagem = Diese Nachricht kann nicht mehr gelesen werden.
correio-erro-sem-mensagens = keine E-Mail-Nachrichten in dieser Datei gefunden
correio-erro-mbox-pst = MBOX zu PST ist noch nicht verfügbar; speichern Sie als MBOX oder EML
correio-erro-divisao = „{ $texto }“ ist weder „{ $ano }“ noch eine Größe in GB
correio-erro-salvar = Speichern nicht möglich: { $erro }
correio-erro-relatorio = Der Bericht konnte nicht geschrieben werden: { $erro }

correio-pst-alem-do-fim = Abschnitte, auf die die Indizes noch verweisen, die aber hinter dem abgeschnittenen Ende der Datei lagen und verloren sind: { $n }.
correio-pst-indices-perdidos = Teile der internen Indizes, die nicht wiederhergestellt werden konnten (darin verzeichnete Nachrichten können verloren sein): { $n }.
correio-pst-perdidas = Ordner und Nachrichten, die die Listen noch zeigen, die aber nicht mehr in der Datei sind (verloren): { $pastas } und { $mensagens }.
correio-pst-nomes = Die Tabelle der Eigenschaftsnamen war beschädigt; benannte Felder (etwa Kategorien sowie Termin- und Kontaktdaten) können in den Nachrichten fehlen.
correio-colunas-demais = Spalten der Empfängerlisten über der Formatgrenze von 255, ausgelassen: { $n }.
correio-nomes-cheios = Benannte Eigenschaften ausgelassen, weil die Namenstabelle der neuen PST voll ist: { $n }.
correio-tipos-invalidos = Eigenschaften mit ungültigem Typ (im Original unlesbar), ausgelassen: { $n }.
correio-recusada = Eine Nachricht, größer als das PST-Format fassen kann, wurde ausgelassen.
correio-recusadas = Nachrichten, größer als das PST-Format fassen kann, ausgelassen: { $n }.

## Speichern: Fehlerursachen, die der Benutzer beheben kann

correio-erro-pasta-sem-permissao = Keine Berechtigung, in den Ordner { $pasta } zu schreiben. Kopieren Sie das Postfach in einen eigenen Ordner mit Schreibrecht (etwa Dokumente) und öffnen Sie diese Kopie.
correio-erro-pasta-so-leitura = Der Ordner { $pasta } liegt auf einem schreibgeschützten Datenträger. Kopieren Sie das Postfach in einen eigenen Ordner mit Schreibrecht (etwa Dokumente) und öffnen Sie diese Kopie.
correio-erro-disco-cheio = Der Datenträger des Ordners { $pasta } ist voll. Schaffen Sie dort Platz, oder kopieren Sie das Postfach auf einen Datenträger mit mehr Platz und öffnen Sie diese Kopie.
correio-erro-pasta-sumiu = Der Ordner { $pasta } existiert nicht mehr (Datenträger entfernt oder Ordner gelöscht). Prüfen Sie den Datenträger, oder kopieren Sie das Postfach in einen eigenen Ordner und öffnen Sie diese Kopie.
correio-erro-caminho-longo = Der Pfad des Ordners { $pasta } ist zu lang. Kopieren Sie das Postfach in einen Ordner mit kurzem Pfad (etwa Dokumente) und öffnen Sie diese Kopie.
correio-erro-disco = Der Datenträger des Ordners { $pasta } meldete beim Schreiben einen Fehler. Prüfen Sie den Datenträger, oder kopieren Sie das Postfach auf einen anderen und öffnen Sie diese Kopie.
correio-erro-pasta-link = { $pasta } ist eine Verknüpfung (symbolischer Link) an einen anderen Ort, und das Speichern folgt keinen Verknüpfungen. Löschen oder benennen Sie diese Verknüpfung um, oder kopieren Sie das Postfach in einen anderen Ordner und öffnen Sie diese Kopie.
correio-erro-sem-leitura = Keine Berechtigung, { $caminho } zu lesen. Kopieren Sie das Postfach in einen eigenen Ordner (etwa Dokumente) und öffnen Sie diese Kopie.
correio-original-encolheu = Das Original ist während des Speicherns geschrumpft oder verschwunden (Datenträger entfernt, Netzwerk getrennt oder ein anderes Programm hat es geändert); im Ausgabeordner wurde nichts abgelegt.
correio-rascunhos-recolhidos = Arbeitsordner abgebrochener Speichervorgänge, gelöscht: { $n }.

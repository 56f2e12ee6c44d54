# Bildschirmtexte von Quorix Mail Repair, Deutsch.
# Dieselben IDs in derselben Reihenfolge und mit denselben Variablen wie
# der Referenzkatalog pt-BR.

## Allgemein

voltar = Zurück
so-leitura = Nur lesen
passo = Schritt { $n } von 4
passo-nome = Schritt { $n } von 4 · { $nome }
pasta-reparados = Repariert

## Titelleiste

tb-original = Original geschützt
tb-tema = Zwischen hellem und dunklem Design wechseln
tb-idioma = Sprache
tb-minimizar = Minimieren
tb-maximizar = Maximieren oder wiederherstellen
tb-fechar = Schließen

## Befund

estado-integro-chip = Intakt
estado-integro-titulo = Das Postfach ist intakt
estado-reparavel-chip = Reparierbar
estado-reparavel-titulo = Alle Nachrichten lassen sich speichern
estado-parcial-chip = Teilweise Wiederherstellung
estado-parcial-titulo = Das Postfach lässt sich speichern, einige Nachrichten sind unvollständig
estado-sem-conteudo-chip = Keine Nachrichten
estado-sem-conteudo-titulo = In dieser Datei wurden keine Nachrichten gefunden

## Schritte (Seitenleiste)

trilho-titulo = Schritte
tela-caixa = Postfach
tela-diagnostico = Diagnose
tela-salvar = Speichern
tela-relatorio = Bericht
trilho-lendo = Postfach wird gelesen…
trilho-nao-leu = Nicht lesbar
trilho-andamento = Wird gespeichert…
trilho-concluido = Gespeichert
trilho-falhou = Nicht gespeichert
trilho-escolha = Format wählen
trilho-original-dica = Die Originaldatei wird nur gelesen, nie verändert.
trilho-original = Original
trilho-nunca-alterado = Wird nie verändert
modo = Modus
modo-guiado = Geführt
modo-tecnico = Technisch
sobre-versao = Version { $versao }

## 1. Postfach

caixa-titulo = Wählen Sie das E-Mail-Postfach
caixa-lead = Öffnen Sie die PST-, OST- oder MBOX-Datei, die Probleme macht. Wir untersuchen sie, ohne etwas daran zu ändern.
caixa-arraste = Ziehen Sie die Postfachdatei hierher
caixa-arraste-outra = Ziehen Sie eine andere Datei hierher, um sie zu ersetzen
caixa-formatos = PST, OST oder MBOX, in jeder Größe
caixa-escolher = Datei wählen
caixa-tipo-ost = Offline-Postfach von Outlook (OST)
caixa-tipo-pst = Outlook-Datendatei (PST)
caixa-tipo-mbox = MBOX-Postfach
caixa-tirar = { $nome } entfernen
promessa-intacto = Das Original bleibt unversehrt
promessa-intacto-texto = Die Datei wird nur gelesen; das Ergebnis kommt in einen neuen Ordner.
promessa-previa = Vor dem Speichern ansehen
promessa-previa-texto = Blättern Sie durch die Ordner und lesen Sie die geretteten Nachrichten.
promessa-local = Alles auf Ihrem Computer
promessa-local-texto = Nichts wird über das Internet gesendet.
caixa-onde = Outlook legt Postfächer meist unter Dokumente › Outlook-Dateien oder unter AppData › Local › Microsoft › Outlook ab.
caixa-pronta = Datei gewählt. Das Original wird nicht verändert.
caixa-escolha = Wählen Sie eine Datei, um zu beginnen.
caixa-examinar = Postfach untersuchen

## 2. Diagnose

diag-examinando = Postfach wird untersucht…
diag-nao-leu = Dieses Postfach konnte nicht gelesen werden
diag-lead = Wir prüfen jede Nachricht und jeden Ordner. In diesem Schritt wird nichts geschrieben.
diag-trocar = Andere Datei wählen
diag-nada-gravado = Bisher wurde nichts geschrieben.
diag-salvar-converter = Speichern oder umwandeln
diag-escolher = Speicherart wählen
diag-conferindo = Prüfe { $feitos } von { $total ->
    [one] { $total } Nachricht
   *[other] { $total } Nachrichten
}
diag-indices = Die Indizes der Datei werden gelesen…
diag-varrendo = Die Nachrichten des Postfachs werden gelesen…
diag-demora = Große Postfächer können einige Minuten dauern.
diag-pastas = Ordner
diag-pastas-h = mit Nachrichten
diag-mensagens = Nachrichten
diag-mensagens-h = im Postfach gefunden
diag-incompletas = Unvollständig
diag-incompletas-h = kommen mit fehlenden Teilen zurück
diag-ilegiveis = Unlesbar
diag-ilegiveis-h = lassen sich nicht mehr lesen
diag-integra-dica = Das Postfach muss nicht repariert werden, Sie können aber eine Kopie speichern oder es in ein anderes Format umwandeln.
resumo-sem-conteudo = In dieser Datei gibt es keine E-Mail-Nachrichten zu speichern.
resumo-integro = { $n ->
    [one] { $n } Nachricht in einwandfreiem Zustand.
   *[other] { $n } Nachrichten in einwandfreiem Zustand.
}
resumo-reparavel = { $n ->
    [one] { $n } Nachricht gefunden, nach der Reparatur vollständig.
   *[other] { $n } Nachrichten gefunden, nach der Reparatur alle vollständig.
}
resumo-parcial = { $n ->
    [one] { $n } Nachricht gefunden
   *[other] { $n } Nachrichten gefunden
}; { $ruins ->
    [one] { $ruins } kommt unvollständig zurück oder lässt sich nicht mehr lesen
   *[other] { $ruins } kommen unvollständig zurück oder lassen sich nicht mehr lesen
}.

## Vorschau

previa-titulo = Vorschau
previa-dica = Sehen Sie, was gespeichert wird. Nichts hier verändert die Datei.
previa-pastas = Ordner
previa-mensagens = Nachrichten
previa-sem-remetente = (kein Absender)
previa-sem-assunto = (kein Betreff)
previa-sem-nome = (ohne Namen)
previa-sem-texto = (Nachricht ohne Text)
previa-mais = Mehr anzeigen ({ $n } übrig)
previa-so-subpastas = Dieser Ordner enthält nur Unterordner.
previa-escolha = Wählen Sie eine Nachricht zum Lesen.
previa-ilegivel = Diese Nachricht konnte nicht gelesen werden.
previa-de = Von
previa-para = An
previa-data = Datum
previa-danificada = Diese Nachricht ist beschädigt: Einige Teile können fehlen.

## 3. Speichern

fmt-pst = Neue PST-Datei
fmt-pst-texto = Eine neue Unicode-PST, die Outlook direkt öffnet.
fmt-mbox = MBOX
fmt-mbox-texto = Eine Datei pro Ordner, für Thunderbird, Apple Mail und andere.
fmt-eml = EML-Nachrichten
fmt-eml-texto = Eine Datei pro Nachricht, die jedes E-Mail-Programm öffnet.
salvar-titulo = Wie möchten Sie speichern?
salvar-lead = Das Ergebnis kommt in den Ordner { $pasta } neben dem Original. Nichts wird überschrieben.
salvar-formato = Format
salvar-recomendado = Empfohlen
salvar-mbox-pst = Ein MBOX-Postfach kann keine PST werden: Wählen Sie MBOX oder EML.
dividir-titulo = PST aufteilen
dividir-dica = Kleinere Dateien öffnen sich in Outlook schneller.
dividir = Aufteilung
dividir-nao = Eine Datei
dividir-ano = Eine pro Jahr
dividir-tamanho = Nach Größe
dividir-gb = Höchstgröße jedes Teils, in GB
dividir-minimo = Jeder Teil muss mindestens 0,1 GB groß sein.
salvar-protegido = Das Original bleibt geschützt.
salvar-como = Als { $formato } speichern

## Speichern läuft

tarefa-inicio = Original prüfen
tarefa-gravacao = Nachrichten schreiben
tarefa-fim = Prüfen und abschließen
licao-inicio = Zuerst ein Fingerabdruck
licao-gravacao = Nachricht für Nachricht
licao-fim = Die letzte Prüfung
licao-trabalhando = In Arbeit
licao-preparando = Vorbereitung
licao-abrindo = Das Postfach wird geöffnet, um mit dem Schreiben zu beginnen.
licao-titulo = Währenddessen
salvando-pronto = Fertig!
salvando-falhou = Speichern nicht möglich
salvando-como = Wird als { $formato } gespeichert
salvando-gravadas = { $n ->
    [one] Bisher { $n } Nachricht geschrieben.
   *[other] Bisher { $n } Nachrichten geschrieben.
}
salvando-preparando = Das Speichern wird vorbereitet…
salvando-demora = Das kann einige Minuten dauern. Schließen Sie das Fenster nicht.
salvando-ver = Bericht ansehen

## Protokollphasen (technischer Modus)

etapa-inicio = Beginn
etapa-leitura = Lesen
etapa-gravacao = Schreiben
etapa-fim = Ende

## 4. Bericht

rel-pronto = Postfach gespeichert
rel-pronto-texto = Sie liegen im Ordner { $pasta } neben dem Original.
rel-falhou = Das Postfach wurde nicht gespeichert
rel-falhou-texto = Das Original ist unverändert. Den Grund sehen Sie unten.
rel-salvas = Gespeichert
rel-salvas-h = Nachrichten geschrieben
rel-incompletas = Unvollständig
rel-incompletas-h = mit fehlenden Teilen geschrieben
rel-original = Original
rel-intacto = Unverändert
rel-atencao = Achtung
rel-sha = per SHA-256 geprüft
rel-relatorio = Bericht
rel-salvo = gespeichert
rel-mostrar = Anzeigen
rel-abrir = Öffnen
rel-verificacao = Prüfung
rel-verificacao-ok = Das Original hat sich nicht verändert.
rel-verificacao-ver = Das Original hat sich während der Arbeit verändert: Prüfen Sie die Datei.
rel-versao = Version
rel-outlook = Zum Öffnen in Outlook: Datei › Öffnen und exportieren › Outlook-Datendatei öffnen, und wählen Sie die PST im Ordner { $pasta }.
rel-outra = Ein anderes Postfach reparieren
rel-abrir-pasta = Ordner { $pasta } öffnen
rel-nao-abriu = { $caminho } ließ sich nicht öffnen.

## Dateidialog

dialogo-titulo = E-Mail-Postfach wählen
dialogo-caixas = E-Mail-Postfächer
dialogo-todos = Alle Dateien

## Beispieldaten (nur zum Ansehen der Seite außerhalb des Programms)

amostra-caminho = C:\Users\ana\Dokumente\Outlook-Dateien\ana.pst
amostra-tamanho = 2,4 GB
amostra-descricao = Outlook-Datendatei (Unicode-PST)
amostra-achado = 3 Nachrichten haben Anhänge, die nicht vollständig gelesen werden konnten.
amostra-raiz = Postfach von Ana
amostra-entrada = Posteingang
amostra-enviados = Gesendete Elemente
amostra-projetos = Projekte
amostra-arquivo = Archiv
amostra-pessoa-1 = Beate Lehmann
amostra-pessoa-2 = Christian Schmidt
amostra-pessoa-3 = Dana Richter
amostra-assunto-1 = Überarbeitetes Angebot für den Kunden
amostra-assunto-2 = Besprechung am Donnerstag
amostra-assunto-3 = Fotos von der Reise
amostra-assunto-4 = Monatlicher Verkaufsbericht
amostra-corpo = Hallo Ana,{"\u000A"}{"\u000A"}anbei die überarbeitete Fassung des Angebots. Ich habe die Fristen der zweiten Phase verschoben und das Schulungsbudget ergänzt.{"\u000A"}{"\u000A"}Viele Grüße{"\u000A"}Beate
amostra-anexo-1 = angebot-v3.pdf
amostra-anexo-2 = budget.xlsx
amostra-diario-inicio = Fingerabdruck des Originals genommen.
amostra-diario-gravacao = Die Nachrichten werden in den neuen Ordner geschrieben.
amostra-diario-fim = Das Original wurde erneut geprüft: Es hat sich nicht verändert.
